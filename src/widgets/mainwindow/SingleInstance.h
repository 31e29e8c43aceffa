#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace tallymere
{

// One window per user and store: the first window listens on a local socket
// whose name comes from its store's path; a later start hands its arguments
// (with its working folder) to that window and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket name of the window that owns the store at this path: the
    // same for every start of one user with one support folder.
    static QString serverName(const QString &storePath);
    // Gives the arguments to the window listening under the name; true once
    // that window has taken them.
    static bool handOver(
        const QString &name, const QString &workingDirectory, const QStringList &arguments, int timeoutMs = 5000);

    // Starts listening under the name, replacing a socket left by a window
    // that ended without closing it; an error text on failure.
    QString listen(const QString &name);

Q_SIGNALS:
    // Another start gave these arguments, relative to its working folder.
    void argumentsReceived(const QString &workingDirectory, const QStringList &arguments);

private:
    void acceptConnection();
    QLocalServer *m_server = nullptr;
};

} // namespace tallymere
