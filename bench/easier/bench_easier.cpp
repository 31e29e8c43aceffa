// Simpler words benchmark: the word forms of the built-in level lists (their
// inflected forms included) looked up, round after round, (a) in a plain
// in-memory hash map from word to its candidates, the baseline, (b) for their
// base forms in the WordNet files, and (c) for their simpler words, base forms,
// senses, hypernyms and levels from the lists; prints the seconds of opening
// the database, the look-ups per second of each and the ratio of their times
// c/a.
//
// Usage: bench_easier [--wordnet FOLDER] [LOOKUPS]   (default: /usr/share/wordnet 200000)

#include "config/Settings.h"
#include "documents/PlainTextReader.h"
#include "easier/BaseForms.h"
#include "easier/EasierWordFinder.h"
#include "easier/WordNetDatabase.h"
#include "lists/LevelListParser.h"
#include "profiling/BaseTables.h"
#include "profiling/LevelColorScheme.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>

using namespace tallymere;

namespace
{
double seconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString folder = QStringLiteral("/usr/share/wordnet");
    if (arguments.size() >= 2 && arguments.first() == QStringLiteral("--wordnet")) {
        folder = arguments.at(1);
        arguments = arguments.mid(2);
    }
    const qsizetype lookups = arguments.isEmpty() ? 200000 : arguments.first().toLongLong();

    Settings::reset_to_defaults();
    QTemporaryDir dir;
    Settings::DB_PATH = dir.filePath(QStringLiteral("bench.db"));
    Settings::IGNORE_LIST_PATH.clear();
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(
        static_cast<int>(Settings::LEVEL_LISTS.size()), true, QStringLiteral("black"));
    auto connection = StoreConnection::open(Settings::DB_PATH);
    if (!connection.ok() || !BaseTables::rebuild_all(*connection.value()).ok()) {
        std::fprintf(stderr, "cannot build the store\n");
        return 1;
    }
    QStringList words;
    for (const QString &path : std::as_const(Settings::LEVEL_LISTS)) {
        const FamilyMap families = LevelListParser::loadLevelList(readPlainText(path).text, true, MasterList());
        for (const auto &[form, headword] : families.entries())
            words.append(form);
    }

    QElapsedTimer timer;
    timer.start();
    const auto opened = WordNetDatabase::open(folder);
    const double openSeconds = seconds(timer);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error()));
        return 1;
    }
    Result<ListLevels> levels = ListLevels::read(*connection.value());
    if (!levels.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(levels.error()));
        return 1;
    }
    const EasierWordFinder finder(opened.value(), std::move(levels).value(), 2);

    // The baseline's map holds what (c) finds, so both give the same answers.
    QHash<QString, QStringList> map;
    qsizetype withCandidates = 0;
    for (const QString &word : std::as_const(words)) {
        QStringList candidates;
        const Result<EasierWord> easier = finder.find(word);
        if (!easier.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(easier.error()));
            return 1;
        }
        for (const EasierCandidate &candidate : easier->candidates)
            candidates.append(candidate.word);
        withCandidates += candidates.isEmpty() ? 0 : 1;
        map.insert(word, candidates);
    }

    qsizetype sink = 0;
    timer.restart();
    for (qsizetype i = 0; i < lookups; ++i)
        sink += map.value(words.at(i % words.size())).size();
    const double mapSeconds = seconds(timer);

    QList<QByteArray> utf8;
    for (const QString &word : std::as_const(words))
        utf8.append(word.toUtf8());
    timer.restart();
    for (qsizetype i = 0; i < lookups; ++i)
        sink += base_forms(*opened.value(), utf8.at(i % utf8.size())).size();
    const double baseSeconds = seconds(timer);

    timer.restart();
    for (qsizetype i = 0; i < lookups; ++i)
        sink += finder.find(words.at(i % words.size()))->candidates.size();
    const double findSeconds = seconds(timer);

    const auto perSecond = [&](double s) { return s > 0 ? static_cast<double>(lookups) / s : 0.0; };
    std::printf("WordNet opened in %.3f s; %lld word forms of the built-in lists, %lld with candidates\n", openSeconds,
        static_cast<long long>(words.size()), static_cast<long long>(withCandidates));
    std::printf("%10s %16s %16s %16s %8s\n", "look-ups", "(a) map /s", "(b) base forms /s", "(c) simpler /s", "c/a");
    std::printf("%10lld %16.0f %16.0f %16.0f %8.1f\n", static_cast<long long>(lookups), perSecond(mapSeconds),
        perSecond(baseSeconds), perSecond(findSeconds), mapSeconds > 0 ? findSeconds / mapSeconds : 0.0);
    return sink < 0 ? 1 : 0;
}
