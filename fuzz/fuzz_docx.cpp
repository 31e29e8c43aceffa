// The DOCX reader on arbitrary bytes, written to a file as the reader takes a path.

#include "documents/DocxReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.docx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    const tallymere::DocumentContent content = tallymere::readDocx(path);
    // A reading either fails with an error text and no text, or succeeds.
    if (!content.error.isEmpty() && !content.text.isEmpty())
        std::abort();
    return 0;
}
