#include "text/Tokenizer.h"

namespace tallymere
{

Tokenizer::Tokenizer(QRegularExpression expression, std::shared_ptr<const LetterScanner> scanner)
    : m_expression(std::move(expression))
    , m_scanner(std::move(scanner))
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
    return Tokenizer(std::move(expression), LetterScanner::forDefinition(definition));
}

QString Tokenizer::tooCostly(qsizetype characters) const
{
    const double seconds = std::chrono::duration<double>(allowedTime(characters)).count();
    return QStringLiteral("the token definition '%1' is too costly for this text: cutting its %2 characters takes "
                          "longer than %3 seconds; simplify the definition (for example, avoid alternatives "
                          "repeated over the same letters, such as (a|a)*)")
        .arg(m_expression.pattern(), QString::number(characters), QString::number(seconds, 'f', 1));
}

Status Tokenizer::checkEnd(const QString &text, SearchEnd end) const
{
    const auto tooCostly = [](qsizetype offset) {
        return Status::failure(QStringLiteral("the token definition is too costly at offset %1").arg(offset));
    };
    if (!end.afterEmpty) {
        if (end.position <= text.size() && !m_expression.match(text, end.position).isValid())
            return tooCostly(end.position);
        return {};
    }
    // After an empty match the iterator first looks for a longer match at the
    // same place, then searches on from the next character.
    if (!m_expression
             .match(text, end.position, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
             .isValid())
        return tooCostly(end.position);
    qsizetype next = end.position + 1;
    if (next < text.size() && text.at(end.position).isHighSurrogate() && text.at(next).isLowSurrogate())
        ++next;
    if (next <= text.size() && !m_expression.match(text, next).isValid())
        return tooCostly(next);
    return {};
}

Result<QList<TokenSpan>> Tokenizer::tokens(const QString &text) const
{
    QList<TokenSpan> spans;
    if (usesScanner(text)) {
        bool tooMany = false;
        m_scanner->forEachToken(text, [&](qsizetype start, qsizetype length) {
            tooMany = spans.size() == m_maxTokens;
            if (!tooMany)
                spans.append(TokenSpan { start, length });
            return !tooMany;
        });
        if (tooMany)
            return Result<QList<TokenSpan>>::failure(TextLimits::tooManyTokens(m_maxTokens));
        return spans;
    }
    // The iterator moves on by one character (never inside a surrogate pair)
    // after an empty match, so the search cannot stall; empty matches are dropped.
    auto it = m_expression.globalMatch(text);
    SearchEnd end;
    SearchBudget budget(allowedTime(text.size()));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!budget.spend())
            return Result<QList<TokenSpan>>::failure(tooCostly(text.size()));
        const qsizetype length = match.capturedLength(0);
        end = SearchEnd { match.capturedStart(0) + length, length == 0 };
        if (length == 0)
            continue;
        if (spans.size() == m_maxTokens)
            return Result<QList<TokenSpan>>::failure(TextLimits::tooManyTokens(m_maxTokens));
        spans.append(TokenSpan { match.capturedStart(0), length });
    }
    const Status finished = checkEnd(text, end);
    if (!finished.ok())
        return Result<QList<TokenSpan>>::failure(finished.error());
    return spans;
}

Result<QList<TokenPiece>> Tokenizer::pieces(const QString &text) const
{
    QList<TokenPiece> rows;
    const Status finished = forEachPiece(text, [&rows](const TokenPiece &piece) { rows.append(piece); });
    if (!finished.ok())
        return Result<QList<TokenPiece>>::failure(finished.error());
    return rows;
}

} // namespace tallymere
