#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <mutex>

namespace tallymere
{

// The class password: checks HTTP Basic credentials and session cookies,
// makes and drops sessions, and slows down a client that keeps guessing.
// Without a password every request passes. Safe to call from any thread.
class PasswordGate
{
public:
    static constexpr const char *kCookieName = "tallymere_session";
    // A session lasts this long after its login.
    static constexpr std::chrono::hours kSessionLifetime { 12 };
    // The delay after a wrong password doubles from the first to the cap.
    static constexpr std::chrono::milliseconds kFirstDelay { 250 };
    static constexpr std::chrono::milliseconds kMostDelay { 4000 };
    // The most clients and sessions remembered at once.
    static constexpr qsizetype kMostEntries = 10'000;

    // Without a password until one is set.
    void setPassword(const QString &password);

    // The password of a file: its first line. warning is set when others than
    // its owner may read the file.
    static Result<QString> readPasswordFile(const QString &path, QString &warning);

    bool enabled() const { return !m_passwordHash.isEmpty(); }
    // Whether the request carries the password (Basic) or a live session cookie.
    bool admits(const QString &authorization, const QString &cookieHeader);
    // Whether password is the class password, compared in constant time.
    bool matches(const QString &password) const;
    // A new session's token for a right password; empty for a wrong one.
    QString login(const QString &password);
    void logout(const QString &cookieHeader);

    // How long to hold back the answer to this client's wrong password; each
    // failure lengthens the next delay, a success forgets them.
    std::chrono::milliseconds failed(const QString &client);
    void succeeded(const QString &client);

    // The session token a Cookie header holds, empty when none.
    static QString sessionToken(const QString &cookieHeader);

private:
    QByteArray m_passwordHash;
    std::mutex m_mutex;
    QHash<QByteArray, std::chrono::steady_clock::time_point> m_sessions; // token hash to expiry
    QHash<QString, int> m_failures;
};

} // namespace tallymere
