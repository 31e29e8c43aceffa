#include "documents/PlainTextReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tallymere
{

namespace
{
// The offset of the first byte that is not part of valid UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray &bytes, QString *reason)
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

DocumentContent readPlainText(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        return { QString(), QStringLiteral("Exception: %1 is a folder, not a file").arg(path) };
    if (!file.open(QIODevice::ReadOnly))
        return { QString(), QStringLiteral("Exception: ") + file.errorString() };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { QString(), QStringLiteral("Exception: ") + file.errorString() };

    DocumentContent content = decodeUtf8Strict(bytes);
    if (!content.error.isEmpty())
        return content;
    if (content.text.contains(QLatin1Char('\r'))) {
        content.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        content.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return content;
}

} // namespace tallymere
