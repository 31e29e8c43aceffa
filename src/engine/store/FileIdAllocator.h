#pragma once

#include <QString>
#include <QVariant>

namespace tallymere
{

// A registered text's id: a whole number derived from its path, or the text
// "viewer_inline_data" for the editor's own text.
using FileId = QVariant;

// Derives file ids from paths. Within one run the same path always gives the
// same id and two paths never share one: the id is a 64-bit hash of the path
// text, moved on to the next free number when another path already holds it.
// Safe to call from any thread.
class FileIdAllocator
{
public:
    static QString inlinePath() { return QStringLiteral("viewer_inline_data"); }

    static FileId idFor(const QString &path);

    // The plain 64-bit hash of a path's text, before any collision check.
    static qint64 hashOf(const QString &path);

    // Registers an id for a path as if hashing had produced it (tests of the
    // collision check use this).
    static void reserve(qint64 id, const QString &path);
};

// The name a path is registered under: its last component without its last extension.
QString registeredFileName(const QString &path);

} // namespace tallymere
