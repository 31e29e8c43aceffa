#pragma once

#include "lists/ListReadError.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tallymere
{

// A list file's families: headword to the sorted distinct forms of its line,
// the headword included, in the order the headwords first appear.
using HeadwordMap = QList<QPair<QString, QStringList>>;

// One word form that stands in more than one level list.
struct DuplicateRow {
    QString id; // running number from 1, as text
    QString entry; // the form
    QString headwords; // "{headword} [L{n}]" labels in code-point order, joined by ", "
    QString levelLists; // the list numbers from 1, ascending, joined by ", "
};

struct ValidationResult {
    QList<DuplicateRow> rows; // in the order the forms were first met; empty: no duplicates
    ListReadErrors readErrors; // files that could not be read; the others were still validated

    // What a result without duplicates says: "All level lists are correct."
    // only when every list was read, else that no duplicates were found in
    // the lists that could be read.
    QString noDuplicatesText() const;
    // How many of the listCount lists could not be read ("1 of the 3 level
    // lists could not be read and were not checked."); empty when all were read.
    QString unreadText(qsizetype listCount) const;
};

// Finds the word forms that stand in more than one level list, reading the
// list files again (the store and the master list play no part). The window
// shows the result; this class only computes it. Case follows IGNORE_CASE.
class ListValidator : public QObject
{
    Q_OBJECT
public:
    explicit ListValidator(QObject *parent = nullptr);

    // The lists in the order given; list numbers are positions in paths.
    ValidationResult validate_level_lists(const QStringList &paths);

    // The families of one file. A file that cannot be read gives an empty map
    // and its error text in error.
    HeadwordMap get_headword_to_member_mapping(const QString &path, QString *error = nullptr);

    // True when a line (the text split at every run of CR and LF) begins with a tab:
    // the indented layout, a headword on its own line and each member on a
    // following line after a tab.
    static bool detect_nation(const QString &text);

    // The families of an indented text in the row layout: one family per line,
    // the headword first, fields separated by tabs.
    static QString nation_to_rows(const QString &text);

    // Families from a text in the row layout.
    static HeadwordMap headword_map_from_text(const QString &text, bool ignoreCase);
};

} // namespace tallymere
