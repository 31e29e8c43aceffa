// The settings-file decoder on arbitrary bytes. What it accepts must survive a
// round trip: encoded again and decoded, it gives the same entries.

#include "settings/SettingsCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const tallymere::Result<tallymere::SettingsDict> decoded = tallymere::SettingsCodec::decode(bytes);
    if (!decoded.ok()) {
        if (decoded.error().isEmpty())
            std::abort();
        return 0;
    }
    QList<QPair<QString, tallymere::SettingsValue>> entries;
    for (auto it = decoded->cbegin(); it != decoded->cend(); ++it)
        entries.append({ it.key(), it.value() });
    const tallymere::Result<tallymere::SettingsDict> again
        = tallymere::SettingsCodec::decode(tallymere::SettingsCodec::encode(entries));
    if (!again.ok() || again.value() != decoded.value())
        std::abort();
    return 0;
}
