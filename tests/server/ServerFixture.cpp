/*
 * Runs a TallymereServer for tests on a thread of its own. start forces port 0 and fills in the
 * test word data folder, then starts the server, runs its run() loop on the thread, and polls
 * until it serves. The destructor stops the server before joining the thread.
 */
#include "ServerFixture.h"

#include "testdata.h"

#include <QThread>

namespace tallymere
{

ServerFixture::~ServerFixture()
{
    // join waits for run() to return, so the server is stopped first.
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString ServerFixture::start(ServerOptions options)
{
    options.port = 0;
    if (options.wordNetFolder.isEmpty())
        options.wordNetFolder = QStringLiteral(TALLYMERE_TEST_DATA_DIR) + QStringLiteral("/wordnet");
    m_server = std::make_unique<TallymereServer>(options);
    const Status started = m_server->start(m_warnings);
    if (!started.ok())
        return started.error();
    m_thread = std::thread([this] { m_server->run(); });
    // Polls for at most 500 × 10 ms, that is 5 seconds.
    for (int i = 0; i < 500 && !m_server->running(); ++i)
        QThread::msleep(10);
    return m_server->running() ? QString() : QStringLiteral("the server did not start serving");
}

std::unique_ptr<httplib::Client> ServerFixture::client() const
{
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port());
    client->set_read_timeout(120, 0);
    return client;
}

QPair<QByteArray, QByteArray> ServerFixture::multipart(const QList<Part> &parts)
{
    // The bytes of a part must not contain this boundary string.
    const QByteArray boundary = "----tallymere-test-boundary";
    QByteArray body;
    for (const auto &[field, fileName, bytes] : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field + "\"";
        if (!fileName.isEmpty())
            body += "; filename=\"" + fileName + "\"\r\nContent-Type: application/octet-stream";
        body += "\r\n\r\n" + bytes + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return { body, "multipart/form-data; boundary=" + boundary };
}

} // namespace tallymere
