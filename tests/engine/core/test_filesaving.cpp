#include "core/FileSaving.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace tallymere;

namespace
{
// While it lives, no file of the process can grow past a few bytes: a write
// past that fails as a full disk does, with the system's own message.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool set() const { return m_set; }

private:
    rlimit m_old {};
    bool m_set = false;
};

} // namespace

class TestFileSaving : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedWriteIsNeverSuccess_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small, held in a buffer until the commit") << 100;
        QTest::newRow("large, written at once") << 200000;
    }

    // A file that cannot be written whole is a failure with the system's
    // message; the file it was to replace keeps its content.
    void failedWriteIsNeverSuccess()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("kept.txt"), "old");
        Status status;
        {
            FileSizeLimit limit(16);
            QVERIFY(limit.set());
            status = saveFile(path, QByteArray(size, 'x'));
        }
        QVERIFY(!status.ok());
        QCOMPARE(status.error(), QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(TestSupport::readFile(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("kept.txt") });
    }

    void savesWhole()
    {
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("f.txt"), "old content");
        QVERIFY(saveFile(path, "new").ok());
        QCOMPARE(TestSupport::readFile(path), QByteArray("new"));
        const Status missing = saveFile(dir.filePath(QStringLiteral("no/f.txt")), "x");
        QVERIFY(!missing.ok());
        QVERIFY(!missing.error().isEmpty());
        QVERIFY(missing.error() != QStringLiteral("Unknown error"));
    }
};

QTEST_GUILESS_MAIN(TestFileSaving)
#include "test_filesaving.moc"
