#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// Removes a run's temporary files when the run is stopped by SIGINT, SIGTERM
// (`timeout`, `kill`) or SIGHUP (a closed terminal), then ends the process as
// the signal would have. While an object lives, its files and then its folder
// are removed on such a stop; the handlers that were in place before come back
// when it goes. A signal the run was started to ignore stays ignored. One
// object at a time.
class StopCleanup
{
public:
    // The files are removed in order, then the folder (when it is then empty).
    StopCleanup(const QStringList &files, const QString &folder);
    ~StopCleanup();
    StopCleanup(const StopCleanup &) = delete;
    StopCleanup &operator=(const StopCleanup &) = delete;
};

} // namespace tallymere
