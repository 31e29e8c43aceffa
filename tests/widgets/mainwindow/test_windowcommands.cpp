/*
 * Drives the assembled main window through its menus, buttons and dialogs as a person would, and
 * checks the lists, labels, files and questions that result. Each test gets a fresh window on a
 * temporary folder from MainWindowFixture in init and drops it in cleanup. Dialogs answer for
 * themselves by default; tests that need a real dialog on screen switch this off around one click
 * and back on afterwards. While such a dialog is modal, a 20 ms polling timer finds it as the
 * active modal widget, reads it and closes it. Save and open commands take their names from
 * FileDialog's queued file name or directory, not from a person.
 */
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// Commands of the assembled window: what its menus and panes do when a person
// uses them.
class TestWindowCommands : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so texts written by one test may still be in the folder
    // during the next.
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    // Runs a save command of the window with the name the user types.
    void save(const QString &command, const QString &typed)
    {
        // The name must be queued before the command runs, because the command's save dialog takes
        // the queued name.
        FileDialog::setNextFileName(typed);
        // "off-list words" is not an action name. That save is reached by calling save_off_list
        // with two fixed words, which completedNameReplacesAFileOnlyWhenAllowed later finds in the
        // file, one per line.
        if (command == QLatin1String("off-list words"))
            m_window->save_off_list({ QStringLiteral("holmes"), QStringLiteral("watson") });
        else
            child<QAction>(m_window.get(), command)->trigger();
    }

