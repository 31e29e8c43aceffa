/*
 * Encodes UTF-16 views as UTF-8 into caller buffers, copying short ASCII pieces byte by byte and
 * giving the rest to one reused stateless encoder; encodeLower() folds ASCII tokens byte by byte
 * and lower-cases the others through UnicodeLowerCase before encoding.
 */
#include "profiling/Utf8Writer.h"

#include "text/AsciiFold.h"
#include "text/UnicodeLowerCase.h"

namespace tallymere
{

namespace
{
bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}
} // namespace

void Utf8Writer::encode(QStringView text, QByteArray &out)
{
    // Most pieces between tokens are a space or a few ASCII characters.
    if (text.size() <= 8 && isAscii(text)) {
        out.resize(text.size());
        char *data = out.data();
        for (qsizetype i = 0; i < text.size(); ++i)
            data[i] = static_cast<char>(text.at(i).unicode());
        return;
    }
    // Three bytes per UTF-16 unit bound any UTF-8 (a surrogate pair is two units and four bytes),
    // and the buffer is then cut to what was written.
    out.resize(text.size() * 3);
    char *end = m_encoder.appendToBuffer(out.data(), text);
    out.resize(end - out.constData());
}

void Utf8Writer::appendAny(QStringView text, std::string &out)
{
    if (text.size() <= 8 && isAscii(text)) {
        for (const QChar c : text)
            out.push_back(static_cast<char>(c.unicode()));
        return;
    }
    const size_t at = out.size();
    // The same bound, counted from the old end so the existing bytes are kept.
    out.resize(at + static_cast<size_t>(text.size()) * 3);
    char *end = m_encoder.appendToBuffer(out.data() + at, text);
    out.resize(static_cast<size_t>(end - out.data()));
}

void Utf8Writer::encodeLower(QStringView token, QByteArray &out)
{
    // A single non-ASCII character sends the whole token through full lower-casing.
    if (!isAscii(token)) {
        encode(UnicodeLowerCase::lower(token.toString()), out);
        return;
    }
    out.resize(token.size());
    char *data = out.data();
    for (qsizetype i = 0; i < token.size(); ++i)
        data[i] = AsciiFold::foldedByte(static_cast<char>(token.at(i).unicode()));
}

} // namespace tallymere
