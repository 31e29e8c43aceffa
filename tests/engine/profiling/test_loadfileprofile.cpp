#include "lists/CreateLevelListTable.h"
#include "profiling/GetFileProfile.h"
#include "profiling/LoadFileProfile.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include "ProfilingFixture.h"

using namespace tallymere;

// The worker as the file profiler runs it: made, set up, moved to a new thread,
// started by the thread and ended on signalFinished.
class WorkerRun : public QObject
{
    Q_OBJECT
public:
    QStringList events;
    QString markup;
    CoverageStats coverage;
    QString warning;
    bool finished = false;

    void start(const QString &path, const QString &text, bool clearInline)
    {
        auto *worker = new LoadFileProfile;
        worker->setup(path, text, clearInline);
        run(worker);
    }

    void start(const ProfileRequest &request)
    {
        auto *worker = new LoadFileProfile;
        worker->setup(Settings::DB_PATH, request);
        run(worker);
    }

    ~WorkerRun() override
    {
        m_thread.quit();
        m_thread.wait();
    }

private:
    void run(LoadFileProfile *worker)
    {
        worker->moveToThread(&m_thread);
        connect(&m_thread, &QThread::started, worker, &LoadFileProfile::start);
        connect(worker, &LoadFileProfile::signalFinished, &m_thread, &QThread::quit);
        connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &LoadFileProfile::signalProfile, this, [this](const TextProfile &profile) {
            events.append(QStringLiteral("profile"));
            coverage = profile.coverage;
        });
        connect(worker, &LoadFileProfile::signalResults, this, [this](const TaggedText &tagged) {
            events.append(QStringLiteral("results"));
            markup += tagged.markup();
        });
        connect(worker, &LoadFileProfile::signalProfileWithdrawn, this,
            [this] { events.append(QStringLiteral("withdrawn")); });
        connect(worker, &Notifier::signalWarning, this, [this](const QString &text) {
            events.append(QStringLiteral("warning"));
            warning = text;
        });
        connect(worker, &Notifier::signalTime, this, [this](const QString &label, double seconds) {
            events.append(label == Notifier::timeTakenLabel() && seconds >= 0 ? QStringLiteral("time")
                                                                              : QStringLiteral("bad time"));
        });
        connect(worker, &Notifier::signalProgress, this,
            [this](int percent) { events.append(QStringLiteral("progress %1").arg(percent)); });
        connect(worker, &Notifier::signalFinished, this, [this] {
            events.append(QStringLiteral("finished"));
            finished = true;
        });
        m_thread.start();
    }

    QThread m_thread;
};

class TestLoadFileProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    void profilesOnItsOwnThreadAndConnection()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        // Inline text from an earlier run, removed by the clear-inline flag.
        const FileId inlineId
            = FileHashTableManager(*store.connection).add_value_to_db(FileIdAllocator::inlinePath()).value();
        QVERIFY(
            CreateProfileTable(*store.connection).add_file_to_db_profile_table(inlineId, QStringLiteral("typed")).ok());

        WorkerRun run;
        run.start(QStringLiteral("/texts/a & b.txt"), QStringLiteral("Go <home>"), true);
        QTRY_VERIFY_WITH_TIMEOUT(run.finished, 30000);
        QCOMPARE(run.events,
            (QStringList { QStringLiteral("profile"), QStringLiteral("results"), QStringLiteral("time"),
                QStringLiteral("progress 100"), QStringLiteral("finished") }));
        QCOMPARE(run.markup,
            QStringLiteral("<span style=\"color:#ff6666\">Go</span> &lt;"
                           "<span style=\"color:black\">home</span>&gt;"));
        // The coverage comes with the rows: Go at level 0, home out of the lists (level 2).
        QCOMPARE(run.coverage.coverage, (QMap<int, double> { { 0, 50.0 }, { 2, 50.0 } }));
        QCOMPARE(run.coverage.rows.size(), 2);
        QCOMPARE(run.coverage.rows.first().value(QStringLiteral("token")).toString(), QStringLiteral("go"));
        QCOMPARE(
            store.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM profile WHERE file_id = ?"), { inlineId })
                ->toInt(),
            0);
        const auto registered = FileHashTableManager(*store.connection).get_file_file_id_pairs();
        QCOMPARE(registered->size(), 1);
        QCOMPARE(registered->first().value(QStringLiteral("file_path")).toString(), QStringLiteral("/texts/a & b.txt"));

        // A second run finds the registered path and replaces its rows.
        WorkerRun again;
        again.start(QStringLiteral("/texts/a & b.txt"), QStringLiteral("go"), false);
        QTRY_VERIFY_WITH_TIMEOUT(again.finished, 30000);
        QCOMPARE(again.markup, QStringLiteral("<span style=\"color:#ff6666\">go</span>"));
        QCOMPARE(FileHashTableManager(*store.connection).get_file_file_id_pairs()->size(), 1);
    }

    void failureIsReportedAsWarning()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        Settings::TOKEN_DEFINITION = QStringLiteral("[a-");
        WorkerRun run;
        run.start(QStringLiteral("a.txt"), QStringLiteral("go"), false);
        QTRY_VERIFY_WITH_TIMEOUT(run.finished, 30000);
        QCOMPARE(run.events,
            (QStringList { QStringLiteral("warning"), QStringLiteral("time"), QStringLiteral("progress 100"),
                QStringLiteral("finished") }));
        QVERIFY2(run.warning.contains(QStringLiteral("at offset")), qPrintable(run.warning));

        Settings::DB_PATH = store.dir.filePath(QStringLiteral("no/such/folder/store.db"));
        WorkerRun noStore;
        noStore.start(QStringLiteral("a.txt"), QStringLiteral("go"), false);
        QTRY_VERIFY_WITH_TIMEOUT(noStore.finished, 30000);
        QCOMPARE(noStore.events.first(), QStringLiteral("warning"));
    }

    // The profile is handed out once the text is tagged, before any of its
    // rows is written, and is the one kept; rows the store then refuses give
    // a second hand-out, the profile as kept.
    void handsOutTheProfileBeforeWritingIt_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("all kept") << QString();
        QTest::newRow("a row refused") << QStringLiteral("home");
    }

    void handsOutTheProfileBeforeWritingIt()
    {
        QFETCH(QString, refused);
        ProfilingStore store;
        store.build({ "go\n" });
        if (!refused.isEmpty())
            QVERIFY(store.connection
                        ->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON profile WHEN NEW.token = '%1' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(refused))
                        .ok());
        QList<TextProfile> handedOut;
        QList<int> rowsWhenHandedOut;
        auto run = StoreConnection::open(Settings::DB_PATH);
        QVERIFY(run.ok());
        StoreConnection &connection = *run.value();
        ProfileRequest request
            = ProfileRequest::fromSettings(QStringLiteral("a.txt"), QStringLiteral("Go home, go"), false);
        request.whenTagged = [&](const TextProfile &profile) {
            handedOut.append(profile);
            // The run's own connection, which sees what it has written, holds none of the rows yet.
            rowsWhenHandedOut.append(connection.scalar(QStringLiteral("SELECT COUNT(*) FROM profile"))->toInt());
        };
        const Result<TextProfile> kept = profile_text(connection, request);
        QVERIFY2(kept.ok(), qPrintable(kept.error()));

        QCOMPARE(handedOut.size(), refused.isEmpty() ? 1 : 2);
        QCOMPARE(rowsWhenHandedOut.first(), 0);
        if (!refused.isEmpty())
            QCOMPARE(rowsWhenHandedOut.last(), 3);
        // The first hand-out has every token.
        QCOMPARE(handedOut.first().taggedText.rows.size(), 4);
        QVERIFY(handedOut.first().taggedText.markup().contains(QStringLiteral("home")));
        const TextProfile &last = handedOut.last();
        QCOMPARE(last.fileId, kept->fileId);
        QCOMPARE(last.taggedText.markup(), kept->taggedText.markup());
        QCOMPARE(last.coverage.coverage, kept->coverage.coverage);
        QCOMPARE(last.coverage.rows, kept->coverage.rows);
        QCOMPARE(kept->taggedText.markup().contains(QStringLiteral("home")), refused.isEmpty());
        // Go and go at level 0; home, when kept, out of the lists.
        QCOMPARE(kept->coverage.coverage.value(0), refused.isEmpty() ? 200.0 / 3 : 100.0);
    }

    // Writing that fails after the profile was handed out withdraws it before
    // the warning: the store holds nothing of the text.
    void failedWritingWithdrawsTheProfile()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        // The text's earlier profile goes too.
        WorkerRun earlier;
        earlier.start(QStringLiteral("a.txt"), QStringLiteral("go go"), false);
        QTRY_VERIFY_WITH_TIMEOUT(earlier.finished, 30000);
        QCOMPARE(store.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM profile"))->toInt(), 3);
        QVERIFY(store.connection
                    ->exec(QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON profile "
                                          "BEGIN INSERT INTO no_such_table VALUES (1); END"))
                    .ok());
        WorkerRun run;
        run.start(QStringLiteral("a.txt"), QStringLiteral("go"), false);
        QTRY_VERIFY_WITH_TIMEOUT(run.finished, 30000);
        QCOMPARE(run.events,
            (QStringList { QStringLiteral("profile"), QStringLiteral("results"), QStringLiteral("withdrawn"),
                QStringLiteral("warning"), QStringLiteral("time"), QStringLiteral("progress 100"),
                QStringLiteral("finished") }));
        QVERIFY2(run.warning.contains(QStringLiteral("no_such_table")), qPrintable(run.warning));
        QCOMPARE(store.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM profile"))->toInt(), 0);
    }

    // While the worker profiles a long text on its connection, the interface
    // thread keeps rebuilding level_lists and level_colors between two states.
    // The worker holds once its text is registered until the interface thread
    // has rebuilt both tables, so a rebuild surely falls inside its run; it then
    // tags against one whole state of each table, and neither side meets a lock error.
    void concurrentRebuilds()
    {
        ProfilingStore store;
        store.build({ "go\n", "walk\n" });
        const QString listA = Settings::LEVEL_LISTS.at(0);
        const QString listB = Settings::LEVEL_LISTS.at(1);
        const LevelColorPairs colorsA { { 0, QStringLiteral("red") }, { 1, QStringLiteral("blue") },
            { 2, QStringLiteral("green") }, { 3, QStringLiteral("orange") } };
        const LevelColorPairs colorsB { { 0, QStringLiteral("purple") }, { 1, QStringLiteral("teal") },
            { 2, QStringLiteral("green") }, { 3, QStringLiteral("orange") } };
        Settings::level_color_pairs = colorsA;
        QVERIFY(CreateLevelColorsTable(*store.connection).start().ok());

        QString text;
        for (int i = 0; i < 20000; ++i)
            text += QStringLiteral("go walk other\n");
        std::atomic<int> rebuilds { 0 };
        int rebuildsWhenTaggingBegan = -1;
        QSemaphore registered;
        QSemaphore rebuiltMeanwhile;
        ProfileRequest request = ProfileRequest::fromSettings(QStringLiteral("long.txt"), text, false);
        request.beforeTagging = [&] {
            registered.release();
            rebuiltMeanwhile.acquire();
            rebuildsWhenTaggingBegan = rebuilds.load();
        };
        auto rebuild = [&] {
            const bool swapped = rebuilds.load() % 2 == 0;
            Settings::LEVEL_LISTS = swapped ? QStringList { listB, listA } : QStringList { listA, listB };
            const auto lists = CreateLevelListTable(*store.connection).start();
            QVERIFY2(lists.ok(), qPrintable(lists.error()));
            Settings::level_color_pairs = swapped ? colorsB : colorsA;
            const Status colors = CreateLevelColorsTable(*store.connection).start();
            QVERIFY2(colors.ok(), qPrintable(colors.error()));
            ++rebuilds;
        };

        WorkerRun run;
        run.start(request);
        QVERIFY(registered.tryAcquire(1, 30000));
        rebuild();
        const int rebuildsBeforeRelease = rebuilds.load();
        rebuiltMeanwhile.release();
        while (!run.finished) {
            rebuild();
            // A user's changes come one at a time: leave the store free for a moment.
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // The rebuild made while the worker held fell between its start and its tagging.
        QCOMPARE(rebuildsBeforeRelease, 1);
        QVERIFY(rebuildsWhenTaggingBegan >= 1);
        QVERIFY2(run.warning.isEmpty(), qPrintable(run.warning));
        QCOMPARE(run.events.first(), QStringLiteral("profile"));

        // Levels: go and walk on one list state, everywhere in the text.
        const auto levels = store.connection->rows(QStringLiteral(
            "SELECT token, level, COUNT(*) AS n FROM profile WHERE file_offset > 0 GROUP BY token, level"));
        QCOMPARE(levels->size(), 3);
        QMap<QString, int> levelOf;
        for (const Row &row : *levels) {
            QCOMPARE(row.value(QStringLiteral("n")).toInt(), 20000);
            levelOf.insert(row.value(QStringLiteral("token")).toString(), row.value(QStringLiteral("level")).toInt());
        }
        QVERIFY((levelOf.value(QStringLiteral("go")) == 0 && levelOf.value(QStringLiteral("walk")) == 1)
            || (levelOf.value(QStringLiteral("go")) == 1 && levelOf.value(QStringLiteral("walk")) == 0));
        QCOMPARE(levelOf.value(QStringLiteral("other")), 3);

        // Colours: one state of level_colors for the whole markup.
        const bool colouredA = run.markup.startsWith(QStringLiteral("<span style=\"color:red\">go"))
            || run.markup.startsWith(QStringLiteral("<span style=\"color:blue\">go"));
        const LevelColorPairs &colors = colouredA ? colorsA : colorsB;
        QString expected;
        const QString goColor = colors.at(levelOf.value(QStringLiteral("go"))).second;
        const QString walkColor = colors.at(levelOf.value(QStringLiteral("walk"))).second;
        const QString line = QStringLiteral("<span style=\"color:%1\">go</span> <span style=\"color:%2\">walk</span> "
                                            "<span style=\"color:orange\">other</span>\n")
                                 .arg(goColor, walkColor);
        for (int i = 0; i < 20000; ++i)
            expected += line;
        QCOMPARE(run.markup, expected);
    }
};

QTEST_GUILESS_MAIN(TestLoadFileProfile)
#include "test_loadfileprofile.moc"
