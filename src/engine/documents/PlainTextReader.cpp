#include "documents/PlainTextReader.h"

#include "documents/RegularFile.h"

#include <QStringDecoder>

namespace tallymere
{

namespace
{
// The offset of the first byte that is not part of valid UTF-8, or -1.
qsizetype firstInvalidUtf8(QByteArrayView bytes, QString *reason)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char c = data[i];
        int length = 0;
        unsigned int codePoint = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            *reason = QStringLiteral("invalid start byte");
            return i;
        }
        if (i + length > size) {
            *reason = QStringLiteral("unexpected end of data");
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) {
                *reason = QStringLiteral("invalid continuation byte");
                return i;
            }
            codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
        }
        const bool overlong = (length == 2 && codePoint < 0x80) || (length == 3 && codePoint < 0x800)
            || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            *reason = QStringLiteral("invalid start byte");
            return i;
        }
        i += length;
    }
    return -1;
}

// One line naming the likely cause of text that is not UTF-8: many NUL bytes
// point to UTF-16 (or UTF-32) without a mark, anything else to a legacy
// 8-bit encoding.
QString decodeHint(const QByteArray &bytes)
{
    const qsizetype sample = qMin<qsizetype>(bytes.size(), 4096);
    const qsizetype zeros = QByteArrayView(bytes).first(sample).count('\0');
    if (sample >= 2 && zeros * 4 >= sample)
        return QStringLiteral("Hint: the file looks like UTF-16 text without a byte order mark; "
                              "save it again as UTF-8 (or as UTF-16 with a byte order mark).");
    return QStringLiteral("Hint: the file is probably in a legacy 8-bit encoding (such as Windows-1252 or "
                          "ISO-8859-1); save it again as UTF-8.");
}

enum class Utf16Order { None, LittleEndian, BigEndian };

// UTF-16 without a mark shows as a NUL byte beside every character of the
// Latin alphabets: at least a quarter of the sample's pairs have one on the
// same side, and hardly any on the other. UTF-32 and binary data leave NUL
// bytes on both sides, text in other scripts too few to tell; those are left
// to the UTF-8 decoder and the check for NUL characters.
Utf16Order unmarkedUtf16(const QByteArray &bytes)
{
    const qsizetype sample = qMin<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (sample < 2 || bytes.size() % 2 != 0)
        return Utf16Order::None;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < sample; i += 2) {
        evenZeros += bytes.at(i) == '\0';
        oddZeros += bytes.at(i + 1) == '\0';
    }
    const qsizetype pairs = sample / 2;
    // A character beyond the Latin alphabets may put a NUL byte on the other side now and then.
    if (oddZeros * 4 >= pairs && evenZeros * 8 <= oddZeros)
        return Utf16Order::LittleEndian;
    if (evenZeros * 4 >= pairs && oddZeros * 8 <= evenZeros)
        return Utf16Order::BigEndian;
    return Utf16Order::None;
}

// A text file never holds the NUL character: one in the text means the
// bytes were read in the wrong encoding (or are not text at all).
DocumentContent refuseNul(const QString &text)
{
    return { QString(),
        QStringLiteral("Exception: the file holds NUL characters (the first is character %1), which no text "
                       "holds; it is not text in UTF-8, UTF-16 or UTF-32 with a byte order mark\n"
                       "Hint: the file looks like UTF-32 or UTF-16 text without a byte order mark, or is not a "
                       "text file; save it again as UTF-8.")
            .arg(text.indexOf(QChar(0))) };
}

// The characters that no text holds, which bytes read in the wrong encoding
// give: control characters other than tab, line feed, vertical tab, form feed
// and carriage return; private-use and unassigned code points (noncharacters
// among them); halves of surrogate pairs left alone.
qsizetype unlikelyCharacters(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        if (c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r')
            continue;
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Other_Surrogate:
            ++count;
            break;
        default:
            break;
        }
    }
    return count;
}

// Text after a UTF-32 byte order mark, in the order the mark gives.
DocumentContent decodeUtf32(const QByteArray &bytes, bool littleEndian, qsizetype maxCharacters)
{
    const QString codec = littleEndian ? QStringLiteral("utf-32-le") : QStringLiteral("utf-32-be");
    const QByteArrayView body = QByteArrayView(bytes).sliced(4);
    if (body.size() / 4 > maxCharacters)
        return { QString(), QStringLiteral("Exception: ") + TextLimits::tooManyCharacters(maxCharacters) };
    for (qsizetype at = 0; at + 4 <= body.size(); at += 4) {
        const auto byte = [&](int k) { return quint32(quint8(body.at(at + (littleEndian ? k : 3 - k)))); };
        const quint32 codePoint = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return { QString(),
                QStringLiteral("UnicodeDecodeError: '%1' codec can't decode bytes in position %2-%3: "
                               "code point not in range(0x110000)")
                    .arg(codec, QString::number(4 + at), QString::number(7 + at)) };
    }
    if (body.size() % 4 != 0)
        return { QString(),
            QStringLiteral("UnicodeDecodeError: '%1' codec can't decode bytes in position %2-%3: truncated data")
                .arg(codec, QString::number(4 + body.size() / 4 * 4), QString::number(bytes.size() - 1)) };
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf32LE : QStringDecoder::Utf32BE);
    return { decoder.decode(body), QString() };
}

