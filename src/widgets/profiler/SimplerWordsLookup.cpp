/*
 * Runs simpler-word lookups one at a time, each on a thread made for it. A request made during a
 * run replaces any request already waiting. When a run reports back on this object's thread, its
 * thread is joined, and a waiting request starts instead of the result being emitted. Otherwise
 * the result is emitted only if its number is still the latest asked for.
 */
#include "widgets/profiler/SimplerWordsLookup.h"

#include <QThread>

namespace tallymere
{

SimplerWordsLookup::SimplerWordsLookup(QObject *parent)
    : QObject(parent)
{
}

SimplerWordsLookup::~SimplerWordsLookup()
{
    if (m_thread)
        m_thread->wait();
}

void SimplerWordsLookup::start(std::shared_ptr<const EasierWordFinder> finder, const QString &word)
{
    // Each request takes the next number; cancel also bumps it, so a result already on its way no
    // longer matches.
    Request request { std::move(finder), word, ++m_asked };
    if (m_thread) {
        m_waiting = std::move(request);
        return;
    }
    run(request);
}

void SimplerWordsLookup::cancel()
{
    ++m_asked;
    m_waiting.reset();
}

void SimplerWordsLookup::run(const Request &request)
{
    m_thread = QThread::create([this, request] {
        Result<EasierWord> easier = request.finder->find(request.word);
        QMetaObject::invokeMethod(
            this, [this, number = request.number, word = request.word, easier] { finished(number, word, easier); });
    });
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

void SimplerWordsLookup::finished(quint64 number, const QString &word, const Result<EasierWord> &easier)
{
    // The thread has delivered its result and is ending: the next run may start.
    if (m_thread) {
        m_thread->wait();
        m_thread.clear();
    }
    if (m_waiting) {
        const Request next = std::move(*m_waiting);
        m_waiting.reset();
        run(next);
        return;
    }
    if (number == m_asked)
        Q_EMIT signalFound(word, easier);
}

} // namespace tallymere
