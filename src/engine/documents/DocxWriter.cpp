/*
 * Builds a minimal DOCX package in memory and saves it to a file. package writes five parts
 * (content types, package relationships, document relationships, the main document and the styles)
 * into a QuaZip archive over a QBuffer, and save writes the resulting bytes with saveFile.
 * documentXml turns each DocxParagraph into a paragraph whose runs are first merged by colour in
 * joinedRuns and then written by writeRun, with tabs and line breaks as elements of their own. Run
 * texts and the font family pass through xmlSafe before they reach the writer. The relationship
 * targets and content-type overrides use the same fixed part names that package writes.
 */
#include "documents/DocxWriter.h"

#include "core/FileSaving.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QBuffer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace tallymere
{

namespace
{
const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString PackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

bool isColor(const QString &color)
{
    // Exactly six hexadecimal digits, anchored at both ends, so "#FF0000" and "f00" fail.
    static const QRegularExpression hex(QStringLiteral("\\A[0-9A-Fa-f]{6}\\z"));
    return hex.match(color).hasMatch();
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// Consecutive runs of one colour as one run; empty runs left out.
QList<DocxRun> joinedRuns(const QList<DocxRun> &runs)
{
    QList<DocxRun> joined;
    for (const DocxRun &run : runs) {
        if (run.text.isEmpty())
            continue;
        // An invalid colour becomes the empty colour, so that run merges with uncoloured
        // neighbours. Valid colours are uppercased, so "ff0000" and "FF0000" merge. Example: ("a",
        // "ff0000"), ("", "00ff00"), ("b", "FF0000") gives one run "ab" in FF0000, because the
        // empty run is dropped before it can split them.
        const QString color = isColor(run.color) ? run.color.toUpper() : QString();
        if (!joined.isEmpty() && joined.last().color == color)
            joined.last().text += run.text;
        else
            joined.append({ run.text, color });
    }
    return joined;
}

void writeRun(QXmlStreamWriter &xml, const DocxRun &run)
{
    xml.writeStartElement(W, QStringLiteral("r"));
    // Only runs that come out of joinedRuns reach this point, so a non-empty colour here is six
    // uppercase hex digits.
    if (!run.color.isEmpty()) {
        xml.writeStartElement(W, QStringLiteral("rPr"));
        xml.writeEmptyElement(W, QStringLiteral("color"));
        xml.writeAttribute(W, QStringLiteral("val"), run.color);
        xml.writeEndElement();
    }
    const QString text = DocxWriter::xmlSafe(run.text);
    // Characters gather in pending until a tab or a break, so each stretch of plain text becomes
    // one t element.
    QString pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        xml.writeStartElement(W, QStringLiteral("t"));
        // preserve keeps leading, trailing and repeated spaces of the stretch.
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        xml.writeCharacters(pending);
        xml.writeEndElement();
        pending.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            flush();
            xml.writeEmptyElement(W, QStringLiteral("tab"));
        } else if (isLineBreak(c)) {
            flush();
            // Every break character becomes a br inside the same paragraph, never a new paragraph.
            xml.writeEmptyElement(W, QStringLiteral("br"));
            // CR LF is one break.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            pending += c;
        }
    }
    // Text at the end of the run is flushed here. A run of only tabs or breaks writes no t at all.
    flush();
    xml.writeEndElement();
}

QByteArray relationshipsXml(const QString &type, const QString &target)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Writes an XML 1.0 declaration with standalone="yes"; the writer puts the text into bytes as
    // UTF-8.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeDefaultNamespace(PackageRelationships);
    xml.writeStartElement(PackageRelationships, QStringLiteral("Relationships"));
    xml.writeEmptyElement(PackageRelationships, QStringLiteral("Relationship"));
    xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
    xml.writeAttribute(QStringLiteral("Type"), type);
    xml.writeAttribute(QStringLiteral("Target"), target);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

Status addPart(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile part(&zip);
    // Each part gets a default QuaZipNewInfo that carries only its name.
    if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return Status::failure(
            QStringLiteral("cannot add %1 to the package (ZIP error %2)").arg(name).arg(part.getZipError()));
    const bool written = part.write(bytes) == bytes.size();
    part.close();
    // The zip error is read after close, so a failure while the entry is being finished is
    // reported too.
    if (!written || part.getZipError() != ZIP_OK)
        return Status::failure(
            QStringLiteral("cannot write %1 into the package (ZIP error %2)").arg(name).arg(part.getZipError()));
    return {};
}
} // namespace

