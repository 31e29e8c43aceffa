#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tallymere
{

// One off-list type over the target texts.
struct OffListType {
    QString type; // as the profile counts it: lower-cased when lower-casing is on
    qint64 frequency = 0; // occurrences in the target texts
    int range = 0; // number of target texts it occurs in
    // Occurrences not at the start of a sentence, and how many of them begin
    // with a capital letter (in the text's own spelling).
    qint64 midSentence = 0;
    qint64 capitalised = 0;
    // The simpler words found for it, as "word (level)" joined by ", ".
    QString simplerWords;

    // The share, in percent, of the occurrences within sentences that are
    // capitalised; none for a type met only at sentence starts.
    std::optional<double> capitalisedShare() const
    {
        if (midSentence == 0)
            return std::nullopt;
        return static_cast<double>(capitalised) * 100.0 / static_cast<double>(midSentence);
    }
};

// The off-list types of the target texts, likely names first: by capitalised
// share descending (types without a share last), then frequency descending,
// then code point.
struct OffListTriage {
    QList<OffListType> types;
    // Whether the simpler words were looked up (the table then has their
    // column), and what kept them from being found, if anything.
    bool hasSimplerWords = false;
    QString simplerWordsError;
};

} // namespace tallymere
