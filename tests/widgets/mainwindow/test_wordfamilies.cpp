#include "config/Settings.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// Word families made in the window: the offer on opening a list of headwords
// and the File menu's command.
class TestWordFamilies : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    QStringList loadedLists() const
    {
        return child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"))->get_file_paths();
    }

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
        Settings::WORDNET_FOLDER = TestSupport::dataPath(QStringLiteral("wordnet"));
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
    }

    void cleanup()
    {
        m_window.reset();
        Dialogs::setAnswerMode(false);
    }

    // Yes: the families go to a new file, which is loaded instead; the list stays as it was.
    void openingHeadwordsOffersFamilies()
    {
        const QString plain = write(QStringLiteral("lists/verbs.txt"), "go\nhit\n");
        const QString families = m_dir.filePath(QStringLiteral("lists/verbs_families.txt"));
        const QStringList before = loadedLists();
        MessageBox::setNextAnswer(QMessageBox::Yes);
        FileDialog::setNextFileName(families);
        QCOMPARE(m_window->offer_word_families({ plain }), QStringList());
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("question"));
        QVERIFY(Dialogs::requests().first().text.startsWith(QStringLiteral("This list has no word forms: add them?")));
        QTRY_VERIFY(loadedLists().contains(families));
        QVERIFY(!loadedLists().contains(plain));
        QFile file(families);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("go\tgone\twent\tgoes\tgoing\nhit\thitting\thits\n"));
        QTRY_COMPARE(Dialogs::requests().last().kind, QStringLiteral("information"));
        QVERIFY(Dialogs::requests().last().text.contains(QStringLiteral("2 families with 8 word forms")));
        QVERIFY(loadedLists().size() == before.size() + 1);
    }

    // No, a cancelled save and a list that has its forms all load the list as it is.
    void listsLoadedAsTheyAre()
    {
        const QString plain = write(QStringLiteral("lists/plain.txt"), "go\n");
        const QString family = write(QStringLiteral("lists/family.txt"), "go\tgoes\n");
        MessageBox::setNextAnswer(QMessageBox::No);
        QCOMPARE(m_window->offer_word_families({ plain, family }), QStringList({ plain, family }));
        QCOMPARE(Dialogs::requests().size(), 1);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QCOMPARE(m_window->offer_word_families({ plain }), QStringList({ plain }));
    }

    // The menu command asks for a list, then where to save; the database missing is a warning.
    void menuCommand()
    {
        const QString plain = write(QStringLiteral("lists/mine.txt"), "hit\n");
        FileDialog::setNextFileNames({ plain });
        child<QAction>(m_window.get(), QStringLiteral("actionMake_Word_Families"))->trigger();
        QCOMPARE(Dialogs::requests().at(0).kind, QStringLiteral("open"));
        QCOMPARE(Dialogs::requests().at(1).title, QStringLiteral("Save Word Families"));

        Settings::WORDNET_FOLDER = m_dir.filePath(QStringLiteral("nowhere"));
        const QString out = m_dir.filePath(QStringLiteral("out.txt"));
        FileDialog::setNextFileName(out);
        QVERIFY(m_window->make_families_of(plain, false));
        QTRY_COMPARE(Dialogs::requests().last().kind, QStringLiteral("warning"));
        QVERIFY(Dialogs::requests().last().text.contains(QStringLiteral("Install WordNet")));
        QVERIFY(!QFile::exists(out));
    }

    // A long run shows its progress while the window goes on answering;
    // Cancel stops it, writes nothing and loads the list as it is.
    void longRunShowsProgressAndCancels()
    {
        const QString plain = write(QStringLiteral("lists/long.txt"), TestSupport::madeUpWords(200000));
        const QString out = m_dir.filePath(QStringLiteral("long_families.txt"));
        FileDialog::setNextFileName(out);
        QVERIFY(m_window->make_families_of(plain, true));
        QPointer<QProgressDialog> progress;
        QTRY_VERIFY((progress = m_window->findChild<QProgressDialog *>(QStringLiteral("progressWordFamilies")))
            && progress->isVisible());
        // The interface thread keeps running: the dialog's value moves on as
        // the headwords are done.
        QTRY_VERIFY(progress->value() > 0);
        QVERIFY(progress->isVisible());
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY(progress.isNull());
        QTRY_VERIFY(loadedLists().contains(plain));
        QVERIFY(!QFile::exists(out));
        for (const auto &request : Dialogs::requests())
            QVERIFY(request.kind != QStringLiteral("warning"));
    }
};

QTEST_MAIN(TestWordFamilies)
#include "test_wordfamilies.moc"
