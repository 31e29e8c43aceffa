/*
 * Reads headword lists into HeadwordList values. A plain list is split per line into tab-separated
 * fields, and an indented line adds forms to the entry above it. A vocabulary profile is parsed
 * record by record as CSV and grouped by level. readFiles takes the paths in order, picks the
 * reader by suffix, and joins lists whose names match, so a level spread over several files ends
 * up in one list. Profile lists are renumbered from the count of lists already read.
 */
#include "families/HeadwordListReader.h"

#include "documents/DocumentReader.h"
#include "documents/PlainTextReader.h"
#include "lists/ListText.h"
#include "text/UnicodeLowerCase.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>

namespace tallymere
{

namespace
{

// The fields of a list line without whitespace at either end, empty fields dropped.
QStringList fieldsOf(QStringView line)
{
    // A line holding only whitespace yields no fields, so forEachLine skips it.
    QStringList fields;
    for (const QStringView field : line.split(QLatin1Char('\t'))) {
        const QStringView trimmed = trimmedBoth(field);
        if (!trimmed.isEmpty())
            fields.append(trimmed.toString());
    }
    return fields;
}

// Calls handle(fields, indented) for each line with a field; an indented
// line (a tab first) holds the forms of the family above it.
template <typename Handler> void forEachLine(const QString &text, Handler handle)
{
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // The CR of a CR LF line end is chopped before the split, but the indent test looks at the
        // raw line. For example, "\tcolours\r" gives the fields ["colours"] with indented true.
        const QStringList fields = fieldsOf(line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
        if (!fields.isEmpty())
            handle(fields, line.startsWith(QLatin1Char('\t')));
    }
}

// A level or column name as a part of a file name: lower-case letters and
// digits, anything else dropped, so that no cell can name another folder.
QString fileNamePart(const QString &text)
{
    QString part;
    // Example: "B1+" becomes "b1" and "Level 2" becomes "level2". A name with no ASCII letter or
    // digit becomes "level", and every result is cut to 32 characters.
    for (const QChar c : UnicodeLowerCase::lower(text)) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            part.append(c);
    }
    return part.isEmpty() ? QStringLiteral("level") : part.left(32);
}

bool isProfile(const QString &path)
{
    // Only the suffix decides, without case: "Levels.CSV" counts as a profile whatever it holds.
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool HeadwordListReader::hasNoWordForms(const QString &text)
{
    bool any = false, forms = false;
    forEachLine(text, [&](const QStringList &fields, bool indented) {
        any = true;
        // Any line with a second field or a leading tab marks the text as holding forms. An empty
        // or blank text gives false, because any stays false.
        forms = forms || indented || fields.size() > 1;
    });
    return any && !forms;
}

HeadwordList HeadwordListReader::readPlainList(const QString &name, const QString &text)
{
    HeadwordList list { name, {} };
    forEachLine(text, [&list](const QStringList &fields, bool indented) {
        // An indented line with no headword above it becomes a headword itself: its first field is
        // the cell and the rest are its forms.
        if (indented && !list.entries.isEmpty())
            list.entries.last().forms += fields;
        else
            list.entries.append({ fields.first(), QString(), fields.mid(1) });
    });
    return list;
}

QStringList HeadwordListReader::csvRecord(const QString &text, qsizetype &pos)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    // Inside quotes every character is kept, commas and line breaks included, and a doubled quote
    // adds one quote. Outside quotes a CR is dropped and an LF ends the record. Example: a,"b
    // ""c""",d gives [a, b "c", d].
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                cell.append(c);
            } else if (pos < text.size() && text.at(pos) == QLatin1Char('"')) {
                cell.append(c);
                ++pos;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells.append(std::exchange(cell, QString()));
        } else if (c == QLatin1Char('\n')) {
            break;
        } else if (c != QLatin1Char('\r')) {
            cell.append(c);
        }
    }
    // The last cell is always added. An empty line therefore gives one empty cell, and a trailing
    // comma gives an extra empty cell.
    cells.append(cell);
    return cells;
}

