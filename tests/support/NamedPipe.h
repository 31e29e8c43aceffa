#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A named pipe made for a test, with a writer that keeps any reader of it from
// blocking for good: whoever opens the pipe to read is given an end of file
// at once, and counted. A test can then assert that the code under test never
// opened the pipe, and fails instead of hanging when it does.
class NamedPipe
{
public:
    explicit NamedPipe(const QString &path);
    ~NamedPipe();
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    // Whether the pipe was made.
    bool made() const { return m_made; }
    const QString &path() const { return m_path; }
    // How many times a reader opened the pipe so far.
    int readers() const { return m_readers.load(); }

private:
    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_readers { 0 };
    std::thread m_writer;
};
