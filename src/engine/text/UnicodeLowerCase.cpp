#include "text/UnicodeLowerCase.h"

#include <QChar>

namespace tallymere
{

namespace
{
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char16_t kSmallSigma = 0x03C3;
constexpr char16_t kFinalSigma = 0x03C2;

// Characters that count as cased letters for the final sigma context.
bool isCased(char32_t c)
{
    const auto category = QChar::category(c);
    return category == QChar::Letter_Uppercase || category == QChar::Letter_Lowercase
        || category == QChar::Letter_Titlecase;
}

// Characters skipped when looking for the cased letters around a sigma: marks,
// format characters, modifier letters and symbols, and the apostrophes, stops
// and colons that may stand inside a word.
bool isCaseIgnorable(char32_t c)
{
    switch (c) {
    case 0x0027:
    case 0x002E:
    case 0x003A:
    case 0x00B7:
    case 0x0387:
    case 0x055F:
    case 0x05F4:
    case 0x2018:
    case 0x2019:
    case 0x2024:
    case 0x2027:
    case 0xFE13:
    case 0xFE52:
    case 0xFE55:
    case 0xFF07:
    case 0xFF0E:
    case 0xFF1A:
        return true;
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        return false;
    }
}

char32_t codePointBefore(const QString &text, qsizetype &i)
{
    // i is the index just after the character; moves it to the character's start.
    --i;
    const char16_t low = text.at(i).unicode();
    if (QChar::isLowSurrogate(low) && i > 0 && QChar::isHighSurrogate(text.at(i - 1).unicode())) {
        --i;
        return QChar::surrogateToUcs4(text.at(i).unicode(), low);
    }
    return low;
}

char32_t codePointAt(const QString &text, qsizetype &i)
{
    // Gives the character at i and moves i past it.
    const char16_t high = text.at(i).unicode();
    ++i;
    if (QChar::isHighSurrogate(high) && i < text.size() && QChar::isLowSurrogate(text.at(i).unicode()))
        return QChar::surrogateToUcs4(high, text.at(i++).unicode());
    return high;
}

// Final_Sigma: a cased letter comes before the sigma (case-ignorable characters
// may stand between) and no cased letter follows it in the same way.
bool isFinalSigma(const QString &text, qsizetype index)
{
    bool casedBefore = false;
    qsizetype i = index;
    while (i > 0) {
        const char32_t c = codePointBefore(text, i);
        if (isCaseIgnorable(c))
            continue;
        casedBefore = isCased(c);
        break;
    }
    if (!casedBefore)
        return false;
    i = index + 1;
    while (i < text.size()) {
        const char32_t c = codePointAt(text, i);
        if (isCaseIgnorable(c))
            continue;
        return !isCased(c);
    }
    return true;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
} // namespace

QString UnicodeLowerCase::lower(const QString &text)
{
    if (isAscii(text) || !text.contains(QChar(kCapitalSigma))) {
        // QString::toLower applies the full mappings of single characters
        // (U+0130 gives two characters); only the sigma needs its context.
        return text.toLower();
    }
    QString result;
    result.reserve(text.size() + 8);
    qsizetype segmentStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() != kCapitalSigma)
            continue;
        result += QStringView(text).mid(segmentStart, i - segmentStart).toString().toLower();
        result += QChar(isFinalSigma(text, i) ? kFinalSigma : kSmallSigma);
        segmentStart = i + 1;
    }
    result += QStringView(text).mid(segmentStart).toString().toLower();
    return result;
}

} // namespace tallymere
