#include "profiling/TaggedText.h"

namespace tallymere
{

namespace
{
// The length of a piece once escaped.
qsizetype escapedSize(QStringView text)
{
    qsizetype size = text.size();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '&')
            size += 4;
        else if (u == '<' || u == '>')
            size += 3;
    }
    return size;
}
} // namespace

void TaggedText::appendEscaped(QString &out, QStringView text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u != '&' && u != '<' && u != '>')
            continue;
        out += text.mid(start, i - start);
        out += u == '&' ? QLatin1String("&amp;") : u == '<' ? QLatin1String("&lt;") : QLatin1String("&gt;");
        start = i + 1;
    }
    out += text.mid(start);
}

void TaggedText::appendEntry(QString &out, qsizetype row) const
{
    const TaggedTextTags &pair = tags.at(rows.at(row).tags);
    out += pair.pre;
    appendEscaped(out, token(row));
    out += pair.post;
    appendEscaped(out, token_ws(row));
}

QString TaggedText::entry(qsizetype row) const
{
    QString out;
    appendEntry(out, row);
    return out;
}

QString TaggedText::markup() const
{
    // One allocation for the whole text: the tags counted per row, the
    // characters to escape found in one pass over the text.
    qsizetype size = escapedSize(text);
    for (const TaggedTextRow &row : rows) {
        const TaggedTextTags &pair = tags.at(row.tags);
        size += pair.pre.size() + pair.post.size();
    }
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < rows.size(); ++i)
        appendEntry(out, i);
    return out;
}

} // namespace tallymere
