#include "CliCommand.h"
#include "CliRun.h"
#include "core/TextLimits.h"

#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// A text over the character ceiling, end to end through tallymere-cli: refused
// with exit 1 and the reason, while the other texts of the run are profiled.
class TestTextCeiling : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_huge;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    static QString refusal(const QString &command, const QString &path)
    {
        return QStringLiteral("tallymere-cli ") + command + QStringLiteral(": cannot read '") + path
            + QStringLiteral("': Exception: ") + TextLimits::tooManyCharacters() + QLatin1Char('\n');
    }

private Q_SLOTS:
    // A sparse file too large to hold fewer characters than the ceiling: the
    // reader refuses it by its size, so nothing of it is written or read.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_huge = m_dir.filePath(QStringLiteral("texts/huge.txt"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("texts"))));
        QFile file(m_huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(3 * TextLimits::MaxCharacters + 3));
    }

    void init() { Settings::reset_to_defaults(); }

    void profileRefusesTheText()
    {
        const QString list = write(QStringLiteral("lists/first.txt"), "the\n");
        const QString outDir = m_dir.filePath(QStringLiteral("profile-out"));
        QString out, err;
        QCOMPARE(
            run({ QStringLiteral("profile"), QStringLiteral("--list"), list, QStringLiteral("--out"), outDir, m_huge },
                &out, &err),
            int(ExitFailure));
        QVERIFY(out.isEmpty());
        QCOMPARE(err, refusal(QStringLiteral("profile"), m_huge));
        // Nothing is written for a refused text.
        QVERIFY(!QFile::exists(outDir + QStringLiteral("/tagged.html")));
        QVERIFY(!QFile::exists(outDir + QStringLiteral("/coverage.tsv")));
        QVERIFY(!QFile::exists(outDir + QStringLiteral("/words.tsv")));
    }

    void statsProfilesTheOtherTexts()
    {
        const QString list = write(QStringLiteral("lists/first.txt"), "the\ndog\tdogs\n");
        const QString small = write(QStringLiteral("texts/small.txt"), "The dogs and the cat.\n");
        const QString outDir = m_dir.filePath(QStringLiteral("stats-out"));
        QString out, err;
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--list"), list, QStringLiteral("--out"), outDir, m_huge,
                         small },
                     &out, &err),
            int(ExitFailure));
        QVERIFY(out.isEmpty());
        QVERIFY2(err.contains(refusal(QStringLiteral("stats"), m_huge)), qPrintable(err));
        QCOMPARE(err.count(QStringLiteral("cannot read")), 1);
        // The refused text is registered with no tokens; the other is profiled in full.
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/stats_input_files.tsv")),
            QByteArray("row_id\tfile_name\ttypes\ttokens\tpos_types\theadword_types\ttype_token_ratio\n"
                       "1\tsmall\t4\t5\t0\t4\t0.8\n"
                       "2\tTOTAL\t4\t5\t0\t4\t\n\n"));
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/stats_coverage.tsv")).split('\n').value(1),
            QByteArray("1\tfirst\t1\t3\t60.0\t60.0\t2\t50.0\t50.0\t2\t50.0\t50.0"));
    }
};

QTEST_GUILESS_MAIN(TestTextCeiling)
#include "test_textceiling.moc"
