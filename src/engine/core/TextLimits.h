#pragma once

#include <QString>
#include <QtGlobal>

namespace tallymere
{

// The ceilings on one text, far above any real book (the longest novels hold a
// few million characters and under a million words), so that a hostile or
// mistaken input is refused with a message instead of taking the memory and
// time of the whole machine. Every reader (plain text, PDF, DOCX) checks the
// characters while it reads; the tokenizer checks the tokens while it cuts.
struct TextLimits {
    // Characters (UTF-16 code units) of the text read from one document.
    static constexpr qsizetype MaxCharacters = 50'000'000;
    // Tokens of one text.
    static constexpr qsizetype MaxTokens = 10'000'000;

    // The reason given when a text holds more than maxCharacters characters.
    static QString tooManyCharacters(qsizetype maxCharacters = MaxCharacters)
    {
        return QStringLiteral("the text is longer than %1 characters, the most one text may hold; "
                              "split it into smaller files")
            .arg(maxCharacters);
    }
    // The reason given when a text holds more than maxTokens tokens.
    static QString tooManyTokens(qsizetype maxTokens = MaxTokens)
    {
        return QStringLiteral("the text holds more than %1 tokens, the most one text may hold; "
                              "split it into smaller files")
            .arg(maxTokens);
    }
};

} // namespace tallymere
