/*
 * Reads the body text of a DOCX file by running the package steps in order: open it, find the main
 * part, read that part within MaxDocumentPartSize, and extract its text. The first failure stops
 * the reading, and its message is returned with "Exception: " in front.
 */
#include "documents/DocxReader.h"

#include "documents/DocxBodyText.h"
#include "documents/DocxPackage.h"

namespace tallymere
{

namespace
{
DocumentContent failure(const QString &message)
{
    return { QString(), QStringLiteral("Exception: ") + message };
}
} // namespace

DocumentContent readDocx(const QString &path, qsizetype maxCharacters)
{
    DocxPackage package(path);
    if (const Status opened = package.open(); !opened)
        return failure(opened.error());
    const Result<QString> partName = package.mainDocumentPartName();
    if (!partName)
        return failure(partName.error());
    const Result<QByteArray> xml = package.readPart(*partName, DocxPackage::MaxDocumentPartSize);
    if (!xml)
        return failure(xml.error());
    const Result<QString> text = DocxBodyText::extract(*xml, *partName, maxCharacters);
    if (!text)
        return failure(text.error());
    // Success carries an empty error text.
    return { *text, QString() };
}

} // namespace tallymere
