// Level list loading benchmark: one level list holding every form of one large
// family, loaded (a) without a master list, the baseline, and (b) with a master
// list whose single family holds those same forms, as a master list with tabs
// where its line ends should be gives. Prints the seconds of both and the
// ratio b/a for each family size.
//
// Usage: bench_levellists [FORMS...]   (default: 2500 10000)

#include "lists/LevelListParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

using namespace tallymere;

namespace
{
double secondsOf(const QString &levelText, const MasterList &master, qsizetype *rows)
{
    QElapsedTimer timer;
    timer.start();
    *rows = LevelListParser::loadLevelList(levelText, true, master).entries().size();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<qsizetype> sizes;
    for (const QString &argument : app.arguments().mid(1))
        sizes << argument.toLongLong();
    if (sizes.isEmpty())
        sizes = { 2500, 10000 };

    std::printf("%10s %12s %12s %8s\n", "forms", "baseline s", "master s", "ratio");
    for (const qsizetype size : std::as_const(sizes)) {
        QStringList forms;
        for (qsizetype i = 0; i < size; ++i)
            forms << QStringLiteral("form%1").arg(i);
        // The level list has one family per line; the master list all of them on one line.
        const QString levelText = forms.join(QLatin1Char('\n'));
        const MasterList master = LevelListParser::readMasterList(forms.join(QLatin1Char('\t')));

        qsizetype baselineRows = 0;
        qsizetype masterRows = 0;
        const double baseline = secondsOf(levelText, MasterList(), &baselineRows);
        const double merged = secondsOf(levelText, master, &masterRows);
        if (baselineRows != size || masterRows != size) {
            std::fprintf(stderr, "unexpected row counts %lld and %lld\n", static_cast<long long>(baselineRows),
                static_cast<long long>(masterRows));
            return 1;
        }
        std::printf("%10lld %12.3f %12.3f %8.1f\n", static_cast<long long>(size), baseline, merged,
            baseline > 0 ? merged / baseline : 0.0);
    }
    return 0;
}
