#pragma once

#include "core/Platform.h"
#include "core/Result.h"

#include <QList>
#include <QString>

namespace tallymere
{

// Where the window of one user and store listens for later starts. The
// socket lies in a folder only that user can create files in, so no other
// user can listen there first, and its name comes from the store's path with
// the links of its folder resolved, so that every spelling of one support
// folder meets one window.
class InstanceSocketPlace
{
public:
    // What the choice depends on outside itself; tests pass their own.
    struct Environment {
        Platform platform = Platform::Other;
        QString runtimeDirectory; // XDG_RUNTIME_DIR, empty when unset
        QString tempDirectory; // the temporary folder (TMPDIR or /tmp)
        QString storePath; // the store, the links of its folder resolved
        uint userId = 0; // the effective user id
    };

    // A folder the socket may lie in. A folder marked create is made, user
    // only, when it is missing; an existing one must already be the user's.
    struct Folder {
        QString path;
        bool create = false;
        friend bool operator==(const Folder &, const Folder &) = default;
    };

    // The running program's environment for the store at this path (whose
    // folder must exist, so that its links can be resolved).
    static Environment currentEnvironment(const QString &storePath);

    // The socket's name within its folder: one per store.
    static QString socketName(const QString &storePath);

    // The folders to try, best first: the runtime folder, then a folder of
    // the user's own under the temporary folder, then the store's folder.
    // Folders whose socket path would not fit a local socket address are
    // left out. Empty on Windows, whose named pipes have no folder.
    static QList<Folder> candidateFolders(const Environment &environment);

    // The socket of the first folder that is the user's own (the pipe name
    // alone on Windows), or why none is.
    static Result<QString> serverName(const Environment &environment);

    // Makes the folder (user only) when it is missing and asked to, then
    // checks that it is a real folder owned by the user that nobody else
    // may write to; an error text when it is not.
    static Status claimFolder(const Folder &folder, uint userId);
};

} // namespace tallymere
