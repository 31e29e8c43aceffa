#include "text/Tokenizer.h"

namespace tallymere
{

Tokenizer::Tokenizer(QRegularExpression expression)
    : m_expression(std::move(expression))
{
}

QRegularExpression Tokenizer::expression(const QString &definition)
{
    return QRegularExpression(definition, QRegularExpression::UseUnicodePropertiesOption);
}

Result<Tokenizer> Tokenizer::create(const QString &definition)
{
    QRegularExpression expression = Tokenizer::expression(definition);
    if (!expression.isValid()) {
        return Result<Tokenizer>::failure(
            QStringLiteral("%1 at offset %2")
                .arg(expression.errorString(), QString::number(expression.patternErrorOffset())));
    }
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
            spans.append(TokenSpan { match.capturedStart(0), length });
    }
    return spans;
}

QList<TokenPiece> Tokenizer::pieces(const QString &text) const
{
    QList<TokenPiece> rows;
    forEachPiece(text, [&rows](const TokenPiece &piece) { rows.append(piece); });
    return rows;
}

} // namespace tallymere
