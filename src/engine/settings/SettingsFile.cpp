#include "settings/SettingsFile.h"

#include "core/FileSaving.h"
#include "documents/RegularFile.h"
#include "settings/SettingsCodec.h"

namespace tallymere
{

namespace SettingsFile
{

namespace
{
// Files larger than this are no settings file; reading stops before memory runs out.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

SettingsValue valueOf(const ConfigRef &ref)
{
    return std::visit([](auto *value) { return SettingsValue(*value); }, ref);
}

void assign(const ConfigRef &ref, const SettingsValue &value)
{
    std::visit(
        [&value](auto *target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if (const T *given = std::get_if<T>(&value))
                *target = *given;
        },
        ref);
}

} // namespace

bool isApplied(const QString &key)
{
    if (key == QLatin1String("Settings.DB_PATH"))
        return false;
    return key.startsWith(QLatin1String("Settings.")) || key.startsWith(QLatin1String("Updates."));
}

QList<QPair<QString, SettingsValue>> get_settings_entries()
{
    QList<QPair<QString, SettingsValue>> entries;
    for (const ConfigField &field : allConfigFields())
        entries.append({ field.key, valueOf(field.ref) });
    return entries;
}

SettingsDict get_settings_dict()
{
    SettingsDict dict;
    for (const auto &[key, value] : get_settings_entries())
        dict.insert(key, value);
    return dict;
}

void apply_settings_dict(const SettingsDict &dict)
{
    for (const ConfigField &field : allConfigFields()) {
        const auto found = dict.constFind(field.key);
        if (found != dict.constEnd() && isApplied(field.key))
            assign(field.ref, found.value());
    }
}

Status init_save_settings(const QString &path)
{
    return saveFile(path, SettingsCodec::encode(get_settings_entries()));
}

Result<SettingsDict> read_settings_file(const QString &path)
{
    // Only a regular file is opened: a named pipe or a device of that name
    // would block the reading or never end it.
    const Result<QByteArray> bytes
        = RegularFile::read(path, kMaxFileSize, QStringLiteral("The file is too large for a settings file."));
    if (!bytes.ok())
        return Result<SettingsDict>::failure(bytes.error());
    // The program's version, build and about texts are written for the reader
    // and never applied: whatever they hold does not refuse the file.
    return SettingsCodec::decode(bytes.value(), isApplied);
}

} // namespace SettingsFile

} // namespace tallymere
