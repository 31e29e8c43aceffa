/*
 * Checks the SessionCommand base with a probe command whose task only records the hooks it reaches
 * into a shared Trace. The base is expected to call argumentFault, optionFault, prepare,
 * beforeStore and work in that order, to stop at the first failing hook with a usage or failure
 * status before the store file is created, and to hand work an opened store whose level tables are
 * filled. The help test passes its own option list and compares the formatted usage text byte for
 * byte.
 */
#include "CliSession.h"
#include "ListOptions.h"
#include "SessionCommand.h"

#include "config/Settings.h"
#include "store/StoreConnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{

// The steps a run of the probe went through, and the step told to fail.
struct Trace {
    // Names of the hooks reached, in call order.
    QStringList steps;
    // The hook whose step() returns false; left unset it matches no hook name, so every step
    // passes.
    QString failAt;
    QStringList targetsAtWork;
    // Settings::LEVEL_LISTS as seen on entry to beforeStore, showing whether the options were
    // already applied.
    QStringList listsAtBeforeStore;
    // Whether the level_lists table had rows when work ran.
    bool storeHadLevels = false;
};

class ProbeTask final : public SessionTask
{
public:
    // Holds a reference to the caller's Trace, which must outlive the task.
    ProbeTask(const QCommandLineParser &parser, Trace &trace)
        : SessionTask(parser)
        , m_trace(trace)
    {
    }

    QString argumentFault() override
    {
        // An empty string means no fault; any other text is printed as a usage error.
        return step(QStringLiteral("argumentFault")) ? QString() : QStringLiteral("bad argument");
    }
    QString optionFault() override
    {
        return step(QStringLiteral("optionFault")) ? QString() : QStringLiteral("bad option");
    }
    // Anything but ExitOk from this hook ends the run.
    int prepare(CliSession &) override { return step(QStringLiteral("prepare")) ? ExitOk : ExitFailure; }
    int beforeStore(CliSession &) override
    {
        // Captured before step(), so the value is recorded even when this hook is the one told to
        // fail.
        m_trace.listsAtBeforeStore = Settings::LEVEL_LISTS;
        return step(QStringLiteral("beforeStore")) ? ExitOk : ExitFailure;
    }
    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        // The result of step is ignored: work always returns ExitOk, and no test sets failAt to
        // work.
        step(QStringLiteral("work"));
        m_trace.targetsAtWork = session.targets();
        const auto levels = store.scalar(QStringLiteral("SELECT COUNT(*) FROM level_lists"));
        // A failed query counts as no levels rather than failing here.
        m_trace.storeHadLevels = levels.ok() && levels->toInt() > 0;
        // The only output of the task; the tests compare standard output with it.
        out << "worked\n";
        return ExitOk;
    }

private:
    // Records the step; false when it is the one to fail.
    bool step(const QString &name)
    {
        m_trace.steps << name;
        return name != m_trace.failAt;
    }

    Trace &m_trace;
};

// A command made only of the base's parts, to watch the session's sequence.
class ProbeCommand final : public SessionCommand
{
public:
    ProbeCommand(Trace &trace, QList<CliOption> options)
        : m_trace(trace)
        , m_options(std::move(options))
    {
    }

    // The name appears in the usage line and the error prefix, as in tallymere-cli probe.
    QString name() const override { return QStringLiteral("probe"); }
    // The two synopsis strings become two usage lines, the second indented under the first; column
    // sets where option descriptions start.
    CliHelp help() const override
    {
        return { .summary = QStringLiteral("Probe."),
            .synopsis = { QStringLiteral("[--list FILE]..."), QStringLiteral("TEXT...") },
            .description = QStringLiteral("Probes."),
            .notes = QStringLiteral("A note."),
            .exitStatus = QStringLiteral("0 always."),
            .column = 12 };
    }

protected:
    QList<CliOption> options() const override { return m_options; }
    // A fresh task per run, bound to the same Trace so the test can read what the run did.
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override
    {
        return std::make_unique<ProbeTask>(parser, m_trace);
    }

private:
    Trace &m_trace;
    QList<CliOption> m_options;
};

} // namespace

