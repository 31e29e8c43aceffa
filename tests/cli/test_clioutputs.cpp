// Runs the real tallymere-cli on the texts of the test data and compares every
// file it writes, its standard output, standard error and exit status with the
// outputs committed under tests/data/expected/cli (how they were made is told in
// the README there). Paths of the run's own folders stand as @OUT@, @TMP@ and
// @DATA@ in the expected files.
//
// With TALLYMERE_WRITE_EXPECTED set to a folder, each case writes its outputs
// there instead of comparing them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
using Outputs = QMap<QString, QByteArray>;

// Every file below a folder by its relative path.
Outputs filesBelow(const QString &folder)
{
    // Keys are paths relative to the folder. The QMap keeps them sorted, so two listings of the
    // same files compare equal whatever order the iterator returned them in.
    Outputs files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::readFile(path));
    }
    return files;
}

// The differing line of two outputs, for the failure message.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray left = i < a.size() ? a.at(i) : QByteArray("<end>");
        const QByteArray right = i < e.size() ? e.at(i) : QByteArray("<end>");
        if (left != right)
            return "line " + QByteArray::number(i + 1) + ":\n  actual:   " + left.left(200)
                + "\n  expected: " + right.left(200);
    }
    return "sizes differ";
}
} // namespace

class TestCliOutputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    // dataPath resolves a path against the test data folder. listsDir climbs two levels from there
    // into to_include/lists and is made absolute so that it can stand in for @LISTS@.
    QString data(const QString &relative) const { return TestSupport::dataPath(relative); }
    QString listsDir() const { return QDir(data(QStringLiteral("../../to_include/lists"))).absolutePath(); }

    // The paths keep @DATA@ so that the arguments, like the expected outputs, do not hold the
    // location of the checkout; outputsUnchanged swaps in the real folder.
    static QStringList texts()
    {
        return { QStringLiteral("@DATA@/texts/gilman_yellow_wallpaper_pg1952.txt"),
            QStringLiteral("@DATA@/texts/latin1_excerpt.txt"), QStringLiteral("@DATA@/texts/profile_sample.txt"),
            QStringLiteral("@DATA@/docs/personal_worldview_essay.docx"),
            QStringLiteral("@DATA@/docs/proces_verbal_french.pdf") };
    }

