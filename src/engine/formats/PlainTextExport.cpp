/*
 * Converts every line break of a text to the platform's line end and saves the UTF-8 bytes through
 * saveFile.
 */
#include "formats/PlainTextExport.h"

#include "core/FileSaving.h"
#include "formats/TableFormats.h"

#include <QSaveFile>

namespace tallymere
{

QByteArray plainTextBytes(const QString &text, Platform platform)
{
    const QString end = lineEnd(platform);
    QString lines;
    // The reservation is only an estimate: the text, plus one extra character per 32 for longer
    // line ends, plus the final line end.
    lines.reserve(text.size() + text.size() / 32 + end.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // A CR LF pair counts as one break. Example: "a\r\nb\rc" on Windows gives
            // "a\r\nb\r\nc\r\n".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines += end;
        } else if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            lines += end;
        } else {
            lines += c;
        }
    }
    // The final line end is added even after a trailing break, so the text "a\n" ends in two line
    // ends.
    lines += end;
    return lines.toUtf8();
}

Status savePlainText(const QString &path, const QString &text, Platform platform)
{
    const QByteArray bytes = plainTextBytes(text, platform);
    if (const Status written = saveFile(path, bytes); !written.ok())
        return Status::failure(QStringLiteral("%1: %2").arg(path, written.error()));
    return {};
}

} // namespace tallymere
