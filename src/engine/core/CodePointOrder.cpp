#include "core/CodePointOrder.h"

#include <algorithm>

namespace tallymere
{

namespace
{
// Surrogates (U+D800 to U+DFFF) stand for code points above U+FFFF, so they
// must sort after U+E000 to U+FFFF.
char32_t orderKey(char16_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit + 0x2000;
    if (unit >= 0xE000)
        return unit - 0x800;
    return unit;
}
} // namespace

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y)
            return orderKey(x) < orderKey(y) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace tallymere
