// The settings-file reader on arbitrary bytes: the decoder alone, and the
// reader of a file as the window and the command line use it (the values
// that are applied checked, the others left unread). What either accepts must
// survive a round trip: encoded again and decoded, it gives the same entries.

#include "settings/SettingsCodec.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
void checkRoundTrip(const tallymere::Result<tallymere::SettingsDict> &decoded)
{
    if (!decoded.ok()) {
        if (decoded.error().isEmpty())
            std::abort();
        return;
    }
    QList<QPair<QString, tallymere::SettingsValue>> entries;
    for (auto it = decoded->cbegin(); it != decoded->cend(); ++it)
        entries.append({ it.key(), it.value() });
    const tallymere::Result<tallymere::SettingsDict> again
        = tallymere::SettingsCodec::decode(tallymere::SettingsCodec::encode(entries));
    if (!again.ok() || again.value() != decoded.value())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRoundTrip(tallymere::SettingsCodec::decode(bytes));

    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.tlysettings"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    checkRoundTrip(tallymere::SettingsFile::read_settings_file(path));
    return 0;
}
