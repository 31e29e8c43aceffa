/*
 * Starts one in-process server through ServerFixture with small limits, then sends HTTP requests
 * to it through the fixture's httplib client. The tests cover the static page files and their
 * security headers, the refused CORS preflight, the health and set listings, and profiles from
 * JSON and multipart uploads. They also cover the three download formats and a table of bad
 * requests, each mapped to a status and an error code. The server is started once in initTestCase
 * and shared by every test, so the limits from smallLimits apply throughout. Helpers build request
 * bodies, read segments back, and write a DOCX whose one part inflates far beyond its packed size.
 */
#include "HostilePdf.h"
#include "ServerFixture.h"

#include "documents/DocxWriter.h"
#include "statistics/StatsTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <functional>

using namespace tallymere;

namespace
{
// The limits of the fixture's server: small, so that a test reaches them cheaply.
ServerOptions smallLimits()
{
    ServerOptions options;
    // 1 << 20 is 1 MiB. The badRequests rows go just past each limit: 4 texts, 201 words, and a
    // text of 1 MiB plus one character.
    options.limits.maxBodyBytes = 1 << 20;
    options.limits.maxWordsPerText = 200;
    options.limits.maxTexts = 3;
    options.limits.maxLists = 3;
    return options;
}

// The set defaults to "cefr" here, while the server's own default is "gsl" (see healthAndSets).
// Tests whose levels depend on cefr rely on this default.
QByteArray profileBody(const QJsonArray &texts, const QString &set = QStringLiteral("cefr"))
{
    return QJsonDocument(QJsonObject { { QStringLiteral("texts"), texts }, { QStringLiteral("set"), set } })
        .toJson(QJsonDocument::Compact);
}

QJsonObject named(const QString &name, const QString &text)
{
    return QJsonObject { { QStringLiteral("name"), name }, { QStringLiteral("text"), text } };
}

QJsonObject parse(const httplib::Result &result)
{
    // The result must be non-null, since it is dereferenced. A body that is not a JSON object
    // gives an empty object, so later lookups return default values.
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

// The whole text the segments give back, in order.
QString joinedSegments(const QJsonObject &text)
{
    QString joined;
    // Each segment is an array whose element 0 is its text and element 1 its level. Joining
    // element 0 in order must reproduce the sent text.
    for (const QJsonValue &segment : text.value(QStringLiteral("segments")).toArray())
        joined += segment.toArray().at(0).toString();
    return joined;
}

// The level each word's segment has, by the word.
QHash<QString, int> segmentLevels(const QJsonObject &text)
{
    QHash<QString, int> levels;
    // A repeated segment keeps the level of its last occurrence, because QHash::insert replaces.
    // Non-word segments such as "<" are keyed too.
    for (const QJsonValue &segment : text.value(QStringLiteral("segments")).toArray())
        levels.insert(segment.toArray().at(0).toString(), segment.toArray().at(1).toInt());
    return levels;
}

// A DOCX whose one part inflates to 66 MiB from a few hundred kilobytes.
QByteArray zipBombDocx(const QString &folder)
{
    // The archive is written to a file and then read back. Any failure gives an empty array.
    const QString path = folder + QStringLiteral("/bomb.docx");
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    // chunk is called with 0, 1, 2, ... until it returns an empty array, so a part can be written
    // in pieces without holding it whole.
    const auto write = [&](const QString &name, const std::function<QByteArray(int)> &chunk) {
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_BEST_SPEED))
            return false;
        for (int i = 0;; ++i) {
            const QByteArray bytes = chunk(i);
            if (bytes.isEmpty())
                break;
            entry.write(bytes);
        }
        entry.close();
        // The error is checked after close, when the compressed entry has been finished.
        return entry.getZipError() == UNZ_OK;
    };
    // One MiB of spaces compresses to very little. Chunks 1 through 66 write it 66 times, which is
    // the 66 MiB part.
    const QByteArray filler(1 << 20, ' ');
    // The content types and relationships parts come from DocxWriter, so the package looks like a
    // DOCX until its large part. && stops writing at the first failed entry.
    const bool written = write(QStringLiteral("[Content_Types].xml"), [](int i) {
        return i == 0 ? DocxWriter::contentTypesXml() : QByteArray();
    }) && write(QStringLiteral("_rels/.rels"), [](int i) {
        return i == 0 ? DocxWriter::packageRelationshipsXml() : QByteArray();
    }) && write(QStringLiteral("word/document.xml"), [&](int i) {
        if (i == 0)
            return QByteArray("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                              "main\"><w:body><w:p><w:r><w:t>");
        return i <= 66 ? filler : QByteArray();
    });
    // The zip is closed before reading so the archive's central directory is on disk.
    zip.close();
    QFile file(path);
    return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestServerRoutes : public QObject
{
    Q_OBJECT

    ServerFixture m_server;
    // Holds bomb.docx. It must live as long as the test object, because badRequests_data writes
    // the file here.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // start returns an error message, empty on success. Without a server, every later test
        // would fail, so this stops the run early.
        const QString error = m_server.start(smallLimits());
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The three page files, and nothing else of the resources or the disk;
    // every answer with the security headers and no CORS header.
    void pageFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("type");
        QTest::newRow("page") << "/" << 200 << "text/html; charset=utf-8";
        QTest::newRow("script") << "/tallymere.js" << 200 << "text/javascript; charset=utf-8";
        QTest::newRow("style") << "/tallymere.css" << 200 << "text/css; charset=utf-8";
        // The page's resources are served only on their fixed paths, not under their resource
        // folder.
        QTest::newRow("resource path") << "/page/index.html" << 404 << "application/json; charset=utf-8";
        // A climb out of the served folder is refused with a JSON 404, not a disk file.
        QTest::newRow("climbing out") << "/../CMakeLists.txt" << 404 << "application/json; charset=utf-8";
        QTest::newRow("unknown api") << "/api/nothing" << 404 << "application/json; charset=utf-8";
    }
    void pageFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, type);
        // Every row, 404s included, must have a non-empty body and the same headers. Errors carry
        // a JSON error body.
        const auto result = m_server.client()->Get(path.toStdString());
        QVERIFY(result);
        QCOMPARE(result->status, status);
        QCOMPARE(QString::fromStdString(result->get_header_value("Content-Type")), type);
        QVERIFY(!result->body.empty());
        QCOMPARE(result->get_header_value("Content-Security-Policy"),
            std::string("default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
                        "object-src 'none'; base-uri 'none'; frame-ancestors 'none'"));
        QCOMPARE(result->get_header_value("X-Content-Type-Options"), std::string("nosniff"));
        QCOMPARE(result->get_header_value("Referrer-Policy"), std::string("no-referrer"));
        QVERIFY(!result->has_header("Access-Control-Allow-Origin"));
    }

    void preflightGetsNoCors()
    {
        httplib::Headers headers { { "Origin", "http://elsewhere.example" },
            { "Access-Control-Request-Method", "POST" } };
        // A cross-origin preflight gets 405 and no CORS headers. A browser on another origin
        // therefore never gets permission to POST to the API.
        const auto result = m_server.client()->Options("/api/profile", headers);
        QVERIFY(result);
        QCOMPARE(result->status, 405);
        QVERIFY(!result->has_header("Access-Control-Allow-Origin"));
        QVERIFY(!result->has_header("Access-Control-Allow-Methods"));
    }

    void healthAndSets()
    {
        const auto health = m_server.client()->Get("/api/health");
        QVERIFY(health);
        // The body is compared byte for byte, so even a space added by the server fails the test.
        QCOMPARE(health->body, std::string("{\"ok\":true}"));

        const auto sets = m_server.client()->Get("/api/sets");
        QVERIFY(sets);
        QCOMPARE(sets->status, 200);
        const QJsonObject answer = parse(sets);
        QCOMPARE(answer.value(QStringLiteral("default")).toString(), QStringLiteral("gsl"));
        QStringList names;
        QJsonObject cefr;
        for (const QJsonValue &set : answer.value(QStringLiteral("sets")).toArray()) {
            names << set.toObject().value(QStringLiteral("name")).toString();
            if (names.last() == QLatin1String("cefr"))
                cefr = set.toObject();
        }
        // The sets are expected in exactly this order.
        QCOMPARE(names, (QStringList { QStringLiteral("cefr"), QStringLiteral("gsl"), QStringLiteral("ngsl") }));
        const QJsonArray levels = cefr.value(QStringLiteral("levels")).toArray();
        // cefr has 8 level entries. Index 0 carries level 1, and index 6 is the Non-List entry.
        QCOMPARE(levels.size(), 8);
        QCOMPARE(levels.at(0).toObject(),
            (QJsonObject { { QStringLiteral("level"), 1 }, { QStringLiteral("label"), QStringLiteral("1_cefr_a1") },
                { QStringLiteral("color"), QStringLiteral("#0b7a8a") } }));
        QCOMPARE(levels.at(6).toObject().value(QStringLiteral("label")).toString(), QStringLiteral("Non-List"));
        QCOMPARE(levels.at(6).toObject().value(QStringLiteral("color")).toString(), QStringLiteral("#ffa500"));
    }

    // One text: its segments give the text back exactly, markup as data; the
    // coverage and words are the profile's.
    void profileOneText()
    {
        // The text holds markup, an ampersand and quotes, which must come back as plain segment
        // text. The name holds "../" parts, which the server must strip.
        const QString text = QStringLiteral("The cat sat on the mat.\n<script>alert(1)</script> & \"so\"");
        const auto result = m_server.client()->Post("/api/profile",
            profileBody({ named(QStringLiteral("../../etc/essay.txt"), text) }).toStdString(), "application/json");
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        QJsonParseError error;
        const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(result->body), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // No "known" is sent, so 2 is the server's default.
        QCOMPARE(answer.value(QStringLiteral("known")).toInt(), 2);
        // A single text gets no statistics; uploadedListsSimplerWordsAndStats sends two and gets
        // them.
        QVERIFY(!answer.contains(QStringLiteral("stats")));
        const QJsonObject first = answer.value(QStringLiteral("texts")).toArray().at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("essay.txt"));
        QCOMPARE(joinedSegments(first), text);
        const QHash<QString, int> levels = segmentLevels(first);
        QCOMPARE(levels.value(QStringLiteral("cat")), 1);
        QCOMPARE(levels.value(QStringLiteral("mat")), 7);
        // "<" is not a word, so its segment has level 0.
        QCOMPARE(levels.value(QStringLiteral("<")), 0);
        QCOMPARE(levels.value(QStringLiteral("script")), 2);

        const QJsonArray coverage = first.value(QStringLiteral("coverage")).toArray();
        qint64 tokens = 0;
        for (const QJsonValue &row : coverage)
            tokens += row.toObject().value(QStringLiteral("tokens")).toInteger();
        // The ten words: the digit 1 and the signs are no words.
        QCOMPARE(tokens, 10);
        QCOMPARE(coverage.at(0).toObject().value(QStringLiteral("label")).toString(), QStringLiteral("1_cefr_a1"));
        // 6 of the 10 tokens are in the first level: 6 / 10 = 60%, sent as the string "60.0".
        QCOMPARE(coverage.at(0).toObject().value(QStringLiteral("tokens")).toInteger(), 6);
        QCOMPARE(coverage.at(0).toObject().value(QStringLiteral("tokens_pct")).toString(), QStringLiteral("60.0"));

        QJsonObject the;
        for (const QJsonValue &word : first.value(QStringLiteral("words")).toArray()) {
            if (word.toObject().value(QStringLiteral("word")).toString() == QLatin1String("the"))
                the = word.toObject();
        }
        // "The" and "the" count as one word, hence count 2.
        QCOMPARE(the,
            (QJsonObject { { QStringLiteral("word"), QStringLiteral("the") }, { QStringLiteral("level"), 1 },
                { QStringLiteral("count"), 2 }, { QStringLiteral("headword"), QStringLiteral("the") } }));
    }

    // Lists sent with the request, the simpler words of the words above the
    // known ones, and the statistics tables for two texts.
    void uploadedListsSimplerWordsAndStats()
    {
        // Both texts share the name "a.txt", so duplicate names are accepted. No set is sent, so
        // the uploaded lists stand in for one. With known 1, only the first list counts as known.
        const QJsonObject body {
            { QStringLiteral("texts"),
                QJsonArray { named(QStringLiteral("a.txt"), QStringLiteral("The dogs scrutinized the mice.")),
                    named(QStringLiteral("a.txt"), QStringLiteral("Dogs see.")) } },
            { QStringLiteral("lists"),
                QJsonArray {
                    named(QStringLiteral("first.txt"), QStringLiteral("the\nsee\ncheck\nanimal\nexamine\ninspect\n")),
                    named(QStringLiteral("second.txt"), QStringLiteral("dog\n")) } },
            { QStringLiteral("known"), 1 }
        };
        const auto result
            = m_server.client()->Post("/api/profile", QJsonDocument(body).toJson().toStdString(), "application/json");
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        const QJsonObject answer = parse(result);
        QStringList labels;
        for (const QJsonValue &level : answer.value(QStringLiteral("levels")).toArray())
            labels << level.toObject().value(QStringLiteral("label")).toString();
        // Labels come from the list names without their extension, followed by the Non-List and
        // Ignored levels.
        QCOMPARE(labels,
            (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("Non-List"),
                QStringLiteral("Ignored") }));
        const QJsonArray texts = answer.value(QStringLiteral("texts")).toArray();
        QCOMPARE(texts.size(), 2);
        // "dog" is the second list's; "dogs" is a form of no list.
        QCOMPARE(segmentLevels(texts.at(1).toObject()).value(QStringLiteral("see")), 1);
        // 3 is the Non-List level, the third label above.
        QCOMPARE(segmentLevels(texts.at(0).toObject()).value(QStringLiteral("dogs")), 3);
        const QJsonObject simpler = texts.at(0).toObject().value(QStringLiteral("simpler")).toObject();
        // "scrutinized" is above the known level, so it gets its simpler words from the known
        // list. The expected order differs from the order in first.txt.
        QCOMPARE(simpler.value(QStringLiteral("scrutinized")).toArray(),
            (QJsonArray { QStringLiteral("inspect"), QStringLiteral("check"), QStringLiteral("examine") }));
        // "the" is already in the known list, so it gets no entry.
        QVERIFY(!simpler.contains(QStringLiteral("the")));

        QStringList tables;
        for (const QJsonValue &table :
            answer.value(QStringLiteral("stats")).toObject().value(QStringLiteral("tables")).toArray())
            tables << table.toObject().value(QStringLiteral("label")).toString();
        // With two texts, the stats tables must match statsTables() in both labels and order.
        QStringList expected;
        for (const StatsTableInfo &info : statsTables())
            expected << info.tabLabel;
        QCOMPARE(tables, expected);
    }

    // A DOCX uploaded as a form's file is read as the window reads it.
    void multipartDocx()
    {
        DocxDocument document;
        // One paragraph of two runs. Joined, they give "The cat sat."
        document.paragraphs.append(
            { { { QStringLiteral("The cat "), QString() }, { QStringLiteral("sat."), QString() } } });
        const Result<QByteArray> docx = DocxWriter::package(document);
        QVERIFY(docx.ok());
        // The form sends set and known as plain fields and the DOCX as a file named story.docx.
        const auto [body, type] = ServerFixture::multipart(
            { { "set", {}, "cefr" }, { "known", {}, "3" }, { "text", "story.docx", docx.value() } });
        const auto result = m_server.client()->Post("/api/profile", body.toStdString(), type.toStdString());
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        const QJsonObject answer = parse(result);
        // The form field "3" is read as the number 3.
        QCOMPARE(answer.value(QStringLiteral("known")).toInt(), 3);
        const QJsonObject text = answer.value(QStringLiteral("texts")).toArray().at(0).toObject();
        QCOMPARE(text.value(QStringLiteral("name")).toString(), QStringLiteral("story.docx"));
        // trimmed ignores any whitespace the DOCX reading puts around the paragraph.
        QCOMPARE(joinedSegments(text).trimmed(), QStringLiteral("The cat sat."));
    }

    void downloads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("start");
        // DOCX and XLSX are zip archives, so only their "PK" start is checked.
        QTest::newRow("docx") << "docx" << QByteArray("PK");
        QTest::newRow("xlsx") << "xlsx" << QByteArray("PK");
        // The TSV is checked through its first data row. "The cat sat on the mat." has 6 tokens
        // and 5 types. Row 1 holds 5 tokens, 5 / 6 = 83.33%, and 4 types, 4 / 5 = 80.0%.
        QTest::newRow("tsv") << "tsv"
                             << QByteArray("row_id\tlist_name\tlevel\ttokens\ttokens_%\ttokens_agg_%\t"
                                           "types\ttypes_%\ttypes_agg_%\theadwords\theadwords_%\theadwords_agg_%\n"
                                           "1\t1_cefr_a1\t1\t5\t83.33\t83.33\t4\t80.0\t80.0\t4\t80.0\t80.0\n");
    }
    void downloads()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, start);
        // The kind is the last path part, e.g. "/api/download/tsv".
        const auto result = m_server.client()->Post(QString(QStringLiteral("/api/download/") + kind).toStdString(),
            profileBody({ named(QStringLiteral("a.txt"), QStringLiteral("The cat sat on the mat.")) }).toStdString(),
            "application/json");
        QVERIFY(result);
        QCOMPARE(result->status, 200);
        QVERIFY(QString::fromStdString(result->get_header_value("Content-Disposition"))
                    .startsWith(QStringLiteral("attachment; filename=")));
        // On failure, the message shows the first 200 bytes of the body.
        QVERIFY2(QByteArray::fromStdString(result->body).startsWith(start), result->body.substr(0, 200).c_str());
    }

    // Each bad request is refused with its own status and code, and the
    // server answers the next request.
    void badRequests_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // An empty content type makes badRequests send the body as a form's file instead of raw
        // JSON.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QByteArray json = "application/json";
        const auto text = [](const QString &words) { return profileBody({ named(QStringLiteral("t.txt"), words) }); };
        QTest::newRow("malformed JSON") << "POST"
                                        << "/api/profile" << json << QByteArray("{\"texts\": [") << 400
                                        << "malformed_json";
        QTest::newRow("not an object") << "POST"
                                       << "/api/profile" << json << QByteArray("[1, 2]") << 400 << "malformed_json";
        // The JSON is well formed but of the wrong shape, so it gets a different code from
        // malformed JSON.
        QTest::newRow("text not a string")
            << "POST"
            << "/api/profile" << json << QByteArray("{\"texts\": [{\"name\": \"a\", \"text\": 3}]}") << 400
            << "bad_request";
        QTest::newRow("no text") << "POST"
                                 << "/api/profile" << json << QByteArray("{\"texts\": []}") << 400 << "no_text";
        // A set name shaped like a path is refused as unknown.
        QTest::newRow("unknown set") << "POST"
                                     << "/api/profile" << json
                                     << profileBody({ named(QStringLiteral("a"), QStringLiteral("cat")) },
                                            QStringLiteral("../../etc/passwd"))
                                     << 400 << "unknown_set";
        QTest::newRow("known below 0") << "POST"
                                       << "/api/profile" << json
                                       << QByteArray("{\"texts\": [{\"text\": \"a\"}], \"known\": -1}") << 400
                                       << "bad_known";
        // Four texts are one more than the limit of 3.
        QTest::newRow("too many texts") << "POST"
                                        << "/api/profile" << json
                                        << profileBody({ named(QStringLiteral("a"), QStringLiteral("a")),
                                               named(QStringLiteral("b"), QStringLiteral("b")),
                                               named(QStringLiteral("c"), QStringLiteral("c")),
                                               named(QStringLiteral("d"), QStringLiteral("d")) })
                                        << 413 << "too_many_texts";
        // 201 words are one more than the limit of 200.
        QTest::newRow("too many words") << "POST"
                                        << "/api/profile" << json << text(QStringLiteral("word ").repeated(201)) << 413
                                        << "too_many_words";
        // The text alone is one character over 1 MiB, and the JSON around it adds more. The text
        // is one word, so the word limit is not what trips.
        QTest::newRow("body too large") << "POST"
                                        << "/api/profile" << json << text(QString((1 << 20) + 1, QLatin1Char('a')))
                                        << 413 << "body_too_large";
        QTest::newRow("unreadable list") << "POST"
                                         << "/api/profile" << json
                                         << QByteArray(
                                                "{\"texts\": [{\"text\": \"a\"}], \"lists\": [{\"name\": \"bad.txt\", "
                                                "\"text\": \"a\\u0000b\"}]}")
                                         << 422 << "unreadable_list";
        // The bomb is built when the data table is made, inside m_dir.
        QTest::newRow("zip bomb") << "POST"
                                  << "/api/profile" << QByteArray() << zipBombDocx(m_dir.path()) << 422
                                  << "unreadable_document";
        QTest::newRow("nested forms") << "POST"
                                      << "/api/profile" << QByteArray() << HostilePdf::nestedFormsPdf(5, 10) << 422
                                      << "unreadable_document";
        // "MZ" matches neither the DOCX nor the PDF start.
        QTest::newRow("other document") << "POST"
                                        << "/api/profile" << QByteArray() << QByteArray("MZ") << 422
                                        << "unsupported_document";
        QTest::newRow("wrong method") << "GET"
                                      << "/api/profile" << QByteArray() << QByteArray() << 405 << "method_not_allowed";
        // A JSON object without the expected field is answered as malformed_json here, not
        // bad_request.
        QTest::newRow("login without password field")
            << "POST"
            << "/api/login" << json << QByteArray("{\"pass\": 1}") << 400 << "malformed_json";
    }
    void badRequests()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // One client serves the send below. The health check afterwards takes a fresh client.
        auto client = m_server.client();
        const auto send = [&]() -> httplib::Result {
            if (method == QLatin1String("GET"))
                return client->Get(path.toStdString());
            if (!contentType.isEmpty())
                return client->Post(path.toStdString(), body.toStdString(), contentType.toStdString());
            // A document, sent as a form's file under a name that says its kind.
            const QByteArray name = body.startsWith("PK") ? "bomb.docx"
                : body.startsWith("%PDF")                 ? "forms.pdf"
                                                          : "a.exe";
            const auto [form, type] = ServerFixture::multipart({ { "text", name, body } });
            return client->Post(path.toStdString(), form.toStdString(), type.toStdString());
        };
        const httplib::Result result = send();
        QVERIFY(result);
        QCOMPARE(result->status, status);
        // Every refusal must carry an error object with the expected code and a non-empty message.
        const QJsonObject error = parse(result).value(QStringLiteral("error")).toObject();
        QCOMPARE(error.value(QStringLiteral("code")).toString(), code);
        QVERIFY(!error.value(QStringLiteral("message")).toString().isEmpty());

        // A fresh request after the refusal must still get 200, so a bad request must not leave
        // the server unable to answer.
        const auto next = m_server.client()->Get("/api/health");
        QVERIFY(next);
        QCOMPARE(next->status, 200);
    }
};

// Uses a QCoreApplication, since no GUI is needed for HTTP requests.
QTEST_GUILESS_MAIN(TestServerRoutes)
#include "test_serverroutes.moc"
