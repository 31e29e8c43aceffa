#pragma once

#include "ApiError.h"
#include "ListSets.h"
#include "PasswordGate.h"
#include "ServerLimits.h"
#include "WorkGate.h"

#include <QByteArray>

#include <memory>

namespace httplib
{
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tallymere
{

class ProfileJson;
class WordNetDatabase;

// The routes of the server: the page's three files, the JSON API, the
// password check before every API route, the limits and the security headers
// of every answer.
class ServerRoutes
{
public:
    ServerRoutes(const ListSets &sets, std::shared_ptr<const WordNetDatabase> wordNet, PasswordGate &password,
        const ServerLimits &limits, bool tls);

    void install(httplib::Server &server);

    // The page file a path names ("/" the page itself), null for any other path.
    static const char *pageResource(const std::string &path);

private:
    void answerError(httplib::Response &response, const ApiError &error) const;
    void answerJson(httplib::Response &response, const QByteArray &json) const;
    bool authorised(const httplib::Request &request, httplib::Response &response);
    void sets(httplib::Response &response) const;
    // Reads and profiles the request's texts into job; false when the answer
    // is already an error.
    bool runProfile(const httplib::Request &request, httplib::Response &response, ProfileJson &job, bool withStats);
    void profile(const httplib::Request &request, httplib::Response &response);
    void download(const httplib::Request &request, httplib::Response &response, const QString &kind);
    void login(const httplib::Request &request, httplib::Response &response);
    void logout(const httplib::Request &request, httplib::Response &response);

    const ListSets &m_sets;
    std::shared_ptr<const WordNetDatabase> m_wordNet;
    PasswordGate &m_password;
    ServerLimits m_limits;
    bool m_tls = false;
    WorkGate m_gate;
};

} // namespace tallymere
