#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

// One headword of a plain list: its cell as written, where spelling variants
// are separated by "/" ("color/colour"), the word classes the source gives it
// (separated by commas; empty when it gives none), and the forms a line of a family list already
// holds after its headword.
struct HeadwordEntry {
    QString cell;
    QString pos;
    QStringList forms;

    bool operator==(const HeadwordEntry &other) const = default;
};

// The headwords of one level, in the order of the source, and the file name
// its families are written to.
struct HeadwordList {
    QString name;
    QList<HeadwordEntry> entries;
};

} // namespace tallymere
