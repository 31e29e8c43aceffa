/*
 * Checks that LetterScanner, the code-point scan chosen only for the default definition, cuts text
 * exactly as the regular-expression tokenizer does. Each comparison builds two Tokenizers. One
 * uses the default definition; the other wraps the same pattern in a non-capturing group, which
 * forDefinition does not accept, so that one runs on the engine. outcome reduces each tokenizer's
 * result to one string: the token spans, the token and trailing lengths of each piece, or the
 * failure message. Fixed cases, every readable test document and seeded random Unicode texts are
 * compared this way.
 */
#include "documents/DocumentReader.h"
#include "text/LetterScanner.h"
#include "text/Tokenizer.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

// The default token definition is cut by a scan over code points; it must give
// the tokens the expression engine gives, on real texts and on any Unicode.
class TestLetterScanner : public QObject
{
    Q_OBJECT

    static const QString &definition()
    {
        // A function-local static, so the returned reference stays valid after the call.
        static const QString letters = QStringLiteral("[\\p{L}]+");
        return letters;
    }

    // The same definition written so that the expression engine cuts the text.
    static const QString &engineDefinition()
    {
        static const QString letters = QStringLiteral("(?:[\\p{L}]+)");
        return letters;
    }

    // Tokens, rows and failure of a tokenizer, as one text per outcome.
    static QString outcome(const Tokenizer &tokenizer, const QString &text)
    {
        // Both tokens and forEachPiece are checked, since each can fail on its own. A failure
        // becomes the whole outcome, so scanner and engine must fail with the same message.
        const Result<QList<TokenSpan>> spans = tokenizer.tokens(text);
        if (!spans.ok())
            return QStringLiteral("failed: ") + spans.error();
        QStringList got;
        for (const TokenSpan &span : *spans)
            got.append(QStringLiteral("%1+%2").arg(span.start).arg(span.length));
        QStringList rows;
        QString joined;
        const Status cut = tokenizer.forEachPiece(text, [&](const TokenPiece &piece) {
            rows.append(
                QString::number(piece.token.size()) + QLatin1Char('/') + QString::number(piece.token_ws.size()));
            joined += piece.token;
            joined += piece.token_ws;
        });
        if (!cut.ok())
            return QStringLiteral("rows failed: ") + cut.error();
        // The pieces must cover the whole text in order. A lost character makes this outcome
        // differ from the engine's.
        if (joined != text)
            return QStringLiteral("rows lose text");
        // Spans are written as start+length, then after | each piece as token size/trailing size.
        // For example, "ab cd" gives "0+2 3+2|0/0 2/1 2/0".
        return got.join(QLatin1Char(' ')) + QLatin1Char('|') + rows.join(QLatin1Char(' '));
    }

    static void compareWithEngine(const QString &text)
    {
        const Result<Tokenizer> scanned = Tokenizer::create(definition());
        const Result<Tokenizer> engine = Tokenizer::create(engineDefinition());
        QVERIFY(scanned.ok() && engine.ok());
        QCOMPARE(outcome(*scanned, text), outcome(*engine, text));
    }

private Q_SLOTS:
    void onlyTheDefaultDefinitionIsScanned()
    {
        QVERIFY(LetterScanner::forDefinition(definition()));
        QVERIFY(!LetterScanner::forDefinition(engineDefinition()));
        // Any other text, even the default with one apostrophe added, is left to the engine.
        QVERIFY(!LetterScanner::forDefinition(QStringLiteral("[\\p{L}]+'")));
    }

    void letterClasses()
    {
        const auto scanner = LetterScanner::forDefinition(definition());
        QVERIFY(scanner->isLetter(U'a'));
        QVERIFY(scanner->isLetter(U'\u00e9'));
        QVERIFY(scanner->isLetter(U'\U00010400')); // Deseret, beyond the basic plane
        QVERIFY(!scanner->isLetter(U'1'));
        QVERIFY(!scanner->isLetter(U'\u0301')); // a combining mark is not a letter
        // An emoji is a symbol, not a letter.
        QVERIFY(!scanner->isLetter(U'\U0001F600'));
        // The last code point, 0x10FFFF, is not a letter.
        QVERIFY(!scanner->isLetter(0x10FFFF));
    }

