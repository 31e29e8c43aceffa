/*
 * Measures a token definition's cost by running it over a fixed sample through TieredSearch, the
 * same step-counted search the tokenizer uses. probe builds the sample and takes its step share
 * from Tokenizer::DefaultWorkBudget. It counts a definition that Tokenizer::create refuses as
 * given up. Otherwise it drains every match and records the steps charged and why the search
 * stopped.
 */
#include "text/TokenDefinitionProbe.h"

#include "text/Tokenizer.h"

#include "text/TieredSearch.h"

namespace tallymere
{

QString TokenDefinitionProbe::sample()
{
    QString text;
    const QString prose = QStringLiteral(
        "The quick brown fox, who was 23 years old, didn't jump over the lazy dog's kennel; instead it "
        "said: \"Well - I never!\" and walked away (slowly) at 10:45 a.m. Café, naïve, Ærø, straße. ");
    // Forty copies of the prose give the sample ordinary bulk beside the costly runs that follow.
    for (int i = 0; i < 40; ++i)
        text += prose;
    // Runs that make a backtracking definition try every way of splitting them.
    for (const QChar c : { QLatin1Char('a'), QLatin1Char('1'), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char(' ') })
        text += QString(300, c) + QLatin1Char('\n');
    // Two-character alternations repeated 300 times test definitions whose alternatives overlap
    // across neighbouring characters.
    text += QStringLiteral("ab").repeated(300) + QLatin1Char('\n');
    text += QStringLiteral("a ").repeated(300) + QLatin1Char('\n');
    text += QStringLiteral("a-").repeated(300) + QLatin1Char('\n');
    return text;
}

TokenDefinitionProbe::Outcome TokenDefinitionProbe::probe(const QString &definition)
{
    Outcome outcome;
    const QString text = sample();
    outcome.sampleLength = text.size();
    // For example, at 3 steps per character a sample of 10,000 characters may take 30,000 steps.
    outcome.allowedSteps = Tokenizer::DefaultWorkBudget.stepsPerCharacter * text.size();
    const Result<Tokenizer> tokenizer = Tokenizer::create(definition);
    if (!tokenizer.ok()) {
        outcome.gaveUp = true;
        outcome.error = tokenizer.error();
        return outcome;
    }
    // Tiers are built from the definition compiled with the tokenizer's options, so the probe
    // charges steps exactly as tokenizing would.
    const QList<TieredSearch::Tier> tiers = TieredSearch::tiersFor(Tokenizer::expression(definition));
    // One step past the share is enough to tell; the clock is the tokenizer's own backstop.
    const Tokenizer::WorkBudget budget = Tokenizer::DefaultWorkBudget;
    TieredSearch search(tiers, text, outcome.allowedSteps + 1, budget.time + budget.timePerCharacter * text.size());
    qsizetype start = 0;
    qsizetype length = 0;
    // The matches themselves are discarded: only the steps charged and the stop reason matter.
    while (search.next(start, length)) { }
    outcome.steps = search.stepsCharged();
    // End and OverSteps leave gaveUp false here, and isSlow then judges the definition by
    // comparing steps with allowedSteps.
    if (search.stop() == TieredSearch::Stop::GaveUp) {
        outcome.gaveUp = true;
        outcome.error = QStringLiteral("the token definition is too costly at offset %1").arg(search.gaveUpAt());
    } else if (search.stop() == TieredSearch::Stop::OverTime) {
        outcome.gaveUp = true;
        outcome.error = tokenizer->tooSlow(text.size());
    }
    return outcome;
}

} // namespace tallymere
