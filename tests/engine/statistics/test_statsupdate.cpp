#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "StatsFixture.h"
#include "TestSupport.h"

using namespace tallymere;

namespace
{
// Writes down what the update tells its observer, in order.
class Recorder : public StatsUpdateObserver
{
public:
    QStringList events;
    QStringList warnings;

    void profiling(qsizetype index, qsizetype count, const QString &path) override
    {
        events << QStringLiteral("profiling %1/%2 %3").arg(index).arg(count).arg(QDir(path).dirName());
    }
    void unreadable(const QString &path, const QString &) override
    {
        events << QStringLiteral("unreadable ") + QDir(path).dirName();
    }
    void profiled(qsizetype count) override { events << QStringLiteral("profiled %1").arg(count); }
    void building(qsizetype index, const QString &tabLabel) override
    {
        events << QStringLiteral("building %1 %2").arg(index).arg(tabLabel);
    }
    void warning(const QString &text) override { warnings << text; }
};

// A corpus of generated texts in folder: words from a small vocabulary (the
// list's words among them, some capitalised), an empty text, one that cannot
// be read, one long enough to be tagged while it is written, and a path given
// twice as well as another spelling of one path.
QStringList generatedCorpus(const QString &folder)
{
    const QList<QByteArray> words { "go", "Went", "went", "zebra", "dog", "the", "GO", "caf\xc3\xa9", "it's" };
    quint32 seed = 37;
    const auto next = [&seed] {
        seed = seed * 1'103'515'245u + 12'345u;
        return seed >> 16;
    };
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        QByteArray text;
        const int tokens = i == 17 ? 40'000 : int(next() % 60);
        for (int k = 0; k < tokens; ++k)
            text += words.at(qsizetype(next() % quint32(words.size()))) + (next() % 7 == 0 ? ",\n" : " ");
        if (i == 5)
            text.clear();
        if (i == 11)
            text = "go \xff";
        paths << TestSupport::writeFile(folder, QStringLiteral("t%1.txt").arg(i, 2, 10, QLatin1Char('0')), text);
    }
    paths.insert(23, paths.at(3));
    paths.insert(29, QDir(folder).filePath(QStringLiteral("sub/../t04.txt")));
    QDir(folder).mkpath(QStringLiteral("sub"));
    return paths;
}
} // namespace

// The statistics update as both front ends run it: texts profiled in order,
// unreadable ones reported, then the six builders; and the export of the tables.
class TestStatsUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<StoreConnection> m_store;
    QStringList m_texts;

