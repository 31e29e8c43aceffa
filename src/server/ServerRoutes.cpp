/*
 * Serves the page's files and the JSON API on an httplib server. Each protected API route first
 * passes authorised, which checks the Authorization header or the cookie against the shared
 * PasswordGate. Profile and download then go through runProfile: it reads the upload (multipart
 * parts or a JSON body) within the limits, takes a turn of the WorkGate and runs a ProfileJson job
 * against a deadline. Errors are turned into ApiError JSON by answerError, including those the
 * library raises itself. Login and logout set or clear the session cookie, which is marked Secure
 * when serving over TLS.
 */
#include "ServerRoutes.h"

#include "ProfileJson.h"

#include "documents/DocxWriter.h"
#include "formats/TableFormats.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <httplib.h>

#include <thread>

namespace tallymere
{

namespace
{
// The content type of every JSON answer; answerJson is its only user.
const char *const kJson = "application/json; charset=utf-8";
// How many seconds a client turned away for a full queue is asked to wait.
constexpr int kRetryAfterSeconds = 5;

// One served page file: the URL path, the Qt resource it is read from and its content type.
// kPageFiles drives both pageResource and the GET routes made in install, so a new page file needs
// only a new row.
struct PageFile {
    const char *path;
    const char *resource;
    const char *type;
};
const PageFile kPageFiles[] = {
    { "/", ":/page/index.html", "text/html; charset=utf-8" },
    { "/tallymere.js", ":/page/tallymere.js", "text/javascript; charset=utf-8" },
    { "/tallymere.css", ":/page/tallymere.css", "text/css; charset=utf-8" },
};

// The API paths and the methods each answers; any other method is refused with 405.
struct ApiPath {
    const char *path;
    const char *allow;
};
// install registers the 405 refusals from this table, so a path routed in install but missing here
// gets no refusals for its other methods.
const ApiPath kApiPaths[] = {
    { "/api/health", "GET" },
    { "/api/sets", "GET" },
    { "/api/profile", "POST" },
    { "/api/login", "POST" },
    { "/api/logout", "POST" },
    { "/api/download/docx", "POST" },
    { "/api/download/tsv", "POST" },
    { "/api/download/xlsx", "POST" },
};

// httplib gives an empty string for an absent header, so an absent header reaches the password
// check as an empty QString.
QString header(const httplib::Request &request, const char *name)
{
    return QString::fromStdString(request.get_header_value(name));
}

bool isMultipart(const httplib::Request &request)
{
    return request.is_multipart_form_data();
}
} // namespace

// m_sets and m_password are kept as references, so their owner must keep them alive as long as the
// routes. The gate admits limits.maxActive jobs at once, queues up to maxQueued more, and lets
// each wait maxQueueSeconds.
ServerRoutes::ServerRoutes(const ListSets &sets, std::shared_ptr<const WordNetDatabase> wordNet, PasswordGate &password,
    const ServerLimits &limits, bool tls)
    : m_sets(sets)
    , m_wordNet(std::move(wordNet))
    , m_password(password)
    , m_limits(limits)
    , m_tls(tls)
    , m_gate(limits.maxActive, limits.maxQueued, std::chrono::seconds(limits.maxQueueSeconds))
{
}

// Exact match over the three rows: "/" gives the page, while "/index.html" gives null.
const char *ServerRoutes::pageResource(const std::string &path)
{
    for (const PageFile &file : kPageFiles) {
        if (path == file.path)
            return file.resource;
    }
    return nullptr;
}

void ServerRoutes::answerJson(httplib::Response &response, const QByteArray &json) const
{
    response.set_content(json.constData(), static_cast<size_t>(json.size()), kJson);
}

void ServerRoutes::answerError(httplib::Response &response, const ApiError &error) const
{
    response.status = error.status;
    // For example, the busy answer carries retryAfter 5 and so sends "Retry-After: 5"; a value of
    // zero sends no header.
    if (error.retryAfter > 0)
        response.set_header("Retry-After", std::to_string(error.retryAfter));
    // The login form's own refusal asks no browser for Basic credentials.
    if (error.status == 401 && error.code != QLatin1String("wrong_password"))
        response.set_header("WWW-Authenticate", "Basic realm=\"Tallymere\"");
    answerJson(response, error.json());
}

// On false the response already holds the 401, and the caller must write nothing more.
bool ServerRoutes::authorised(const httplib::Request &request, httplib::Response &response)
{
    if (m_password.admits(header(request, "Authorization"), header(request, "Cookie")))
        return true;
    // A wrong password (not a missing one) is answered late, later each time.
    if (request.has_header("Authorization"))
        std::this_thread::sleep_for(m_password.failed(QString::fromStdString(request.remote_addr)));
    // answerError adds the Basic challenge here, because the code is not wrong_password; the
    // header is removed just below for the page's own requests, so this order matters.
    answerError(response,
        { 401, QStringLiteral("unauthorized"), QStringLiteral("The class password is needed: log in first."), 0 });
    // The page asks with its own login form: a Basic challenge would make the
    // browser hold the page's request behind a password dialog of its own.
    if (request.has_header("X-Requested-With"))
        response.headers.erase("WWW-Authenticate");
    return false;
}

// Must run before the server listens; the handlers capture this, so the routes must outlive the
// server.
void ServerRoutes::install(httplib::Server &server)
{
    // A body larger than this is refused by the library with 413, which the error handler below
    // rewrites as body_too_large.
    server.set_payload_max_length(static_cast<size_t>(m_limits.maxBodyBytes));
    // Reads and writes time out after 30 seconds; an idle keep-alive connection is closed after 5
    // seconds or after 1000 requests.
    server.set_read_timeout(30, 0);
    server.set_write_timeout(30, 0);
    server.set_keep_alive_timeout(5);
    server.set_keep_alive_max_count(1000);

    // Security headers on every answer, errors included; no CORS header ever.
    server.set_post_routing_handler([](const httplib::Request &, httplib::Response &response) {
        response.set_header("Content-Security-Policy",
            "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self' data:; object-src 'none'; "
            "base-uri 'none'; frame-ancestors 'none'");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Referrer-Policy", "no-referrer");
        response.set_header("Cache-Control", "no-store");
    });
    // Errors the library answers itself (a body too large, no such path) in the API's JSON.
    server.set_error_handler([this](const httplib::Request &, httplib::Response &response) {
        // The error handler also runs after a route that set a 4xx or 5xx status. A route that
        // already wrote its ApiError body keeps it; only the library's bare errors are rewritten.
        if (!response.body.empty())
            return;
        switch (response.status) {
        case 413:
            answerError(response,
                ApiError::tooLarge(QStringLiteral("body_too_large"),
                    QStringLiteral("The request is larger than %1 MB.").arg(m_limits.maxBodyBytes >> 20)));
            break;
        case 404:
            answerError(response, { 404, QStringLiteral("not_found"), QStringLiteral("There is nothing here."), 0 });
            break;
        default:
            answerError(response,
                { response.status, QStringLiteral("http_error"),
                    QStringLiteral("The request could not be answered (HTTP %1).").arg(response.status), 0 });
        }
    });
    // Any exception thrown by a handler becomes a generic 500, and its message is not sent.
    server.set_exception_handler([this](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
        answerError(
            response, { 500, QStringLiteral("server_error"), QStringLiteral("The request could not be answered."), 0 });
    });

    for (const PageFile &file : kPageFiles) {
        // file is captured by value; its members point at string literals, so they stay valid for
        // the server's life.
        server.Get(file.path, [file](const httplib::Request &, httplib::Response &response) {
            // The resource is read again on each request. A failed open leaves a 500 with no body,
            // which the error handler then answers as http_error.
            QFile resource(QString::fromLatin1(file.resource));
            if (!resource.open(QIODevice::ReadOnly)) {
                response.status = 500;
                return;
            }
            const QByteArray bytes = resource.readAll();
            response.set_content(bytes.constData(), static_cast<size_t>(bytes.size()), file.type);
        });
    }

    // The health check needs no password.
    server.Get("/api/health", [this](const httplib::Request &, httplib::Response &response) {
        answerJson(response, QByteArrayLiteral("{\"ok\":true}"));
    });
    server.Get("/api/sets", [this](const httplib::Request &request, httplib::Response &response) {
        if (authorised(request, response))
            sets(response);
    });
    server.Post("/api/profile", [this](const httplib::Request &request, httplib::Response &response) {
        if (authorised(request, response))
            profile(request, response);
    });
    // kind points at a string literal, so capturing the pointer in the handler is enough.
    for (const char *kind : { "docx", "tsv", "xlsx" }) {
        server.Post(std::string("/api/download/") + kind,
            [this, kind](const httplib::Request &request, httplib::Response &response) {
                if (authorised(request, response))
                    download(request, response, QString::fromLatin1(kind));
            });
    }
    // Login and logout are not behind authorised: login is how a client obtains the cookie.
    server.Post("/api/login",
        [this](const httplib::Request &request, httplib::Response &response) { login(request, response); });
    server.Post("/api/logout",
        [this](const httplib::Request &request, httplib::Response &response) { logout(request, response); });

    // Any other method on an API path: 405 with the methods it answers.
    for (const ApiPath &api : kApiPaths) {
        // For example, GET /api/profile gets 405 with "Allow: POST" and the message "/api/profile
        // answers POST only, not GET."
        const auto refuse = [this, api](const httplib::Request &request, httplib::Response &response) {
            response.set_header("Allow", api.allow);
            answerError(response,
                { 405, QStringLiteral("method_not_allowed"),
                    QStringLiteral("%1 answers %2 only, not %3.")
                        .arg(QLatin1String(api.path), QLatin1String(api.allow), QString::fromStdString(request.method)),
                    0 });
        };
        // The refusal goes on whichever of GET or POST the path does not answer, and on PUT,
        // DELETE, PATCH and OPTIONS.
        if (std::string_view(api.allow) == "GET")
            server.Post(api.path, refuse);
        else
            server.Get(api.path, refuse);
        server.Put(api.path, refuse);
        server.Delete(api.path, refuse);
        server.Patch(api.path, refuse);
        server.Options(api.path, refuse);
    }
}

// Answers {"sets":[{"name","label","levels"},...],"default":name}, with the sets in the order
// m_sets gives them.
void ServerRoutes::sets(httplib::Response &response) const
{
    QJsonArray sets;
    for (const ListSet &set : m_sets.sets()) {
        sets.append(QJsonObject { { QStringLiteral("name"), set.name }, { QStringLiteral("label"), set.label },
            { QStringLiteral("levels"), set.levelsJson() } });
    }
    const QJsonObject answer { { QStringLiteral("sets"), sets }, { QStringLiteral("default"), m_sets.defaultName() } };
    answerJson(response, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// The input is read and checked before a gate turn is taken, so a malformed or oversized upload
// neither waits for a slot nor holds one.
bool ServerRoutes::runProfile(
    const httplib::Request &request, httplib::Response &response, ProfileJson &job, bool withStats)
{
    ProfileInput input;
    std::optional<ApiError> error;
    if (isMultipart(request)) {
        QList<UploadPart> parts;
        for (const auto &[field, file] : request.files) {
            parts.append({ QString::fromStdString(field), QString::fromStdString(file.filename),
                QByteArray::fromStdString(file.content) });
        }
        error = ProfileInput::fromParts(parts, m_limits, input);
    } else {
        error = ProfileInput::fromJson(QByteArray::fromStdString(request.body), m_limits, input);
    }
    if (error) {
        answerError(response, *error);
        return false;
    }

    // The turn lasts only until runProfile returns. download therefore packages its file after the
    // slot has been freed.
    const WorkGate::Turn turn(m_gate);
    // QueueFull and TimedOut both give the same 503 busy answer.
    if (turn.admission() != WorkGate::Admission::Granted) {
        answerError(response,
            { 503, QStringLiteral("busy"),
                QStringLiteral("The server is busy with other texts; try again in a few seconds."),
                kRetryAfterSeconds });
        return false;
    }
    // The deadline is counted from the moment the turn is granted, so time spent in the queue does
    // not shorten the job's maxSeconds.
    error = job.run(input, ProfileJson::Clock::now() + std::chrono::seconds(m_limits.maxSeconds), withStats);
    if (error) {
        answerError(response, *error);
        return false;
    }
    return true;
}

// withStats is false, because the profile answer does not read job.store().
void ServerRoutes::profile(const httplib::Request &request, httplib::Response &response)
{
    ProfileJson job(m_sets, m_wordNet, m_limits);
    if (runProfile(request, response, job, false))
        answerJson(response, QJsonDocument(job.answer()).toJson(QJsonDocument::Compact));
}

void ServerRoutes::download(const httplib::Request &request, httplib::Response &response, const QString &kind)
{
    ProfileJson job(m_sets, m_wordNet, m_limits);
    // The statistics are computed only for tsv and xlsx, the two kinds that read job.store().
    if (!runProfile(request, response, job, kind != QLatin1String("docx")))
        return;
    QByteArray bytes;
    std::string type;
    QString error;
    // Each branch sets bytes, type and, on failure, error; any non-empty error turns the answer
    // into a 500.
    if (kind == QLatin1String("docx")) {
        const Result<QByteArray> package = DocxWriter::package(job.docx());
        bytes = package.ok() ? package.value() : QByteArray();
        error = package.ok() ? QString() : package.error();
        type = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
    } else if (kind == QLatin1String("tsv")) {
        // The coverage table, as `tallymere-cli stats` prints it.
        const Result<TextRows> rows = readStatsTable(job.store(), QStringLiteral("stats_coverage"));
        bytes = rows.ok() ? tsvText(rows.value()).toUtf8() : QByteArray();
        error = rows.ok() ? QString() : rows.error();
        type = "text/tab-separated-values; charset=utf-8";
    } else {
        // The workbook writer writes a file: it goes into a folder of this
        // request alone, read back and removed.
        QTemporaryDir folder;
        // file is declared after folder, so it is closed before the folder and the workbook in it
        // are removed at the end of this block.
        const QString path = folder.filePath(QStringLiteral("tallymere.xlsx"));
        const Status written = folder.isValid() ? export_stats_workbook(job.store(), path)
                                                : Status::failure(QStringLiteral("no temporary folder"));
        QFile file(path);
        if (written.ok() && file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        else
            error = written.ok() ? file.errorString() : written.error();
        type = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    }
    if (!error.isEmpty()) {
        answerError(response,
            { 500, QStringLiteral("server_error"), QStringLiteral("The file could not be made: ") + error, 0 });
        return;
    }
    // This gives tallymere.docx, tallymere.xlsx or stats_coverage.tsv.
    const std::string name = kind == QLatin1String("tsv") ? "stats_coverage.tsv" : "tallymere." + kind.toStdString();
    response.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    response.set_content(bytes.constData(), static_cast<size_t>(bytes.size()), type);
}

void ServerRoutes::login(const httplib::Request &request, httplib::Response &response)
{
    // Invalid JSON yields a null document whose object() is empty, so password is undefined and
    // the request gets the 400 below.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
    const QJsonValue password = document.object().value(QStringLiteral("password"));
    if (!document.isObject() || !password.isString()) {
        answerError(response,
            ApiError::badRequest(QStringLiteral("malformed_json"), QStringLiteral("Send {\"password\": \"...\"}.")));
        return;
    }
    // When no password is set, any well-formed login succeeds and no cookie is set.
    if (!m_password.enabled()) {
        answerJson(response, QByteArrayLiteral("{\"ok\":true}"));
        return;
    }
    const QString client = QString::fromStdString(request.remote_addr);
    // An empty token means the password was refused.
    const QString token = m_password.login(password.toString());
    if (token.isEmpty()) {
        // The delay is spent on this connection's thread, which serves nothing else meanwhile.
        std::this_thread::sleep_for(m_password.failed(client));
        answerError(
            response, { 401, QStringLiteral("wrong_password"), QStringLiteral("That is not the class password."), 0 });
        return;
    }
    m_password.succeeded(client);
    std::string cookie
        = std::string(PasswordGate::kCookieName) + '=' + token.toStdString() + "; Path=/; HttpOnly; SameSite=Strict";
    // Browsers do not send a Secure cookie over plain HTTP, so the flag is added only when serving
    // TLS.
    if (m_tls)
        cookie += "; Secure";
    response.set_header("Set-Cookie", cookie);
    answerJson(response, QByteArrayLiteral("{\"ok\":true}"));
}

// No password is needed; the cookie is expired with Max-Age=0 and the same attributes it was set
// with.
void ServerRoutes::logout(const httplib::Request &request, httplib::Response &response)
{
    m_password.logout(header(request, "Cookie"));
    response.set_header("Set-Cookie",
        std::string(PasswordGate::kCookieName) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0"
            + (m_tls ? "; Secure" : ""));
    answerJson(response, QByteArrayLiteral("{\"ok\":true}"));
}

} // namespace tallymere
