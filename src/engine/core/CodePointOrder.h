#pragma once

#include <QString>
#include <QStringView>

namespace tallymere
{

// Orders texts by Unicode code point (as UTF-8 bytes compare), which differs from
// the UTF-16 order of QString for characters above U+FFFF.
int compareCodePoints(QStringView a, QStringView b);

inline bool codePointLess(const QString &a, const QString &b)
{
    return compareCodePoints(a, b) < 0;
}

} // namespace tallymere
