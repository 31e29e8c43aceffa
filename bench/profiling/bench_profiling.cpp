// Profiling benchmark: generated texts of 100k and 1M tokens, words drawn with a
// Zipf distribution from the built-in lists plus out-of-list words, with
// punctuation and line breaks. For each text it times
//   (a) an in-memory baseline: the same token expression, the same lower-casing,
//       levels looked up in a hash map, no store;
//   (b) add_file_to_db_profile_table followed by the tagged-text query, on a
//       store file built in the start-up order;
// and prints tokens per second for both, the ratio b/a and the peak memory.
//
// Usage: bench_profiling [TOKENS...]   (default: 100000 1000000)

#include "config/Settings.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/GetFileProfile.h"
#include "profiling/LevelColorScheme.h"
#include "profiling/Tokenizer.h"
#include "profiling/UnicodeLowerCase.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {
QStringList listWords()
{
    QStringList words;
    for (const QString &path : Settings::defaultLevelLists()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the built-in list %s", qPrintable(path));
        for (const QByteArray &line : file.readAll().split('\n')) {
            for (const QByteArray &field : line.trimmed().split('\t')) {
                if (!field.isEmpty())
                    words.append(QString::fromUtf8(field));
            }
        }
    }
    return words;
}

// A text of the given number of tokens; the same text for the same count.
QString generateText(qsizetype tokens)
{
    std::mt19937_64 random(20261216);
    QStringList vocabulary = listWords();
    // Out-of-list words: made-up forms, about a fifth of the vocabulary.
    const qsizetype outOfList = vocabulary.size() / 5;
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(4, 10);
    for (qsizetype i = 0; i < outOfList; ++i) {
        QString word;
        for (int k = length(random); k > 0; --k)
            word += QChar(letter(random));
        vocabulary.append(word);
    }
    std::shuffle(vocabulary.begin(), vocabulary.end(), random);
    // Zipf: the weight of rank r is 1 / r.
    std::vector<double> weights(static_cast<size_t>(vocabulary.size()));
    for (size_t r = 0; r < weights.size(); ++r)
        weights[r] = 1.0 / static_cast<double>(r + 1);
    std::discrete_distribution<qsizetype> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);

    QString text;
    text.reserve(tokens * 7);
    for (qsizetype i = 0; i < tokens; ++i) {
        QString word = vocabulary.at(pick(random));
        if (percent(random) < 8)
            word[0] = word[0].toUpper();
        text += word;
        const int p = percent(random);
        if (p < 6)
            text += QStringLiteral(", ");
        else if (p < 10)
            text += QStringLiteral(". ");
        else if (p < 12)
            text += QStringLiteral(".\n");
        else if (p < 13)
            text += QStringLiteral(" & ");
        else
            text += QLatin1Char(' ');
    }
    return text;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// (a): tokenise, lower-case, look the level up; the counts keep the work alive.
qsizetype baseline(const QString &text, const QHash<QString, int> &levels, int outOfList)
{
    const Result<Tokenizer> tokenizer = Tokenizer::create(Settings::TOKEN_DEFINITION);
    QHash<int, qsizetype> counts;
    qsizetype tokens = 0;
    for (const TokenSpan &span : tokenizer->tokens(text)) {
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
    if (!CreateLevelColorsTable(connection).start().ok() || !FileHashTableManager(connection).start().ok()
        || !CreateLevelListTable(connection).start().ok() || !CreateProfileTable(connection).initialize_table().ok())
        qFatal("cannot build the base tables");
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Settings::reset_to_defaults();
    Settings::MASTER_LIST.clear();
    Settings::IGNORE_LIST_PATH.clear();
    Settings::IGNORE_LIST.clear();

    QList<qsizetype> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toLongLong());
    if (sizes.isEmpty())
        sizes = {100000, 1000000};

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

    std::printf("%-10s %14s %14s %8s %10s %10s\n", "tokens", "a tokens/s", "b tokens/s", "b/a", "b seconds",
                "peak MB");
    FileId id = 1;
    for (const qsizetype size : sizes) {
        const QString text = generateText(size);

        QElapsedTimer clock;
        clock.start();
        const qsizetype counted = baseline(text, levels, outOfList);
        const double secondsA = static_cast<double>(clock.nsecsElapsed()) / 1e9;

        clock.restart();
        CreateProfileTable table(connection);
        const Status status = table.add_file_to_db_profile_table(id, text);
        const auto tagged = GetFileProfile::tagged_text(connection, id);
        const double secondsB = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!status.ok() || !tagged.ok())
            qFatal("profiling failed: %s %s", qPrintable(status.error()), qPrintable(tagged.error()));
        if (tagged->size() != counted + 1)
            qFatal("row count %lld differs from token count %lld", static_cast<long long>(tagged->size()),
                   static_cast<long long>(counted));

        const double rateA = static_cast<double>(counted) / secondsA;
        const double rateB = static_cast<double>(counted) / secondsB;
        std::printf("%-10lld %14.0f %14.0f %8.2f %10.3f %10ld\n", static_cast<long long>(counted), rateA, rateB,
                    rateB > 0 ? rateA / rateB : 0.0, secondsB, peakMegabytes());
        std::fflush(stdout);
        id = id.toLongLong() + 1;
    }
    return 0;
}
