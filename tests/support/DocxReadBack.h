#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

using namespace tallymere;

// A DOCX file as an independent reader (python3-docx, through
// tests/data/scripts/read_docx.py) sees it.
namespace DocxReadBack
{
struct Run {
    QString text; // tabs as tab characters, line breaks as line feeds
    QString color; // "RRGGBB", or empty when the run has no colour of its own
};
using Paragraph = QList<Run>;

struct Document {
    QString font;
    double size = 0;
    QList<Paragraph> paragraphs;
};

Result<Document> read(const QString &path);
QString text(const Paragraph &paragraph);
} // namespace DocxReadBack