private Q_SLOTS:
    void init()
    {
        useOneListSettings(m_dir.path());
        m_texts = { TestSupport::writeFile(m_dir.path(), QStringLiteral("a.txt"), "go went zebra"),
            TestSupport::writeFile(m_dir.path(), QStringLiteral("bad.txt"), "go \xff"),
            TestSupport::writeFile(m_dir.path(), QStringLiteral("c.txt"), "Went") };
        Settings::TARGET_FILES_PATHS = m_texts;
        m_store = TestSupport::openStore(m_dir, QStringLiteral("update.db"));
        QVERIFY(BaseTables::rebuild_all(*m_store).ok());
    }

    void cleanup() { m_store.reset(); }

    void profilesEveryReadableTextThenBuildsInOrder()
    {
        Recorder recorder;
        const StatsUpdateReport report = update_statistics(*m_store, { .targetPaths = m_texts }, &recorder);
        QCOMPARE(report.unreadableTexts.size(), 1);
        QCOMPARE(report.unreadableTexts.first().path, m_texts.at(1));
        QVERIFY(!report.allTextsProfiled());
        QCOMPARE(report.builders.size(), 6);
        QVERIFY(report.allTablesBuilt());
        QVERIFY(recorder.warnings.isEmpty());
        QStringList expected { QStringLiteral("profiling 0/3 a.txt"), QStringLiteral("profiling 1/3 bad.txt"),
            QStringLiteral("unreadable bad.txt"), QStringLiteral("profiling 2/3 c.txt"), QStringLiteral("profiled 3") };
        for (qsizetype i = 0; i < statsTables().size(); ++i)
            expected << QStringLiteral("building %1 %2").arg(i).arg(statsTables().at(i).tabLabel);
        QCOMPARE(recorder.events, expected);

        // go, went and Went are at level 0 (shown as 1), zebra out of the lists: 3 of 4 tokens.
        const auto coverage = readStatsTable(*m_store, QStringLiteral("stats_coverage"));
        QVERIFY(coverage.ok());
        QCOMPARE(coverage->at(1).mid(2, 3),
            (QStringList { QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("75.0") }));
        QCOMPARE(m_store->scalar(QStringLiteral("SELECT COUNT(DISTINCT file_id) FROM profile"))->toInt(), 2);
    }

    void requestedTokenDefinitionCutsTheTexts_data()
    {
        QTest::addColumn<QString>("tokenDefinition"); // empty: none in the request
        QTest::addColumn<int>("tokens");
        QTest::newRow("the setting's") << QString() << 3;
        QTest::newRow("the request's") << QStringLiteral("[a-z0-9]+") << 2;
    }

    void requestedTokenDefinitionCutsTheTexts()
    {
        QFETCH(QString, tokenDefinition);
        QFETCH(int, tokens);
        const QString text = TestSupport::writeFile(m_dir.path(), QStringLiteral("digits.txt"), "go2go went");
        StatsUpdateRequest request { .targetPaths = { text } };
        if (!tokenDefinition.isEmpty())
            request.tokenDefinition = tokenDefinition;
        const QString setting = Settings::TOKEN_DEFINITION;
        Settings::TOKEN_DEFINITION = QStringLiteral("[a-z]+");
        const StatsUpdateReport report = update_statistics(*m_store, request);
        Settings::TOKEN_DEFINITION = setting;
        QVERIFY(report.allTextsProfiled() && report.allTablesBuilt());
        QCOMPARE(
            m_store->scalar(QStringLiteral("SELECT tokens FROM stats_input_files WHERE file_name = 'TOTAL'"))->toInt(),
            tokens);
    }

    void failedBuildersAreReported()
    {
        QVERIFY(m_store->exec(QStringLiteral("DROP TABLE profile")).ok());
        Recorder recorder;
        const QList<Status> results = build_statistics(*m_store, &recorder);
        QCOMPARE(results.size(), 6);
        qsizetype failed = 0;
        for (const Status &status : results) {
            if (!status.ok())
                ++failed;
        }
        QVERIFY(failed > 0);
        QCOMPARE(recorder.warnings.size(), failed);
        for (const QString &warning : std::as_const(recorder.warnings))
            QVERIFY2(warning.startsWith(QStringLiteral("Warning (db error): ")), qPrintable(warning));
    }

    // One frequency column per text: past the store's column limit the wide
    // table is refused and left empty (never shown with the figures of an
    // earlier set of texts), and the others build.
    void tableWiderThanTheStoreAllowsIsRefused()
    {
        QStringList paths = m_texts;
        for (int i = 0; i < 5; ++i)
            paths << TestSupport::writeFile(m_dir.path(), QStringLiteral("more%1.txt").arg(i), "go");
        update_statistics(*m_store, { .targetPaths = paths });
        const auto before = readStatsTable(*m_store, QStringLiteral("stats_types"));
        QVERIFY(before.ok());
        const int texts = m_store->scalar(QStringLiteral("SELECT COUNT(*) FROM file_ids"))->toInt();
        QCOMPARE(texts, 8); // the unreadable text is registered too
        // stats_types needs row_id, five columns and one per text (14); stats_headwords one
        // fewer; the coverage table has 12.
        sqlite3_limit(m_store->db().getHandle(), SQLITE_LIMIT_COLUMN, 13);
        Recorder recorder;
        const QList<Status> results = build_statistics(*m_store, &recorder);
        sqlite3_limit(m_store->db().getHandle(), SQLITE_LIMIT_COLUMN, 2000); // to read the old table back
        QCOMPARE(results.size(), 6);
        for (qsizetype i = 0; i < results.size(); ++i)
            QCOMPARE(results.at(i).ok(), i != 4);
        QCOMPARE(recorder.warnings,
            QStringList { QStringLiteral("The table stats_types was not built: 8 target texts need 14 columns, more "
                                         "than the 13 a store table can hold (at most 7 texts). The table is left "
                                         "empty.") });
        QCOMPARE(results.at(4).error(), recorder.warnings.first());
        QVERIFY(before->size() > 1);
        QCOMPARE(readStatsTable(*m_store, QStringLiteral("stats_types")).value(),
            (TextRows { { QStringLiteral("row_id"), QStringLiteral("type"), QStringLiteral("headword"),
                QStringLiteral("level"), QStringLiteral("freq"), QStringLiteral("range") } }));
        // The export shows it empty beside the fresh tables.
        const QString folder = m_dir.filePath(QStringLiteral("wide"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(export_stats_tsv(*m_store, folder).isEmpty());
        QFile exported(QDir(folder).filePath(QStringLiteral("stats_types.tsv")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), QByteArray("row_id\ttype\theadword\tlevel\tfreq\trange\n\n"));
    }

    // The type and headword tables kept in memory hold every text: past the
    // store's column limit, or with a store that is thrown away, they give
    // the files the store's tables give, and the store's copies are left
    // empty without a warning.
    void keptTablesGiveTheStoresFiles_data()
    {
        QTest::addColumn<int>("columnLimit");
        QTest::addColumn<bool>("inStore");
        QTest::newRow("past the store's column limit") << 13 << true;
        QTest::newRow("a store thrown away") << 2000 << false;
    }
    void keptTablesGiveTheStoresFiles()
    {
        QFETCH(int, columnLimit);
        QFETCH(bool, inStore);
        QStringList paths = m_texts;
        for (int i = 0; i < 5; ++i)
            paths << TestSupport::writeFile(m_dir.path(), QStringLiteral("more%1.txt").arg(i),
                QByteArray("go Went ") + QByteArray(i + 1, 'z') + " zebra dog");
        update_statistics(*m_store, { .targetPaths = paths });
        const QString expected = m_dir.filePath(QStringLiteral("expected"));
        QVERIFY(QDir().mkpath(expected));
        QVERIFY(export_stats_tsv(*m_store, expected).isEmpty());

        sqlite3_limit(m_store->db().getHandle(), SQLITE_LIMIT_COLUMN, columnLimit);
        Recorder recorder;
        FrequencyTables kept;
        StatsBuildOptions options;
        options.inStore = inStore;
        options.keepInMemory = true;
        const QList<Status> results = build_statistics(*m_store, options, &kept, &recorder);
        sqlite3_limit(m_store->db().getHandle(), SQLITE_LIMIT_COLUMN, 2000);
        for (const Status &status : results)
            QVERIFY2(status.ok(), qPrintable(status.error()));
        QVERIFY(recorder.warnings.isEmpty());
        const FrequencyTable *types = kept.find(QStringLiteral("stats_types"));
        QVERIFY(types && kept.find(QStringLiteral("stats_headwords")));
        QCOMPARE(types->columns(), 8);
        QCOMPARE(readStatsTable(*m_store, QStringLiteral("stats_types")).value().size(), 1);
        // The headword table, one column narrower, still fits the store past the type table's limit.
        QCOMPARE(readStatsTable(*m_store, QStringLiteral("stats_headwords")).value().size() > 1, inStore);

        const QString folder = m_dir.filePath(QStringLiteral("kept"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(export_stats_tsv(*m_store, folder, kept).isEmpty());
        for (const StatsTableInfo &info : statsTables()) {
            const QString name = info.table + QStringLiteral(".tsv");
            QFile before(QDir(expected).filePath(name));
            QFile after(QDir(folder).filePath(name));
            QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), before.readAll());
        }
        // The kept table's cell texts, which a workbook gets, are the store's too.
        TextRows cells;
        QStringList row;
        const RowSource source = types->source();
        while (source(row))
            cells.append(row);
        update_statistics(*m_store, { .targetPaths = paths });
        QCOMPARE(cells, readStatsTable(*m_store, QStringLiteral("stats_types")).value());
    }

    // Texts read and tagged on several threads are stored as one thread
    // stores them: the same rows in the same order, the same notifications,
    // the same tables. Without profile, the first text makes it while the
    // threads have already started.
    void jobsStoreTheSameRowsInTheSameOrder_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("withoutProfile");
        QTest::newRow("2 jobs") << 2 << false;
        QTest::newRow("8 jobs") << 8 << false;
        QTest::newRow("8 jobs, profile made by the first text") << 8 << true;
    }
    void jobsStoreTheSameRowsInTheSameOrder()
    {
        QFETCH(int, jobs);
        QFETCH(bool, withoutProfile);
        const QStringList paths = generatedCorpus(m_dir.filePath(QStringLiteral("corpus")));
        struct Run {
            QStringList events;
            ListReadErrors unreadable;
            QList<QStringList> rows;
            QMap<QString, QByteArray> files;
        };
        const auto runWith = [&](int threads) {
            Run run;
            const QString name = QStringLiteral("jobs%1").arg(threads);
            std::unique_ptr<StoreConnection> store = TestSupport::openStore(m_dir, name + QStringLiteral(".db"));
            if (!BaseTables::rebuild_all(*store).ok()
                || !(!withoutProfile || store->exec(QStringLiteral("DROP TABLE profile")).ok()))
                return run;
            Recorder recorder;
            const StatsUpdateReport report
                = update_statistics(*store, { .targetPaths = paths, .jobs = threads }, &recorder);
            run.events = recorder.events + recorder.warnings;
            run.unreadable = report.unreadableTexts;
            const auto dump = store->rows(QStringLiteral("SELECT f.file_path, p.file_offset, p.token, p.token_lc, "
                                                         "p.pos, p.headword, p.level, p.token_ws FROM profile p "
                                                         "JOIN file_ids f USING (file_id) ORDER BY p.rowid"));
            for (const Row &row : dump.ok() ? dump.value() : Rows()) {
                QStringList cellsOfRow;
                for (const QVariant &value : row)
                    cellsOfRow << (value.isNull() ? QStringLiteral("NULL") : value.toString());
                run.rows << cellsOfRow;
            }
            const QString folder = m_dir.filePath(name);
            QDir().mkpath(folder);
            if (!export_stats_tsv(*store, folder).isEmpty())
                return run;
            for (const StatsTableInfo &info : statsTables())
                run.files.insert(
                    info.table, TestSupport::readFile(QDir(folder).filePath(info.table + QStringLiteral(".tsv"))));
            return run;
        };
        const Run one = runWith(1);
        const Run many = runWith(jobs);
        QCOMPARE(one.unreadable.size(), 1);
        QVERIFY(one.unreadable.first().path.endsWith(QStringLiteral("t11.txt")));
        QVERIFY(one.rows.size() > 40'000);
        QCOMPARE(one.files.size(), statsTables().size());
        QCOMPARE(many.events, one.events);
        QCOMPARE(many.unreadable.size(), one.unreadable.size());
        QCOMPARE(many.unreadable.first().error, one.unreadable.first().error);
        QCOMPARE(many.rows.size(), one.rows.size());
        QVERIFY(many.rows == one.rows);
        QCOMPARE(many.files, one.files);
    }

    // A sheet holds so many columns: a wider table refuses the whole workbook
    // at once, saying which table, how many texts and the limit.
    void workbookRefusesATableWiderThanASheet()
    {
        QStringList paths = m_texts;
        for (int i = 0; i < 5; ++i)
            paths << TestSupport::writeFile(m_dir.path(), QStringLiteral("more%1.txt").arg(i), "go");
        StatsUpdateRequest request { .targetPaths = paths };
        request.build.keepInMemory = true;
        const StatsUpdateReport report = update_statistics(*m_store, request);
        const QString path = m_dir.filePath(QStringLiteral("wide.xlsx"));
        // stats_types has five columns of its own and one per text: 13 in a sheet.
        const Status refused = export_stats_workbook(*m_store, path, report.frequencyTables, 12);
        QCOMPARE(refused.error(),
            QStringLiteral("The workbook was not written: the table \"Input File Type Stats\" has a column for each "
                           "of its 8 texts, 13 columns in all, more than the 12 a sheet holds (at most 7 texts). The "
                           "tab-separated files hold it."));
        QVERIFY(!QFile::exists(path));
    }

    void exportsEveryTable()
    {
        update_statistics(*m_store, { .targetPaths = m_texts });
        const QString folder = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(export_stats_tsv(*m_store, folder).isEmpty());
        for (const StatsTableInfo &info : statsTables()) {
            QFile file(QDir(folder).filePath(info.table + QStringLiteral(".tsv")));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QVERIFY(file.readLine().startsWith("row_id\t"));
        }
        // A folder that is not there: every table is reported, none stops the others.
        const ListReadErrors failures = export_stats_tsv(*m_store, m_dir.filePath(QStringLiteral("missing")));
        QCOMPARE(failures.size(), statsTables().size());
        QVERIFY(failures.first().path.endsWith(QStringLiteral("missing/stats_input_files.tsv")));
        QVERIFY(!export_stats_workbook(*m_store, m_dir.filePath(QStringLiteral("missing/r.xlsx"))).ok());
    }
};

QTEST_GUILESS_MAIN(TestStatsUpdate)
#include "test_statsupdate.moc"
