// The ignore list parser on arbitrary bytes, decoded as a plain text ignore list
// is; the first byte chooses case folding.

#include "documents/PlainTextReader.h"
#include "lists/CreateIgnoreList.h"
#include "lists/ListText.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool lowerCase = (data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const tallymere::DocumentContent content = tallymere::decodePlainText(bytes);
    if (!content.error.isEmpty())
        return 0;
    // Every entry is one non-empty, trimmed line.
    for (const QString &entry : tallymere::CreateIgnoreList::entries(content.text, lowerCase)) {
        if (entry.isEmpty() || entry.contains(QLatin1Char('\n')) || entry.contains(QLatin1Char('\r'))
            || tallymere::trimmedBoth(entry).size() != entry.size())
            std::abort();
    }
    return 0;
}
