#pragma once

#include <string_view>

namespace tallymere
{

// How a token's place and spelling are judged for the off-list triage. Both
// take UTF-8 as the store keeps it.
namespace CapitalisationRule
{

// True when the text between two tokens ends a sentence: a ".", "!" or "?"
// followed only by white space, quotes and brackets ("Mr. Holmes" counts as
// a sentence start: an abbreviation's full stop ends a sentence too).
bool endsSentence(std::string_view between);

// True when the first letter of the token is upper-case (or title-case).
bool startsCapitalised(std::string_view token);

} // namespace CapitalisationRule

} // namespace tallymere
