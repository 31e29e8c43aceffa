#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace tallymere
{

// The key of a text as the store's NOCASE collation compares it: the 26 ASCII
// capitals folded to lower case, every other byte kept, so UTF-8 texts fold
// without being decoded.
namespace AsciiFold
{

constexpr char foldedByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view text);

// Writes the folded bytes into key, reusing its buffer. Inline: it runs once
// for every token of a profiled text.
inline void foldInto(const QByteArray &text, QByteArray &key)
{
    key.resize(text.size());
    char *data = key.data();
    const char *from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        data[i] = foldedByte(from[i]);
}

} // namespace AsciiFold

} // namespace tallymere
