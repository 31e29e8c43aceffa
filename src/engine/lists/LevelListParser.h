#pragma once

#include "lists/FamilyMap.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tallymere
{

// The families of a master list: which master headword each form belongs to,
// and the forms of each master family.
struct MasterList {
    // A form on several lines belongs to the family of the last one.
    QHash<QString, QString> memberToHeadword;
    // Each family's forms in the order of their first appearance in the file;
    // the lines of one headword are merged.
    QHash<QString, QStringList> headwordToMembers;

    bool isEmpty() const { return headwordToMembers.isEmpty(); }
};

// Reads the text of level list and master list files: one family per line, the
// headword first, forms separated by single tabs; whitespace at the end of a
// line is dropped and empty lines are skipped.
class LevelListParser
{
public:
    // The families of a master list text (never lower-cased).
    static MasterList readMasterList(const QString &text);

    // The family map of one level list text, each line lower-cased first when
    // lowerCase is true, merged with the master list: every form the master list
    // knows takes its master headword and brings the forms of its master family
    // along. Of the assignments a form receives, the one made last in list order
    // decides; a form keeps the place where it was first assigned.
    static FamilyMap loadLevelList(const QString &text, bool lowerCase, const MasterList &master);
};

} // namespace tallymere
