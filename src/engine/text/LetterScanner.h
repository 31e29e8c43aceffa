#pragma once

#include <QRegularExpression>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace tallymere
{

// The tokens of the default token definition, every maximal run of Unicode
// letters, found by a pass over the code points instead of the expression
// engine. Which code points are letters is learnt once from the engine itself
// (the expression run over every code point), so both agree by construction.
// Only for valid UTF-16: the engine's handling of lone surrogates is its own.
class LetterScanner
{
public:
    // The scanner for a definition, or null when the definition is not the
    // default letter-run definition.
    static std::shared_ptr<const LetterScanner> forDefinition(const QString &definition);

    bool isLetter(char32_t codePoint) const
    {
        return codePoint < kCodePoints && ((m_letters[codePoint >> 6] >> (codePoint & 63)) & 1u) != 0;
    }

    // Calls token(start, length) for each run of letters of text, in order, while
    // it returns true; positions in UTF-16 code units. The text must be valid UTF-16.
    template <typename Handler> void forEachToken(QStringView text, Handler &&token) const
    {
        const char16_t *data = text.utf16();
        const qsizetype size = text.size();
        qsizetype i = 0;
        qsizetype start = -1;
        while (i < size) {
            char32_t c = data[i];
            qsizetype width = 1;
            if (c >= 0xd800 && c < 0xdc00 && i + 1 < size) {
                c = 0x10000 + ((c - 0xd800) << 10) + (char32_t(data[i + 1]) - 0xdc00);
                width = 2;
            }
            if (isLetter(c)) {
                if (start < 0)
                    start = i;
            } else if (start >= 0) {
                if (!token(start, i - start))
                    return;
                start = -1;
            }
            i += width;
        }
        if (start >= 0)
            token(start, size - start);
    }

private:
    static constexpr char32_t kCodePoints = 0x110000;
    explicit LetterScanner(const QRegularExpression &expression);
    std::vector<std::uint64_t> m_letters;
};

} // namespace tallymere
