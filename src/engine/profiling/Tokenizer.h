#pragma once

#include "core/Result.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

// Where one token lies in a text, in UTF-16 code units.
struct TokenSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// One row of a tokenised text: the token (empty for the row before the first
// token) and the text that follows it up to the next token.
struct TokenPiece
{
    QStringView token;
    QStringView token_ws;
};

// Cuts a text into tokens: the successive non-overlapping matches of the token
// definition, searched from the start of the text, each search resuming where
// the previous match ended. A match of the empty text is not a token; the search
// then goes on one character further (a surrogate pair counts as one character).
class Tokenizer
{
public:
    // Compiles the definition; a definition the expression engine rejects gives
    // its message and the offset of the fault.
    static Result<Tokenizer> create(const QString &definition);

    QList<TokenSpan> tokens(const QString &text) const;

    // The rows of a text: the text before the first token, then every token with
    // the text after it. Views into text, which must outlive them.
    QList<TokenPiece> pieces(const QString &text) const;

private:
    explicit Tokenizer(QRegularExpression expression);
    QRegularExpression m_expression;
};
