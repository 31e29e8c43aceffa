#pragma once

#include <QString>
#include <QStringView>

namespace tallymere
{

// Whitespace as list files know it: Unicode spaces, line and paragraph
// separators, the control characters tab to carriage return, the information
// separators U+001C to U+001F, U+0085.
bool isListWhitespace(QChar c);
// The text without whitespace at its end.
QStringView trimmedEnd(QStringView text);
// The text without whitespace at either end.
QStringView trimmedBoth(QStringView text);

} // namespace tallymere
