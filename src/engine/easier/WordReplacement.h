#pragma once

#include "easier/EasierWordFinder.h"

#include <QString>

namespace tallymere
{

// How a simpler word takes the place of a word of the text.
namespace WordReplacement
{

// The lemma with the regular inflection added by the English spelling rules
// (-s/-es/-ies, -ed/-d/-ied, -ing, -er/-est): a verb collocation inflects its
// first word ("looked at"), any other its last.
QString inflect(const QString &lemma, Inflection inflection, WordNetPos pos);

// The text that replaces original: the candidate with the inflection detached
// from original, written all in capitals when original is (and longer than
// one letter), with a capital first letter when original has one.
QString replacement(const QString &original, const EasierCandidate &candidate);

} // namespace WordReplacement

} // namespace tallymere
