#include "documents/XmlAttributeLimit.h"

namespace tallymere
{

namespace
{
// Where the markup that starts at `at` (just after "<") ends, past its closing
// delimiter, for the markup that holds no attributes: comments, character data
// sections, processing instructions and declarations.
qsizetype skipMarkup(QByteArrayView xml, qsizetype at)
{
    const auto past = [&](QByteArrayView end) {
        const qsizetype found = xml.indexOf(end, at);
        return found < 0 ? xml.size() : found + end.size();
    };
    if (xml.sliced(at).startsWith("!--"))
        return past("-->");
    if (xml.sliced(at).startsWith("![CDATA["))
        return past("]]>");
    if (xml.sliced(at).startsWith("?"))
        return past("?>");
    return past(">");
}
} // namespace

qsizetype XmlAttributeLimit::largestCount(const QByteArray &bytes)
{
    const QByteArrayView xml(bytes);
    qsizetype largest = 0;
    qsizetype at = xml.indexOf('<');
    while (at >= 0 && at + 1 < xml.size()) {
        ++at;
        const char first = xml.at(at);
        if (first == '!' || first == '?') {
            at = xml.indexOf('<', skipMarkup(xml, at));
            continue;
        }
        // A start or end tag: every "=" outside a quoted value begins an attribute's value.
        qsizetype count = 0;
        char quote = 0;
        for (; at < xml.size(); ++at) {
            const char c = xml.at(at);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                break;
            }
        }
        largest = qMax(largest, count);
        at = at < xml.size() ? xml.indexOf('<', at) : -1;
    }
    return largest;
}

Status XmlAttributeLimit::check(const QByteArray &xml, const QString &partName, int maxAttributes)
{
    const qsizetype largest = largestCount(xml);
    if (largest > maxAttributes)
        return Status::failure(QStringLiteral("%1 has an element with %2 attributes, more than the %3 a document "
                                              "may give one element; the file is refused as unsafe")
                                   .arg(partName, QString::number(largest), QString::number(maxAttributes)));
    return {};
}

} // namespace tallymere
