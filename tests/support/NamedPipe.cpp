#include "NamedPipe.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NamedPipe::NamedPipe(const QString &path)
    : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    m_made = ::mkfifo(name.constData(), 0600) == 0;
    if (!m_made)
        return;
    m_writer = std::thread([this, name] {
        while (!m_stop.load()) {
            // Opening the write end without blocking succeeds only while a
            // reader has the pipe open (or waits in its open): closing it
            // at once hands that reader an end of file.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++m_readers;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

NamedPipe::~NamedPipe()
{
    m_stop = true;
    if (m_writer.joinable())
        m_writer.join();
}
