#pragma once

#include "updates/PlatformKey.h"

#include <QJsonObject>
#include <QSslConfiguration>
#include <QThread>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace tallymere
{

// Asks the release server, over HTTPS only, for the release manifest and
// decides on its own thread whether a newer release exists for this platform.
// Every run ends in exactly one of the three result signals, which a cache
// warning may precede.
class UpdateChecker : public QThread
{
    Q_OBJECT
public:
    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;

    // An empty cache folder means the writable folder "cache".
    explicit UpdateChecker(const QString &currentVersion, bool check_beta = false,
        const QString &cacheFolder = QString(), std::chrono::milliseconds timeout = std::chrono::seconds(10),
        bool use_cache = true, QObject *parent = nullptr);
    ~UpdateChecker() override;

    // The platform whose key picks the manifest entry; the running one unless set.
    void setHost(const PlatformKey::Host &host) { m_host = host; }
    // Certificate authorities to trust besides the system's; for tests against
    // their own server. Peer and host name verification stay on whatever is given.
    void setSslConfiguration(const QSslConfiguration &configuration);

    QString cacheFolder() const { return m_cacheFolder; }
    void clear_cache() const;

Q_SIGNALS:
    void updateAvailable(const QVariantMap &manifest);
    void noUpdateAvailable(const QString &currentVersion);
    void checkFailed(const QString &message);

protected:
    void run() override;

private:
    QString m_currentVersion;
    bool m_checkBeta = false;
    QString m_cacheFolder;
    std::chrono::milliseconds m_timeout;
    bool m_useCache = true;
    PlatformKey::Host m_host;
    std::optional<QSslConfiguration> m_sslConfiguration;
    QString m_url;

    struct Fetched {
        QByteArray body;
        QString error; // the failure message, empty on success
    };
    Fetched fetch() const;
    void process(const QJsonObject &manifest);
};

} // namespace tallymere
