/*
 * Runs one update check on its own thread. run uses a fresh cached manifest when allowed;
 * otherwise fetch downloads the manifest over HTTPS with a timeout, a size limit and cancellation,
 * and run parses it and saves it to the cache. process then evaluates the manifest for the host's
 * platform key and emits updateAvailable, noUpdateAvailable or checkFailed.
 */
#include "updates/UpdateChecker.h"

#include "config/GetBaseNames.h"
#include "config/Version.h"
#include "updates/ReleaseManifest.h"
#include "updates/UpdateCache.h"

#include <QDateTime>
#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include <exception>

namespace tallymere
{

namespace
{
const QString kNetworkError = QStringLiteral("Network error: Unable to connect to update server.\n");

QString errorName(QNetworkReply::NetworkError error)
{
    // The enumerator's name, used when the reply gives no error text.
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
}
} // namespace

UpdateChecker::UpdateChecker(const QString &currentVersion, bool check_beta, const QString &cacheFolder,
    std::chrono::milliseconds timeout, bool use_cache, QObject *parent)
    : QThread(parent)
    , m_currentVersion(currentVersion)
    , m_checkBeta(check_beta)
    , m_cacheFolder(cacheFolder.isEmpty() ? GetBaseNames().get_writable_path(QStringLiteral("cache")) : cacheFolder)
    , m_timeout(timeout)
    , m_useCache(use_cache)
    , m_host(PlatformKey::currentHost())
    // The configuration is read here, on the interface thread that writes it.
    , m_url(check_beta ? Version::VERSION_CHECK_URL_BETA : Version::VERSION_CHECK_URL)
{
}

UpdateChecker::~UpdateChecker()
{
    // Sets the flag that the fetch loop polls every 50 ms, so a running request is aborted before
    // wait blocks until the thread ends.
    requestInterruption();
    wait();
}

void UpdateChecker::setSslConfiguration(const QSslConfiguration &configuration)
{
    QSslConfiguration verified = configuration;
    verified.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_sslConfiguration = verified;
}

void UpdateChecker::clear_cache() const
{
    UpdateCache(m_cacheFolder).clear();
}

void UpdateChecker::run()
{
    try {
        const UpdateCache cache(m_cacheFolder);
        if (m_useCache) {
            // Only a manifest saved by a check of the same kind within the last hour is used; it
            // is processed without a network request and the cache is not rewritten.
            if (const auto cached = cache.read(m_checkBeta, QDateTime::currentDateTime())) {
                process(*cached);
                return;
            }
        }
        const Fetched fetched = fetch();
        if (!fetched.error.isEmpty()) {
            Q_EMIT checkFailed(fetched.error);
            return;
        }
        const auto manifest = ReleaseManifest::parse(fetched.body);
        if (!manifest) {
            Q_EMIT checkFailed(manifest.error());
            return;
        }
        // A save failure is reported as a warning through checkFailed, but the manifest is still
        // processed, so that signal can come before the result signal.
        const Status saved = cache.write(*manifest, m_checkBeta, QDateTime::currentDateTime());
        if (!saved)
            Q_EMIT checkFailed(QStringLiteral("Warning: Unable to save update cache: ") + saved.error());
        process(*manifest);
    } catch (const std::exception &error) {
        Q_EMIT checkFailed(
            QStringLiteral("Unexpected error while checking for updates:\n") + QString::fromLocal8Bit(error.what()));
    }
}

UpdateChecker::Fetched UpdateChecker::fetch() const
{
    const QUrl url(m_url);
    // Only an https address with a host is fetched; anything else fails before any request is
    // made.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return { {}, kNetworkError + QStringLiteral("The update address is not an HTTPS address: ") + m_url };

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString(QStringLiteral("Tallymere/") + m_currentVersion));
    // Redirects may only keep HTTPS.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QSslConfiguration ssl = m_sslConfiguration.value_or(QSslConfiguration::defaultConfiguration());
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);

    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(request);
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
    bool interrupted = false;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Each lambda uses reply as its context, so it stops firing once the reply is deleted below;
    // the flags record which cause aborted the reply, so the message below can name it.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QTimer interruption;
    QObject::connect(&interruption, &QTimer::timeout, reply, [&] {
        if (isInterruptionRequested()) {
            interrupted = true;
            reply->abort();
        }
    });
    auto readBody = [&] {
        if (tooLarge || !reply->isOpen())
            return;
        // Checks the running total before appending, so the body never exceeds kMaxManifestBytes
        // even when the server sends no length.
        if (body.size() + reply->bytesAvailable() > kMaxManifestBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body += reply->readAll();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readBody);
    // Catches a declared total above the limit before the bytes arrive; total is -1 when unknown
    // and never triggers this.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64 total) {
        if (total > kMaxManifestBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeout);
    interruption.start(50);
    // A reply that has already finished would not emit finished again, so the loop would wait
    // until the deadline and report a timeout; readBody afterwards collects any bytes not yet
    // read.
    if (!reply->isFinished())
        loop.exec();
    readBody();
    deadline.stop();
    interruption.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString errorText = reply->errorString();
    // Everything needed is copied out before the reply is deleted here.
    delete reply;

    // The flags are tested before the reply's error so the message names the cause of the abort; a
    // 1500 ms timeout reads "1.5 seconds".
    if (timedOut)
        return {
            {},
            kNetworkError
                + QStringLiteral("The server did not answer within %1 seconds.").arg(double(m_timeout.count()) / 1000.0)
        };
    if (tooLarge)
        return { {},
            QStringLiteral("Data error: Invalid response from update server.\nThe response is larger than 1 MB.") };
    if (interrupted)
        return { {}, kNetworkError + QStringLiteral("The check was cancelled.") };
    const bool redirectRefused
        = error == QNetworkReply::InsecureRedirectError || error == QNetworkReply::TooManyRedirectsError;
    const int code = status.isValid() ? status.toInt() : 0;
    // An HTTP error status such as 404 reports the status and its reason phrase; refused redirects
    // skip this and get the network message, because their status belongs to the redirect.
    if (!redirectRefused && code >= 300 && error != QNetworkReply::NoError)
        return { {}, QStringLiteral("Server error: HTTP %1 - %2").arg(code).arg(reason) };
    if (error != QNetworkReply::NoError)
        return { {}, kNetworkError + (errorText.isEmpty() ? errorName(error) : errorText) };
    // A reply without an error can still carry a status outside 2xx, such as 304; code 0 means no
    // HTTP status was recorded.
    if (code != 0 && (code < 200 || code >= 300))
        return { {}, QStringLiteral("Server error: HTTP %1 - %2").arg(code).arg(reason) };
    return { body, QString() };
}

void UpdateChecker::process(const QJsonObject &manifest)
{
    // The key from the host captured at construction also picks the local build number, so the
    // Windows installer and portable keys share one build number.
    const QString key = PlatformKey::platform_key(m_host);
    const ReleaseManifest::Verdict verdict
        = ReleaseManifest::evaluate(manifest, m_currentVersion, key, PlatformKey::local_build(key));
    switch (verdict.kind) {
    case ReleaseManifest::Verdict::Kind::UpdateAvailable:
        Q_EMIT updateAvailable(manifest.toVariantMap());
        return;
    case ReleaseManifest::Verdict::Kind::NoUpdate:
        Q_EMIT noUpdateAvailable(m_currentVersion);
        return;
    case ReleaseManifest::Verdict::Kind::Failed:
        Q_EMIT checkFailed(verdict.message);
        return;
    }
}

} // namespace tallymere
