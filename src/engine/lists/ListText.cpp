/*
 * Trims list whitespace from list text, meaning QChar::isSpace plus U+001C to U+001F. Both trims
 * return views into their argument, so the argument must outlive them.
 */
#include "lists/ListText.h"

namespace tallymere
{

bool isListWhitespace(QChar c)
{
    const char16_t u = c.unicode();
    return c.isSpace() || (u >= 0x1C && u <= 0x1F);
}

QStringView trimmedEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && isListWhitespace(text.at(end - 1)))
        --end;
    return text.first(end);
}

QStringView trimmedBoth(QStringView text)
{
    text = trimmedEnd(text);
    qsizetype start = 0;
    while (start < text.size() && isListWhitespace(text.at(start)))
        ++start;
    return text.mid(start);
}

} // namespace tallymere
