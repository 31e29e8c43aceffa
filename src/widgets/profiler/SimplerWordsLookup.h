#pragma once

#include "core/Result.h"
#include "easier/EasierWordFinder.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QThread;

namespace tallymere
{

// Looks up the simpler words of the selected word on a thread of its own, so
// that no database read, however slow or damaged the files, holds the
// interface. One word is looked up at a time: a word asked for meanwhile waits
// for the run under way and takes the place of any word waiting before it,
// and only the result of the last word asked for is reported.
class SimplerWordsLookup : public QObject
{
    Q_OBJECT
public:
    explicit SimplerWordsLookup(QObject *parent = nullptr);
    // Waits for the run under way, which the finder's bounds keep short.
    ~SimplerWordsLookup() override;

    // Looks up word (as the text spells it) with finder.
    void start(std::shared_ptr<const EasierWordFinder> finder, const QString &word);
    // Forgets the word asked for: no result is reported until the next start.
    void cancel();
    bool isRunning() const { return !m_thread.isNull(); }

Q_SIGNALS:
    void signalFound(const QString &word, const tallymere::Result<tallymere::EasierWord> &easier);

private:
    struct Request {
        std::shared_ptr<const EasierWordFinder> finder;
        QString word;
        quint64 number = 0;
    };
    void run(const Request &request);
    void finished(quint64 number, const QString &word, const Result<EasierWord> &easier);

    QPointer<QThread> m_thread;
    std::optional<Request> m_waiting;
    quint64 m_asked = 0; // the number of the last request
};

} // namespace tallymere
