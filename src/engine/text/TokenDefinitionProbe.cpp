#include "text/TokenDefinitionProbe.h"

#include "text/Tokenizer.h"

#include <QElapsedTimer>

namespace tallymere
{

QString TokenDefinitionProbe::sample()
{
    QString text;
    const QString prose = QStringLiteral(
        "The quick brown fox, who was 23 years old, didn't jump over the lazy dog's kennel; instead it "
        "said: \"Well - I never!\" and walked away (slowly) at 10:45 a.m. Café, naïve, Ærø, straße. ");
    for (int i = 0; i < 40; ++i)
        text += prose;
    // Runs that make a backtracking definition try every way of splitting them.
    for (const QChar c : { QLatin1Char('a'), QLatin1Char('1'), QLatin1Char('.'), QLatin1Char('-'), QLatin1Char(' ') })
        text += QString(300, c) + QLatin1Char('\n');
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
    const Result<Tokenizer> tokenizer = Tokenizer::create(definition);
    if (!tokenizer.ok()) {
        outcome.gaveUp = true;
        outcome.error = tokenizer.error();
        return outcome;
    }
    QElapsedTimer clock;
    clock.start();
    const auto tokens = tokenizer->tokens(text);
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!tokens.ok()) {
        outcome.gaveUp = true;
        outcome.error = tokens.error();
    }
    return outcome;
}

} // namespace tallymere
