#include "core/TextLimits.h"
#include "text/SearchBudget.h"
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

    // A definition whose every search is slow is stopped at its work budget,
    // within a few searches of it, with a message that names it.
    void workBudget_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("budgetMs");
        QTest::addColumn<qsizetype>("handled");
        const QString words = QStringLiteral("word ").repeated(100);
        // No time at all: the first look at the clock, after SearchBudget::CheckEvery searches, stops it.
        QTest::newRow("no time") << QStringLiteral("\\w+") << words << qint64(0)
                                 << qsizetype(SearchBudget::CheckEvery - 1);
        // Each search backtracks through every way of matching a run of a (some seconds in all).
        QTest::newRow("costly definition")
            << QStringLiteral("(a|a)*b|\\p{L}+")
            << QString(QString(16, QLatin1Char('a')) + QLatin1Char(' ')).repeated(400) << qint64(50) << qsizetype(-1);
    }

    void workBudget()
    {
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(qint64, budgetMs);
        QFETCH(qsizetype, handled);
        Result<Tokenizer> tokenizer = Tokenizer::create(definition);
        QVERIFY(tokenizer.ok());
        QVERIFY(tokenizer->tokens(QStringLiteral("aa a")).ok());
        Tokenizer limited = *tokenizer;
        limited.setWorkBudget({ std::chrono::milliseconds(budgetMs), std::chrono::nanoseconds(0) });

        const Result<QList<TokenSpan>> spans = limited.tokens(text);
        qsizetype pieces = 0;
        const Status cut = limited.forEachPiece(text, [&pieces](const TokenPiece &) { ++pieces; });
        const QString message = limited.tooCostly(text.size());
        QVERIFY(message.startsWith(QStringLiteral("the token definition '%1' is too costly for this text: cutting "
                                                  "its %2 characters takes longer than %3 seconds")
                                       .arg(definition)
                                       .arg(text.size())
                                       .arg(double(budgetMs) / 1000, 0, 'f', 1)));
        QCOMPARE(spans.error(), message);
        QCOMPARE(cut.error(), message);
        if (handled >= 0)
            QCOMPARE(pieces, handled);
        else
            QVERIFY(pieces < text.size() / 17);
    }

    // The default budget is far above what a definition that finds each token in one pass needs.
    void defaultBudgetScalesWithTheText()
    {
        Result<Tokenizer> tokenizer = Tokenizer::create(QStringLiteral("[\\p{L}']+"));
        QVERIFY(tokenizer.ok());
        QCOMPARE(tokenizer->allowedTime(0), std::chrono::nanoseconds(Tokenizer::DefaultWorkBudget.base));
        QCOMPARE(tokenizer->allowedTime(1'000'000), std::chrono::nanoseconds(std::chrono::seconds(4)));
        const QString text = QStringLiteral("don't stop, it's fine ").repeated(50'000);
        const Result<QList<TokenSpan>> spans = tokenizer->tokens(text);
        QVERIFY2(spans.ok(), qPrintable(spans.error()));
        QCOMPARE(spans->size(), 200'000);
    }
};

QTEST_GUILESS_MAIN(TestTokenCeiling)
#include "test_tokenceiling.moc"
