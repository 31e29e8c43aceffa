#pragma once

#include "core/Result.h"
#include "families/HeadwordList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

// Reads the headword lists that word families are made from:
// - a plain list (".txt", ".pdf", ".docx"): one headword per line; a family
//   already written out (forms after tabs, or on indented lines below its
//   headword) keeps its forms;
// - a vocabulary profile (".csv"): a header row whose first three columns are
//   headword, pos and the level (any name, such as CEFR), then one row per
//   headword and word class; it gives one list per level, in code-point order
//   of the levels, named "N_COLUMN_LEVEL.txt".
class HeadwordListReader
{
public:
    // A profile with more levels than this is refused.
    static constexpr qsizetype kMaxLevels = 64;

    // Whether a list text holds headwords only: at least one headword, no line
    // with a second field and no indented line (word forms after a tab).
    static bool hasNoWordForms(const QString &text);

    // The headwords of a plain list text.
    static HeadwordList readPlainList(const QString &name, const QString &text);

    // The lists of a vocabulary profile text, numbered from first.
    static Result<QList<HeadwordList>> readProfile(const QString &text, int first = 1);

    // The lists of the files in order: a plain list is one level, a profile
    // one per level; lists of the same name are joined, in the place of the
    // first. Fails with "PATH: error" for the first file that cannot be read.
    static Result<QList<HeadwordList>> readFiles(const QStringList &paths);

    // The cells of one CSV record (RFC 4180: quoted fields may hold commas,
    // doubled quotes and line breaks); pos is moved past the record.
    static QStringList csvRecord(const QString &text, qsizetype &pos);
};

} // namespace tallymere
