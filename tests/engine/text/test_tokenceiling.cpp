#include "core/TextLimits.h"
#include "text/SearchBudget.h"
#include "text/TieredSearch.h"
#include "text/Tokenizer.h"

#include <QTest>

using namespace tallymere;

class TestTokenCeiling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ceiling_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // The default definition is cut by the letter scanner, any other by the expression.
        for (const QString &definition : { QStringLiteral("\\w*"), QStringLiteral("[\\p{L}]+") }) {
            const QByteArray name = definition.toUtf8();
            QTest::addRow("%s at the ceiling", name.constData())
                << definition << QStringLiteral("one, two; three.") << false;
            QTest::addRow("%s one beyond", name.constData())
                << definition << QStringLiteral("one two three four") << true;
            // Empty matches of the definition are not tokens and do not count.
            QTest::addRow("%s no tokens", name.constData()) << definition << QStringLiteral("... !!! ???") << false;
        }
    }

    // Both ways of cutting a text (kept spans and rows handed on) stop at the
    // ceiling with the same message.
    void ceiling()
    {
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY(tokenizer.ok());
        QCOMPARE(tokenizer->maxTokens(), TextLimits::MaxTokens);
        Tokenizer limited = *tokenizer;
        limited.setMaxTokens(3);

        const Result<QList<TokenSpan>> spans = limited.tokens(text);
        qsizetype handled = 0;
        const Status cut = limited.forEachPiece(text, [&handled](const TokenPiece &) { ++handled; });
        const QString message = TextLimits::tooManyTokens(3);
        QCOMPARE(spans.ok(), !refused);
        QCOMPARE(cut.ok(), !refused);
        if (refused) {
            QCOMPARE(spans.error(), message);
            QCOMPARE(cut.error(), message);
            QVERIFY(message.contains(QStringLiteral("more than 3 tokens")));
        } else {
            QCOMPARE(handled, spans->size() + 1);
        }
    }

    // The steps a text is charged depend on the definition and the text
    // alone: the same text is charged alike on every run, and a budget of
    // exactly that charge takes it on every run while one step less refuses
    // it on every run, whatever else the machine is doing.
    void stepBudgetIsDeterministic_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("words"); // words that each need more than the third tier's steps
        const QString word = QString(16, QLatin1Char('a'));
        QTest::newRow("alternatives over the same letters")
            << QStringLiteral("(a|a)*b|\\p{L}+") << QString(word + QStringLiteral(" ")).repeated(40) << qint64(40);
        QTest::newRow("nested repeats") << QStringLiteral("(?:a+)+b|\\p{L}+")
                                        << QString(word + QStringLiteral(", ")).repeated(30) << qint64(30);
        // Empty matches between the words: each search after one is charged too.
        QTest::newRow("with empty matches")
            << QStringLiteral("(a|a)*b|\\p{L}*") << QString(word + QStringLiteral(" .. ")).repeated(20) << qint64(20);
    }

    void stepBudgetIsDeterministic()
    {
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(qint64, words);
        const Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY(tokenizer.ok());
        const QList<TieredSearch::Tier> tiers = TieredSearch::tiersFor(Tokenizer::expression(definition));
        const auto noClock = std::chrono::hours(1);
        qint64 charged = -1;
        for (int run = 0; run < 3; ++run) {
            TieredSearch search(tiers, text, std::numeric_limits<qint64>::max(), noClock);
            qsizetype start = 0;
            qsizetype length = 0;
            qsizetype found = 0;
            while (search.next(start, length))
                ++found;
            QCOMPARE(search.stop(), TieredSearch::Stop::End);
            QCOMPARE(found, words);
            if (run == 0)
                charged = search.stepsCharged();
            QCOMPARE(search.stepsCharged(), charged);
        }
        QVERIFY2(charged > words * TieredSearch::FirstLimit * TieredSearch::Growth * TieredSearch::Growth,
            qPrintable(QString::number(charged)));

        Tokenizer atTheEdge = *tokenizer;
        atTheEdge.setWorkBudget({ charged, 0, noClock, std::chrono::nanoseconds(0) });
        Tokenizer oneStepShort = *tokenizer;
        oneStepShort.setWorkBudget({ charged - 1, 0, noClock, std::chrono::nanoseconds(0) });
        const QString refusal = oneStepShort.tooCostly(text.size());
        QVERIFY(refusal.startsWith(QStringLiteral("the token definition '%1' is too costly for this text: cutting its "
                                                  "%2 characters takes more than ")
                                       .arg(definition)
                                       .arg(text.size())));
        for (int run = 0; run < 3; ++run) {
            const Result<QList<TokenSpan>> taken = atTheEdge.tokens(text);
            QVERIFY2(taken.ok(), qPrintable(taken.error()));
            QCOMPARE(taken->size(), words);
            QCOMPARE(oneStepShort.tokens(text).error(), refusal);
            qsizetype pieces = 0;
            QVERIFY(atTheEdge.forEachPiece(text, [&pieces](const TokenPiece &) { ++pieces; }).ok());
            QCOMPARE(pieces, words + 1);
            QCOMPARE(oneStepShort.forEachPiece(text, [](const TokenPiece &) {}).error(), refusal);
        }
    }

    // A definition that finds each token in one pass is charged nothing, with
    // empty matches, lookbehinds and a long text alike.
    void singlePassDefinitionsCostNothing_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<qsizetype>("tokens");
        QTest::newRow("letters and apostrophes") << QStringLiteral("[\\p{L}']+") << qsizetype(40'000);
        QTest::newRow("word boundaries") << QStringLiteral("\\b\\w+\\b") << qsizetype(60'000);
        QTest::newRow("empty matches") << QStringLiteral("\\w*") << qsizetype(60'000);
        QTest::newRow("lookbehind") << QStringLiteral("(?<=\\s|^)\\p{L}+") << qsizetype(40'000);
    }

    void singlePassDefinitionsCostNothing()
    {
        QFETCH(QString, definition);
        QFETCH(qsizetype, tokens);
        Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY(tokenizer.ok());
        Tokenizer noSteps = *tokenizer;
        noSteps.setWorkBudget({ 0, 0, std::chrono::hours(1), std::chrono::nanoseconds(0) });
        const QString text = QStringLiteral("don't stop, it's fine ").repeated(10'000);
        const Result<QList<TokenSpan>> spans = noSteps.tokens(text);
        QVERIFY2(spans.ok(), qPrintable(spans.error()));
        QCOMPARE(spans->size(), tokens);
    }

    // Work the engine does not count is still stopped by the clock backstop:
    // with no time at all, at the first look at the clock, after
    // SearchBudget::CheckEvery searches.
    void clockBackstop()
    {
        Result<Tokenizer> tokenizer = Tokenizer::create(QStringLiteral("\\w+"));
        QVERIFY(tokenizer.ok());
        Tokenizer limited = *tokenizer;
        limited.setWorkBudget(
            { std::numeric_limits<qint64>::max() / 2, 0, std::chrono::nanoseconds(0), std::chrono::nanoseconds(0) });
        const QString text = QStringLiteral("word ").repeated(100);
        const QString message = limited.tooSlow(text.size());
        QVERIFY(message.startsWith(QStringLiteral("the token definition '\\w+' is too costly for this text: cutting "
                                                  "its 500 characters takes longer than 0.0 seconds")));
        QCOMPARE(limited.tokens(text).error(), message);
        qsizetype pieces = 0;
        QCOMPARE(limited.forEachPiece(text, [&pieces](const TokenPiece &) { ++pieces; }).error(), message);
        QCOMPARE(pieces, qsizetype(SearchBudget::CheckEvery - 1));
    }

    // The default budget scales with the text.
    void defaultBudgetScalesWithTheText()
    {
        Result<Tokenizer> tokenizer = Tokenizer::create(QStringLiteral("[\\p{L}']+"));
        QVERIFY(tokenizer.ok());
        QCOMPARE(tokenizer->allowedSteps(0), Tokenizer::DefaultWorkBudget.steps);
        QCOMPARE(tokenizer->allowedSteps(1'000'000), qint64(1'500'000'000));
        QCOMPARE(tokenizer->allowedTime(1'000'000), std::chrono::nanoseconds(std::chrono::seconds(40)));
    }

    // The empty definition would find no token in any text: it is refused
    // where a definition is compiled, for every caller alike.
    void emptyDefinitionIsRefused()
    {
        const Result<Tokenizer> tokenizer = Tokenizer::create(QString());
        QVERIFY(!tokenizer.ok());
        QCOMPARE(tokenizer.error(), Tokenizer::emptyDefinition());
    }
};

QTEST_GUILESS_MAIN(TestTokenCeiling)
#include "test_tokenceiling.moc"
