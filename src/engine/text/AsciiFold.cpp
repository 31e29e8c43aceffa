/*
 * Builds a folded copy of a text, byte by byte through foldedByte.
 */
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

} // namespace AsciiFold

} // namespace tallymere
