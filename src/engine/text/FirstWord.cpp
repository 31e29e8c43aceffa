/*
 * Finds the first word by skipping whitespace, then scanning to the next whitespace or the end.
 */
#include "text/FirstWord.h"

namespace tallymere
{

FirstWord FirstWord::of(const QString &selection)
{
    qsizetype start = 0;
    while (start < selection.size() && selection.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < selection.size() && !selection.at(end).isSpace())
        ++end;
    // An all-whitespace or empty selection gives start at its end and length 0.
    return { start, end - start };
}

} // namespace tallymere
