/*
 * Judges, from UTF-8 text, whether a token stands where a sentence begins and whether it is
 * spelled as a capitalised word, and joins the two into the name test. endsSentence walks the text
 * between tokens backwards, skipping trailers until it meets a stop or some other character.
 * beginsSentence builds on endsSentence, and isName joins beginsSentence with isCapitalisedWord,
 * which builds on startsCapitalised. Pure-ASCII input takes a byte-wise path, and other input is
 * decoded to code points first.
 */
#include "goals/CapitalisationRule.h"

#include <QChar>
#include <QList>
#include <QString>

namespace tallymere
{

namespace
{

bool isAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Straight quotes are tested by value because Unicode files them as ordinary punctuation, not as
// quote categories. Any other character counts when it is a space, line or paragraph separator, a
// bracket, a curly quote, or a character QChar::isSpace accepts, such as tab or line feed.
bool isTrailer(char32_t c)
{
    if (c == U'"' || c == U'\'')
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
        return true;
    default:
        return QChar::isSpace(c);
    }
}

bool isStop(char32_t c)
{
    return c == U'.' || c == U'!' || c == U'?';
}

bool isCapital(char32_t c)
{
    return QChar::isUpper(c) || QChar::isTitleCase(c);
}

} // namespace

bool CapitalisationRule::endsSentence(std::string_view between)
{
    // In ASCII text each byte is one code point, so this path needs no decoding.
    if (isAscii(between)) {
        // Walks back from the end. For `end." ` the walk meets a space, a quote and then ".", so
        // the result is true. For ` of ` it meets "f" first, so the result is false. An empty text
        // gives false.
        for (auto i = between.size(); i > 0; --i) {
            const char c = between[i - 1];
            if (isStop(static_cast<char32_t>(c)))
                return true;
            if (!isTrailer(static_cast<char32_t>(c)))
                return false;
        }
        return false;
    }
    const QList<uint> codePoints = QString::fromUtf8(between.data(), static_cast<qsizetype>(between.size())).toUcs4();
    for (auto i = codePoints.size(); i > 0; --i) {
        const auto c = static_cast<char32_t>(codePoints.at(i - 1));
        if (isStop(c))
            return true;
        if (!isTrailer(c))
            return false;
    }
    return false;
}

bool CapitalisationRule::startsCapitalised(std::string_view token)
{
    // Most tokens begin with an ASCII letter.
    if (!token.empty() && static_cast<unsigned char>(token.front()) < 0x80) {
        // When the first byte is an ASCII letter, its case decides at once. A leading digit, sign
        // or non-ASCII byte falls through to the scan below.
        const char c = token.front();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return c >= 'A' && c <= 'Z';
    }
    const QString text = QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size()));
    // Only the first letter counts: "3Com" is judged by "C". A token with no letter at all is not
    // capitalised.
    for (const uint c : text.toUcs4()) {
        if (QChar::isLetter(c))
            return isCapital(static_cast<char32_t>(c));
    }
    return false;
}

bool CapitalisationRule::beginsSentence(std::string_view before)
{
    // An empty text has no non-trailer in it, so a token at the very start of a text begins a
    // sentence.
    if (endsSentence(before))
        return true;
    const QList<uint> codePoints = QString::fromUtf8(before.data(), static_cast<qsizetype>(before.size())).toUcs4();
    for (const uint c : codePoints) {
        if (!isTrailer(static_cast<char32_t>(c)))
            return false;
    }
    return true;
}

bool CapitalisationRule::isCapitalisedWord(std::string_view token)
{
    if (!startsCapitalised(token))
        return false;
    const QString text = QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size()));
    // Any lower-case letter anywhere after the capital passes. "I" and "NASA" have none, so both
    // give false.
    for (const uint c : text.toUcs4()) {
        if (QChar::isLower(c))
            return true;
    }
    return false;
}

bool CapitalisationRule::isName(std::string_view token, std::string_view before)
{
    return isCapitalisedWord(token) && !beginsSentence(before);
}

bool CapitalisationRule::isNameType(qint64 midSentence, qint64 capitalised)
{
    // A type never met within a sentence is not a name. Zero mid-sentence occurrences give false,
    // even when every occurrence was capitalised.
    return midSentence > 0 && capitalised == midSentence;
}

} // namespace tallymere
