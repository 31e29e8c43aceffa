/*
 * Sends a document path to the plain-text, PDF or DOCX reader according to its last extension in
 * lower case. The two shorter overloads fill in the default character ceiling and an empty read
 * control. A cancel flag that is already set is honoured before any file is opened. Only the PDF
 * reader receives the control, together with a new work budget on each call.
 */
#include "documents/DocumentReader.h"

#include "core/TextLimits.h"

#include "documents/DocxReader.h"
#include "documents/PdfReader.h"
#include "documents/PlainTextReader.h"

namespace tallymere
{

DocumentContent get_content(const QString &path)
{
    return get_content(path, TextLimits::MaxCharacters);
}

DocumentContent get_content(const QString &path, qsizetype maxCharacters)
{
    return get_content(path, maxCharacters, DocumentReadControl());
}

DocumentContent get_content(const QString &path, qsizetype maxCharacters, const DocumentReadControl &control)
{
    if (path.isEmpty())
        return {};
    // The cancelled result has an error text as well, so a caller that checks only the error still
    // treats it as a failed reading.
    if (control.cancelled())
        return { QString(), QStringLiteral("Exception: the reading was cancelled"), true };
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last path segment is searched, so a dot in a folder name never counts. A name that
    // starts with its only dot, such as ".pdf", has no extension. "a.tar.txt" gives ".txt".
    const QString extension = dot > 0 ? name.mid(dot).toLower() : QString();
    if (extension == QLatin1String(".txt"))
        return readPlainText(path, maxCharacters);
    if (extension == QLatin1String(".pdf")) {
        PdfWorkBudget budget;
        return readPdf(path, maxCharacters, budget, control);
    }
    if (extension == QLatin1String(".docx"))
        return readDocx(path, maxCharacters);
    return {};
}

} // namespace tallymere
