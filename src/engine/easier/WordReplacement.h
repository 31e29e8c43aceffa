#pragma once

#include "easier/EasierWordFinder.h"

#include <QString>

namespace tallymere
{

// How a simpler word takes the place of a word of the text.
namespace WordReplacement
{

// The text that replaces original: the candidate's form (the inflection of
// original, as the finder made it), with the letter case of original.
QString replacement(const QString &original, const EasierCandidate &candidate);

} // namespace WordReplacement

} // namespace tallymere
