/*
 * Pulls the text of the body paragraphs out of a DOCX main document part with a streaming XML
 * reader, after XmlAttributeLimit has checked the raw bytes. extract builds a BodyParser. Its run
 * checks the root element, walks the body's direct children and hands each paragraph to
 * paragraphText, keeping a running character count against the ceiling. Every token passes through
 * readToken, which marks a DTD as refused; each loop stops on that flag, and failure turns the
 * flag, an XML error or a missing root into the message. The stream is read to its end after the
 * body, so a malformed tail or a late DTD still fails the part.
 */
#include "documents/DocxBodyText.h"

#include "documents/XmlAttributeLimit.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace tallymere
{

namespace
{
const QLatin1String TransitionalMain("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QLatin1String StrictMain("http://purl.oclc.org/ooxml/wordprocessingml/main");
const QLatin1String MarkupCompatibility("http://schemas.openxmlformats.org/markup-compatibility/2006");

class BodyParser
{
public:
    BodyParser(const QByteArray &xml, const QString &partName, qsizetype maxCharacters)
        : m_xml(xml)
        , m_partName(partName)
        , m_maxCharacters(maxCharacters)
    {
    }

    Result<QString> run()
    {
        // No start element at all: failure then reports the DTD, the reader's error or an empty
        // part.
        if (!nextStartElement())
            return failure();
        // The root must be "document" in the transitional or the strict namespace. Any other root
        // is refused with its qualified name, even when the XML is well formed.
        if (!isWord() || m_xml.name() != QLatin1String("document"))
            return Result<QString>::failure(
                QStringLiteral("the main document part %1 is not a Word document (its root element is %2)")
                    .arg(m_partName, m_xml.qualifiedName().toString()));
        QStringList paragraphs;
        // Root children other than body are skipped whole. Each body the root holds is read, and
        // its paragraphs are appended in order.
        while (readChild()) {
            if (isWord() && m_xml.name() == QLatin1String("body")) {
                // This readChild returns false at the body's end tag, which hands control back to
                // the loop over the root's children.
                while (readChild()) {
                    if (isWord() && m_xml.name() == QLatin1String("p")) {
                        paragraphs << paragraphText();
                        // The line feeds that join the paragraphs count too.
                        m_characters += paragraphs.last().size() + 1;
                        // Example with a ceiling of 5 and paragraphs "ab" and "cd": the count is 3
                        // after the first and 6 after the second. 6 - 1 = 5 is not above the
                        // ceiling, which matches the 5 characters of "ab\ncd". The subtraction
                        // removes the line feed that only a following paragraph would need.
                        if (m_characters - 1 > m_maxCharacters)
                            return Result<QString>::failure(TextLimits::tooManyCharacters(m_maxCharacters));
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // Draining the tokens after the root's end makes a DTD or a syntax error anywhere in the
        // part fail it.
        while (!m_xml.atEnd() && !m_refused)
            readToken();
        if (m_refused || m_xml.hasError())
            return failure();
        return paragraphs.join(QLatin1Char('\n'));
    }

private:
    // The vocabularies are matched by namespace URI, so the prefixes the file uses make no
    // difference.
    bool isWord() const { return m_xml.namespaceUri() == TransitionalMain || m_xml.namespaceUri() == StrictMain; }
    bool isMarkupCompatibility() const { return m_xml.namespaceUri() == MarkupCompatibility; }

    // Every token of the parse passes through here, so a DTD met at any point sets m_refused and
    // stops each loop that checks the flag.
    QXmlStreamReader::TokenType readToken()
    {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::DTD)
            m_refused = true;
        return token;
    }

    bool nextStartElement()
    {
        while (!m_xml.atEnd() && !m_refused) {
            if (readToken() == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // Moves to the next child element of the current element; false at its end.
    bool readChild()
    {
        // Text, comments and other tokens between the children are passed over.
        while (!m_xml.atEnd() && !m_refused) {
            const QXmlStreamReader::TokenType token = readToken();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
        }
        return false;
    }

    // The text of the paragraph at the current start element; leaves the reader at its end.
    QString paragraphText()
    {
        QString text;
        // One entry for each open choice of alternative content: whether a branch was taken.
        QList<bool> alternativeTaken;
        // depth counts the elements being descended into, starting with the paragraph itself.
        // Elements that are skipped, or read whole by readElementText, never raise it, so depth 0
        // means the reader stands on the paragraph's own end tag.
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd() && !m_refused) {
            // One paragraph alone may hold a text beyond the ceiling: stop
            // gathering it there, the caller refuses it.
            if (m_characters + text.size() > m_maxCharacters)
                return text;
            const QXmlStreamReader::TokenType token = readToken();
            if (token == QXmlStreamReader::EndElement) {
                --depth;
                // The end of an AlternateContent drops its entry. The ends of a taken Choice or
                // Fallback lower depth like any other end tag, since their start tags raised it.
                if (isMarkupCompatibility() && m_xml.name() == QLatin1String("AlternateContent")
                    && !alternativeTaken.isEmpty())
                    alternativeTaken.removeLast();
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (isMarkupCompatibility()) {
                // An AlternateContent is descended into and opens a new entry, which stays false
                // until one of its branches is taken.
                if (m_xml.name() == QLatin1String("AlternateContent")) {
                    alternativeTaken.append(false);
                    ++depth;
                } else if ((m_xml.name() == QLatin1String("Choice") || m_xml.name() == QLatin1String("Fallback"))
                    && !alternativeTaken.isEmpty() && !alternativeTaken.last()) {
                    // The first branch stands for the content; the others repeat it in another form.
                    alternativeTaken.last() = true;
                    ++depth;
                } else {
                    // Later branches, branches outside any AlternateContent, and every other
                    // markup-compatibility element are skipped with all their content.
                    m_xml.skipCurrentElement();
                }
                continue;
            }
            // An element in any other namespace is skipped whole, content included.
            if (!isWord()) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QStringView name = m_xml.name();
            if (name == QLatin1String("t")) {
                // readElementText leaves the reader on the t's end tag, so depth stays balanced.
                // SkipChildElements ignores nested elements instead of reporting an error.
                text += m_xml.readElementText(QXmlStreamReader::SkipChildElements);
            } else if (name == QLatin1String("tab") || name == QLatin1String("ptab")) {
                text += QLatin1Char('\t');
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
                text += QLatin1Char('\n');
                m_xml.skipCurrentElement();
            } else if (name == QLatin1String("noBreakHyphen")) {
                text += QLatin1Char('-');
                m_xml.skipCurrentElement();
            } else if (isSkipped(name)) {
                m_xml.skipCurrentElement();
            } else {
                // Any other element of the vocabulary, such as a run, hyperlink, insertion or
                // field, is descended into so that its t, tab and break children are found.
                ++depth;
            }
        }
        return text;
    }

    // Elements whose content is not the paragraph's shown text: properties,
    // deleted and moved-away text, drawings and text boxes, embedded objects.
    static bool isSkipped(QStringView name)
    {
        // The array is built once, on the first call. "p" and "tbl" keep any paragraph or table
        // nested below this paragraph out of its text.
        static const QLatin1String skipped[] = {
            QLatin1String("pPr"),
            QLatin1String("rPr"),
            QLatin1String("sdtPr"),
            QLatin1String("sdtEndPr"),
            QLatin1String("del"),
            QLatin1String("moveFrom"),
            QLatin1String("delText"),
            QLatin1String("instrText"),
            QLatin1String("delInstrText"),
            QLatin1String("drawing"),
            QLatin1String("pict"),
            QLatin1String("object"),
            QLatin1String("txbxContent"),
            QLatin1String("p"),
            QLatin1String("tbl"),
        };
        for (const QLatin1String &candidate : skipped) {
            if (name == candidate)
                return true;
        }
        return false;
    }

    Result<QString> failure() const
    {
        // The DTD is reported first, because the refusal stops reading before an XML error could
        // surface.
        if (m_refused)
            return Result<QString>::failure(
                QStringLiteral("%1 declares a document type (DTD), where entities could be declared; "
                               "the file is refused as unsafe")
                    .arg(m_partName));
        if (m_xml.hasError())
            return Result<QString>::failure(
                QStringLiteral("%1 is not well-formed XML: %2 (line %3)")
                    .arg(m_partName, m_xml.errorString(), QString::number(m_xml.lineNumber())));
        // Reached only when the stream ended without any start element and without an error.
        return Result<QString>::failure(QStringLiteral("%1 holds no document").arg(m_partName));
    }

    QXmlStreamReader m_xml;
    QString m_partName;
    qsizetype m_maxCharacters;
    // The characters of the paragraphs gathered so far, with their line feeds.
    qsizetype m_characters = 0;
    // Set by readToken on a DTD. Once it is set, every loop stops and run fails.
    bool m_refused = false;
};
} // namespace

Result<QString> DocxBodyText::extract(const QByteArray &documentXml, const QString &partName, qsizetype maxCharacters)
{
    // The attribute check runs on the raw bytes before any parsing, and its message is passed on
    // unchanged.
    if (const Status attributes = XmlAttributeLimit::check(documentXml, partName); !attributes)
        return Result<QString>::failure(attributes.error());
    return BodyParser(documentXml, partName, maxCharacters).run();
}

} // namespace tallymere
