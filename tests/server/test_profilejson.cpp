#include "ListSets.h"
#include "ProfileJson.h"

#include "config/Settings.h"

#include <QJsonArray>
#include <QTest>

using namespace tallymere;

// The work of one profiling request, called as the routes call it.
class TestProfileJson : public QObject
{
    Q_OBJECT

    std::optional<ListSets> m_sets;

    static ProfileInput oneText(const QString &text)
    {
        ProfileInput input;
        input.texts.append({ QStringLiteral("a.txt"), text });
        input.set = QStringLiteral("cefr");
        return input;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Settings::reset_to_defaults();
        Result<ListSets> sets = ListSets::build(QString());
        QVERIFY2(sets.ok(), qPrintable(sets.error()));
        m_sets = std::move(sets).value();
    }

    // A request past its time is answered 503, whatever it had done.
    void pastTheDeadline()
    {
        ServerLimits limits;
        limits.maxSeconds = 7;
        ProfileJson job(*m_sets, nullptr, limits);
        const auto error = job.run(oneText(QStringLiteral("The cat sat.")), ProfileJson::Clock::now());
        QVERIFY(error);
        QCOMPARE(error->status, 503);
        QCOMPARE(error->code, QStringLiteral("timeout"));
        QVERIFY2(error->message.contains(QStringLiteral("7 seconds")), qPrintable(error->message));
    }

    // Each request has a store of its own: what one profiles is not in the
    // next one's, and a set's tables are not changed by a request.
    void storesAreTheRequests()
    {
        const auto deadline = ProfileJson::Clock::now() + std::chrono::seconds(60);
        ProfileJson first(*m_sets, nullptr, ServerLimits());
        QVERIFY(!first.run(oneText(QStringLiteral("The cat sat.")), deadline));
        ProfileJson second(*m_sets, nullptr, ServerLimits());
        QVERIFY(!second.run(oneText(QStringLiteral("A dog.")), deadline));
        const auto rows = second.store().scalar(QStringLiteral("SELECT COUNT(*) FROM file_ids"));
        QVERIFY(rows.ok());
        QCOMPARE(rows->toInt(), 1);
        QCOMPARE(first.store().path(), QStringLiteral(":memory:"));
        const QJsonArray words = second.answer()
                                     .value(QStringLiteral("texts"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QStringLiteral("words"))
                                     .toArray();
        QCOMPARE(words.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProfileJson)
#include "test_profilejson.moc"
