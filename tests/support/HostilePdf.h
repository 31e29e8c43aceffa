#pragma once

#include <QByteArray>
#include <QList>

// Small PDFs made in memory that cost a reader far more than their size.
namespace HostilePdf
{

// The objects, numbered from 1, as a PDF with its cross-reference table. The
// trailer claims claimedObjects objects, or the true count (the objects and
// the free entry 0) when it is 0.
QByteArray pdfOf(const QList<QByteArray> &objects, qsizetype claimedObjects = 0);

// A one-page PDF of forms nested `levels` deep, each drawing the one below it
// `fan` times, the innermost showing a string `fan` times: fan^levels text
// draws from a file of a few kilobytes.
QByteArray nestedFormsPdf(int levels, int fan);

} // namespace HostilePdf
