/*
 * Fills the ignore set held in Settings::IGNORE_LIST. create_ignore_list clears it, reads the
 * ignore list file through get_content, splits the text with entries and inserts each entry, then
 * adds IGNORE_LIST_EXTRAS. A file that cannot be read yields one ListReadError and no file
 * entries, but the extras are added all the same.
 */
#include "lists/CreateIgnoreList.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "documents/DocumentReader.h"
#include "lists/ListText.h"
#include "text/UnicodeLowerCase.h"

#include <QRegularExpression>

namespace tallymere
{

CreateIgnoreList::CreateIgnoreList(QObject *parent)
    : QObject(parent)
{
}

ListReadErrors CreateIgnoreList::create_ignore_list()
{
    RebuildCounter::add(RebuildCounter::Rebuild::IgnoreSet);
    Settings::IGNORE_LIST.clear();
    const ListReadErrors errors = add_ignore_words_from_path(Settings::IGNORE_LIST_PATH);
    add_extra_ignore_words();
    return errors;
}

ListReadErrors CreateIgnoreList::add_ignore_words_from_path(const QString &path)
{
    const DocumentContent content = get_content(path);
    if (!content.error.isEmpty())
        return { ListReadError { path, content.error } };
    for (const QString &entry : entries(content.text, Settings::IGNORE_CASE))
        Settings::IGNORE_LIST.insert(entry);
    return {};
}

QStringList CreateIgnoreList::entries(const QString &text, bool lowerCase)
{
    // A run of CR and LF counts as one break, so "a\r\n\r\nb" gives the pieces "a" and "b". The
    // pattern is compiled once, and the whole text is lower-cased before it is split.
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    const QStringList pieces = (lowerCase ? UnicodeLowerCase::lower(text) : text).split(lineEnds);
    QStringList found;
    for (const QString &piece : pieces) {
        const QString entry = trimmedBoth(piece).toString();
        if (!entry.isEmpty())
            found << entry;
    }
    return found;
}

void CreateIgnoreList::add_extra_ignore_words()
{
    for (const QString &word : std::as_const(Settings::IGNORE_LIST_EXTRAS))
        Settings::IGNORE_LIST.insert(word);
}

} // namespace tallymere
