#pragma once

#include <QString>

namespace tallymere
{

// Where the first word of a selection lies: leading whitespace skipped, cut at
// the next whitespace (the paragraph separator between selected lines
// included). An empty length means the selection holds no word.
struct FirstWord {
    qsizetype start = 0;
    qsizetype length = 0;

    static FirstWord of(const QString &selection);
    QString in(const QString &selection) const { return selection.mid(start, length); }
};

} // namespace tallymere