private Q_SLOTS:
    // initTestCase runs once, so every data row shares these lists and the ngsl copies in m_tmp.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // Small lists of our own, so that the master list, the ignore list
        // and case variants are exercised too.
        TestSupport::writeFile(m_tmp.path(), QStringLiteral("master.txt"), "be\tis\tare\twas\nhave\thas\thad\n");
        TestSupport::writeFile(m_tmp.path(), QStringLiteral("ignore.txt"), "The\nand\nHolmes\n");
        // The text goes through QString to UTF-8, so the Greek forms reach the file as UTF-8
        // bytes.
        TestSupport::writeFile(
            m_tmp.path(), QStringLiteral("extra_list.txt"), QStringLiteral("the\tThe\tTHE\nof\nΟΔΟΣ\tοδος\n").toUtf8());
        // Level lists take their levels from the natural order of their whole
        // paths, so lists mixed with ours are copied beside them: the order
        // (extra_list.txt, then ngsl/...) must not hang on where the checkout
        // and the temporary folder happen to be.
        QVERIFY(QDir(m_tmp.path()).mkpath(QStringLiteral("ngsl")));
        // QFile::copy refuses to overwrite an existing file; m_tmp is fresh for each run of the
        // test program, so these copies are always made.
        for (const QString &name : { QStringLiteral("1_ngsl_1st_1000.txt"), QStringLiteral("2_ngsl_2nd_1000.txt") }) {
            QVERIFY(QFile::copy(listsDir() + QStringLiteral("/ref_lists/ngsl_1.01/") + name,
                m_tmp.filePath(QStringLiteral("ngsl/") + name)));
        }
    }

    // Each text gets four profile rows, tagged with its short name, for 20 rows in all; three
    // stats rows over all the texts make 23. A tag also names the row's expected folder,
    // expected/cli/<tag>.
    void outputsUnchanged_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString ngslCopy = QStringLiteral("@TMP@/ngsl/");
        const QStringList names = { QStringLiteral("wallpaper"), QStringLiteral("latin1"), QStringLiteral("sample"),
            QStringLiteral("docx"), QStringLiteral("pdf") };
        const QStringList all = texts();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString &text = all.at(i);
            // names and texts() must keep the same order and length, because names.at(i) labels
            // texts().at(i).
            const QByteArray name = names.at(i).toUtf8();
            QTest::newRow(QByteArray("profile-default-" + name).constData())
                << QStringList { QStringLiteral("profile"), QStringLiteral("--out"), QStringLiteral("@OUT@"), text };
            QTest::newRow(QByteArray("profile-list-case-" + name).constData())
                << QStringList { QStringLiteral("profile"), QStringLiteral("--highlight"), QStringLiteral("list"),
                       QStringLiteral("--case-sensitive"), QStringLiteral("--out"), QStringLiteral("@OUT@"), text };
            QTest::newRow(QByteArray("profile-w-" + name).constData())
                << QStringList { QStringLiteral("profile"), QStringLiteral("--token-definition"),
                       QStringLiteral("\\w+"), QStringLiteral("--list"), QStringLiteral("@TMP@/extra_list.txt"),
                       QStringLiteral("--list"), ngslCopy + QStringLiteral("1_ngsl_1st_1000.txt"),
                       QStringLiteral("--out"), QStringLiteral("@OUT@"), text };
            QTest::newRow(QByteArray("profile-master-ignore-" + name).constData())
                << QStringList { QStringLiteral("profile"), QStringLiteral("--master-list"),
                       QStringLiteral("@TMP@/master.txt"), QStringLiteral("--ignore-list"),
                       QStringLiteral("@TMP@/ignore.txt"), QStringLiteral("--ignore-word"), QStringLiteral("watson"),
                       QStringLiteral("--out"), QStringLiteral("@OUT@"), text };
        }
        // The three stats rows take every text at once. stats-stdout has no --out, so its outputs
        // are only stdout, stderr and status: filesBelow of a folder that was never made yields an
        // empty map.
        QTest::newRow("stats-default") << QStringList {
            QStringLiteral("stats"), QStringLiteral("--out"), QStringLiteral("@OUT@")
        } + all;
        QTest::newRow("stats-options") << QStringList { QStringLiteral("stats"), QStringLiteral("--case-sensitive"),
            QStringLiteral("--master-list"), QStringLiteral("@TMP@/master.txt"), QStringLiteral("--ignore-list"),
            QStringLiteral("@TMP@/ignore.txt"), QStringLiteral("--list"),
            ngslCopy + QStringLiteral("1_ngsl_1st_1000.txt"), QStringLiteral("--list"),
            ngslCopy + QStringLiteral("2_ngsl_2nd_1000.txt"), QStringLiteral("--list"),
            QStringLiteral("@TMP@/extra_list.txt"), QStringLiteral("--out"), QStringLiteral("@OUT@") }
                + all;
        QTest::newRow("stats-stdout") << QStringList { QStringLiteral("stats") } + all;
    }

    void outputsUnchanged()
    {
        QFETCH(QStringList, arguments);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Each row writes into m_tmp/out/<tag>, so the files of one row never show up in
        // another's.
        const QString out = m_tmp.filePath(QStringLiteral("out/") + tag);
        const QString dataDir = QDir(data(QString())).absolutePath();
        const QString lists = listsDir();
        // The order of places matters when marks are put back. The @OUT@ folder lies inside the
        // @TMP@ folder, so replacing @OUT@'s path first turns m_tmp/out/<tag>/x into @OUT@/x
        // rather than @TMP@/out/<tag>/x.
        const QList<std::pair<QString, QString>> places
            = { { QStringLiteral("@OUT@"), out }, { QStringLiteral("@TMP@"), m_tmp.path() },
                  { QStringLiteral("@DATA@"), dataDir }, { QStringLiteral("@LISTS@"), lists } };
        for (QString &argument : arguments) {
            for (const auto &[mark, place] : places)
                argument.replace(mark, place);
        }

        QProcess process;
        process.start(QStringLiteral(TALLYMERE_CLI_PATH), arguments);
        // A row may take up to five minutes; a timeout fails the row.
        QVERIFY(process.waitForFinished(300000));
        // Only a normal exit is required here. The exit code itself is stored below as the
        // "status" output and compared like any other output.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);

        // The bytes are taken by value, so each replacement changes a copy.
        const auto unplaced = [&places](QByteArray bytes) {
            for (const auto &[mark, place] : places)
                bytes.replace(place.toUtf8(), mark.toUtf8());
            return bytes;
        };
        Outputs actual;
        // The files the run wrote are kept byte for byte, without marks put back. The "out/"
        // prefix keeps their keys apart from stdout, stderr and status.
        for (auto [name, bytes] : filesBelow(out).asKeyValueRange())
            actual.insert(QStringLiteral("out/") + name, bytes);
        actual.insert(QStringLiteral("stdout"), unplaced(process.readAllStandardOutput()));
        actual.insert(QStringLiteral("stderr"), unplaced(process.readAllStandardError()));
        // The code is stored with a newline, so the status output reads like one line of text, for
        // example "0\n".
        actual.insert(QStringLiteral("status"), QByteArray::number(process.exitCode()) + '\n');

        const QString writeTo = qEnvironmentVariable("TALLYMERE_WRITE_EXPECTED");
        // In writing mode the row returns before any comparison, so it always passes. Its outputs
        // go to <folder>/<tag>/<name>.
        if (!writeTo.isEmpty()) {
            for (auto [name, bytes] : actual.asKeyValueRange())
                TestSupport::writeFile(writeTo, tag + QLatin1Char('/') + name, bytes);
            return;
        }
        const Outputs expected = filesBelow(data(QStringLiteral("expected/cli/")) + tag);
        // A tag with no expected folder fails with its name rather than being compared against an
        // empty set.
        QVERIFY2(!expected.isEmpty(), qPrintable(QStringLiteral("no expected outputs for ") + tag));
        // Comparing the keys first catches files that are missing or extra. Each file is then
        // compared byte for byte, and a mismatch reports its first differing line.
        QCOMPARE(actual.keys(), expected.keys());
        for (auto [name, bytes] : expected.asKeyValueRange()) {
            const QByteArray &got = actual.value(name);
            QVERIFY2(
                got == bytes, qPrintable(name + QLatin1Char(' ') + QString::fromUtf8(firstDifference(got, bytes))));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliOutputs)
#include "test_clioutputs.moc"