    void sameTokensAsTheEngine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("letters at both ends") << QStringLiteral("don't stop");
        QTest::newRow("no letter") << QStringLiteral("12 34 !");
        QTest::newRow("decomposed accent") << QStringLiteral("cafe\u0301 ok");
        QTest::newRow("pair at the end") << QStringLiteral("ab\U00010400");
        // The emoji is a surrogate pair and must not join the two letters around it into one
        // token.
        QTest::newRow("emoji between letters") << QStringLiteral("a\U0001F600b");
        // The engine refuses text that is not valid UTF-16; so does the default definition.
        QTest::newRow("lone high surrogate") << QStringLiteral("ab") + QChar(0xd801) + QStringLiteral("cd");
        QTest::newRow("lone low surrogate at the end") << QStringLiteral("ab") + QChar(0xdc01);
        // A low surrogate placed before a high one forms no pair, so both are lone.
        QTest::newRow("swapped pair") << QString(QChar(0xdc00)) + QChar(0xd800) + QStringLiteral("x");
    }

    void sameTokensAsTheEngine()
    {
        QFETCH(QString, text);
        compareWithEngine(text);
    }

    void sameTokensOnEveryTestText()
    {
        int texts = 0;
        // An empty name gives the root of the test data, which is walked through every subfolder.
        QDirIterator files(TestSupport::dataPath(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const DocumentContent content = get_content(path);
            // Files the reader cannot read are skipped. The count checked below still requires at
            // least five compared texts.
            if (!content.error.isEmpty())
                continue;
            compareWithEngine(content.text);
            // A failed QCOMPARE inside compareWithEngine only leaves that helper, so the failure
            // is checked here to name the file and stop.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(path));
            ++texts;
        }
        QVERIFY(texts >= 5);
    }

    // Random texts over the whole code space, weighted towards the places where
    // letters and non-letters meet, surrogates included (lone ones too).
    void sameTokensOnRandomUnicode()
    {
        // A fixed seed makes every run produce the same 300 texts, so a failure can be repeated
        // from its round number.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 300; ++round) {
            QString text;
            const int length = static_cast<int>(random.bounded(200));
            for (int i = 0; i < length; ++i) {
                char32_t c = 0;
                // Six equally likely cases: code points below the one-, two- and three-byte UTF-8
                // limits, the whole code space, combining marks, and ASCII letters.
                switch (random.bounded(6)) {
                case 0:
                    c = random.bounded(0x80);
                    break;
                case 1:
                    c = random.bounded(0x800);
                    break;
                case 2:
                    c = random.bounded(0x10000);
                    break;
                case 3:
                    c = random.bounded(0x110000);
                    break;
                case 4:
                    c = 0x300 + random.bounded(0x70); // combining marks
                    break;
                default:
                    c = U'a' + random.bounded(26);
                    break;
                }
                // Three in four surrogate values are replaced by x, so lone surrogates appear but
                // only now and then.
                if (c >= 0xd800 && c < 0xe000 && random.bounded(4) != 0)
                    c = U'x'; // lone surrogates, but not too often
                // A surrogate value is appended as one UTF-16 unit. Any other value goes through
                // fromUcs4, which gives a pair above 0xFFFF.
                if (c >= 0xd800 && c < 0xe000)
                    text.append(QChar(static_cast<char16_t>(c)));
                else
                    text.append(QStringView(QChar::fromUcs4(c)));
            }
            compareWithEngine(text);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
};

QTEST_GUILESS_MAIN(TestLetterScanner)
#include "test_letterscanner.moc"
