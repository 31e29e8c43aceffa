#pragma once

#include "core/Result.h"
#include "store/StoreConnection.h"

#include <QMetaObject>
#include <QThread>

#include <functional>

namespace tallymere
{

// Runs a read of the store on a thread of its own, with a connection of its
// own, and hands the result (or the failure to open the store) to `done` on the
// context object's thread. Returns the thread, which deletes itself when it
// ends; an owner that may go first waits for it.
template <typename T>
QThread *startStoreJob(QObject *context, const QString &storePath, std::function<Result<T>(StoreConnection &)> job,
    std::function<void(const Result<T> &)> done)
{
    QThread *thread = QThread::create([context, storePath, job = std::move(job), done = std::move(done)] {
        auto connection = StoreConnection::open(storePath);
        Result<T> result = connection.ok() ? job(*connection.value()) : Result<T>::failure(connection.error());
        QMetaObject::invokeMethod(context, [done, result = std::move(result)] { done(result); });
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return thread;
}

} // namespace tallymere
