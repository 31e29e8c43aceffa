#pragma once

#include "core/Platform.h"

#include <QString>

#include <optional>

namespace tallymere
{

// The path resolver: the read-only resource folder that ships with the
// application, the per-user support folder, and the writable path of every file
// the application writes. Paths use "/" as the separator on every system.
class GetBaseNames
{
public:
    // What the resolver depends on outside itself; tests pass their own.
    struct Environment {
        Platform platform = Platform::Other;
        QString resourceBase; // the resource folder
        bool installed = false; // running from an installation, not from the source tree
        QString home; // the user's home folder
        std::optional<QString> xdgDataHome; // XDG_DATA_HOME, when set
    };

    // The running program's environment. The resource folder is "app_resources"
    // beside the installed program's own files, or the folder of the given name
    // at the top of the source tree when run uninstalled.
    explicit GetBaseNames(const QString &resourceFolderName = QStringLiteral("to_include"));
    explicit GetBaseNames(Environment environment);

    static Environment currentEnvironment(const QString &resourceFolderName = QStringLiteral("to_include"));
    // The installed resource folder for a program in appDir ("app_resources"
    // beside it, or in the installation's data folder), or empty when the
    // program runs uninstalled.
    static QString installedResourceFolder(const QString &appDir);

    QString get_resource_path(const QString &relative = QString()) const;
    // Empty on a system without a support folder.
    QString get_application_support_path(const QString &relative = QString()) const;
    QString get_writable_path(const QString &relative = QString()) const;

    const Environment &environment() const { return m_env; }

    static QString supportFolderName() { return QStringLiteral("brackenfold.tallymere"); }

private:
    static QString join(const QString &base, const QString &relative);
    QString supportFolder() const;

    Environment m_env;
};

} // namespace tallymere
