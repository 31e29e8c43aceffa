/*
 * Cuts texts into token spans by a regular expression, with a LetterScanner taking the expression
 * engine's place for the default letter-run definition. create checks and optimizes the expression
 * and pairs it with its scanner, and the constructor builds the TieredSearch tiers once. tokens
 * uses the scanner when usesScanner allows it, otherwise a step-counted TieredSearch whose stop
 * reason stopStatus turns into an error.
 */
#include "text/Tokenizer.h"

namespace tallymere
{

// The tiers are built from m_expression rather than from the moved-from parameter.
Tokenizer::Tokenizer(QRegularExpression expression, std::shared_ptr<const LetterScanner> scanner)
    : m_expression(std::move(expression))
    , m_tiers(TieredSearch::tiersFor(m_expression))
    , m_scanner(std::move(scanner))
{
}

QRegularExpression Tokenizer::expression(const QString &definition)
{
    // Shared by create and TokenDefinitionProbe, so both compile a definition with the same
    // options, Unicode properties included.
    return QRegularExpression(definition, QRegularExpression::UseUnicodePropertiesOption);
}

QString Tokenizer::emptyDefinition()
{
    return QStringLiteral("the token definition is empty: give a regular expression that matches one token");
}

Result<Tokenizer> Tokenizer::create(const QString &definition)
{
    // The empty expression matches only the empty text: every text would have no token.
    if (definition.isEmpty())
        return Result<Tokenizer>::failure(emptyDefinition());
    QRegularExpression expression = Tokenizer::expression(definition);
    if (!expression.isValid()) {
        return Result<Tokenizer>::failure(
            QStringLiteral("%1 at offset %2")
                .arg(expression.errorString(), QString::number(expression.patternErrorOffset())));
    }
    // Compiles the pattern now rather than at its first match.
    expression.optimize();
    // forDefinition gives null for any definition but the default letter run, and then every text
    // goes through the tiered search.
    return Tokenizer(std::move(expression), LetterScanner::forDefinition(definition));
}

QString Tokenizer::tooCostly(qsizetype characters) const
{
    // The allowance is shown in millions with one decimal: 2,500,000 steps reads as 2.5.
    return QStringLiteral("the token definition '%1' is too costly for this text: cutting its %2 characters takes "
                          "more than %3 million steps of the expression engine; simplify the definition (for "
                          "example, avoid alternatives repeated over the same letters, such as (a|a)*)")
        .arg(m_expression.pattern(), QString::number(characters),
            QString::number(double(allowedSteps(characters)) / 1e6, 'f', 1));
}

QString Tokenizer::tooSlow(qsizetype characters) const
{
    const double seconds = std::chrono::duration<double>(allowedTime(characters)).count();
    return QStringLiteral("the token definition '%1' is too costly for this text: cutting its %2 characters takes "
                          "longer than %3 seconds; simplify the definition (for example, avoid lookaheads that "
                          "run to the end of the text, such as (?=.*z))")
        .arg(m_expression.pattern(), QString::number(characters), QString::number(seconds, 'f', 1));
}

Status Tokenizer::stopStatus(const TieredSearch &search, qsizetype characters) const
{
    // End means the text was cut completely, and each limit reached gets its own message.
    switch (search.stop()) {
    case TieredSearch::Stop::None:
    case TieredSearch::Stop::End:
        return {};
    case TieredSearch::Stop::GaveUp:
        return Status::failure(
            QStringLiteral("the token definition is too costly at offset %1").arg(search.gaveUpAt()));
    case TieredSearch::Stop::OverSteps:
        return Status::failure(tooCostly(characters));
    case TieredSearch::Stop::OverTime:
        return Status::failure(tooSlow(characters));
    }
    return {};
}

Result<QList<TokenSpan>> Tokenizer::tokens(const QString &text) const
{
    QList<TokenSpan> spans;
    if (usesScanner(text)) {
        bool tooMany = false;
        m_scanner->forEachToken(text, [&](qsizetype start, qsizetype length) {
            // tooMany is set when the list is already full before appending, so exactly
            // m_maxTokens tokens pass. Returning false stops forEachToken. The run ending the text
            // is reported after its loop with the return ignored, yet still sets tooMany and is
            // refused.
            tooMany = spans.size() == m_maxTokens;
            if (!tooMany)
                spans.append(TokenSpan { start, length });
            return !tooMany;
        });
        if (tooMany)
            return Result<QList<TokenSpan>>::failure(TextLimits::tooManyTokens(m_maxTokens));
        return spans;
    }
    TieredSearch search = searchOf(text);
    qsizetype start = 0;
    qsizetype length = 0;
    while (search.next(start, length)) {
        // The check comes before appending, so a text with exactly m_maxTokens tokens succeeds and
        // only a further match fails.
        if (spans.size() == m_maxTokens)
            return Result<QList<TokenSpan>>::failure(TextLimits::tooManyTokens(m_maxTokens));
        spans.append(TokenSpan { start, length });
    }
    // A search stopped for steps, time or a given-up match fails the whole text, and the spans
    // found so far are dropped.
    const Status finished = stopStatus(search, text.size());
    if (!finished.ok())
        return Result<QList<TokenSpan>>::failure(finished.error());
    return spans;
}

Result<QList<TokenPiece>> Tokenizer::pieces(const QString &text) const
{
    QList<TokenPiece> rows;
    // On failure the rows collected so far are discarded and only the error returned.
    const Status finished = forEachPiece(text, [&rows](const TokenPiece &piece) { rows.append(piece); });
    if (!finished.ok())
        return Result<QList<TokenPiece>>::failure(finished.error());
    return rows;
}

} // namespace tallymere
