#include "core/TextLimits.h"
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
};

QTEST_GUILESS_MAIN(TestTokenCeiling)
#include "test_tokenceiling.moc"