// The command base: the session's steps in their order, a failed step ending
// the run before the store is touched, and the help put together from the
// declared options.
class TestSessionCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_list, m_text;

    // Runs a probe with the given options (the shared list options by default) and collects its
    // two streams into the strings.
    int run(Trace &trace, const QStringList &arguments, QString *out, QString *err,
        const QList<CliOption> &options = ListOptions::declared())
    {
        const ProbeCommand probe(trace, options);
        QTextStream outStream(out);
        QTextStream errStream(err);
        const int status = probe.run(arguments, outStream, errStream);
        // Flushed before returning so the strings hold all the text the command wrote.
        outStream.flush();
        errStream.flush();
        return status;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_list = TestSupport::writeFile(m_dir.path(), QStringLiteral("1_list.txt"), "go\tgoes\n");
        m_text = TestSupport::writeFile(m_dir.path(), QStringLiteral("b.txt"), "It goes.\n");
    }

    void runsTheStepsInOrderOnAnOpenedStore()
    {
        Trace trace;
        QString out, err;
        const QString store = m_dir.filePath(QStringLiteral("whole.db"));
        const QString other = TestSupport::writeFile(m_dir.path(), QStringLiteral("a.txt"), "Go.\n");
        // m_text is given twice and before a.txt: work should see each target once and sorted,
        // a.txt before b.txt.
        const int status = run(trace,
            { QStringLiteral("--list"), m_list, QStringLiteral("--store"), store, m_text, other, m_text }, &out, &err);
        QCOMPARE(status, int(ExitOk));
        QCOMPARE(trace.steps,
            QStringList({ QStringLiteral("argumentFault"), QStringLiteral("optionFault"), QStringLiteral("prepare"),
                QStringLiteral("beforeStore"), QStringLiteral("work") }));
        // The options are applied before the store's step, the targets merged
        // and ordered, and the base tables built when the work begins.
        QCOMPARE(trace.listsAtBeforeStore, QStringList { m_list });
        QCOMPARE(trace.targetsAtWork, QStringList({ other, m_text }));
        QVERIFY(trace.storeHadLevels);
        QCOMPARE(out, QStringLiteral("worked\n"));
    }

    void aFailedStepEndsTheRunBeforeTheStore_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("tokenDefinition");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        const QString a = QStringLiteral("argumentFault"), o = QStringLiteral("optionFault"),
                      p = QStringLiteral("prepare"), b = QStringLiteral("beforeStore");
        // Usage faults print the message, a blank line and the usage; the prepare and before-store
        // rows expect no particular text on standard error.
        QTest::newRow("argument") << a << QString() << int(ExitUsage) << QStringList { a }
                                  << QStringLiteral("tallymere-cli probe: bad argument\n\nUsage: tallymere-cli probe ");
        // The token definition is checked between the two usage checks.
        QTest::newRow("token definition") << QString() << QStringLiteral("(") << int(ExitUsage) << QStringList { a }
                                          << QStringLiteral("tallymere-cli probe: --token-definition: ");
        QTest::newRow("option") << o << QString() << int(ExitUsage) << QStringList { a, o }
                                << QStringLiteral("tallymere-cli probe: bad option\n\nUsage: ");
        QTest::newRow("prepare") << p << QString() << int(ExitFailure) << QStringList { a, o, p } << QString();
        QTest::newRow("before store") << b << QString() << int(ExitFailure) << QStringList { a, o, p, b } << QString();
    }

    void aFailedStepEndsTheRunBeforeTheStore()
    {
        QFETCH(QString, failAt);
        QFETCH(QString, tokenDefinition);
        QFETCH(int, status);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);
        Trace trace;
        trace.failAt = failAt;
        // A store path per row, so the check that no store was created cannot be fooled by a file
        // from another row.
        const QString store
            = m_dir.filePath(QStringLiteral("failed-%1.db").arg(QString::fromLatin1(QTest::currentDataTag())));
        QStringList arguments { QStringLiteral("--list"), m_list, QStringLiteral("--store"), store, m_text };
        if (!tokenDefinition.isEmpty())
            arguments << QStringLiteral("--token-definition") << tokenDefinition;
        QString out, err;
        QCOMPARE(run(trace, arguments, &out, &err), status);
        QCOMPARE(trace.steps, steps);
        QVERIFY2(err.startsWith(message), qPrintable(err));
        QVERIFY(out.isEmpty());
        // Every failing step comes before the store is opened, so no database file may exist.
        QVERIFY(!QFile::exists(store));
    }

    void helpIsBuiltFromTheDeclaredOptions()
    {
        Trace trace;
        QString out, err;
        // A column of 12 shows both cases: --quiet is padded out to it, while the longer options
        // run past it and get a single space.
        const QList<CliOption> options { { QStringLiteral("list"), QStringLiteral("FILE"), QStringLiteral("A list.") },
            { QStringLiteral("token-definition"), QStringLiteral("REGEX"), QStringLiteral("A token.") },
            { QStringLiteral("quiet"), QString(), QStringLiteral("Says less,\nand more so.") } };
        QCOMPARE(run(trace, { QStringLiteral("--help") }, &out, &err, options), int(ExitOk));
        // "Usage: tallymere-cli probe " is 27 characters, so the second synopsis line is indented
        // by 27 spaces; the two-line description continues at column 12, and --help follows the
        // declared options.
        QCOMPARE(out,
            QStringLiteral("Usage: tallymere-cli probe [--list FILE]...\n"
                           "                           TEXT...\n\n"
                           "Probes.\n\n"
                           "Options:\n"
                           "  --list FILE A list.\n"
                           "  --token-definition REGEX A token.\n"
                           "  --quiet   Says less,\n"
                           "            and more so.\n"
                           "  -h, --help Show this help and exit.\n\n"
                           "A note.\n\n"
                           "Exit status: 0 always.\n"));
        // Help ends the run before any task hook is called.
        QVERIFY(trace.steps.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSessionCommand)
#include "test_sessioncommand.moc"
