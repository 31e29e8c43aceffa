/*
 * Finds the name of the main document part in the package relationships part by streaming its XML
 * after the attribute check. The first Relationship in the relationships namespace whose Type is
 * the transitional or strict officeDocument URI, and whose target is internal, decides the result.
 * A DTD met before that relationship refuses the part.
 */
#include "documents/DocxRelationships.h"

#include "documents/XmlAttributeLimit.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace tallymere
{

namespace
{
const QLatin1String RelationshipsNamespace("http://schemas.openxmlformats.org/package/2006/relationships");
const QLatin1String TransitionalOfficeDocument(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
const QLatin1String StrictOfficeDocument("http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument");

// A relationship target is a URI reference relative to the package root, the
// source of the package relationships; part names are its decoded path.
QString partNameOf(const QString &target)
{
    const QUrl resolved = QUrl(QStringLiteral("pack:///")).resolved(QUrl(target.trimmed()));
    QString name = resolved.path(QUrl::FullyDecoded);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}
} // namespace

Result<QString> DocxRelationships::mainDocumentPartName(const QByteArray &relationshipsXml)
{
    if (const Status attributes = XmlAttributeLimit::check(relationshipsXml, QStringLiteral("_rels/.rels"));
        !attributes)
        return Result<QString>::failure(attributes.error());
    QXmlStreamReader xml(relationshipsXml);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return Result<QString>::failure(
                QStringLiteral("_rels/.rels declares a document type; the file is refused as unsafe"));
        // Elements are matched by local name and namespace, so a Relationship with any prefix
        // counts.
        if (token != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship")
            || xml.namespaceUri() != RelationshipsNamespace)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView type = attributes.value(QLatin1String("Type"));
        if (type != TransitionalOfficeDocument && type != StrictOfficeDocument)
            continue;
        // An external target points outside the package, so the search moves on to the next
        // relationship.
        if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString name = partNameOf(attributes.value(QLatin1String("Target")).toString());
        // An internal officeDocument relationship whose target is empty ends the search with the
        // "names no main document" failure; later relationships are not looked at.
        if (name.isEmpty())
            break;
        return name;
    }
    if (xml.hasError())
        return Result<QString>::failure(QStringLiteral("_rels/.rels is not well-formed XML: %1 (line %2)")
                                            .arg(xml.errorString(), QString::number(xml.lineNumber())));
    return Result<QString>::failure(
        QStringLiteral("the file is not a DOCX document: its package relationships name no main document"));
}

} // namespace tallymere
