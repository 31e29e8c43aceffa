#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace tallymere
{

// The package relationships of a DOCX file ("_rels/.rels").
class DocxRelationships
{
public:
    // The ZIP entry name of the part that the package's officeDocument
    // relationship points at (transitional or strict), its target resolved
    // against the package root: "word/document.xml" for most documents.
    static Result<QString> mainDocumentPartName(const QByteArray &relationshipsXml);
};

} // namespace tallymere
