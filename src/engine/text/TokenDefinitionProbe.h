#pragma once

#include <QString>

namespace tallymere
{

// Tries a token definition on a sample text of the kinds that make a costly
// definition show its cost (long runs of one letter, of digits, of
// punctuation, of spaces, beside ordinary prose), before it is used on real texts.
class TokenDefinitionProbe
{
public:
    struct Outcome {
        bool gaveUp = false; // the expression engine gave a search up, or the definition does not compile
        QString error; // the engine's message, when it gave up
        qint64 steps = 0; // the engine steps the sample was charged (see TieredSearch)
        qint64 allowedSteps = 0; // the sample's share of the steps a text may take
        qsizetype sampleLength = 0;
        // Slow: the sample costs more steps than a text of its length may take
        // beyond the base allowance, so a long text would be refused. The
        // steps are counted, not timed: the same definition is judged alike
        // on every run.
        bool isSlow() const { return gaveUp || steps > allowedSteps; }
    };

    // The sample's own text.
    static QString sample();
    // Tokenises the sample with the definition.
    static Outcome probe(const QString &definition);
};

} // namespace tallymere
