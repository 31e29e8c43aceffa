#pragma once

#include "core/Result.h"
#include "core/TextLimits.h"

#include <QByteArray>
#include <QString>

namespace tallymere
{

// The text of a DOCX main document part: the paragraphs that stand directly in
// the body, in order, joined by line feeds. Paragraphs in tables, headers,
// footers and text boxes are not the body's own and are left out. A paragraph's
// text holds its runs' text, its hyperlinks', insertions' and fields' shown
// text, tabs as "\t" and line, column and page breaks as "\n"; deleted text is
// left out. Both the transitional and the strict vocabulary are read.
class DocxBodyText
{
public:
    // partName names the part in error messages. A part that declares a document
    // type is refused, since entity declarations are a way to attack a reader.
    // A text that grows longer than maxCharacters is refused as it is read.
    static Result<QString> extract(
        const QByteArray &documentXml, const QString &partName, qsizetype maxCharacters = TextLimits::MaxCharacters);
};

} // namespace tallymere
