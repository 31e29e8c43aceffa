#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tallymere
{

// A piece of text in one colour.
struct DocxRun {
    QString text; // tabs and line breaks (LF, CR, CR LF, U+2028) are kept as such
    QString color; // six hex digits "RRGGBB"; empty for the document's default colour
};

// A paragraph as a list of runs.
struct DocxParagraph {
    QList<DocxRun> runs;
};

// The content of a document to write: its paragraphs and the font they are set in.
struct DocxDocument {
    QList<DocxParagraph> paragraphs;
    QString fontFamily; // empty: the word processor's default font
    double pointSize = 0; // below 1: the word processor's default size
};

// Writes a minimal WordprocessingML package: the content types, the package
// and document relationships, the document body and a styles part that sets
// the font. Every run carries its colour; spaces are kept, tabs and line breaks
// become their own elements, and characters that XML 1.0 cannot hold are dropped.
class DocxWriter
{
public:
    // The parts of the package.
    static QByteArray contentTypesXml();
    static QByteArray packageRelationshipsXml();
    static QByteArray documentRelationshipsXml();
    static QByteArray documentXml(const DocxDocument &document);
    static QByteArray stylesXml(const DocxDocument &document);

    // The whole package as the bytes of a ZIP file.
    static Result<QByteArray> package(const DocxDocument &document);

    // Writes the package to a temporary file and renames it over the path on
    // success, so that a failure never leaves a half-written file. The error
    // names the file and gives the system's message.
    static Status save(const QString &path, const DocxDocument &document);

    // The text without the characters that XML 1.0 cannot hold (controls other
    // than tab, LF and CR, unpaired surrogates, U+FFFE and U+FFFF).
    static QString xmlSafe(QStringView text);
};

} // namespace tallymere
