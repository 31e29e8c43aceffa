/*
 * Turns a Markdown file into the HTML page the help viewer shows, through three calls made in
 * order. read_document gives the text, or an emphasised Markdown line saying why there is none.
 * to_html renders it with md4c and gives each heading an id unique within the page. page wraps
 * that fragment with a style sheet and a base address.
 */
#include "widgets/help/MarkdownPage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <QUrl>

#include <md4c-html.h>

namespace tallymere
{

namespace
{
// 16 MiB; a larger file is refused by its size before any of it is read.
constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

// md4c's output callback: each piece of HTML is appended, in order, to the QByteArray given as
// userdata.
void appendOutput(const MD_CHAR *text, MD_SIZE size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(text, qsizetype(size));
}
} // namespace

QString MarkdownPage::read_document(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("*File not found.*");
    // The messages are Markdown, so they render through to_html like any document; the error text
    // is escaped so it cannot be read as markup.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("*This document could not be opened: %1*").arg(file.errorString().toHtmlEscaped());
    if (file.size() > kMaxDocumentBytes)
        return QStringLiteral("*This document is too large to show.*");
    const QByteArray bytes = file.readAll();
    // A strict decoder: any invalid sequence sets hasError, so a file in another encoding is
    // refused rather than shown garbled. A leading U+FEFF mark is then dropped.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("*This document could not be shown: it is not UTF-8 text.*");
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString MarkdownPage::heading_id(const QString &text, QStringList &taken)
{
    QString base;
    // The text is trimmed and lower-cased; letters, digits, '-' and '_' are kept, each space
    // becomes '-', and all else is dropped. "Getting Started!" gives "getting-started", and "A  B"
    // gives "a--b".
    for (const QChar c : text.trimmed().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            base += c;
        else if (c.isSpace())
            base += QLatin1Char('-');
    }
    // A heading such as "!!!" still gets an id.
    if (base.isEmpty())
        base = QStringLiteral("section");
    QString id = base;
    // A repeated base gets -1, -2, and so on: a second "Setup" becomes "setup-1". The id joins
    // taken, so every heading of one page must share one list.
    for (int n = 1; taken.contains(id); ++n)
        id = base + QLatin1Char('-') + QString::number(n);
    taken.append(id);
    return id;
}

QString MarkdownPage::to_html(const QString &markdown)
{
    const QByteArray input = markdown.toUtf8();
    QByteArray output;
    const int status = md_html(input.constData(), MD_SIZE(input.size()), appendOutput, &output,
        MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEAUTOLINKS, 0);
    // If md4c fails, a fixed paragraph replaces the whole document.
    if (status != 0)
        return QStringLiteral("<p><em>This document could not be shown.</em></p>");
    const QString html = QString::fromUtf8(output);

    // md4c gives headings no ids; each gets one from its text, as a table of contents expects.
    static const QRegularExpression heading(
        QStringLiteral("<h([1-6])>(.*?)</h\\1>"), QRegularExpression::DotMatchesEverythingOption);
    QStringList taken;
    QString result;
    qsizetype from = 0;
    // The non-greedy match with \1 pairs each opening tag with the closing tag of its own level,
    // and it matches only bare "<hN>" tags as md4c writes them. Text between matches is copied
    // unchanged.
    for (auto it = heading.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString level = match.captured(1);
        const QString inner = match.captured(2);
        // Tags are stripped and entities decoded before the id is made: "<em>A</em> &amp; B"
        // yields "a--b".
        const QString id = heading_id(QTextDocumentFragment::fromHtml(inner).toPlainText(), taken);
        result += QStringView(html).mid(from, match.capturedStart() - from);
        result += QStringLiteral("<h%1 id=\"%2\"><a name=\"%2\"></a>%3</h%1>").arg(level, id, inner);
        from = match.capturedEnd();
    }
    result += QStringView(html).mid(from);
    return result;
}

QString MarkdownPage::page(const QString &fragment, const QString &folder, const QString &family, int pointSize)
{
    // A size below 1, such as the -1 a pixel-sized font reports, falls back to 10. At 10 the
    // headings are 16, 13 and 11 points.
    const int s = pointSize < 1 ? 10 : pointSize;
    QString base = QUrl::fromLocalFile(folder).toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QString style = QStringLiteral("body { font-family: '%1', sans-serif; font-size: %2pt; margin: 12px; }\n"
                                         "h1 { font-size: %3pt; }\n"
                                         "h2 { font-size: %4pt; }\n"
                                         "h3 { font-size: %5pt; }\n"
                                         "table { border-collapse: collapse; margin: 8px 0; }\n"
                                         "th, td { border: 1px solid #ccc; padding: 4px 8px; }\n"
                                         "th { background: #f0f0f0; }\n"
                                         "code { background: #f5f5f5; padding: 1px 4px; }\n"
                                         "pre { background: #f5f5f5; padding: 8px; overflow-x: auto; }\n"
                                         "a { color: #1a73e8; }\n"
                                         "img { max-width: 100%; }\n")
                              .arg(family.toHtmlEscaped(), QString::number(s), QString::number(s + 6),
                                  QString::number(s + 3), QString::number(s + 1));
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><base href=\"%1\">"
                          "<style>\n%2</style></head>\n<body>\n%3</body></html>\n")
        .arg(base.toHtmlEscaped(), style, fragment);
}

} // namespace tallymere
