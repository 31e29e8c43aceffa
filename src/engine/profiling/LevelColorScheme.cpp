/*
 * Computes the colours of the coverage panel's rows. Level lists get evenly spaced hues unless a
 * built-in set supplies its own colours. The ignore list and out-of-list words get fixed named
 * colours. Each row holds four colours, picked by highlight mode and tick state, and these are
 * gathered into (level, colour) pairs.
 */
#include "profiling/LevelColorScheme.h"

#include "config/InBuiltLists.h"
#include "store/OutOfListLevel.h"

#include <cmath>

namespace tallymere
{

QString ViewerColors::color(bool isIn, bool enabled) const
{
    if (isIn)
        return enabled ? in_enabled : in_disabled;
    return enabled ? out_enabled : out_disabled;
}

// Worked example: index 1 of 4 gives h 0.25, sector 1 and f 0.5, so r is q = 0.7, g is 1 and b is
// p = 0.4. The channels are then 178, 255 and 102, written "#b2ff66".
QString LevelColorScheme::hueColor(int index, int count)
{
    // The standard HSV to RGB conversion with saturation 0.6 and value 1.
    const double h = static_cast<double>(index) / count;
    const double s = 0.6;
    const double v = 1.0;
    const int sector = static_cast<int>(h * 6.0);
    const double f = h * 6.0 - sector;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    // For index below count the sector runs from 0 to 5. When index equals count, h is 1 and % 6
    // maps sector 6 back to case 0.
    switch (sector % 6) {
    case 0:
        r = v;
        g = t;
        b = p;
        break;
    case 1:
        r = q;
        g = v;
        b = p;
        break;
    case 2:
        r = p;
        g = v;
        b = t;
        break;
    case 3:
        r = p;
        g = q;
        b = v;
        break;
    case 4:
        r = t;
        g = p;
        b = v;
        break;
    case 5:
        r = v;
        g = p;
        b = q;
        break;
    }
    // Truncates rather than rounds, so 0.7 × 255 = 178.5 becomes 178.
    auto channel = [](double x) { return static_cast<int>(x * 255.0); };
    return QStringLiteral("#%1%2%3")
        .arg(channel(r), 2, 16, QLatin1Char('0'))
        .arg(channel(g), 2, 16, QLatin1Char('0'))
        .arg(channel(b), 2, 16, QLatin1Char('0'));
}

QStringList LevelColorScheme::hueColors(int count)
{
    QStringList colors;
    // Each list gets hue i/count, so the hues are spread evenly around the circle.
    for (int i = 0; i < count; ++i)
        colors.append(hueColor(i, count));
    return colors;
}

QStringList LevelColorScheme::listColors(const QStringList &listPaths)
{
    // An empty result means the paths are not a whole built-in set, and the call falls back to one
    // hue per path.
    const QStringList own = InBuiltLists::levelColors(listPaths);
    return own.isEmpty() ? hueColors(static_cast<int>(listPaths.size())) : own;
}

ViewerColors LevelColorScheme::listRowColors(int index, int count, const QString &neutral)
{
    return listRowColors(hueColor(index, count), neutral);
}

ViewerColors LevelColorScheme::listRowColors(const QString &listColor, const QString &neutral)
{
    // The fields are in_enabled, in_disabled, out_enabled, out_disabled. In "in" mode a ticked
    // list shows its colour and an unticked one shows neutral. In "out" mode a ticked list shows
    // neutral and an unticked one shows red.
    return { listColor, neutral, neutral, untickedNonListModeColor() };
}

ViewerColors LevelColorScheme::ignoredRowColors()
{
    // Ignored words look the same in every mode and tick state.
    return { ignoredColor(), ignoredColor(), ignoredColor(), ignoredColor() };
}

ViewerColors LevelColorScheme::outListRowColors(const QString &neutral)
{
    // Out-of-list words show neutral in "in" mode and orange in "out" mode, whatever the flag.
    return { neutral, neutral, nonListColor(), nonListColor() };
}

LevelColorPairs LevelColorScheme::levelColorPairs(
    int listCount, bool isIn, const QString &neutral, const QList<bool> &ticked, bool ignoredTicked)
{
    return levelColorPairs(hueColors(listCount), isIn, neutral, ticked, ignoredTicked);
}

LevelColorPairs LevelColorScheme::levelColorPairs(
    const QStringList &listColors, bool isIn, const QString &neutral, const QList<bool> &ticked, bool ignoredTicked)
{
    LevelColorPairs pairs;
    const int listCount = static_cast<int>(listColors.size());
    for (int k = 0; k < listCount; ++k) {
        // Lists beyond the end of ticked count as ticked, so an empty ticked enables every list.
        const bool enabled = k < ticked.size() ? ticked.at(k) : true;
        pairs.append({ k, listRowColors(listColors.at(k), neutral).color(isIn, enabled) });
    }
    // The ignore list takes the level just past the lists; with three lists it is level 3.
    pairs.append({ listCount, ignoredRowColors().color(isIn, ignoredTicked) });
    // The not-in-lists row cannot be unticked: its flag stays enabled.
    pairs.append({ OutOfListLevel::forListCount(listCount), outListRowColors(neutral).color(isIn, true) });
    return pairs;
}

} // namespace tallymere
