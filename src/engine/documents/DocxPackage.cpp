#include "documents/DocxPackage.h"

#include "documents/DocxRelationships.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QFile>
#include <QFileInfo>

namespace tallymere
{

namespace
{
QString sizeText(qint64 bytes)
{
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
    if (QFileInfo(m_path).isDir())
        return Status::failure(QStringLiteral("%1 is a folder, not a file").arg(m_path));
    {
        QFile probe(m_path);
        if (!probe.open(QIODevice::ReadOnly))
            return Status::failure(probe.errorString());
    }
    if (!m_zip->open(QuaZip::mdUnzip))
        return Status::failure(QStringLiteral("the file is not a DOCX document: it cannot be opened as a ZIP package "
                                              "(it may be damaged, truncated, encrypted or of another kind)"));
    // A count beyond the int range comes back negative.
    const int entries = m_zip->getEntriesCount();
    if (entries < 0 || entries > MaxEntries)
        return Status::failure(QStringLiteral("the package holds %1 entries, more than the %2 a document may hold; "
                                              "the file is refused as unsafe")
                                   .arg(entries < 0 ? QStringLiteral("too many") : QString::number(entries))
                                   .arg(MaxEntries));
    return {};
}

Result<QByteArray> DocxPackage::readPart(const QString &name, qint64 maxSize)
{
    if (!m_zip->setCurrentFile(name, QuaZip::csInsensitive))
        return Result<QByteArray>::failure(m_zip->getZipError() == UNZ_OK
                ? QStringLiteral("the package has no part %1").arg(name)
                : QStringLiteral("the package's entry list is damaged (ZIP error %1)").arg(m_zip->getZipError()));
    const QString tooLarge
        = QStringLiteral("%1 inflates to more than %2; the file is refused as unsafe").arg(name, sizeText(maxSize));
    QuaZipFileInfo64 info;
    if (m_zip->getCurrentFileInfo(&info) && qint64(info.uncompressedSize) > maxSize)
        return Result<QByteArray>::failure(tooLarge);

    // The sizes in the entry list can lie, so the reading itself stops at the bound.
    QuaZipFile part(m_zip.get());
    if (!part.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(
            QStringLiteral("the part %1 cannot be read (ZIP error %2)").arg(name, QString::number(part.getZipError())));
    QByteArray bytes;
    constexpr qint64 ChunkSize = 64 * 1024;
    while (true) {
        const qint64 room = maxSize + 1 - bytes.size();
        const qsizetype before = bytes.size();
        bytes.resize(before + qsizetype(qMin(ChunkSize, room)));
        const qint64 got = part.read(bytes.data() + before, bytes.size() - before);
        if (got < 0)
            return Result<QByteArray>::failure(
                QStringLiteral("the part %1 is damaged (ZIP error %2)").arg(name, QString::number(part.getZipError())));
        bytes.resize(before + qsizetype(got));
        if (bytes.size() > maxSize)
            return Result<QByteArray>::failure(tooLarge);
        if (got == 0)
            break;
    }
    part.close();
    if (part.getZipError() != UNZ_OK)
        return Result<QByteArray>::failure(
            QStringLiteral("the part %1 is damaged: its checksum does not match (ZIP error %2)")
                .arg(name, QString::number(part.getZipError())));
    return bytes;
}

Result<QString> DocxPackage::mainDocumentPartName()
{
    const QString relationshipsName = QStringLiteral("_rels/.rels");
    if (!m_zip->setCurrentFile(relationshipsName, QuaZip::csInsensitive) && m_zip->getZipError() == UNZ_OK)
        return Result<QString>::failure(
            QStringLiteral("the file is not a DOCX document: the package has no relationships part (%1)")
                .arg(relationshipsName));
    const Result<QByteArray> relationships = readPart(relationshipsName, MaxRelationshipsPartSize);
    if (!relationships)
        return Result<QString>::failure(relationships.error());
    return DocxRelationships::mainDocumentPartName(*relationships);
}

} // namespace tallymere