private Q_SLOTS:
    void init() { m_window = MainWindowFixture::open(m_dir); }

    void cleanup()
    {
        m_window.reset();
        // Restores self-answering dialogs even when a test stopped between switching it off and
        // back on.
        Dialogs::setAnswerMode(true);
    }

    // The colour dialog of a swatch takes none of the swatch's own colour.
    void swatchColourDialogKeepsItsLook()
    {
        // The window is shown and exposed so that grab paints the swatch as it appears on screen.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *row = child<CoverageViewer>(m_window.get(), QStringLiteral("reflist_viewer_0"));
        row->change_state_color(QStringLiteral("#123456"));
        auto *swatch = child<MyColorLabel>(row, QStringLiteral("labelColor"));
        const QImage shown = swatch->grab().toImage();
        // The centre pixel shows that the swatch itself carries the colour before the dialog is
        // judged against it.
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(QStringLiteral("#123456")));

        double swatchShare = -1;
        QTimer poll;
        poll.setInterval(20);
        // Runs while the click's modal dialog blocks. It returns early until a visible
        // QColorDialog is active, then stops itself, counts pixels of exactly the swatch colour
        // and rejects the dialog, which lets the click return.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            const QImage image = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
            qint64 painted = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    painted += image.pixel(x, y) == qRgb(0x12, 0x34, 0x56);
            // The share of such pixels over the whole dialog. Widening to qint64 keeps width times
            // height from overflowing int.
            swatchShare = double(painted) / (qint64(image.width()) * image.height());
            dialog->reject();
        });
        poll.start();
        // Dialogs are real for this click only, so the poll can find an actual colour dialog.
        Dialogs::setAnswerMode(false);
        QTest::mouseClick(swatch, Qt::LeftButton);
        Dialogs::setAnswerMode(true);
        // The value stays -1 only if the poll never saw a dialog.
        QVERIFY2(swatchShare >= 0, "no colour dialog opened");
        // Under one percent of the dialog may be in the swatch colour. Rejecting the dialog must
        // leave the row's colour unchanged.
        QVERIFY2(swatchShare < 0.01, qPrintable(QString::number(swatchShare)));
        QCOMPARE(row->get_color(), QStringLiteral("#123456"));
    }

    // With no text selected, "Close Selected Input File(s)" and the target
    // "Clear" button would close every text: they ask first, and only Yes
    // closes. Driven by keys, the question answered by keys too.
    void closingWithNothingSelectedAsksFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answerKey");
        QTest::addColumn<bool>("closed");
        // Each row pairs a way to issue the command with the key that answers. Return takes the
        // box's default, which must not be Yes because that row expects nothing closed.
        QTest::newRow("menu, yes") << "menu" << int(Qt::Key_Y) << true;
        QTest::newRow("menu, no") << "menu" << int(Qt::Key_N) << false;
        QTest::newRow("menu, enter takes the default") << "menu" << int(Qt::Key_Return) << false;
        QTest::newRow("clear button, yes") << "clear" << int(Qt::Key_Y) << true;
        QTest::newRow("clear button, escape") << "clear" << int(Qt::Key_Escape) << false;
    }
    void closingWithNothingSelectedAsksFirst()
    {
        QFETCH(QString, command);
        QFETCH(int, answerKey);
        QFETCH(bool, closed);
        auto *list = child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"));
        QStringList texts;
        // Three texts with the same content; only their names differ.
        for (const char *name : { "a", "b", "c" })
            texts << TestSupport::writeFile(
                m_dir.path(), QStringLiteral("texts/%1.txt").arg(QLatin1String(name)), "the cat");
        list->add_files(texts);
        // Nothing selected is the case under test.
        list->clearSelection();
        QCOMPARE(list->count(), 3);
        m_window->show();
        // The window must be active for the key events to reach its menu bar.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        QString asked;
        QTimer poll;
        poll.setInterval(20);
        // Once the message box is up, records its question and answers it with the row's key.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            asked = box->text();
            QTest::keyClick(box, Qt::Key(answerKey));
        });
        poll.start();
        Dialogs::setAnswerMode(false);
        if (command == QLatin1String("menu")) {
            // Alt+F opens the File menu and C picks its entry by accelerator. The wait is needed
            // because the popup may appear only after events are processed.
            QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_C);
        } else {
            auto *clear = child<QPushButton>(m_window.get(), QStringLiteral("pushButtonTarCorpusClear"));
            clear->setFocus();
            // Space on the focused Clear button presses it from the keyboard.
            QTest::keyClick(clear, Qt::Key_Space);
        }
        // Waits for the poll, which only runs inside the question's event loop.
        QTRY_VERIFY(!asked.isEmpty());
        Dialogs::setAnswerMode(true);
        QCOMPARE(asked, QStringLiteral("Close all 3 texts?"));
        // Waits again, since the closing may finish after the question returns. The count label
        // must agree with the list.
        QTRY_COMPARE(list->count(), closed ? 0 : 3);
        QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("labelTarFileCount"))->text(),
            closed ? QStringLiteral("0") : QStringLiteral("3"));

        // A selection is closed without a question.
        if (!closed) {
            // Only row 1 is selected, so the close command takes it without a question and leaves
            // rows 0 and 2 in order.
            list->item(1)->setSelected(true);
            child<QAction>(m_window.get(), QStringLiteral("actionClose_TarFiles"))->trigger();
            QCOMPARE(list->get_file_names(), QStringList({ texts.at(0), texts.at(2) }));
        }
    }

    // Both rows read the same five files. The target folder also takes the pdf and docx files from
    // the subfolder, while a reference folder takes only the two txt files; old.doc is taken by
    // neither.
    void openFolderTakesExtensionsOfAnyCase_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("target folder") << "actionOpen_TarDir"
                                       << QStringList { QStringLiteral("ESSAY.TXT"), QStringLiteral("notes.txt"),
                                              QStringLiteral("sub/REPORT.PDF"), QStringLiteral("sub/Story.Docx") };
        QTest::newRow("reference folder")
            << "actionOpen_RefDir" << QStringList { QStringLiteral("ESSAY.TXT"), QStringLiteral("notes.txt") };
    }
    void openFolderTakesExtensionsOfAnyCase()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, taken);
        QTemporaryDir folder;
        for (const QString &name : { QStringLiteral("ESSAY.TXT"), QStringLiteral("notes.txt"),
                 QStringLiteral("sub/REPORT.PDF"), QStringLiteral("sub/Story.Docx"), QStringLiteral("old.doc") })
            TestSupport::writeFile(folder.path(), name, "the cat\n");
        QStringList expected;
        // Expected paths in the row's order, which is the order the target list must show them.
        for (const QString &name : std::as_const(taken))
            expected << folder.filePath(name);

        FileDialog::setNextDirectory(folder.path());
        child<QAction>(m_window.get(), action)->trigger();
        if (action == QLatin1String("actionOpen_TarDir")) {
            QCOMPARE(child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"))->get_file_names(),
                expected);
            QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("labelTarFileCount"))->text(),
                QString::number(expected.size()));
        } else {
            const QStringList lists
                = child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"))->get_file_paths();
            // The viewers already hold lists from the fixture, so only paths inside this folder
            // are compared.
            QCOMPARE(lists.filter(folder.path()), expected);
        }
    }

    // A name typed without the type's extension is saved with it, so that the
    // open dialogs, which show only files of their types, find it again.
    void saveDialogsAddTheTypesExtension_data()
    {
        // Each row gives the typed name and the single file expected on disk. An extension in any
        // case, or one of the user's own, is kept. A name ending in a full stop gets the extension
        // without a second stop.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("settings") << "actionSave_settings"
                                  << "course"
                                  << "course.tlysettings";
        QTest::newRow("settings, extension in capitals") << "actionSave_settings"
                                                         << "COURSE.TLYSETTINGS"
                                                         << "COURSE.TLYSETTINGS";
        QTest::newRow("settings, name ending in a full stop") << "actionSave_settings"
                                                              << "course."
                                                              << "course.tlysettings";
        QTest::newRow("off-list words") << "off-list words"
                                        << "names"
                                        << "names.txt";
        QTest::newRow("off-list words, an extension of the user's") << "off-list words"
                                                                    << "names.list"
                                                                    << "names.list";
    }
    void saveDialogsAddTheTypesExtension()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir folder;
        save(command, folder.filePath(typed));
        // Exactly one file, bearing the completed name.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { written });
        // The save ends with an information message as the last recorded request.
        QCOMPARE(Dialogs::requests().last().kind, QStringLiteral("information"));
    }

    void completedNameReplacesAFileOnlyWhenAllowed_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("refused") << false;
        QTest::newRow("agreed") << true;
    }
    void completedNameReplacesAFileOnlyWhenAllowed()
    {
        QFETCH(bool, agree);
        QTemporaryDir folder;
        // names.txt already exists, so typing names completes to a taken name.
        const QString existing = TestSupport::writeFile(folder.path(), QStringLiteral("names.txt"), "mine\n");
        // With no Yes queued, the self-answering question refuses.
        if (agree)
            MessageBox::setNextAnswer(QMessageBox::Yes);
        save(QStringLiteral("off-list words"), folder.filePath(QStringLiteral("names")));
        // The replace question is the second recorded request and names the completed file, not
        // the typed one.
        QCOMPARE(Dialogs::requests().at(1).kind, QStringLiteral("question"));
        QCOMPARE(
            Dialogs::requests().at(1).text, QStringLiteral("names.txt already exists.\nDo you want to replace it?"));
        QCOMPARE(
            TestSupport::readText(existing), agree ? QStringLiteral("holmes\nwatson\n") : QStringLiteral("mine\n"));
        // Either way, no second file is written beside the existing one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { QStringLiteral("names.txt") });
    }
};

QTEST_MAIN(TestWindowCommands)
#include "test_windowcommands.moc"
