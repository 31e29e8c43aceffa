// Statistics benchmark: a generated corpus of text files (default 100 files,
// 10M tokens in all), words drawn with a Zipf distribution from the built-in
// lists plus out-of-list words, as the profiling benchmark draws them; the
// vocabulary is shared and each file has its own draw. It times
//   (a) an in-memory baseline: read and tokenise every file, lower-case, look
//       level and headword up in a hash map, and compute the six tables with
//       hash maps;
//   (b) tallymere-cli stats --out DIR on the same files, and once more with
//       --xlsx FILE;
// and prints the seconds of each, the ratio b/a and the peak memory of (b).
// Then it runs each builder again on the kept store and prints its time, and
// times what follows an update on its store: the coverage goals of every text
// and of the set, and the off-list triage, each as a ratio to the update's time.
//
// Times are given as wall-clock seconds and as CPU seconds (user + system),
// which a machine shared with other work disturbs less.
//
// With --many, it times instead a corpus of many short texts (a learner
// corpus): for each count of texts, of TOKENS_PER_TEXT tokens each, (a) the
// in-memory baseline and (b) tallymere-cli stats --out DIR with its own
// temporary store, as a user runs it, each with its ratio to (a), the peak
// memory of (b) and whether its six files are all there; the rows come side
// by side.
//
// With --scale, it times a reference corpus: TEXTS texts of TOKENS tokens in
// all, generated into a temporary folder and removed after. Side by side: (a)
// the in-memory baseline on one core, and (b) tallymere-cli stats --out DIR
// with --jobs 1 and --jobs 2, each with its wall and CPU seconds, its peak
// memory, its ratio per core to (a) (wall seconds times jobs over (a)'s) and
// the speed-up of 2 jobs over 1.
//
// TALLYMERE_BENCH_CLI=PROGRAM times that tallymere-cli instead of the one built
// with the benchmark (e.g. a build of an earlier version, for figures before
// and after a change).
//
// Usage: bench_statistics [--keep DIR] [FILES [TOKENS_PER_FILE]]   (default: 100 100000)
//        bench_statistics --store FILE   (only the builders, on a kept store)
//        bench_statistics --many [TOKENS_PER_TEXT [TEXTS...]]   (default: 250 1000 10000)
//        bench_statistics --scale [TOKENS [TEXTS]]   (default: 100000000 4000)
// --keep DIR writes the corpus, the store and the outputs into DIR (made if
// needed) and leaves them there, e.g. to compare the outputs of two builds.

#include "config/Settings.h"
#include "documents/DocumentReader.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/ComputeOffListTriage.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/LevelColorScheme.h"
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"
#include "text/Tokenizer.h"
#include "text/UnicodeLowerCase.h"

#include "TextGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace tallymere;

extern char **environ;

