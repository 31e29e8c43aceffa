/*
 * Checks that TargetTextProfiler leaves the profile and file_ids rows exactly as calling tag_text
 * on each text in turn would. Each data row runs its steps twice, each time on a new store in the
 * shared temporary folder. One run uses tag_text on the main connection and the other uses the
 * profiler, and the two runs' rows are compared together with their rowids. Steps marked
 * otherConnection always go through tag_text on a second connection to the same file, so the
 * profiler must handle rows it did not write itself. A second test checks that a failing profile
 * returns the same message tag_text gives.
 */
#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "profiling/ProfileText.h"
#include "statistics/TargetTextProfiler.h"
#include "store/FileIdAllocator.h"

#include <QTemporaryDir>
#include <QTest>

#include "StatsFixture.h"
#include "TestSupport.h"

using namespace tallymere;

namespace
{
struct Step {
    QString path;
    QString text;
    bool otherConnection = false; // profiled by tag_text on a second connection
};
using Steps = QList<Step>;

// Converts the UTF-8 literal; otherConnection defaults to false, so a step goes through the
// connection under test unless marked.
Step step(const QString &path, const char *text, bool otherConnection = false)
{
    return { path, QString::fromUtf8(text), otherConnection };
}

// Built keeps every base table; WithoutProfile drops profile after the rebuild, so the first text
// profiled has to create it.
enum class Setup { Built, WithoutProfile };
} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Setup)

// The update's profiler must leave the store as tag_text, text after text,
// leaves it: the same rows under the same row ids, whatever the store held before.
class TestTargetTextProfiler : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns a null pointer if opening, rebuilding or dropping fails; run turns that into empty
    // rows, which the non-empty check in the test catches.
    std::unique_ptr<StoreConnection> builtStore(const QString &name, Setup setup)
    {
        auto store = TestSupport::openStore(m_dir, name);
        if (!BaseTables::rebuild_all(*store).ok())
            return {};
        if (setup == Setup::WithoutProfile && !store->exec(QStringLiteral("DROP TABLE profile")).ok())
            return {};
        return store;
    }

    // Builds the request with the settings' token definition and returns tag_text's error text,
    // which the callers read as success when it is empty.
    static QString tagText(StoreConnection &connection, const Step &step)
    {
        ProfileRequest request;
        request.path = step.path;
        request.text = step.text;
        request.tokenDefinition = Settings::TOKEN_DEFINITION;
        return tag_text(connection, request).error();
    }

    // Runs the steps on a new store, the update's steps through the profiler
    // when given one; gives every row of profile and of the registry.
    Rows run(const QString &name, Setup setup, const Steps &steps, bool withProfiler)
    {
        auto store = builtStore(name, setup);
        if (!store)
            return {};
        // A second connection to the same store file, used only for steps marked otherConnection.
        auto other = StoreConnection::open(store->path());
        if (!other.ok())
            return {};
        // Built in both runs but only called when withProfiler is set.
        TargetTextProfiler profiler(*store, Settings::TOKEN_DEFINITION);
        for (const Step &step : steps) {
            QString error;
            if (step.otherConnection)
                error = tagText(*other.value(), step);
            else
                error = withProfiler ? profiler.profile(step.path, step.text) : tagText(*store, step);
            // A failing step is only logged and the run goes on; the rows compared afterwards
            // decide the result.
            if (!error.isEmpty())
                qWarning("%s: %s", qPrintable(step.path), qPrintable(error));
        }
        // Selecting rowid makes the row ids part of the comparison as well as the contents;
        // profile rows come first, then the registry's.
        Rows rows = store->rows(QStringLiteral("SELECT rowid, * FROM profile ORDER BY rowid")).value();
        rows += store->rows(QStringLiteral("SELECT rowid, * FROM file_ids ORDER BY rowid")).value();
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { useOneListSettings(m_dir.path()); }

    void leavesTheRowsTagTextLeaves_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Steps>("steps");
        const QString a = m_dir.filePath(QStringLiteral("a.txt"));
        const QString b = m_dir.filePath(QStringLiteral("b.txt"));
        QTest::newRow("new texts") << Setup::Built << Steps { step(a, "go went zebra"), step(b, "Went") };
        // Text a comes back with new words, so its earlier rows must be replaced, not added to.
        QTest::newRow("a text profiled again")
            << Setup::Built << Steps { step(a, "go went zebra"), step(b, "Went"), step(a, "zebra go") };
        QTest::newRow("profile made by the first text")
            << Setup::WithoutProfile << Steps { step(a, "go went"), step(b, "went") };
        // Rows written by another connection after the first text must still be replaced.
        QTest::newRow("rows from another connection")
            << Setup::Built << Steps { step(a, "go"), step(b, "zebra zebra", true), step(b, "went") };
        QTest::newRow("the editor's own text")
            << Setup::Built
            << Steps { step(FileIdAllocator::inlinePath(), "go"), step(FileIdAllocator::inlinePath(), "a") };
        // An empty text first, then the same path with leading spaces.
        QTest::newRow("empty text") << Setup::Built << Steps { step(a, ""), step(a, "  go") };
    }

    void leavesTheRowsTagTextLeaves()
    {
        QFETCH(Setup, setup);
        QFETCH(Steps, steps);
        // The data tag becomes a file name, e.g. "new texts" gives "new_texts_single.db" and
        // "new_texts_update.db", so every row and run gets its own store.
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const Rows expected = run(row + QStringLiteral("_single.db"), setup, steps, false);
        // The reference run must give rows; an empty result also means the setup failed.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(run(row + QStringLiteral("_update.db"), setup, steps, true), expected);
    }

    void reportsWhatTagTextReports()
    {
        auto store = builtStore(QStringLiteral("broken.db"), Setup::Built);
        QVERIFY(store);
        // A profile without the columns the rows need: the insert fails with the store's message.
        QVERIFY(store->exec(QStringLiteral("DROP TABLE profile")).ok());
        // The rebuilt profile has only a file_id column.
        QVERIFY(store->exec(QStringLiteral("CREATE TABLE profile (file_id INTEGER)")).ok());
        TargetTextProfiler profiler(*store, Settings::TOKEN_DEFINITION);
        const Step text = step(m_dir.filePath(QStringLiteral("a.txt")), "go");
        const QString error = profiler.profile(text.path, text.text);
        QVERIFY(!error.isEmpty());
        // The profiler must return the very text tag_text returns for the same request.
        QCOMPARE(error, tagText(*store, text));
        // A token definition of "[" must also make profile report an error.
        QVERIFY(!TargetTextProfiler(*store, QStringLiteral("[")).profile(text.path, text.text).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTargetTextProfiler)
#include "test_targettextprofiler.moc"