Result<QList<HeadwordList>> HeadwordListReader::readProfile(const QString &text, int first)
{
    qsizetype pos = 0;
    const QStringList header = csvRecord(text, pos);
    const auto named = [&header](int column, const char *name) {
        return header.size() > column
            && trimmedBoth(header.at(column)).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // The third column may have any name, but it must not be blank, because it names the files.
    if (header.size() < 3 || !named(0, "headword") || !named(1, "pos") || trimmedBoth(header.at(2)).isEmpty())
        return Result<QList<HeadwordList>>::failure(
            QStringLiteral("the first row must name the columns headword, pos and the level"));
    const QString column = fileNamePart(trimmedBoth(header.at(2)).toString());
    // Levels in code-point order: A1 before A2 before B1.
    QMap<QString, QList<HeadwordEntry>> levels;
    while (pos < text.size()) {
        const QStringList cells = csvRecord(text, pos);
        // Rows with fewer than three cells, or with an empty headword or level, are skipped
        // without an error.
        if (cells.size() < 3)
            continue;
        const QString headword = trimmedBoth(cells.at(0)).toString();
        const QString level = trimmedBoth(cells.at(2)).toString();
        if (headword.isEmpty() || level.isEmpty())
            continue;
        // Only distinct levels are counted: a level beyond kMaxLevels fails the read, while
        // further rows on levels already seen never do.
        if (!levels.contains(level) && levels.size() == kMaxLevels)
            return Result<QList<HeadwordList>>::failure(
                QStringLiteral("more than %1 levels in the level column").arg(kMaxLevels));
        levels[level].append({ headword, trimmedBoth(cells.at(1)).toString(), {} });
    }
    QList<HeadwordList> lists;
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        // Example: with first 1 and the column "CEFR", the levels A1 and B1 give "1_cefr_a1.txt"
        // and "2_cefr_b1.txt".
        const QString name
            = QStringLiteral("%1_%2_%3.txt").arg(first + lists.size()).arg(column, fileNamePart(it.key()));
        lists.append({ name, it.value() });
    }
    return lists;
}

Result<QList<HeadwordList>> HeadwordListReader::readFiles(const QStringList &paths)
{
    QList<HeadwordList> lists;
    // Plain lists are joined by their full name. For example, "a.txt" and "a.docx" both become
    // "a.txt", and their entries are merged in the place of the first.
    const auto join = [&lists](HeadwordList list) {
        const auto same = std::find_if(
            lists.begin(), lists.end(), [&list](const HeadwordList &known) { return known.name == list.name; });
        if (same == lists.end())
            lists.append(std::move(list));
        else
            same->entries.append(list.entries);
    };
    for (const QString &path : paths) {
        const auto failed = [&path](const QString &error) {
            return Result<QList<HeadwordList>>::failure(path + QStringLiteral(": ") + error);
        };
        if (isProfile(path)) {
            const DocumentContent content = readPlainText(path);
            if (!content.error.isEmpty())
                return failed(content.error);
            // A level both profiles hold keeps its first number.
            Result<QList<HeadwordList>> profile = readProfile(content.text, int(lists.size()) + 1);
            if (!profile.ok())
                return failed(profile.error());
            // The number readProfile gave is dropped: the level is matched on "cefr_a1.txt", the
            // part after the first underscore. A new level is numbered from the current count, so
            // after one plain list, A1 becomes "2_cefr_a1.txt".
            for (HeadwordList &list : profile.value()) {
                const QString level = list.name.section(QLatin1Char('_'), 1);
                const auto same = std::find_if(lists.begin(), lists.end(),
                    [&level](const HeadwordList &known) { return known.name.section(QLatin1Char('_'), 1) == level; });
                if (same != lists.end())
                    same->entries.append(list.entries);
                else
                    lists.append({ QStringLiteral("%1_%2").arg(lists.size() + 1).arg(level), list.entries });
            }
            continue;
        }
        const QFileInfo info(path);
        // An unknown suffix fails the whole read before its content is fetched.
        if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0
            && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0
            && info.suffix().compare(QLatin1String("docx"), Qt::CaseInsensitive) != 0)
            return failed(QStringLiteral("not a list (.txt, .pdf, .docx) or a vocabulary profile (.csv)"));
        const DocumentContent content = get_content(path);
        if (!content.error.isEmpty())
            return failed(content.error);
        // completeBaseName drops only the last suffix, so "week.1.docx" becomes "week.1.txt".
        join(readPlainList(info.completeBaseName() + QStringLiteral(".txt"), content.text));
    }
    return lists;
}

} // namespace tallymere