namespace
{

struct Tag {
    int level;
    QString headword;
};

struct ItemCounts {
    QString headword;
    int level = 0;
    qint64 freq = 0;
    // (file, count) of the files that hold the item, in file order: the files
    // are read one after the other.
    std::vector<std::pair<size_t, qint64>> perFile;
};

// (a): the six tables from hash maps; gives the number of rows so the work stays.
qsizetype baseline(const QStringList &paths, const QHash<QString, Tag> &tags, int outOfList, int listCount)
{
    const Result<Tokenizer> tokenizer = Tokenizer::create(Settings::TOKEN_DEFINITION);
    const auto files = static_cast<size_t>(paths.size());
    QHash<QString, ItemCounts> types;
    QHash<QString, ItemCounts> headwords;
    struct LevelCounts {
        qint64 tokens = 0;
        QSet<QString> types;
        QSet<QString> headwords;
    };
    std::map<int, LevelCounts> levels;
    struct FileCounts {
        qint64 tokens = 0;
        qsizetype types = 0;
        qsizetype headwords = 0;
    };
    std::vector<FileCounts> fileCounts(files);
    for (size_t f = 0; f < files; ++f) {
        const DocumentContent content = get_content(paths.at(static_cast<qsizetype>(f)));
        QSet<QString> fileTypes;
        QSet<QString> fileHeadwords;
        for (const TokenSpan &span : tokenizer->tokens(content.text).value()) {
            const QString lower = UnicodeLowerCase::lower(content.text.mid(span.start, span.length));
            const Tag tag = tags.value(lower, Tag { outOfList, lower });
            LevelCounts &level = levels[tag.level];
            ++level.tokens;
            level.types.insert(lower);
            level.headwords.insert(tag.headword);
            fileTypes.insert(lower);
            fileHeadwords.insert(tag.headword);
            ++fileCounts[f].tokens;
            for (auto [table, key] : { std::pair { &types, lower }, std::pair { &headwords, tag.headword } }) {
                ItemCounts &item = (*table)[key];
                if (item.perFile.empty()) {
                    item.headword = tag.headword;
                    item.level = tag.level;
                }
                item.level = std::min(item.level, tag.level);
                ++item.freq;
                if (item.perFile.empty() || item.perFile.back().first != f)
                    item.perFile.emplace_back(f, 0);
                ++item.perFile.back().second;
            }
        }
        fileCounts[f].types = fileTypes.size();
        fileCounts[f].headwords = fileHeadwords.size();
    }
    // Coverage percentages, range groups and the sorted frequency tables.
    qint64 totals[3] = { 0, 0, 0 };
    for (const auto &[level, counts] : levels) {
        totals[0] += counts.tokens;
        totals[1] += counts.types.size();
        totals[2] += counts.headwords.size();
    }
    QStringList cells;
    for (const auto &[level, counts] : levels) {
        char text[32];
        std::snprintf(
            text, sizeof text, "%.2f", 100.0 * static_cast<double>(counts.tokens) / static_cast<double>(totals[0]));
        cells.append(QString::fromLatin1(text));
    }
    std::map<qsizetype, std::pair<qsizetype, QSet<QString>>> ranges;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        const auto range = static_cast<qsizetype>(it->perFile.size());
        auto &group = ranges[range];
        ++group.first;
        group.second.insert(it->headword);
    }
    qsizetype rows = static_cast<qsizetype>(ranges.size()) + cells.size() + listCount;
    for (QHash<QString, ItemCounts> *table : { &types, &headwords }) {
        std::vector<std::pair<QString, const ItemCounts *>> sorted;
        sorted.reserve(static_cast<size_t>(table->size()));
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            sorted.emplace_back(it.key(), &it.value());
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
            return a.second->freq != b.second->freq ? a.second->freq > b.second->freq : a.first < b.first;
        });
        rows += static_cast<qsizetype>(sorted.size());
    }
    return rows + static_cast<qsizetype>(fileCounts.size());
}

