// The PDF reader on arbitrary bytes, written to a file as the reader takes a path.

#include "documents/PdfReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    // A tenth of the usual budget keeps each run short while forms that draw
    // each other still run into it.
    tallymere::PdfWorkBudget budget(tallymere::PdfWorkBudget::DefaultOperationsPerPage / 10,
        tallymere::PdfWorkBudget::DefaultOperationsPerDocument / 10);
    const tallymere::DocumentContent content = tallymere::readPdf(path, tallymere::TextLimits::MaxCharacters, budget);
    // The work done never runs past the budget by more than the operation that met it.
    if (budget.documentOperations() > budget.operationsPerDocument() + 1)
        std::abort();
    if (content.cancelled)
        std::abort();
    return 0;
}
