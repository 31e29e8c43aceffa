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
    // A sample above this many seconds is slow: at that rate a novel takes minutes.
    static constexpr double SlowSeconds = 0.25;

    struct Outcome {
        bool gaveUp = false; // the expression engine gave the search up
        QString error; // its message, when it gave up
        double seconds = 0; // the time the sample took
        qsizetype sampleLength = 0;
        bool isSlow() const { return gaveUp || seconds > SlowSeconds; }
    };

    // The sample's own text.
    static QString sample();
    // Tokenises the sample with the definition, which must compile.
    static Outcome probe(const QString &definition);
};

} // namespace tallymere
