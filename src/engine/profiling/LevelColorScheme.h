#pragma once

#include "config/ConfigField.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

// The four colours of one coverage row, one per state: the highlight mode
// ("in" for "List Words", "out" for "Non-List Words") and the row's enabled flag.
struct ViewerColors {
    QString in_enabled;
    QString in_disabled;
    QString out_enabled;
    QString out_disabled;

    QString color(bool isIn, bool enabled) const;
    bool operator==(const ViewerColors &other) const = default;
};

// The colours the coverage panel gives each level.
class LevelColorScheme
{
public:
    static QString ignoredColor() { return QStringLiteral("green"); }
    static QString nonListColor() { return QStringLiteral("orange"); }
    static QString untickedNonListModeColor() { return QStringLiteral("red"); }

    // The colour of list x of count lists: hue x/count, saturation 0.6, value 1,
    // each channel times 255 truncated, written "#rrggbb" in lower case.
    static QString hueColor(int index, int count);
    static QStringList hueColors(int count);
    // The colours of these level lists: a built-in set's own colours when they
    // are that whole set, the hue colours otherwise.
    static QStringList listColors(const QStringList &listPaths);

    static ViewerColors listRowColors(int index, int count, const QString &neutral);
    static ViewerColors listRowColors(const QString &listColor, const QString &neutral);
    static ViewerColors ignoredRowColors();
    static ViewerColors outListRowColors(const QString &neutral);

    // The pairs (level, colour) for levels 0 to n+1 with the default colours of
    // every row: lists 0..n-1 (ticked as given, every one when ticked is empty),
    // the ignore list n, the out-of-list level n+1.
    static LevelColorPairs levelColorPairs(
        int listCount, bool isIn, const QString &neutral, const QList<bool> &ticked = {}, bool ignoredTicked = true);
    // The same with the lists' colours given, one per list.
    static LevelColorPairs levelColorPairs(const QStringList &listColors, bool isIn, const QString &neutral,
        const QList<bool> &ticked = {}, bool ignoredTicked = true);
};

} // namespace tallymere
