/*
 * Opens a DOCX file with QuaZip and reads its parts within fixed limits. open checks the path with
 * RegularFile, measures the file, opens the ZIP and bounds the entry count. readEntryList then
 * indexes every entry by case-folded name with the offset of its record, checking the sizes each
 * record claims against the file size. readPart jumps to a recorded offset, checks the entry's
 * flags, method and declared size, and inflates in chunks that stop one byte past maxSize. open
 * must succeed first; until then m_entries is empty and every look-up reports a missing part.
 */
#include "documents/DocxPackage.h"

#include "documents/DocxRelationships.h"
#include "documents/RegularFile.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/unzip.h>

#include <QFile>

namespace tallymere
{

namespace
{
// The compression methods of the ZIP format a reader may meet, beyond the two
// it reads (0, stored, and 8, deflated).
QString compressionName(quint16 method)
{
    // Used only to name the method in a refusal; any method not listed is shown by its number.
    switch (method) {
    case 9:
        return QStringLiteral("Deflate64");
    case 12:
        return QStringLiteral("BZIP2");
    case 14:
        return QStringLiteral("LZMA");
    case 93:
        return QStringLiteral("Zstandard");
    case 95:
        return QStringLiteral("XZ");
    case 98:
        return QStringLiteral("PPMd");
    case 99:
        return QStringLiteral("AES encryption");
    default:
        return QStringLiteral("method %1").arg(method);
    }
}

QString sizeText(qint64 bytes)
{
    // Whole mebibytes print as "MiB" and everything else as bytes: 67108864 gives "64 MiB", and
    // 1000 gives "1000 bytes".
    return bytes % (1024 * 1024) == 0 ? QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB")
                                      : QString::number(bytes) + QStringLiteral(" bytes");
}
} // namespace

DocxPackage::DocxPackage(const QString &path)
    : m_path(path)
    , m_zip(std::make_unique<QuaZip>(path))
{
}

DocxPackage::~DocxPackage() = default;

Status DocxPackage::open()
{
    // An empty refusal text means the path is acceptable; any other text becomes the failure
    // message.
    if (const QString refused = RegularFile::refusal(m_path); !refused.isEmpty())
        return Status::failure(refused);
    qint64 fileSize = 0;
    {
        // The file is measured through its own QFile, closed at the end of the block, so that the
        // entry list's claimed sizes have a bound to be checked against.
        QFile probe(m_path);
        if (!probe.open(QIODevice::ReadOnly))
            return Status::failure(probe.errorString());
        fileSize = probe.size();
    }
    if (!m_zip->open(QuaZip::mdUnzip))
        return Status::failure(QStringLiteral("the file is not a DOCX document: it cannot be opened as a ZIP package "
                                              "(it may be damaged, truncated, encrypted or of another kind)"));
    // A count beyond the int range comes back negative.
    const int entries = m_zip->getEntriesCount();
    // The count is checked before the list is walked, so an oversized package is refused without
    // reading any record.
    if (entries < 0 || entries > MaxEntries)
        return Status::failure(QStringLiteral("the package holds %1 entries, more than the %2 a document may hold; "
                                              "the file is refused as unsafe")
                                   .arg(entries < 0 ? QStringLiteral("too many") : QString::number(entries))
                                   .arg(MaxEntries));
    return readEntryList(fileSize);
}

// Walks the entry list once, refusing entries whose claimed sizes the file cannot
// hold before any of their names is read: a forged length would otherwise have
// every later look-up read tens of kilobytes past the end of the file per entry.
Status DocxPackage::readEntryList(qint64 fileSize)
{
    // The fixed part of an entry's record in the entry list.
    constexpr quint64 RecordHeaderSize = 46;
    // Reports the zip error the reader currently holds.
    const auto damaged = [this] {
        return Status::failure(
            QStringLiteral("the package's entry list is damaged (ZIP error %1)").arg(m_zip->getZipError()));
    };
    unzFile unz = m_zip->getUnzFile();
    int index = 0;
    for (bool more = m_zip->goToFirstFile(); more; more = m_zip->goToNextFile(), ++index) {
        unz_file_info64 info {};
        // The null buffers with zero sizes keep the name, the extra field and the comment from
        // being copied here; only the fixed fields are fetched.
        if (unzGetCurrentFileInfo64(unz, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return damaged();
        const quint64 offset = unzGetOffset64(unz);
        // Where this entry's record would end. Example: a record at offset 1000 with a 17-byte
        // name and no extra field or comment ends at 1000 + 46 + 17 = 1063, which must not exceed
        // the file size.
        const quint64 recordEnd
            = offset + RecordHeaderSize + info.size_filename + info.size_file_extra + info.size_file_comment;
        // A compressed size larger than the whole file cannot be genuine either.
        if (recordEnd > quint64(fileSize) || info.compressed_size > quint64(fileSize))
            return Status::failure(QStringLiteral("the file is not a DOCX document: entry %1 of its entry list claims "
                                                  "more bytes than the file holds (it may be damaged or forged)")
                                       .arg(index + 1));
        const QString name = m_zip->getCurrentFileName();
        const QString key = name.toCaseFolded();
        // A later name that differs only in case from an earlier one is ignored.
        if (!m_entries.contains(key))
            m_entries.insert(key, Entry { name, offset });
    }
    // goToNextFile returns false both at the end of the list and on an error; the zip error tells
    // the two apart.
    if (m_zip->getZipError() != UNZ_OK)
        return damaged();
    return {};
}

Result<QByteArray> DocxPackage::readPart(const QString &name, qint64 maxSize)
{
    const auto entry = m_entries.constFind(name.toCaseFolded());
    if (entry == m_entries.cend())
        return Result<QByteArray>::failure(QStringLiteral("the package has no part %1").arg(name));
    // Straight to the entry's record, found on opening, instead of a walk through the list.
    const int located = m_zip->goToFirstFile() ? unzSetOffset64(m_zip->getUnzFile(), entry->offset) : UNZ_BADZIPFILE;
    if (located != UNZ_OK)
        return Result<QByteArray>::failure(
            QStringLiteral("the package's entry list is damaged (ZIP error %1)").arg(located));
    const QString tooLarge
        = QStringLiteral("%1 inflates to more than %2; the file is refused as unsafe").arg(name, sizeText(maxSize));
    QuaZipFileInfo64 info;
    // When the entry's information cannot be read these checks are passed over, and the bounded
    // read below still holds.
    if (m_zip->getCurrentFileInfo(&info)) {
        // Bit 0 of the ZIP general-purpose flags marks an encrypted entry.
        if (info.flags & 1)
            return Result<QByteArray>::failure(
                QStringLiteral("the part %1 is encrypted; save the document again without a password").arg(name));
        if (info.method != 0 && info.method != Z_DEFLATED)
            return Result<QByteArray>::failure(
                QStringLiteral("the part %1 is compressed with %2, which this reader does not support (only "
                               "stored and deflated parts are read); save the document again from a word processor")
                    .arg(name, compressionName(info.method)));
        // A declared size above the bound is refused before anything is inflated.
        if (qint64(info.uncompressedSize) > maxSize)
            return Result<QByteArray>::failure(tooLarge);
    }

    // The sizes in the entry list can lie, so the reading itself stops at the bound.
    QuaZipFile part(m_zip.get());
    if (!part.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(
            QStringLiteral("the part %1 cannot be read (ZIP error %2)").arg(name, QString::number(part.getZipError())));
    QByteArray bytes;
    constexpr qint64 ChunkSize = 64 * 1024;
    while (true) {
        // room is how much may still be read before the total passes maxSize by one byte, which is
        // enough to prove a part too large. With maxSize 100000 and 98304 bytes held, room is
        // 1697, so the next read asks for 1697 bytes instead of 65536.
        const qint64 room = maxSize + 1 - bytes.size();
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(qMin(ChunkSize, room)));
        const qint64 got = part.read(bytes.data() + before, bytes.size() - before);
        if (got < 0)
            return Result<QByteArray>::failure(
                QStringLiteral("the part %1 is damaged (ZIP error %2)").arg(name, QString::number(part.getZipError())));
        // The buffer shrinks back to what was actually read, so a short read leaves no unread
        // bytes at its end.
        bytes.resize(before + qsizetype(got));
        if (bytes.size() > maxSize)
            return Result<QByteArray>::failure(tooLarge);
        // got == 0 marks the end of the entry. A part exactly maxSize long is read in full and
        // ends here.
        if (got == 0)
            break;
    }
    part.close();
    // The checksum of the inflated data is known only once the whole entry has been read, so it is
    // checked after close.
    if (part.getZipError() != UNZ_OK)
        return Result<QByteArray>::failure(
            QStringLiteral("the part %1 is damaged: its checksum does not match (ZIP error %2)")
                .arg(name, QString::number(part.getZipError())));
    return bytes;
}

Result<QString> DocxPackage::mainDocumentPartName()
{
    const QString relationshipsName = QStringLiteral("_rels/.rels");
    // Checking for the entry first gives a package without one a "not a DOCX document" message
    // instead of the plainer "no part" message.
    if (!m_entries.contains(relationshipsName.toCaseFolded()))
        return Result<QString>::failure(
            QStringLiteral("the file is not a DOCX document: the package has no relationships part (%1)")
                .arg(relationshipsName));
    const Result<QByteArray> relationships = readPart(relationshipsName, MaxRelationshipsPartSize);
    if (!relationships)
        return Result<QString>::failure(relationships.error());
    return DocxRelationships::mainDocumentPartName(*relationships);
}

} // namespace tallymere
