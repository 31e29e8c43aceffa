/*
 * Builds the sorted, duplicate-free word list of a text: it compiles the definition, takes the
 * token spans, copies each word and lower-cases it when asked, then sorts the list and drops
 * duplicates.
 */
#include "text/WordTypes.h"

#include "core/CodePointOrder.h"
#include "text/Tokenizer.h"
#include "text/UnicodeLowerCase.h"

#include <algorithm>

namespace tallymere
{

QStringList wordTypes(const QString &text, const QString &tokenDefinition, bool lowerCase)
{
    const Result<Tokenizer> tokenizer = Tokenizer::create(tokenDefinition);
    if (!tokenizer.ok())
        return {};
    const Result<QList<TokenSpan>> spans = tokenizer->tokens(text);
    if (!spans.ok())
        return {};
    QStringList words;
    for (const TokenSpan &span : *spans) {
        const QString word = text.mid(span.start, span.length);
        words << (lowerCase ? UnicodeLowerCase::lower(word) : word);
    }
    std::sort(words.begin(), words.end(), codePointLess);
    // std::unique only drops adjacent equal strings, so the sort must come first; lower-casing
    // before it lets "The" and "the" merge.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

} // namespace tallymere