QString DocxWriter::xmlSafe(QStringView text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        if (c.isSurrogate())
            continue;
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        safe += c;
    }
    return safe;
}

QByteArray DocxWriter::contentTypesXml()
{
    const QString types = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeDefaultNamespace(types);
    xml.writeStartElement(types, QStringLiteral("Types"));
    const auto writeDefault = [&](const QString &extension, const QString &contentType) {
        xml.writeEmptyElement(types, QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), extension);
        xml.writeAttribute(QStringLiteral("ContentType"), contentType);
    };
    const auto writeOverride = [&](const QString &part, const QString &contentType) {
        xml.writeEmptyElement(types, QStringLiteral("Override"));
        xml.writeAttribute(QStringLiteral("PartName"), part);
        xml.writeAttribute(QStringLiteral("ContentType"), contentType);
    };
    // The two defaults cover every .rels and .xml part, including word/_rels/document.xml.rels.
    // The overrides give the main document and the styles their own types.
    writeDefault(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    writeDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));
    writeOverride(QStringLiteral("/word/document.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    writeOverride(QStringLiteral("/word/styles.xml"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray DocxWriter::packageRelationshipsXml()
{
    // The target is relative to the package root, as DocxRelationships resolves it when reading.
    return relationshipsXml(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"),
        QStringLiteral("word/document.xml"));
}

QByteArray DocxWriter::documentRelationshipsXml()
{
    // This relationship lives in word/_rels/document.xml.rels, so its target is relative to word/
    // and names word/styles.xml.
    return relationshipsXml(
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"),
        QStringLiteral("styles.xml"));
}

QByteArray DocxWriter::documentXml(const DocxDocument &document)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    // Declares the "w" prefix on the root element, so the elements below it are written with that
    // prefix.
    xml.writeNamespace(W, QStringLiteral("w"));
    xml.writeStartElement(W, QStringLiteral("document"));
    xml.writeStartElement(W, QStringLiteral("body"));
    for (const DocxParagraph &paragraph : document.paragraphs) {
        xml.writeStartElement(W, QStringLiteral("p"));
        for (const DocxRun &run : joinedRuns(paragraph.runs))
            writeRun(xml, run);
        xml.writeEndElement();
    }
    // A body needs at least one paragraph before its section properties.
    if (document.paragraphs.isEmpty())
        xml.writeEmptyElement(W, QStringLiteral("p"));
    // Section properties come after every paragraph of the body; the page size and margins are
    // fixed values.
    xml.writeStartElement(W, QStringLiteral("sectPr"));
    xml.writeEmptyElement(W, QStringLiteral("pgSz"));
    xml.writeAttribute(W, QStringLiteral("w"), QStringLiteral("11906"));
    xml.writeAttribute(W, QStringLiteral("h"), QStringLiteral("16838"));
    xml.writeEmptyElement(W, QStringLiteral("pgMar"));
    for (const char *side : { "top", "right", "bottom", "left" })
        xml.writeAttribute(W, QString::fromLatin1(side), QStringLiteral("1440"));
    xml.writeAttribute(W, QStringLiteral("header"), QStringLiteral("720"));
    xml.writeAttribute(W, QStringLiteral("footer"), QStringLiteral("720"));
    xml.writeAttribute(W, QStringLiteral("gutter"), QStringLiteral("0"));
    // These three ends close sectPr, body and document, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray DocxWriter::stylesXml(const DocxDocument &document)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeNamespace(W, QStringLiteral("w"));
    xml.writeStartElement(W, QStringLiteral("styles"));
    xml.writeStartElement(W, QStringLiteral("docDefaults"));
    xml.writeStartElement(W, QStringLiteral("rPrDefault"));
    xml.writeStartElement(W, QStringLiteral("rPr"));
    const QString family = xmlSafe(document.fontFamily);
    // An empty family, including one that xmlSafe emptied, writes no rFonts element.
    if (!family.isEmpty()) {
        xml.writeEmptyElement(W, QStringLiteral("rFonts"));
        for (const char *script : { "ascii", "hAnsi", "eastAsia", "cs" })
            xml.writeAttribute(W, QString::fromLatin1(script), family);
    }
    // A pointSize below 1 writes neither sz nor szCs.
    if (document.pointSize >= 1) {
        // Sizes are in half points.
        const QString halfPoints = QString::number(std::lround(document.pointSize * 2));
        xml.writeEmptyElement(W, QStringLiteral("sz"));
        xml.writeAttribute(W, QStringLiteral("val"), halfPoints);
        xml.writeEmptyElement(W, QStringLiteral("szCs"));
        xml.writeAttribute(W, QStringLiteral("val"), halfPoints);
    }
    xml.writeEndElement(); // rPr
    xml.writeEndElement(); // rPrDefault
    xml.writeStartElement(W, QStringLiteral("pPrDefault"));
    xml.writeEmptyElement(W, QStringLiteral("pPr"));
    xml.writeEndElement();
    xml.writeEndElement(); // docDefaults

    // A single paragraph style named Normal, marked as the default.
    xml.writeStartElement(W, QStringLiteral("style"));
    xml.writeAttribute(W, QStringLiteral("type"), QStringLiteral("paragraph"));
    xml.writeAttribute(W, QStringLiteral("default"), QStringLiteral("1"));
    xml.writeAttribute(W, QStringLiteral("styleId"), QStringLiteral("Normal"));
    xml.writeEmptyElement(W, QStringLiteral("name"));
    xml.writeAttribute(W, QStringLiteral("val"), QStringLiteral("Normal"));
    xml.writeEmptyElement(W, QStringLiteral("qFormat"));
    xml.writeEndElement();

    xml.writeEndElement(); // styles
    xml.writeEndDocument();
    return bytes;
}

Result<QByteArray> DocxWriter::package(const DocxDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The archive is written into the buffer over bytes, so nothing reaches the disk before save.
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return Result<QByteArray>::failure(
            QStringLiteral("cannot create the package (ZIP error %1)").arg(zip.getZipError()));
    const QList<std::pair<QString, QByteArray>> parts {
        { QStringLiteral("[Content_Types].xml"), contentTypesXml() },
        { QStringLiteral("_rels/.rels"), packageRelationshipsXml() },
        { QStringLiteral("word/_rels/document.xml.rels"), documentRelationshipsXml() },
        { QStringLiteral("word/document.xml"), documentXml(document) },
        { QStringLiteral("word/styles.xml"), stylesXml(document) },
    };
    for (const auto &[name, content] : parts) {
        if (Status added = addPart(zip, name, content); !added.ok()) {
            // The archive is closed before the failure is returned.
            zip.close();
            return Result<QByteArray>::failure(added.error());
        }
    }
    zip.close();
    // Closing writes the archive's central directory, so its error is checked apart from the
    // errors of the parts.
    if (zip.getZipError() != ZIP_OK)
        return Result<QByteArray>::failure(
            QStringLiteral("cannot finish the package (ZIP error %1)").arg(zip.getZipError()));
    return bytes;
}

Status DocxWriter::save(const QString &path, const DocxDocument &document)
{
    const Result<QByteArray> bytes = package(document);
    // Errors from both packaging and saving are returned with the path in front.
    if (!bytes.ok())
        return Status::failure(QStringLiteral("%1: %2").arg(path, bytes.error()));
    if (const Status written = saveFile(path, bytes.value()); !written.ok())
        return Status::failure(QStringLiteral("%1: %2").arg(path, written.error()));
    return {};
}

} // namespace tallymere
