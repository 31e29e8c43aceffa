#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace tallymere
{

// The built-in sets of level lists: one folder each under the resource
// folder's lists/ref_lists, its lists the .txt files in it.
class InBuiltLists
{
public:
    // The folder of the sets.
    static QString setsFolder();
    // The folder names of the sets, in natural order.
    static QStringList setNames();
    // The short names a set can be given by ("cefr", "gsl", "ngsl"), each with
    // its folder name.
    static QList<QPair<QString, QString>> shortNames();
    // The level lists of a set given by its folder name or short name, in the
    // order of the coverage panel. Fails naming the sets there are when there
    // is no such set, and when it holds no list.
    static Result<QStringList> levelLists(const QString &name);
    // The level colours of a set given by its folder name or short name, one
    // "#rrggbb" per list in panel order; empty for a set coloured by hue.
    static QStringList setColors(const QString &name);
    // The colours of the set whose level lists are exactly these files in this
    // order; empty when they are not a whole set with colours of its own.
    static QStringList levelColors(const QStringList &listPaths);
};

} // namespace tallymere
