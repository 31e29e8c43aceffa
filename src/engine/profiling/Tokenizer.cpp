/*
 * Compiles a token definition into a Unicode-aware regular expression and cuts texts with it:
 * tokens() lists the non-empty matches as spans, and pieces() turns the spans into rows of token
 * and following text.
 */
#include "profiling/Tokenizer.h"

Tokenizer::Tokenizer(QRegularExpression expression) : m_expression(std::move(expression))
{
}

Result<Tokenizer> Tokenizer::create(const QString &definition)
{
    QRegularExpression expression(definition, QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid()) {
        return Result<Tokenizer>::failure(QStringLiteral("%1 at offset %2")
                                              .arg(expression.errorString())
                                              .arg(expression.patternErrorOffset()));
    }
    // Optimizing compiles the pattern now instead of on its first match.
    expression.optimize();
    return Tokenizer(std::move(expression));
}

QList<TokenSpan> Tokenizer::tokens(const QString &text) const
{
    QList<TokenSpan> spans;
    // The iterator moves on by one character (never inside a surrogate pair)
    // after an empty match, so the search cannot stall; empty matches are dropped.
    auto it = m_expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype length = match.capturedLength(0);
        if (length > 0)
            spans.append(TokenSpan{match.capturedStart(0), length});
    }
    return spans;
}

QList<TokenPiece> Tokenizer::pieces(const QString &text) const
{
    const QList<TokenSpan> spans = tokens(text);
    QList<TokenPiece> rows;
    rows.reserve(spans.size() + 1);
    const QStringView view(text);
    // For "  ab cd" with spans (2,2) and (5,2), the rows are: empty token with "  ", "ab" with "
    // ", then "cd" with "". With no spans, the whole text follows the empty token.
    qsizetype end = spans.isEmpty() ? text.size() : spans.first().start;
    rows.append(TokenPiece{QStringView(), view.mid(0, end)});
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const TokenSpan &span = spans.at(i);
        // The last token's following text runs to the end of the text, so the rows cover the text
        // without gaps.
        const qsizetype next = i + 1 < spans.size() ? spans.at(i + 1).start : text.size();
        const qsizetype after = span.start + span.length;
        rows.append(TokenPiece{view.mid(span.start, span.length), view.mid(after, next - after)});
    }
    return rows;
}
