#pragma once

#include <QtGlobal>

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

// True when a token after the text begins a sentence: the text ends one, or
// holds nothing but white space, quotes and brackets (the start of a text).
bool beginsSentence(std::string_view before);

// True when the token is a capitalised word with small letters after its
// capital ("Tom", "McKay"): a single letter ("I") and a word in capitals
// ("SCRUTINIZED", "NASA") are taken for no name.
bool isCapitalisedWord(std::string_view token);

// True when a token is taken for a name: a capitalised word where no sentence
// begins, after the text before it.
bool isName(std::string_view token, std::string_view before);

// True when a type's occurrences are those of a name: some of them lie within
// sentences, and all of those are capitalised.
bool isNameType(qint64 midSentence, qint64 capitalised);

} // namespace CapitalisationRule

} // namespace tallymere
