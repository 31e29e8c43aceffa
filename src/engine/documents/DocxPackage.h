#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

class QuaZip;

namespace tallymere
{

// A DOCX file opened as a ZIP package, read part by part with bounds that keep a
// hostile package (a ZIP bomb, a flood of entries) from taking unbounded memory
// or time. Failures come back as the reader's message, without any prefix.
class DocxPackage
{
public:
    // The most entries a package may hold; Word documents hold a few dozen.
    static constexpr int MaxEntries = 10000;
    // The most bytes the main document part may inflate to.
    static constexpr qint64 MaxDocumentPartSize = qint64(64) * 1024 * 1024;
    // The most bytes a relationships part may inflate to.
    static constexpr qint64 MaxRelationshipsPartSize = qint64(4) * 1024 * 1024;

    explicit DocxPackage(const QString &path);
    ~DocxPackage();
    DocxPackage(const DocxPackage &) = delete;
    DocxPackage &operator=(const DocxPackage &) = delete;

    Status open();

    // The inflated bytes of a part (a ZIP entry name such as "word/document.xml",
    // matched without regard to case as package part names are), refused when it
    // would inflate to more than maxSize bytes.
    Result<QByteArray> readPart(const QString &name, qint64 maxSize);

    // The name of the main document part, found through the package
    // relationships ("_rels/.rels") as Word finds it.
    Result<QString> mainDocumentPartName();

private:
    // An entry of the package as the entry list gives it, read once on opening.
    struct Entry {
        QString name;
        quint64 offset = 0; // where its record starts in the entry list
    };

    Status readEntryList(qint64 fileSize);

    QString m_path;
    std::unique_ptr<QuaZip> m_zip;
    // The entries by case-folded name; the first of names differing only in case wins.
    QHash<QString, Entry> m_entries;
};

} // namespace tallymere
