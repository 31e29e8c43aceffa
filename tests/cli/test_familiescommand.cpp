/*
 * Runs the families, validate and profile subcommands in the same process, and resets Settings
 * before each test. Families reads one or more lists and writes one file of the same name per list
 * into --out. Each line holds a headword and then its forms, and a word already in an earlier
 * list's family is dropped from later lists. Other tests check refusals that must leave the input
 * untouched, and check that the committed CEFR set equals what families makes from its two source
 * profiles. They also check that the set validates, gives the expected levels and colours in a
 * profile, and that an unknown set name is refused.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/InBuiltLists.h"
#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

namespace
{
// Only the noun index at the fixed path is checked to tell whether WordNet is installed.
bool wordNetInstalled()
{
    return QFileInfo::exists(QStringLiteral("/usr/share/wordnet/index.noun"));
}

// Folder of the committed CEFR set, inside the built-in sets folder.
QString cefrFolder()
{
    return QDir(InBuiltLists::setsFolder()).filePath(QStringLiteral("cefrj_1.5_and_octanove_1.0"));
}
} // namespace

class TestFamiliesCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    void writesFamiliesOfPlainLists()
    {
        const QString first = TestSupport::writeFile(m_dir.path(), QStringLiteral("in/first.txt"), "go\nhit\n");
        const QString second = TestSupport::writeFile(m_dir.path(), QStringLiteral("in/second.txt"), "went\nbig\n");
        const QString out = m_dir.filePath(QStringLiteral("out"));
        QString stdOut, stdErr;
        // The fixture folder is passed with --wordnet, so this run does not depend on an installed
        // database.
        QCOMPARE(
            run({ QStringLiteral("families"), QStringLiteral("--wordnet"),
                    TestSupport::dataPath(QStringLiteral("wordnet")), QStringLiteral("--out"), out, first, second },
                &stdOut, &stdErr),
            int(ExitOk));
        QVERIFY(stdOut.isEmpty());
        QVERIFY2(stdErr.contains(QStringLiteral("families with")), qPrintable(stdErr));
        // Forms come after the headword in the order the command writes them, not alphabetically.
        QCOMPARE(TestSupport::readFile(out + QStringLiteral("/first.txt")),
            QByteArray("go\tgone\twent\tgoes\tgoing\n"
                       "hit\thitting\thits\n"));
        // went belongs to go, a level lower.
        QCOMPARE(TestSupport::readFile(out + QStringLiteral("/second.txt")), QByteArray("big\tbigger\tbiggest\n"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString list = QStringLiteral("in/first.txt");
        // Arguments here are relative; refusals resolves them against the temporary folder and
        // adds --wordnet.
        QTest::newRow("no --out") << QStringList { list } << int(ExitUsage) << QStringLiteral("--out DIR is required");
        QTest::newRow("no list") << QStringList { QStringLiteral("--out"), QStringLiteral("out") } << int(ExitUsage)
                                 << QStringLiteral("at least one LIST");
        // Only the file name and separator are matched, since the rest is the reason reported for
        // the failed read.
        QTest::newRow("missing list") << QStringList { QStringLiteral("--out"), QStringLiteral("out"),
            QStringLiteral("in/none.txt") }
                                      << int(ExitFailure) << QStringLiteral("none.txt: ");
        // Because this row gives its own --wordnet, refusals adds no fixture and "nowhere" is used
        // as the database.
        QTest::newRow("no database") << QStringList { QStringLiteral("--wordnet"), QStringLiteral("nowhere"),
            QStringLiteral("--out"), QStringLiteral("out"), list }
                                     << int(ExitFailure) << QStringLiteral("Install WordNet");
        // The output would replace the list it is made from.
        QTest::newRow("output over input") << QStringList { QStringLiteral("--out"), QStringLiteral("in"), list }
                                           << int(ExitFailure) << QStringLiteral("refused to write");
    }

    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The list is written again before every row, with content the last check compares
        // against.
        TestSupport::writeFile(m_dir.path(), QStringLiteral("in/first.txt"), "go\n");
        const QString before = QDir::currentPath();
        // Relative paths in the rows resolve against the temporary folder from here on.
        QDir::setCurrent(m_dir.path());
        // The fixture database is put in front unless the row picks its own.
        if (!arguments.contains(QStringLiteral("--wordnet")))
            arguments = QStringList { QStringLiteral("--wordnet"), TestSupport::dataPath(QStringLiteral("wordnet")) }
                + arguments;
        QString stdOut, stdErr;
        const int exit = run(QStringList { QStringLiteral("families") } + arguments, &stdOut, &stdErr);
        // The working folder is restored before any QCOMPARE, because a failed comparison returns
        // from the function and would leave it changed for later tests.
        QDir::setCurrent(before);
        QCOMPARE(exit, status);
        QVERIFY2(stdErr.contains(message), qPrintable(stdErr));
        // Every refusal, including --out pointing at the list's own folder, must leave the input
        // list byte for byte as it was.
        QCOMPARE(TestSupport::readFile(m_dir.filePath(QStringLiteral("in/first.txt"))), QByteArray("go\n"));
    }

    // The committed CEFR lists are what the generator makes of the two profiles today.
    void cefrListsAreGenerated()
    {
        if (!wordNetInstalled())
            QSKIP("needs the installed WordNet database");
        // The two source profiles are in cefr_sources, next to the sets folder.
        const QString sources = QDir(InBuiltLists::setsFolder()).filePath(QStringLiteral("../cefr_sources"));
        const QString out = m_dir.filePath(QStringLiteral("cefr"));
        QString stdOut, stdErr;
        QCOMPARE(run({ QStringLiteral("families"), QStringLiteral("--out"), out,
                         sources + QStringLiteral("/cefrj-vocabulary-profile-1.5.csv"),
                         sources + QStringLiteral("/octanove-vocabulary-profile-c1c2-1.0.csv") },
                     &stdOut, &stdErr),
            int(ExitOk));
        const QStringList made = QDir(out).entryList(QDir::Files, QDir::Name);
        // The same file names must be made as are committed; the count is fixed at six.
        QCOMPARE(made, QDir(cefrFolder()).entryList(QDir::Files, QDir::Name));
        QCOMPARE(made.size(), 6);
        for (const QString &name : made) {
            // Files are compared as raw bytes, and the failure message names the script that
            // regenerates them.
            const bool same = TestSupport::readFile(out + QLatin1Char('/') + name)
                == TestSupport::readFile(cefrFolder() + QLatin1Char('/') + name);
            QVERIFY2(same, qPrintable(name + QStringLiteral(" differs: run scripts/make-cefr-lists.sh")));
        }
    }

    void cefrSetValidates()
    {
        QString stdOut, stdErr;
        QCOMPARE(
            run({ QStringLiteral("validate"), QStringLiteral("--in-built"), QStringLiteral("cefr") }, &stdOut, &stdErr),
            int(ExitOk));
        // The exact stdout is compared, so any extra line from validate fails the test.
        QCOMPARE(stdOut, QStringLiteral("All level lists are correct.\n"));
    }

    // Each word of a short text at the level a reader of the two profiles gives it
    // (0 = A1 ... 5 = C2): inflected forms at their headword's level.
    void profileWithTheCefrSet()
    {
        const QString text = TestSupport::writeFile(m_dir.path(), QStringLiteral("text.txt"),
            "The children went home. Better days abandoned us; she cried and kept reading novels, "
            "utterly exhausted; cloaks exuded a clamour.\n");
        const QString out = m_dir.filePath(QStringLiteral("profile"));
        QString stdOut, stdErr;
        QCOMPARE(run({ QStringLiteral("profile"), QStringLiteral("--in-built"), QStringLiteral("cefr"),
                         QStringLiteral("--highlight"), QStringLiteral("list"), QStringLiteral("--out"), out, text },
                     &stdOut, &stdErr),
            int(ExitOk));
        QHash<QString, int> levels;
        // Only lines with three fields are read. The first field is the level number and the
        // second is the word.
        for (const QByteArray &line : TestSupport::readFile(out + QStringLiteral("/words.tsv")).split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 3)
                levels.insert(QString::fromUtf8(fields.at(1)), fields.at(0).toInt());
        }
        const QList<QPair<const char *, int>> expected {
            { "children", 0 }, // child A1
            { "went", 0 }, // go A1
            { "better", 0 }, // good A1 (better is an A1 headword as well)
            { "abandoned", 2 }, // abandon B1 (the B2 adjective is the same form)
            { "cried", 0 }, // cry A1
            { "kept", 0 }, // keep A1
            { "reading", 0 }, // read A1
            { "novels", 1 }, // novel A2
            { "utterly", 3 }, // B2
            { "exhausted", 2 }, // exhausted B1
            { "cloaks", 4 }, // cloak C1
            { "exuded", 5 }, // exude C2
            { "clamour", 7 }, // in none of the lists: out of the lists, level 6 + 1
        };
        // A missing word reads as -1, so a word that is absent and a word at the wrong level both
        // fail, and the message shows the value found.
        for (const auto &[word, level] : expected)
            QVERIFY2(levels.value(QString::fromUtf8(word), -1) == level,
                qPrintable(QStringLiteral("%1: %2")
                               .arg(QString::fromUtf8(word))
                               .arg(levels.value(QString::fromUtf8(word), -1))));
        // The words are drawn in the set's own colours: A1 for "children", C2 for "exuded".
        const QByteArray html = TestSupport::readFile(out + QStringLiteral("/tagged.html"));
        // The first and last colour of the set stand for the A1 and C2 levels the comment above
        // names.
        const QStringList colors = InBuiltLists::setColors(QStringLiteral("cefr"));
        QVERIFY(html.contains(colors.first().toUtf8()));
        QVERIFY(html.contains(colors.last().toUtf8()));
    }

    void unknownSetIsRefused()
    {
        QString stdOut, stdErr;
        // A name with a path part is refused as an unknown set, not resolved as a folder.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--in-built"), QStringLiteral("../ngsl_1.01") },
                     &stdOut, &stdErr),
            int(ExitFailure));
        QVERIFY2(stdErr.contains(QStringLiteral("no built-in list set '../ngsl_1.01'")), qPrintable(stdErr));
        // The refusal message lists the names of the available sets.
        QVERIFY2(stdErr.contains(QStringLiteral("cefr, gsl, ngsl")), qPrintable(stdErr));
        QVERIFY(stdOut.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFamiliesCommand)
#include "test_familiescommand.moc"
