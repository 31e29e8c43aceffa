#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace tallymere
{

// One window per user and store: the first window listens on a local socket
// (InstanceSocketPlace says where); a later start hands its arguments (with
// its working folder) to that window and ends. Both ends talk only to a peer
// of their own user.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The most a hand-over may carry after its length: command-line paths
    // are small, and a connection that announces more is dropped.
    static constexpr qint64 kMaxMessage = 1024 * 1024;

    enum class HandOver {
        Taken, // the window took the arguments
        NoWindow, // no window of this user answered
        TooLong, // a window listens, but the arguments exceed kMaxMessage
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Gives the arguments to the window listening under the name.
    static HandOver handOver(
        const QString &name, const QString &workingDirectory, const QStringList &arguments, int timeoutMs = 5000);

    // Starts listening under the name, replacing a socket left by a window
    // that ended without closing it; an error text on failure.
    QString listen(const QString &name);

Q_SIGNALS:
    // Another start gave these arguments, relative to its working folder.
    // Emitted from the event loop once that start has had its answer, never
    // while a socket is being read, so a slot may open dialogs.
    void argumentsReceived(const QString &workingDirectory, const QStringList &arguments);

private:
    void acceptConnection();
    void readMessage(QLocalSocket *socket);
    QLocalServer *m_server = nullptr;
};

} // namespace tallymere
