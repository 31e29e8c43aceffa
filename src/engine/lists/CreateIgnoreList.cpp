#include "lists/CreateIgnoreList.h"

#include "config/Settings.h"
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
    const QString text = Settings::IGNORE_CASE ? UnicodeLowerCase::lower(content.text) : content.text;
    static const QRegularExpression lineEnds(QStringLiteral("[\\r\\n]+"));
    const QStringList pieces = text.split(lineEnds);
    for (const QString &piece : pieces) {
        const QString entry = trimmedBoth(piece).toString();
        if (!entry.isEmpty())
            Settings::IGNORE_LIST.insert(entry);
    }
    return {};
}

void CreateIgnoreList::add_extra_ignore_words()
{
    for (const QString &word : std::as_const(Settings::IGNORE_LIST_EXTRAS))
        Settings::IGNORE_LIST.insert(word);
}

} // namespace tallymere
