/*
 * Guards the server with one shared password, kept only as its SHA-256 digest. A request passes
 * admits either through HTTP Basic credentials or through a session cookie carrying a token that
 * login handed out. Sessions are keyed by the token's digest and expire on the steady clock.
 * failed and succeeded keep per-client failure counts that set a doubling delay, and one mutex
 * guards both the session table and the failure table.
 */
#include "PasswordGate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <array>

namespace tallymere
{

namespace
{
QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Equal digests, looked at in a time that does not depend on where they differ.
bool sameDigest(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // This ORs every byte difference with no early exit, so the loop runs the full length whatever
    // the content.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}
} // namespace

void PasswordGate::setPassword(const QString &password)
{
    // An empty password stores an empty digest.
    m_passwordHash = password.isEmpty() ? QByteArray() : digest(password.toUtf8());
}

Result<QString> PasswordGate::readPasswordFile(const QString &path, QString &warning)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(
            QStringLiteral("cannot read the password file '%1': %2").arg(path, file.errorString()));
    // Only the first line is read. Trailing CR and LF are removed, while other whitespace stays
    // part of the password.
    const QByteArray line = file.readLine(4096);
    QString password = QString::fromUtf8(line);
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);
    if (password.isEmpty())
        return Result<QString>::failure(
            QStringLiteral("the password file '%1' holds no password on its first line").arg(path));
    // A file readable by group or others only produces a warning; the password is still returned.
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        warning = QStringLiteral("others than its owner can read the password file '%1'; "
                                 "make it private with: chmod 600 '%1'")
                      .arg(path);
    }
    return password;
}

bool PasswordGate::matches(const QString &password) const
{
    return enabled() && sameDigest(digest(password.toUtf8()), m_passwordHash);
}

QString PasswordGate::sessionToken(const QString &cookieHeader)
{
    // Example: were the name "sid", the header "a=1; sid=abc" would yield "abc".
    const QString prefix = QLatin1String(kCookieName) + QLatin1Char('=');
    for (QString part : cookieHeader.split(QLatin1Char(';'))) {
        part = part.trimmed();
        if (part.startsWith(prefix))
            return part.mid(prefix.size());
    }
    return {};
}

bool PasswordGate::admits(const QString &authorization, const QString &cookieHeader)
{
    if (!enabled())
        return true;
    if (authorization.startsWith(QLatin1String("Basic "), Qt::CaseInsensitive)) {
        // Basic credentials are the base64 of "user:password"; splitting at the first colon lets
        // the password itself contain colons.
        const QByteArray decoded = QByteArray::fromBase64(authorization.mid(6).trimmed().toLatin1());
        const qsizetype colon = decoded.indexOf(':');
        // Any user name: the class shares one password.
        if (colon >= 0 && matches(QString::fromUtf8(decoded.mid(colon + 1))))
            return true;
    }
    const QString token = sessionToken(cookieHeader);
    if (token.isEmpty())
        return false;
    // Only token digests are stored, so the table never holds a usable token.
    const QByteArray key = digest(token.toLatin1());
    const std::lock_guard guard(m_mutex);
    const auto found = m_sessions.constFind(key);
    if (found == m_sessions.cend())
        return false;
    // An expired session is removed when it is met.
    if (std::chrono::steady_clock::now() > found.value()) {
        m_sessions.remove(key);
        return false;
    }
    return true;
}

QString PasswordGate::login(const QString &password)
{
    if (!matches(password))
        return {};
    std::array<quint32, 8> random {};
    // Eight 32-bit values from the system generator make 32 bytes, or 64 hex characters.
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QString token
        = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random.data()), sizeof(random)).toHex());
    const auto now = std::chrono::steady_clock::now();
    const std::lock_guard guard(m_mutex);
    // At the limit, expired sessions are removed first; if none had expired, the entry the hash
    // iterates first is dropped.
    if (m_sessions.size() >= kMostEntries) {
        m_sessions.removeIf([&](const auto &entry) { return now > entry.value(); });
        if (m_sessions.size() >= kMostEntries)
            m_sessions.erase(m_sessions.begin());
    }
    m_sessions.insert(digest(token.toLatin1()), now + kSessionLifetime);
    return token;
}

void PasswordGate::logout(const QString &cookieHeader)
{
    const QString token = sessionToken(cookieHeader);
    if (token.isEmpty())
        return;
    const std::lock_guard guard(m_mutex);
    m_sessions.remove(digest(token.toLatin1()));
}

std::chrono::milliseconds PasswordGate::failed(const QString &client)
{
    const std::lock_guard guard(m_mutex);
    // A new client arriving at a full table clears every count.
    if (m_failures.size() >= kMostEntries && !m_failures.contains(client))
        m_failures.clear();
    const int count = ++m_failures[client];
    // The delay doubles for each earlier failure, up to kMostDelay, so the third failure gives
    // four times kFirstDelay. The loop stops at the cap, so a large count does not keep doubling.
    std::chrono::milliseconds delay = kFirstDelay;
    for (int i = 1; i < count && delay < kMostDelay; ++i)
        delay *= 2;
    return std::min(delay, kMostDelay);
}

void PasswordGate::succeeded(const QString &client)
{
    const std::lock_guard guard(m_mutex);
    // A success forgets the client's count, so its next failure starts again at kFirstDelay.
    m_failures.remove(client);
}

} // namespace tallymere
