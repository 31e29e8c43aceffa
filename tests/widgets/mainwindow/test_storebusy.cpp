// The window's store commands while background work holds the store: they
// wait for it instead of failing on its lock, and end in the state they would
// have reached on a free store.
#include "config/Settings.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
int levelRowsOf(StoreConnection &con, const QString &type)
{
    return con.scalar(QStringLiteral("SELECT COUNT(*) FROM level_lists WHERE type = ?"), { type }).value().toInt();
}

QString warnings()
{
    QStringList texts;
    for (const Dialogs::Request &request : Dialogs::requests())
        if (request.kind == QStringLiteral("warning") || request.kind == QStringLiteral("scroll"))
            texts << request.text + QLatin1Char(' ') + request.detail;
    return texts.join(QLatin1Char('\n'));
}
} // namespace

class TestStoreBusy : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    FileProfiler *profiler() const { return child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler")); }

private Q_SLOTS:
    void init() { m_window = MainWindowFixture::open(m_dir); }

    void cleanup() { m_window.reset(); }

    void commandsWaitForAnotherConnectionsWork()
    {
        // Background work that holds the store's write lock, as a profile or a
        // statistics run does on its own connection.
        MainWindow &w = *m_window;
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("the")), 1);
        auto blocker = WidgetFixture::openStore();
        QVERIFY(blocker->exec(QStringLiteral("BEGIN EXCLUSIVE")).ok());
        w.storeWork().begin();

        QElapsedTimer clock;
        clock.start();
        child<QAction>(&w, QStringLiteral("actionClose_IgnoreList"))->trigger();
        child<QCheckBox>(child<CoverageViewer>(&w, QStringLiteral("reflist_viewer_1")), QStringLiteral("checkBox"))
            ->click();
        child<QAction>(&w, QStringLiteral("actionClose_RefFiles"))->trigger();
        profiler()->add_to_ignore_list_extras(QStringLiteral("zebra"));
        // Nothing waited on the lock, nothing failed, and the user is told why
        // nothing has changed yet.
        QVERIFY(clock.elapsed() < 4000);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
        QVERIFY(child<QLabel>(&w, QStringLiteral("labelStatus"))->text().contains(QStringLiteral("Waiting")));
        QVERIFY(w.storeWork().queuedCount() > 0);

        QVERIFY(blocker->exec(QStringLiteral("ROLLBACK")).ok());
        w.storeWork().finish();
        QTRY_VERIFY(!profiler()->storeBusy());
        QCOMPARE(w.storeWork().queuedCount(), 0);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));
        // The ignore list is closed, list 2 (switched off) is closed, and the
        // extra word is ignored: the store agrees with the window.
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("the")), 0);
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("dog")), 0);
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("cat")), 1);
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("zebra")), 1);
        QCOMPARE(child<CoverageViewers>(&w, QStringLiteral("widgetCoverageViewers"))->get_number_of_ref_lists(), 1);
        QCOMPARE(Settings::LEVEL_LISTS.size(), 1);
    }

    void commandDuringAProfileRunEndsAfterIt()
    {
        MainWindow &w = *m_window;
        QByteArray text;
        for (int i = 0; i < 20000; ++i)
            text += "the cat sat on the mat with a dog ";
        const QString story = TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/long.txt"), text);
        auto *list = child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"));
        list->add_files({ story });
        list->setCurrentRow(0);
        Q_EMIT list->itemDoubleClicked(list->item(0));
        QVERIFY(profiler()->storeBusy());

        // Closing the ignore list and the shown text while the run goes on.
        child<QAction>(&w, QStringLiteral("actionClose_IgnoreList"))->trigger();
        child<QAction>(&w, QStringLiteral("actionClose_All_TarFiles"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!profiler()->storeBusy() && !w.storeWork().isBusy(), 60000);
        QCOMPARE(w.storeWork().queuedCount(), 0);
        QVERIFY2(warnings().isEmpty(), qPrintable(warnings()));

        // The commands ran after the run's result was shown, so the window
        // does not show a text the store has forgotten.
        QCOMPARE(levelRowsOf(w.connection(), QStringLiteral("the")), 0);
        QCOMPARE(w.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM profile")).value().toInt(), 0);
        QCOMPARE(w.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM file_ids")).value().toInt(), 0);
        QCOMPARE(list->count(), 0);
        QVERIFY(child<QTextEdit>(&w, QStringLiteral("textEdit"))->toPlainText().isEmpty());
        QVERIFY(!profiler()->shownFile());
    }
};

QTEST_MAIN(TestStoreBusy)
#include "test_storebusy.moc"
