#pragma once

#include "core/Result.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

namespace tallymere
{

// Where one token lies in a text, in UTF-16 code units.
struct TokenSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// One row of a tokenised text: the token (empty for the row before the first
// token) and the text that follows it up to the next token.
struct TokenPiece {
    QStringView token;
    QStringView token_ws;
};

// Cuts a text into tokens (the words of every profile, of the editor's
// selection statistics and of the extra ignore words): the successive non-overlapping matches of the token
// definition, searched from the start of the text, each search resuming where
// the previous match ended. A match of the empty text is not a token; the search
// then goes on one character further (a surrogate pair counts as one character).
class Tokenizer
{
public:
    // Compiles the definition; a definition the expression engine rejects gives
    // its message and the offset of the fault.
    static Result<Tokenizer> create(const QString &definition);

    // The expression of a definition as every word rule uses it: Unicode
    // property classes on, so \w, \b and [[:alpha:]] cover letters beyond ASCII.
    // For searches that take an expression (the editor's word search).
    static QRegularExpression expression(const QString &definition);

    QList<TokenSpan> tokens(const QString &text) const;

    // The rows of a text: the text before the first token, then every token with
    // the text after it. Views into text, which must outlive them.
    QList<TokenPiece> pieces(const QString &text) const;

    // Calls handle(piece) for each row of pieces(text) in order, without keeping
    // them all; for long texts.
    template <typename Handler> void forEachPiece(const QString &text, Handler &&handle) const
    {
        const QStringView view(text);
        QStringView token;
        qsizetype after = 0;
        auto it = m_expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype length = match.capturedLength(0);
            if (length == 0)
                continue;
            const qsizetype start = match.capturedStart(0);
            handle(TokenPiece { token, view.mid(after, start - after) });
            token = view.mid(start, length);
            after = start + length;
        }
        handle(TokenPiece { token, view.mid(after) });
    }

private:
    explicit Tokenizer(QRegularExpression expression);
    QRegularExpression m_expression;
};

} // namespace tallymere
