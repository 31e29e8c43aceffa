#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tallymere
{

// The notifications shared by the table builders and managers: an integer
// percentage, a warning text, the time taken and the end of an operation.
class Notifier : public QObject
{
    Q_OBJECT
public:
    explicit Notifier(QObject *parent = nullptr);

    static QString timeTakenLabel() { return QStringLiteral("Time taken: "); }

Q_SIGNALS:
    void signalProgress(int percent);
    void signalWarning(const QString &text);
    void signalTime(const QString &label, double seconds);
    void signalFinished();

protected:
    // Progress 0 and the start of the clock.
    void beginOperation();
    // Time taken and finished.
    void endOperation();
    // Time taken only (the statistics builders end so).
    void emitTimeTaken();

private:
    QElapsedTimer m_clock;
};

} // namespace tallymere
