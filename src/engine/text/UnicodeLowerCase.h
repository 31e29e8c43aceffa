#pragma once

#include <QString>

namespace tallymere
{

// Unicode default lower-casing, independent of the locale: the full mappings
// (one character may become several, as U+0130 becomes "i" and a combining dot
// above) and the final sigma context (a capital sigma that ends a word becomes
// the final small sigma).
class UnicodeLowerCase
{
public:
    static QString lower(const QString &text);
};

} // namespace tallymere