double cpuSeconds(const rusage &usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double selfCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

struct ChildRun {
    double seconds = 0;
    double cpu = 0;
    long peakMegabytes = 0;
    int status = -1;
};

// Runs the command line tool (the one built with the benchmark, or the one
// TALLYMERE_BENCH_CLI names, e.g. an earlier build to compare) and measures its
// own peak memory.
ChildRun runCli(const QStringList &arguments)
{
    const QByteArray other = qgetenv("TALLYMERE_BENCH_CLI");
    std::vector<QByteArray> bytes { other.isEmpty() ? QByteArray(TALLYMERE_CLI_BINARY) : other };
    for (const QString &argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    ChildRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.peakMegabytes = usage.ru_maxrss / 1024;
    run.cpu = cpuSeconds(usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// Wall-clock and CPU seconds of a piece of work.
std::pair<double, double> timed(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    const double cpu = selfCpuSeconds();
    work();
    return { static_cast<double>(clock.nsecsElapsed()) / 1e9, selfCpuSeconds() - cpu };
}

// Times the builders of one update as build_statistics runs them.
class BuilderClock : public StatsUpdateObserver
{
public:
    void building(qsizetype, const QString &tabLabel) override
    {
        stop();
        m_label = tabLabel;
        m_clock.start();
        m_cpu = selfCpuSeconds();
    }
    void stop()
    {
        if (m_label.isEmpty())
            return;
        times.append({ m_label, static_cast<double>(m_clock.nsecsElapsed()) / 1e9, selfCpuSeconds() - m_cpu });
        m_label.clear();
    }

    struct Time {
        QString label;
        double wall;
        double cpu;
    };
    QList<Time> times;

private:
    QElapsedTimer m_clock;
    double m_cpu = 0;
    QString m_label;
};

// Each builder alone (its own scan of profile), then the six with one shared scan as the tool runs them.
void timeBuilders(StoreConnection &connection)
{
    std::printf("\nbuilders on the kept store (wall, CPU seconds):\n");
    auto run = [&](auto builder) { return builder.start(); };
    const std::pair<const char *, std::function<Status()>> builders[] = {
        { "input files", [&] { return run(CreateStatsInputFiles(connection)); } },
        { "level lists", [&] { return run(CreateStatsLevelLists(connection)); } },
        { "coverage", [&] { return run(CreateStatsCoverage(connection)); } },
        { "range", [&] { return run(CreateStatsRange(connection)); } },
        { "types", [&] { return run(CreateStatsTypes(connection)); } },
        { "headwords", [&] { return run(CreateStatsHeadwords(connection)); } },
    };
    for (const auto &[name, build] : builders) {
        Status status;
        const auto [wall, cpu] = timed([&] { status = build(); });
        std::printf("  %-12s %8.2f %8.2f%s\n", name, wall, cpu, status.ok() ? "" : " (failed)");
    }
    std::printf("the six with one shared scan:\n");
    BuilderClock clock;
    const QList<Status> results = build_statistics(connection, &clock);
    clock.stop();
    for (qsizetype i = 0; i < clock.times.size(); ++i) {
        const BuilderClock::Time &time = clock.times.at(i);
        std::printf("  %-26s %8.2f %8.2f%s\n", qPrintable(time.label), time.wall, time.cpu,
            results.value(i).ok() ? "" : " (failed)");
    }
}

// What the window computes after an update, on the update's store, against
// the update's own wall and CPU seconds.
void timeAfterUpdate(StoreConnection &connection, const QStringList &paths, double updateWall, double updateCpu)
{
    std::printf("\nafter the update, on its store (wall, CPU seconds, ratio to the update's):\n");
    CoverageGoalsRequest request;
    request.knownLevels = 1;
    request.targetPaths = paths;
    bool goalsOk = false;
    const auto [goalsWall, goalsCpu] = timed([&] { goalsOk = compute_coverage_goals(connection, request).ok(); });
    std::printf("  %-26s %8.2f %8.2f %6.3fx %6.3fx%s\n", "coverage goals", goalsWall, goalsCpu, goalsWall / updateWall,
        goalsCpu / updateCpu, goalsOk ? "" : " (failed)");
    qsizetype types = 0;
    bool triageOk = false;
    const auto [triageWall, triageCpu] = timed([&] {
        const Result<OffListTriage> triage = compute_off_list_triage(connection, paths, true);
        triageOk = triage.ok();
        types = triageOk ? triage.value().types.size() : 0;
    });
    std::printf("  %-26s %8.2f %8.2f %6.3fx %6.3fx%s   (%lld types)\n", "off-list triage", triageWall, triageCpu,
        triageWall / updateWall, triageCpu / updateCpu, triageOk ? "" : " (failed)", static_cast<long long>(types));
    std::printf("  %-26s %8.2f %8.2f %6.3fx %6.3fx   (target: at most 0.2x)\n", "both", goalsWall + triageWall,
        goalsCpu + triageCpu, (goalsWall + triageWall) / updateWall, (goalsCpu + triageCpu) / updateCpu);
}

// The tags the store would give: level lists loaded as the tool loads them.
QHash<QString, Tag> storeTags(const QDir &dir)
{
    QFile::remove(dir.filePath(QStringLiteral("lists.db")));
    auto opened = StoreConnection::open(dir.filePath(QStringLiteral("lists.db")));
    if (!opened.ok())
        qFatal("cannot open the store: %s", qPrintable(opened.error()));
    StoreConnection &lists = *opened.value();
    const int listCount = static_cast<int>(Settings::LEVEL_LISTS.size());
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(listCount, false, QStringLiteral("black"));
    if (!BaseTables::rebuild_all(lists).ok())
        qFatal("cannot load the lists");
    QHash<QString, Tag> tags;
    const auto rows = lists.rows(QStringLiteral("SELECT type, headword, list_id FROM level_lists ORDER BY rowid"));
    for (const Row &row : rows.value()) {
        const QString type = row.value(QStringLiteral("type")).toString();
        if (!tags.contains(type))
            tags.insert(type,
                { row.value(QStringLiteral("list_id")).toInt(), row.value(QStringLiteral("headword")).toString() });
    }
    return tags;
}

// Writes count texts of tokens tokens each into folder: one long generated
// text cut after every tokens words, so that the texts share the vocabulary
// and each has its own draw.
QStringList writeShortTexts(const QDir &folder, int count, qsizetype tokens)
{
    const QString all = TextGenerator::generateText(TextGenerator::vocabulary(), tokens * count, 20260101u);
    const QStringList words = all.split(QLatin1Char(' '));
    QStringList paths;
    QDir().mkpath(folder.path());
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("essay_%1.txt").arg(i + 1, 5, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(words.mid(i * tokens, tokens).join(QLatin1Char(' ')).toUtf8());
        paths.append(path);
    }
    return paths;
}

// Many short texts: for each count of texts, the baseline and stats --out as a user runs it.
void runManyTexts(qsizetype tokens, const QList<int> &counts)
{
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const int listCount = static_cast<int>(Settings::LEVEL_LISTS.size());
    const QHash<QString, Tag> tags = storeTags(dir);
    struct Line {
        int texts;
        double wallA, cpuA;
        ChildRun run;
        bool allTables;
    };
    QList<Line> lines;
    for (const int count : counts) {
        std::printf("generating %d texts of %lld tokens...\n", count, static_cast<long long>(tokens));
        std::fflush(stdout);
        const QDir corpus(dir.filePath(QStringLiteral("corpus_%1").arg(count)));
        const QStringList paths = writeShortTexts(corpus, count, tokens);
        const auto [wallA, cpuA] = timed([&] { baseline(paths, tags, listCount + 1, listCount); });
        const QString out = dir.filePath(QStringLiteral("out_%1").arg(count));
        const ChildRun run = runCli(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), out } + paths);
        bool allTables = run.status == 0;
        for (const StatsTableInfo &info : statsTables())
            allTables = allTables && QFileInfo(QDir(out).filePath(info.table + QStringLiteral(".tsv"))).size() > 0;
        lines.append({ count, wallA, cpuA, run, allTables });
        QDir(out).removeRecursively();
        QDir(corpus.path()).removeRecursively();
    }
    std::printf("\n%lld tokens a text; (a) the in-memory baseline, (b) tallymere-cli stats --out DIR\n",
        static_cast<long long>(tokens));
    std::printf("%8s %9s %9s %9s %9s %8s %8s %9s %s\n", "texts", "(a) wall", "(a) CPU", "(b) wall", "(b) CPU",
        "wall b/a", "CPU b/a", "peak MB", "six tables");
    for (const Line &line : lines)
        std::printf("%8d %9.2f %9.2f %9.2f %9.2f %8.1f %8.1f %9ld %s\n", line.texts, line.wallA, line.cpuA,
            line.run.seconds, line.run.cpu, line.run.seconds / line.wallA, line.run.cpu / line.cpuA,
            line.run.peakMegabytes, line.allTables ? "yes" : "NO");
}

// A reference corpus: the baseline and stats --out with 1 and 2 jobs, side by side.
void runScale(qsizetype tokens, int count)
{
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const int listCount = static_cast<int>(Settings::LEVEL_LISTS.size());
    const QHash<QString, Tag> tags = storeTags(dir);
    const qsizetype perText = std::max<qsizetype>(1, tokens / count);
    std::printf("generating %d texts of %lld tokens...\n", count, static_cast<long long>(perText));
    std::fflush(stdout);
    const QStringList words = TextGenerator::vocabulary();
    QStringList paths;
    QDir().mkpath(dir.filePath(QStringLiteral("corpus")));
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("corpus/text_%1.txt").arg(i + 1, 5, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(TextGenerator::generateText(words, perText, 5000u + static_cast<unsigned>(i)).toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        paths.append(path);
    }
    std::printf("running the baseline and tallymere-cli stats --out DIR --jobs 1, 2...\n");
    std::fflush(stdout);
    const auto [wallA, cpuA] = timed([&] { baseline(paths, tags, listCount + 1, listCount); });
    struct Line {
        int jobs;
        ChildRun run;
    };
    QList<Line> lines;
    for (const int jobs : { 1, 2 }) {
        const QString out = dir.filePath(QStringLiteral("out_%1").arg(jobs));
        lines.append({ jobs,
            runCli(QStringList { QStringLiteral("stats"), QStringLiteral("--jobs"), QString::number(jobs),
                       QStringLiteral("--out"), out }
                + paths) });
        if (lines.last().run.status != 0)
            qFatal("tallymere-cli stats --jobs %d failed (%d)", jobs, lines.last().run.status);
    }
    // The runs must agree to the byte, or the figures compare different work.
    for (const StatsTableInfo &info : statsTables()) {
        const QString name = info.table + QStringLiteral(".tsv");
        QFile one(dir.filePath(QStringLiteral("out_1/") + name));
        QFile two(dir.filePath(QStringLiteral("out_2/") + name));
        if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.readAll() != two.readAll())
            qFatal("%s differs between 1 and 2 jobs", qPrintable(name));
    }

    std::printf("\n%lld tokens in %d texts\n", static_cast<long long>(perText * count), count);
    std::printf("%-34s %9s %9s %9s %14s\n", "run", "wall s", "CPU s", "peak MB", "wall x jobs/a");
    std::printf("%-34s %9.2f %9.2f %9s %14s\n", "(a) in-memory baseline, one core", wallA, cpuA, "", "");
    for (const Line &line : lines)
        std::printf("%-34s %9.2f %9.2f %9ld %14.2f\n",
            qPrintable(QStringLiteral("(b) stats --out DIR --jobs %1").arg(line.jobs)), line.run.seconds, line.run.cpu,
            line.run.peakMegabytes, line.run.seconds * line.jobs / wallA);
    std::printf("speed-up of 2 jobs over 1: %.2f   (goals: speed-up >= 1.7, ratio per core <= 2.5, peak < 1024 MB)\n",
        lines.at(0).run.seconds / lines.at(1).run.seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Settings::reset_to_defaults();
    Settings::MASTER_LIST.clear();
    Settings::IGNORE_LIST_PATH.clear();
    Settings::IGNORE_LIST.clear();
    if (argc > 2 && QByteArray(argv[1]) == "--store") {
        auto kept = StoreConnection::open(QString::fromLocal8Bit(argv[2]));
        if (!kept.ok())
            qFatal("cannot open the store");
        timeBuilders(*kept.value());
        return 0;
    }
    QStringList arguments = app.arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--many")) {
        const qsizetype tokens = arguments.size() > 1 ? arguments.at(1).toLongLong() : 250;
        QList<int> counts;
        for (qsizetype i = 2; i < arguments.size(); ++i)
            counts.append(arguments.at(i).toInt());
        runManyTexts(tokens, counts.isEmpty() ? QList<int> { 1000, 10000 } : counts);
        return 0;
    }
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--scale")) {
        const qsizetype tokens = arguments.size() > 1 ? arguments.at(1).toLongLong() : 100'000'000;
        const int count = arguments.size() > 2 ? arguments.at(2).toInt() : 4000;
        if (tokens < 1 || count < 1)
            qFatal("--scale takes a number of tokens and a number of texts from 1");
        runScale(tokens, count);
        return 0;
    }
    QString keep;
    if (arguments.size() > 1 && arguments.first() == QLatin1String("--keep")) {
        keep = QDir(arguments.at(1)).absolutePath();
        arguments.remove(0, 2);
        if (!QDir().mkpath(keep))
            qFatal("cannot make %s", qPrintable(keep));
    }
    const int fileCount = arguments.size() > 0 ? arguments.at(0).toInt() : 100;
    const qsizetype tokensPerFile = arguments.size() > 1 ? arguments.at(1).toLongLong() : 100000;

    QTemporaryDir temporary;
    const QDir dir(keep.isEmpty() ? temporary.path() : keep);
    QStringList paths;
    const QStringList words = TextGenerator::vocabulary();
    std::printf("generating %d files of %lld tokens...\n", fileCount, static_cast<long long>(tokensPerFile));
    for (int i = 0; i < fileCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("corpus/text_%1.txt").arg(i + 1, 3, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(TextGenerator::generateText(words, tokensPerFile, 1000u + static_cast<unsigned>(i)).toUtf8());
        paths.append(path);
    }

    const int listCount = static_cast<int>(Settings::LEVEL_LISTS.size());
    const QHash<QString, Tag> tags = storeTags(dir);

    qsizetype tableRows = 0;
    const auto [secondsA, cpuA] = timed([&] { tableRows = baseline(paths, tags, listCount + 1, listCount); });
    const QString store = dir.filePath(QStringLiteral("stats.db"));
    QFile::remove(store); // a kept folder's earlier store would not be fresh
    const ChildRun tsv = runCli(QStringList { QStringLiteral("stats"), QStringLiteral("--store"), store,
                                    QStringLiteral("--out"), dir.filePath(QStringLiteral("out")) }
        + paths);
    const ChildRun xlsx = runCli(
        QStringList { QStringLiteral("stats"), QStringLiteral("--xlsx"), dir.filePath(QStringLiteral("results.xlsx")) }
        + paths);
    if (tsv.status != 0 || xlsx.status != 0)
        qFatal("tallymere-cli stats failed (%d, %d)", tsv.status, xlsx.status);

    std::printf("\n%-32s %9s %8s %9s %8s %9s\n", "run", "wall s", "b/a", "CPU s", "b/a", "peak MB");
    std::printf("%-32s %9.2f %8s %9.2f %8s %9s   (%lld table rows)\n", "(a) in-memory baseline", secondsA, "", cpuA, "",
        "", static_cast<long long>(tableRows));
    for (const auto &[label, run] :
        { std::pair { "(b) tallymere-cli stats --out", tsv }, std::pair { "(b) tallymere-cli stats --xlsx", xlsx } })
        std::printf("%-32s %9.2f %8.2f %9.2f %8.2f %9ld\n", label, run.seconds, run.seconds / secondsA, run.cpu,
            run.cpu / cpuA, run.peakMegabytes);

    // Where (b) spends its time: each builder again on the store the run kept.
    auto reopened = StoreConnection::open(store);
    if (!reopened.ok())
        qFatal("cannot open the kept store");
    timeAfterUpdate(*reopened.value(), paths, tsv.seconds, tsv.cpu);
    timeBuilders(*reopened.value());
    return 0;
}
