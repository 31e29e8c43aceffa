#include "text/AsciiFold.h"

namespace tallymere
{

namespace AsciiFold
{

std::string folded(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = foldedByte(c);
    return out;
}

void foldInto(const QByteArray &text, QByteArray &key)
{
    key.resize(text.size());
    char *data = key.data();
    const char *from = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        data[i] = foldedByte(from[i]);
}

} // namespace AsciiFold

} // namespace tallymere
