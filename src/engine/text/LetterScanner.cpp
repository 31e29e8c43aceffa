#include "text/LetterScanner.h"

#include <QString>

namespace tallymere
{

namespace
{
// The default token definition (Settings::TOKEN_DEFINITION's start value).
const QString &letterRunDefinition()
{
    static const QString definition = QStringLiteral("[\\p{L}]+");
    return definition;
}
} // namespace

std::shared_ptr<const LetterScanner> LetterScanner::forDefinition(const QString &definition)
{
    if (definition != letterRunDefinition())
        return nullptr;
    // Learnt once per process; every tokenizer of the definition shares it.
    static const std::shared_ptr<const LetterScanner> scanner(
        new LetterScanner(QRegularExpression(letterRunDefinition(), QRegularExpression::UseUnicodePropertiesOption)));
    return scanner;
}

LetterScanner::LetterScanner(const QRegularExpression &expression)
    : m_letters(kCodePoints / 64, 0)
{
    // Every code point but the surrogates, in order, as one text; the matches of
    // the letter runs cover exactly the letters.
    QString all;
    all.reserve(2 * kCodePoints);
    std::vector<char32_t> codePoints;
    codePoints.reserve(kCodePoints);
    for (char32_t c = 0; c < kCodePoints; ++c) {
        if (c >= 0xd800 && c < 0xe000)
            continue;
        codePoints.push_back(c);
        all.append(QStringView(QChar::fromUcs4(c)));
    }
    // The code point at each UTF-16 position where one starts.
    std::vector<char32_t> at(static_cast<size_t>(all.size()), 0);
    {
        qsizetype position = 0;
        for (const char32_t c : codePoints) {
            at[static_cast<size_t>(position)] = c;
            position += c >= 0x10000 ? 2 : 1;
        }
    }
    auto it = expression.globalMatch(all);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const qsizetype end = match.capturedEnd(0);
        for (qsizetype i = match.capturedStart(0); i < end;) {
            const char32_t c = at[static_cast<size_t>(i)];
            m_letters[c >> 6] |= std::uint64_t(1) << (c & 63);
            i += c >= 0x10000 ? 2 : 1;
        }
    }
}

} // namespace tallymere
