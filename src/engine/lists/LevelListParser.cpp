#include "lists/LevelListParser.h"

#include "lists/ListText.h"
#include "text/UnicodeLowerCase.h"

namespace tallymere
{

namespace
{
// The non-empty lines of a list file, each without the whitespace at its end,
// split into fields at single tabs.
template <typename LineHandler> void forEachFamilyLine(const QString &text, bool lowerCase, LineHandler handle)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &rawLine : lines) {
        QString line = trimmedEnd(rawLine).toString();
        if (line.isEmpty())
            continue;
        if (lowerCase)
            line = UnicodeLowerCase::lower(line);
        handle(line.split(QLatin1Char('\t')));
    }
}
} // namespace

MasterList LevelListParser::readMasterList(const QString &text)
{
    MasterList master;
    QHash<QString, QSet<QString>> memberSets;
    forEachFamilyLine(text, false, [&](const QStringList &fields) {
        const QString &headword = fields.first();
        QStringList &members = master.headwordToMembers[headword];
        QSet<QString> &memberSet = memberSets[headword];
        for (const QString &field : fields) {
            master.memberToHeadword.insert(field, headword);
            if (!memberSet.contains(field)) {
                memberSet.insert(field);
                members.append(field);
            }
        }
    });
    return master;
}

FamilyMap LevelListParser::loadLevelList(const QString &text, bool lowerCase, const MasterList &master)
{
    FamilyMap families;
    forEachFamilyLine(text, lowerCase, [&families](const QStringList &fields) {
        for (const QString &field : fields)
            families.set(field, fields.first());
    });
    if (master.isEmpty())
        return families;

    // Each form of the list is assigned its own headword, then every form of its
    // master family is assigned the master headword. Expanding a family each time
    // one of its forms comes up costs the square of the family's size; but only
    // two of those expansions matter: the first, which places the family's new
    // forms, and the last, whose assignments outlast the earlier ones. Replaying
    // just those two keeps both the places and the final headwords.
    const QList<QPair<QString, QString>> &entries = families.entries();
    QList<const QString *> masterHeadwords(entries.size(), nullptr);
    QHash<QString, qsizetype> lastReach;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto found = master.memberToHeadword.constFind(entries.at(i).first);
        if (found == master.memberToHeadword.constEnd())
            continue;
        masterHeadwords[i] = &found.value();
        lastReach.insert(*found, i);
    }
    FamilyMap merged;
    QSet<QString> expanded;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        merged.set(entries.at(i).first, entries.at(i).second);
        const QString *headword = masterHeadwords.at(i);
        if (!headword)
            continue;
        const bool first = !expanded.contains(*headword);
        const bool last = lastReach.value(*headword) == i;
        if (!first && !last)
            continue;
        if (first)
            expanded.insert(*headword);
        for (const QString &member : master.headwordToMembers.value(*headword))
            merged.set(member, *headword);
    }
    return merged;
}

} // namespace tallymere