// Text after a UTF-16 byte order mark, in the order the mark gives.
// Without a mark (markSize 0), the order is the one the NUL bytes show.
DocumentContent decodeUtf16(const QByteArray &bytes, bool littleEndian, qsizetype maxCharacters, qsizetype markSize = 2)
{
    const QString codec = littleEndian ? QStringLiteral("utf-16-le") : QStringLiteral("utf-16-be");
    const QByteArrayView body = QByteArrayView(bytes).sliced(markSize);
    if (body.size() / 2 > maxCharacters)
        return { QString(), QStringLiteral("Exception: ") + TextLimits::tooManyCharacters(maxCharacters) };
    if (body.size() % 2 != 0)
        return { QString(),
            QStringLiteral("UnicodeDecodeError: '%1' codec can't decode byte 0x%2 in position %3: truncated data")
                .arg(codec, QString::number(static_cast<unsigned char>(body.back()), 16).rightJustified(2, u'0'),
                    QString::number(bytes.size() - 1)) };
    QStringDecoder decoder(
        littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(body);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        return { QString(),
            QStringLiteral("UnicodeDecodeError: '%1' codec can't decode bytes in position %2-%3: "
                           "illegal UTF-16 surrogate")
                .arg(codec, QString::number(markSize + 2 * i), QString::number(markSize + 1 + 2 * i)) };
    }
    return { text, QString() };
}
// A UTF-16 byte order mark is believed only when the bytes after it read
// better as UTF-16 than as UTF-8: they decode as UTF-16 without error, and as
// UTF-8 they either do not decode or hold more unlikely characters (see
// unlikelyCharacters) than the UTF-16 reading does. UTF-16 of a text with a
// single space, line end, digit or Latin letter holds NUL bytes, which UTF-8
// reads as NUL characters. UTF-8 text, which holds no NUL, read as UTF-16 gives
// ideographs, Hangul and private-use characters but never a control
// character, so behind two stray bytes it reads at least as well as UTF-8:
// the two bytes are then taken for stray and the file is refused with a hint,
// rather than read either way. When neither reading is clean, the UTF-16
// decoder's error is given.
DocumentContent decodeMarkedUtf16(const QByteArray &bytes, qsizetype maxCharacters)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    const DocumentContent utf16 = decodeUtf16(bytes, littleEndian, maxCharacters);
    const QByteArrayView body = QByteArrayView(bytes).sliced(2);
    QString reason;
    if (body.isEmpty() || body.size() / 2 > maxCharacters || firstInvalidUtf8(body, &reason) >= 0)
        return utf16;
    const qsizetype utf8Unlikely = unlikelyCharacters(QString::fromUtf8(body));
    if (utf16.error.isEmpty() ? unlikelyCharacters(utf16.text) < utf8Unlikely : utf8Unlikely > 0)
        return utf16;
    return { QString(),
        decodeUtf8Strict(bytes).error
            + QStringLiteral("\nHint: the file starts with the bytes %1 of a UTF-16 byte order mark, but the rest of "
                             "it is UTF-8 text; remove those two bytes, or save the file again as UTF-8.")
                  .arg(littleEndian ? QStringLiteral("FF FE") : QStringLiteral("FE FF")) };
}
} // namespace

DocumentContent decodeUtf8Strict(const QByteArray &bytes)
{
    QString reason;
    const qsizetype bad = firstInvalidUtf8(bytes, &reason);
    if (bad >= 0) {
        const auto byte = static_cast<unsigned char>(bytes.at(bad));
        return { QString(),
            QStringLiteral("UnicodeDecodeError: 'utf-8' codec can't decode byte 0x%1 in position %2: %3")
                .arg(byte, 2, 16, QLatin1Char('0'))
                .arg(bad)
                .arg(reason) };
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return { text, QString() };
}

DocumentContent decodePlainText(const QByteArray &bytes, qsizetype maxCharacters)
{
    DocumentContent content;
    // The UTF-32 little-endian mark begins with the UTF-16 one, so it is looked for first.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4))) {
        content = decodeUtf32(bytes, bytes.startsWith("\xFF\xFE"), maxCharacters);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        content = decodeMarkedUtf16(bytes, maxCharacters);
    } else if (const Utf16Order order = unmarkedUtf16(bytes); order != Utf16Order::None) {
        content = decodeUtf16(bytes, order == Utf16Order::LittleEndian, maxCharacters, 0);
    } else {
        content = decodeUtf8Strict(bytes);
        if (!content.error.isEmpty())
            content.error += QLatin1Char('\n') + decodeHint(bytes);
    }
    if (content.error.isEmpty() && content.text.contains(QChar(0)))
        return refuseNul(content.text);
    if (!content.error.isEmpty())
        return content;
    if (content.text.contains(QLatin1Char('\r'))) {
        content.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        content.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (content.text.size() > maxCharacters)
        return { QString(), QStringLiteral("Exception: ") + TextLimits::tooManyCharacters(maxCharacters) };
    return content;
}

DocumentContent readPlainText(const QString &path, qsizetype maxCharacters)
{
    // Every encoding read here but UTF-32 takes at most three bytes per
    // character, so a larger file is refused before it is read.
    const Result<QByteArray> bytes
        = RegularFile::read(path, 3 * qint64(maxCharacters) + 2, TextLimits::tooManyCharacters(maxCharacters));
    if (!bytes)
        return { QString(), QStringLiteral("Exception: ") + bytes.error() };
    return decodePlainText(*bytes, maxCharacters);
}

} // namespace tallymere
