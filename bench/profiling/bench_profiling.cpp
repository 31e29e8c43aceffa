// Profiling benchmark: generated texts of 100k and 1M tokens, words drawn with a
// Zipf distribution from the built-in lists plus out-of-list words, with
// punctuation and line breaks. For each text it times
//   (a) an in-memory baseline: the same token expression, the same lower-casing,
//       levels looked up in a hash map, no store;
//   (b) what a profiling run does on its connection: the text stored and
//       tagged, its tagged text and its coverage (add_file_and_get_profile), on
//       a store file built in the start-up order (a long text is tagged on a
//       second thread while its rows are written);
// and prints tokens per second for both, the ratio b/a, the clock and processor
// seconds of (b) and the peak memory.
//
// With --rounds N (default 1) each figure is the best of N runs, (a) and (b)
// taking turns;
// "cpu b/a" is the ratio of processor times of the whole process, both threads
// of (b) counted, steadier on a shared machine.
//
// Usage: bench_profiling [--set-wise] [--rounds N] [--file UTF8_TEXT]... [TOKENS...]
//        (default, without texts or sizes: 100000 1000000)

#include "config/Settings.h"
#include "profiling/BaseTables.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/LevelColorScheme.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"
#include "text/Tokenizer.h"
#include "text/UnicodeLowerCase.h"

#include "TextGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace tallymere;

namespace
{
// Processor time of the process, user and system, in seconds: steadier than the
// clock on a machine shared with other work. Of the whole process, since (b)
// tags a long text on a thread of its own while it writes the rows.
double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds
        = [](const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// (a): tokenise, lower-case, look the level up; the counts keep the work alive.
qsizetype baseline(const QString &text, const QHash<QString, int> &levels, int outOfList)
{
    const Result<Tokenizer> tokenizer = Tokenizer::create(Settings::TOKEN_DEFINITION);
    QHash<int, qsizetype> counts;
    qsizetype tokens = 0;
    for (const TokenSpan &span : tokenizer->tokens(text).value()) {
        const QString lower = UnicodeLowerCase::lower(text.mid(span.start, span.length));
        ++counts[levels.value(lower, outOfList)];
        ++tokens;
    }
    return tokens + counts.size() * 0;
}

void buildStore(StoreConnection &connection)
{
    const int lists = static_cast<int>(Settings::LEVEL_LISTS.size());
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(lists, false, QStringLiteral("black"));
    const BaseTablesReport report = BaseTables::rebuild_all(connection);
    if (!report.ok())
        qFatal("cannot build the base tables: %s", qPrintable(report.storeError));
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Settings::reset_to_defaults();
    Settings::MASTER_LIST.clear();
    Settings::IGNORE_LIST_PATH.clear();
    Settings::IGNORE_LIST.clear();

    // "--set-wise" adds a run of the set-wise route after the in-memory one.
    QList<CreateProfileTable::Route> routes { CreateProfileTable::Route::InMemory };
    QList<qsizetype> sizes;
    int rounds = 1;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (QByteArray(argv[i]) == "--file" && i + 1 < argc)
            files.append(QString::fromLocal8Bit(argv[++i]));
        else if (QByteArray(argv[i]) == "--set-wise")
            routes.append(CreateProfileTable::Route::SetWise);
        else
            sizes.append(QByteArray(argv[i]).toLongLong());
    }
    if (sizes.isEmpty() && files.isEmpty())
        sizes = { 100000, 1000000 };
    // The texts: real ones read whole as UTF-8, then the generated ones.
    QList<QString> texts;
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        texts.append(QString::fromUtf8(file.readAll()));
    }
    for (const qsizetype size : sizes)
        texts.append(TextGenerator::generateText(size));

    QTemporaryDir dir;
    auto opened = StoreConnection::open(dir.filePath(QStringLiteral("bench.db")));
    if (!opened.ok())
        qFatal("cannot open the store: %s", qPrintable(opened.error()));
    StoreConnection &connection = *opened.value();
    buildStore(connection);

    // The hash map of the baseline holds what level_lists holds: the last stored row wins.
    QHash<QString, int> levels;
    const auto rows = connection.rows(QStringLiteral("SELECT type, list_id FROM level_lists ORDER BY rowid"));
    for (const Row &row : rows.value())
        levels.insert(row.value(QStringLiteral("type")).toString(), row.value(QStringLiteral("list_id")).toInt());
    const int outOfList = static_cast<int>(Settings::LEVEL_LISTS.size()) + 1;

    std::printf("%-10s %-10s %14s %14s %8s %8s %10s %10s %10s\n", "tokens", "route (b)", "a tokens/s", "b tokens/s",
        "b/a", "cpu b/a", "b seconds", "b cpu s", "peak MB");
    // The default definition's letter table is learnt once per process: learnt
    // before the clock starts, it weighs on neither side of the first text.
    if (!Tokenizer::create(Settings::TOKEN_DEFINITION).ok())
        qFatal("the token definition does not compile");
    FileId id = 1;
    for (const QString &text : texts) {
        for (const auto route : routes) {
            // The best of several rounds, (a) and (b) taking turns, so that a
            // moment of other work on the machine does not decide the ratio.
            double secondsA = 1e300, cpuA = 1e300, secondsB = 1e300, cpuB = 1e300;
            qsizetype counted = 0;
            for (int round = 0; round < rounds; ++round) {
                QElapsedTimer clock;
                double cpuBefore = processCpuSeconds();
                clock.start();
                counted = baseline(text, levels, outOfList);
                secondsA = std::min(secondsA, static_cast<double>(clock.nsecsElapsed()) / 1e9);
                cpuA = std::min(cpuA, processCpuSeconds() - cpuBefore);

                // Each run profiles into an empty profile table, as after a change of the lists.
                CreateProfileTable table(connection);
                if (!table.initialize_table().ok())
                    qFatal("cannot recreate the profile table");
                table.setRoute(route);
                cpuBefore = processCpuSeconds();
                clock.restart();
                // The route the worker takes: profile, tagged text and coverage.
                const auto profiled = table.add_file_and_get_profile(id, text, Settings::TOKEN_DEFINITION, true);
                secondsB = std::min(secondsB, static_cast<double>(clock.nsecsElapsed()) / 1e9);
                cpuB = std::min(cpuB, processCpuSeconds() - cpuBefore);
                if (!profiled.ok())
                    qFatal("profiling failed: %s", qPrintable(profiled.error()));
                if (profiled->taggedText.rows.size() != counted + 1)
                    qFatal("row count %lld differs from token count %lld",
                        static_cast<long long>(profiled->taggedText.rows.size()), static_cast<long long>(counted));
                id = id.toLongLong() + 1;
            }
            const double rateA = static_cast<double>(counted) / secondsA;
            const double rateB = static_cast<double>(counted) / secondsB;
            std::printf("%-10lld %-10s %14.0f %14.0f %8.2f %8.2f %10.3f %10.3f %10ld\n",
                static_cast<long long>(counted),
                route == CreateProfileTable::Route::InMemory ? "in-memory" : "set-wise", rateA, rateB,
                secondsB / secondsA, cpuB / cpuA, secondsB, cpuB, peakMegabytes());
            std::fflush(stdout);
        }
    }
    return 0;
}
