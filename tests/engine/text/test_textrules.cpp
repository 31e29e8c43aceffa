/*
 * Table-driven tests of pure text functions; no state passes between rows. UnicodeLowerCase is
 * checked on context rules such as final sigma, and Tokenizer on how it splits text into pieces of
 * a token and its trailing text. Tokenizer must also report invalid and too costly definitions
 * with an offset. The remaining tests cover the level labels and the known-level test for a word,
 * and FirstWord's start and length within a selection.
 */
#include "text/FirstWord.h"
#include "text/KnownLevels.h"
#include "text/LevelLabels.h"
#include "text/Tokenizer.h"
#include "text/UnicodeLowerCase.h"

#include <QTest>

using namespace tallymere;

// Lower-casing and tokenising, the two text rules every profile row rests on,
// and the first word of a selection, the word the profiler looks up.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lowerCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lower");
        QTest::newRow("ascii") << QStringLiteral("The GO") << QStringLiteral("the go");
        // Lowering İ gives i followed by a combining dot, so the result is one character longer
        // than the input.
        QTest::newRow("dotted capital I gives two characters")
            << QStringLiteral("\u0130stanbul") << QStringLiteral("i\u0307stanbul");
        // A capital sigma at the end of a word lowers to final ς; inside a word it lowers to σ.
        QTest::newRow("final sigma at the end")
            << QStringLiteral("\u039F\u0394\u039F\u03A3") << QStringLiteral("\u03BF\u03B4\u03BF\u03C2");
        QTest::newRow("sigma inside a word")
            << QStringLiteral("\u03A3\u0391\u03A3\u0391") << QStringLiteral("\u03C3\u03B1\u03C3\u03B1");
        // With no letter before it, a sigma is not final.
        QTest::newRow("lone sigma is not final") << QStringLiteral("\u03A3") << QStringLiteral("\u03C3");
        QTest::newRow("sigma before a space and before a tab")
            << QStringLiteral("\u039F\u03A3 \u039F\u03A3\tx") << QStringLiteral("\u03BF\u03C2 \u03BF\u03C2\tx");
        // An apostrophe followed by a letter still counts as inside the word, so the sigma stays
        // σ.
        QTest::newRow("sigma before an apostrophe then a letter")
            << QStringLiteral("\u0391\u03A3'\u0391") << QStringLiteral("\u03B1\u03C3'\u03B1");
        // The combining acute is skipped when looking back, so the sigma counts as following a
        // letter and is final.
        QTest::newRow("sigma after a mark")
            << QStringLiteral("\u0391\u0301\u03A3") << QStringLiteral("\u03B1\u0301\u03C2");
        QTest::newRow("letter beyond the basic plane")
            << QStringLiteral("\U00010400x") << QStringLiteral("\U00010428x");
        QTest::newRow("empty") << QString() << QString();
    }

    void lowerCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, lower);
        QCOMPARE(UnicodeLowerCase::lower(text), lower);
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        // The rows as "token|following" joined by "/".
        QTest::addColumn<QString>("rows");
        const QString letters = QStringLiteral("[\\p{L}]+");
        // The first piece has no token, only the text before the first token, here the two spaces.
        QTest::newRow("spaces, words, punctuation")
            << letters << QStringLiteral("  Hello, world!") << QStringLiteral("|  /Hello|, /world|!");
        // The apostrophe is not a letter, so don't gives two tokens, with ' as the text after don.
        QTest::newRow("apostrophe splits")
            << letters << QStringLiteral("don't stop") << QStringLiteral("|/don|'/t| /stop|");
        // U+0301 is a mark, so it ends cafe and follows it as non-token text.
        QTest::newRow("combining mark cuts the word")
            << letters << QStringLiteral("cafe\u0301s") << QStringLiteral("|/cafe|\u0301/s|");
        // With no match, the single piece is an empty token followed by the whole text.
        QTest::newRow("digits only") << letters << QStringLiteral("12 34") << QStringLiteral("|12 34");
        // Even empty text yields one piece, empty on both sides.
        QTest::newRow("empty text") << letters << QString() << QStringLiteral("|");
        QTest::newRow("letters beyond the basic plane") << letters << QStringLiteral("a \U00010400\U00010401 b")
                                                        << QStringLiteral("|/a| /\U00010400\U00010401| /b|");
        // The whole match is the token; the groups (a) and (b) do not split it.
        QTest::newRow("groups have no effect")
            << QStringLiteral("(a)(b)") << QStringLiteral("xabx") << QStringLiteral("|x/ab|x");
        // a* matches empty at each b. Empty matches make no token, so only aa becomes one.
        QTest::newRow("empty matches are skipped")
            << QStringLiteral("a*") << QStringLiteral("baab") << QStringLiteral("|b/aa|b");
        QTest::newRow("only empty matches") << QStringLiteral("x?") << QStringLiteral("abc") << QStringLiteral("|abc");
        // The empty matches around the pairs must not fall between the two halves of a pair, which
        // would split a character.
        QTest::newRow("empty matches beside a surrogate pair") << QStringLiteral(
            "z*") << QStringLiteral("\U00010400z\U00010400") << QStringLiteral("|\U00010400/z|\U00010400");
        // \w takes in accented Latin and Greek letters, so Unicode properties are in effect.
        QTest::newRow("\\w covers letters beyond ASCII")
            << QStringLiteral("\\w+") << QStringLiteral("caf\u00e9 na\u00efve \u03bf\u03b4\u03cc\u03c2")
            << QStringLiteral("|/caf\u00e9| /na\u00efve| /\u03bf\u03b4\u03cc\u03c2|");
        // (?=b) matches empty before each b and yields no token, yet the search still moves on and
        // finds c.
        QTest::newRow("lookahead matches nothing but goes on")
            << QStringLiteral("(?=b)|c") << QStringLiteral("abcb") << QStringLiteral("|ab/c|b");
    }

    void tokens()
    {
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(QString, rows);
        const Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY2(tokenizer.ok(), qPrintable(tokenizer.error()));
        const Result<QList<TokenPiece>> pieces = tokenizer->pieces(text);
        QVERIFY2(pieces.ok(), qPrintable(pieces.error()));
        QStringList got;
        QString joined;
        for (const TokenPiece &piece : *pieces) {
            got.append(piece.token.toString() + QLatin1Char('|') + piece.token_ws.toString());
            joined += piece.token.toString() + piece.token_ws.toString();
        }
        QCOMPARE(got.join(QLatin1Char('/')), rows);
        QCOMPARE(joined, text);
    }

    // A search the expression engine gives up must fail the text, not end it
    // early as if no token followed.
    void tooCostlyDefinitionFails_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        // Forty a's then ! never match (?:a+)+b. The nested quantifiers give so many ways to split
        // the run that the engine is expected to give up.
        const QString run = QString(40, QLatin1Char('a')) + QLatin1Char('!');
        // The offset is where the failing search began: 0 here, 5 after "on" (the space before the
        // run), and 1 after the empty match at 0.
        QTest::newRow("at the start") << QStringLiteral("(?:a+)+b|\\p{L}+") << run << 0;
        QTest::newRow("after tokens") << QStringLiteral("(?:a+)+b|\\p{L}+") << QStringLiteral("go on ") + run << 5;
        QTest::newRow("after an empty match")
            << QStringLiteral("(?:a+)+b|(?=!)|\\p{L}+") << QStringLiteral("!") + run << 1;
    }

    void tooCostlyDefinitionFails()
    {
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(int, offset);
        const Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY2(tokenizer.ok(), qPrintable(tokenizer.error()));
        // tokens and forEachPiece must both fail with this same message.
        const QString message = QStringLiteral("the token definition is too costly at offset %1").arg(offset);
        const Result<QList<TokenSpan>> spans = tokenizer->tokens(text);
        QVERIFY(!spans.ok());
        QCOMPARE(spans.error(), message);
        int rows = 0;
        const Status status = tokenizer->forEachPiece(text, [&rows](const TokenPiece &) { ++rows; });
        QVERIFY(!status.ok());
        QCOMPARE(status.error(), message);
    }

    void searchExpressionMatchesLikeTheTokenizer()
    {
        // The match must take in ï, so \w and \b follow Unicode rules in this expression as they
        // do in token definitions.
        const QRegularExpression expression = Tokenizer::expression(QStringLiteral("\\b\\w+\\b"));
        QVERIFY(expression.isValid());
        QCOMPARE(expression.match(QStringLiteral("--na\u00efve--")).captured(0), QStringLiteral("na\u00efve"));
    }

    void levelLabels_data()
    {
        QTest::addColumn<int>("level"); // -2: no level
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("menu");
        // Three lists: levels 0 to 2, ignore list 3, out of lists 4.
        QTest::newRow("first list") << 0 << QStringLiteral("1") << QStringLiteral("Word \"go\" is in level 1");
        QTest::newRow("third list") << 2 << QStringLiteral("3") << QStringLiteral("Word \"go\" is in level 3");
        QTest::newRow("ignore list") << 3 << QStringLiteral("Ignored")
                                     << QStringLiteral("Word \"go\" is in the ignore list");
        QTest::newRow("out of lists") << 4 << QStringLiteral("Out of lists")
                                      << QStringLiteral("Add \"go\" to ignore list");
        // No level is shown the same as a word out of every list.
        QTest::newRow("no level") << -2 << QStringLiteral("Out of lists")
                                  << QStringLiteral("Add \"go\" to ignore list");
    }

    void levelLabels()
    {
        QFETCH(int, level);
        QFETCH(QString, selection);
        QFETCH(QString, menu);
        const std::optional<int> given = level == -2 ? std::nullopt : std::optional<int>(level);
        QCOMPARE(LevelLabels::selectionLabel(given, 4), selection);
        QCOMPARE(LevelLabels::contextMenuEntry(QStringLiteral("go"), given, 4), menu);
    }

    void aboveTheKnownLists_data()
    {
        QTest::addColumn<int>("level"); // -2: no level
        QTest::addColumn<int>("known");
        QTest::addColumn<bool>("above");
        // Three lists: levels 0 to 2, ignore list 3, out of lists 4.
        QTest::newRow("known list") << 1 << 2 << false;
        QTest::newRow("first list above") << 2 << 2 << true;
        QTest::newRow("ignored is known") << 3 << 2 << false;
        QTest::newRow("out of lists") << 4 << 2 << true;
        QTest::newRow("no level") << -2 << 2 << true;
        QTest::newRow("none known") << 0 << 0 << true;
        QTest::newRow("ignored with none known") << 3 << 0 << false;
        // More lists known than loaded: only the words out of the lists are above.
        QTest::newRow("every list known") << 2 << 9 << false;
        QTest::newRow("out of lists, every list known") << 4 << 9 << true;
        // -1 stands before the first token and is not above.
        QTest::newRow("before the first token") << -1 << 0 << false;
    }

    void aboveTheKnownLists()
    {
        QFETCH(int, level);
        QFETCH(int, known);
        QFETCH(bool, above);
        const std::optional<qint64> given = level == -2 ? std::nullopt : std::optional<qint64>(level);
        QCOMPARE(KnownLevels::isAbove(given, known, 4), above);
    }

    void firstWordOfSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("word");
        QTest::addColumn<qsizetype>("start");
        QTest::newRow("one word") << QStringLiteral("cat") << QStringLiteral("cat") << qsizetype(0);
        QTest::newRow("leading spaces") << QStringLiteral("  cat sat") << QStringLiteral("cat") << qsizetype(2);
        // U+2029, the paragraph separator, counts as whitespace both before and after the word.
        QTest::newRow("across lines") << QStringLiteral("\u2029dogs\u2029cats") << QStringLiteral("dogs")
                                      << qsizetype(1);
        // Only whitespace ends the word, so the apostrophe and the comma stay in it.
        QTest::newRow("punctuation kept") << QStringLiteral("\tcat's, dog") << QStringLiteral("cat's,") << qsizetype(1);
        // With nothing but whitespace, start is the text's length and the word is empty.
        QTest::newRow("only spaces") << QStringLiteral(" \n ") << QString() << qsizetype(3);
        QTest::newRow("empty") << QString() << QString() << qsizetype(0);
    }

    void firstWordOfSelection()
    {
        QFETCH(QString, selection);
        QFETCH(QString, word);
        QFETCH(qsizetype, start);
        const FirstWord first = FirstWord::of(selection);
        QCOMPARE(first.in(selection), word);
        QCOMPARE(first.start, start);
        QCOMPARE(first.length, word.size());
    }

    void invalidDefinitionGivesMessageAndOffset()
    {
        // The unclosed bracket makes the pattern invalid.
        const Result<Tokenizer> tokenizer = Tokenizer::create(QStringLiteral("[\\p{L}+"));
        QVERIFY(!tokenizer.ok());
        QRegularExpression reference(QStringLiteral("[\\p{L}+"), QRegularExpression::UseUnicodePropertiesOption);
        // The error must be QRegularExpression's own message and offset for the pattern, built
        // with Unicode properties on.
        QCOMPARE(tokenizer.error(),
            QStringLiteral("%1 at offset %2").arg(reference.errorString()).arg(reference.patternErrorOffset()));
        QVERIFY(tokenizer.error().contains(QString::number(reference.patternErrorOffset())));
    }
};

QTEST_GUILESS_MAIN(TestTextRules)
#include "test_textrules.moc"
