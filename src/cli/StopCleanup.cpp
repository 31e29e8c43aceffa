/*
 * Arms handlers for SIGINT, SIGTERM and SIGHUP that unlink the stored file paths, remove the
 * stored folder and then raise the signal again. The constructor fills the fixed storage before
 * arming, and the destructor disarms before putting back the earlier handlers; off Unix only the
 * storage is filled.
 */
#include "StopCleanup.h"

#include <QFile>

#include <array>
#include <csignal>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tallymere
{

namespace
{
// What the handler removes, held in fixed storage: a signal handler may only
// read memory and make calls that are safe there (unlink, rmdir, raise).
constexpr int kMaxFiles = 4;
constexpr std::size_t kMaxPath = 4096;
using PathBuffer = std::array<char, kMaxPath>;
std::array<PathBuffer, kMaxFiles> g_files {};
PathBuffer g_folder {};
volatile std::sig_atomic_t g_fileCount = 0;
// Cleared before the handlers are restored, so a stop that lands in between removes nothing.
volatile std::sig_atomic_t g_armed = 0;

#ifdef Q_OS_UNIX
constexpr std::array<int, 3> kSignals { SIGINT, SIGTERM, SIGHUP };
std::array<struct sigaction, kSignals.size()> g_previous {};

void onStop(int signal)
{
    if (g_armed) {
        for (int i = 0; i < g_fileCount; ++i)
            ::unlink(g_files[static_cast<std::size_t>(i)].data());
        if (g_folder[0] != '\0')
            ::rmdir(g_folder.data());
    }
    // Ends as the signal would have (the handler was reset on entry).
    ::raise(signal);
}
#endif

// Copies the path in the file system's encoding with a closing zero, or returns false when it does
// not fit: 4095 bytes fit the 4096-byte buffer, 4096 do not.
bool copyPath(const QString &path, PathBuffer &buffer)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (bytes.size() + 1 > static_cast<qsizetype>(buffer.size()))
        return false;
    std::memcpy(buffer.data(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    buffer[static_cast<std::size_t>(bytes.size())] = '\0';
    return true;
}
} // namespace

StopCleanup::StopCleanup(const QStringList &files, const QString &folder)
{
    int count = 0;
    // A path that does not fit, or any path beyond the fourth, is skipped and its slot reused, so
    // the first g_fileCount slots are all filled.
    for (const QString &file : files) {
        if (count < kMaxFiles && copyPath(file, g_files[static_cast<std::size_t>(count)]))
            ++count;
    }
    g_fileCount = count;
    if (folder.isEmpty() || !copyPath(folder, g_folder))
        g_folder[0] = '\0';
    g_armed = 1;
#ifdef Q_OS_UNIX
    struct sigaction action {
    };
    action.sa_handler = onStop;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    // SA_RESETHAND brings back the default action on entry, so the raise in onStop ends the
    // process; the mask keeps the other two signals out until the removals are done.
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        if (g_previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
#endif
}

StopCleanup::~StopCleanup()
{
    g_armed = 0;
#ifdef Q_OS_UNIX
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
#endif
    g_fileCount = 0;
}

} // namespace tallymere
