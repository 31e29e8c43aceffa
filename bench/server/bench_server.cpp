// The classroom server under load: client threads on loopback profile
// generated essays for a while through the real tallymere-server process,
// beside the rate of the same operation called in this process on one and
// two threads. Prints requests per second, latency percentiles, errors and
// the server's memory over the run.
//
//   bench_server [--seconds N] [--clients N] [--words N]   (default: 60 32 2000)

#include "ListSets.h"
#include "ProfileInput.h"
#include "ProfileJson.h"
#include "ServerLimits.h"
#include "TextGenerator.h"

#include "config/Settings.h"
#include "easier/WordNetDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace tallymere;
using Clock = std::chrono::steady_clock;

namespace
{
// Each essay is generated with its own seed, and requests cycle through these bodies.
constexpr int kEssays = 64;

struct Arguments {
    int seconds = 60;
    int clients = 32;
    int words = 2000;
};

Arguments readArguments(const QStringList &arguments)
{
    Arguments read;
    // Options are read in name/value pairs after the program name; a trailing name without a value
    // is ignored. For example, "--clients 8" sets clients to 8.
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const int value = arguments.at(i + 1).toInt();
        // The value is checked before the name, so "--foo 0" stops on the number, not on the
        // unknown option.
        if (value <= 0)
            qFatal("bench_server: %s takes a number above 0", qPrintable(arguments.at(i)));
        if (arguments.at(i) == QLatin1String("--seconds"))
            read.seconds = value;
        else if (arguments.at(i) == QLatin1String("--clients"))
            read.clients = value;
        else if (arguments.at(i) == QLatin1String("--words"))
            read.words = value;
        else
            qFatal("bench_server: unknown option %s", qPrintable(arguments.at(i)));
    }
    return read;
}

// The value in kB of a line of /proc/PID/status ("VmRSS", "VmHWM").
qint64 statusKb(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field carries its colon, and one more character after it is skipped; "VmRSS:\t
        // 12345 kB" gives 12345. Gives -1 if the file cannot be read or has no such line.
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Works on its own copy and takes the rounded nearest rank: with 5 values, p95 gives 0.95 × 4 +
// 0.5 = 4.3, index 4, and p50 gives index 2.
double percentile(std::vector<double> sorted, double p)
{
    if (sorted.empty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Profiles the essays through the server's own operation on `threads`
// threads for `seconds`; gives the texts per second.
double engineRate(const ListSets &sets, const std::shared_ptr<const WordNetDatabase> &wordNet,
    const QList<ProfileInput> &inputs, int threads, int seconds)
{
    // Counts every finished job, failed or not.
    std::atomic<qint64> done = 0;
    std::atomic<bool> failed = false;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> workers;
    const ServerLimits limits;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // Thread t takes essays t, t + threads, and so on. The clock is checked only before
            // each job, so the last one may end after the deadline.
            for (qsizetype i = t; Clock::now() < end; i += threads) {
                ProfileJson job(sets, wordNet, limits);
                // A true result from run counts as a failure; it stops the program only after all
                // threads have joined.
                if (job.run(inputs.at(i % inputs.size()), Clock::now() + std::chrono::seconds(60)))
                    failed = true;
                ++done;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    if (failed)
        qFatal("bench_server: the engine failed to profile an essay");
    // Divides by the requested seconds, not by the time actually taken.
    return static_cast<double>(done) / seconds;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Settings::reset_to_defaults();
    const Arguments arguments = readArguments(QCoreApplication::arguments());

    const QStringList vocabulary = TextGenerator::vocabulary();
    QList<ProfileInput> inputs;
    std::vector<std::string> bodies;
    for (int i = 0; i < kEssays; ++i) {
        // The vocabulary is built once; seed 1000 + i makes each essay different yet the same on
        // every run.
        const QString text = TextGenerator::generateText(vocabulary, arguments.words, 1000 + i);
        ProfileInput input;
        input.texts.append({ QStringLiteral("essay%1.txt").arg(i), text });
        inputs.append(input);
        // The body holds a texts array with one name/text object, the same text the in-process
        // input holds.
        const QJsonObject body { { QStringLiteral("texts"),
            QJsonArray { QJsonObject {
                { QStringLiteral("name"), input.texts.first().name }, { QStringLiteral("text"), text } } } } };
        bodies.push_back(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
    }

    // The engine alone: the same operation the server runs for each request.
    const Result<ListSets> sets = ListSets::build(QString());
    if (!sets.ok())
        qFatal("bench_server: %s", qPrintable(sets.error()));
    auto wordNet = WordNetDatabase::open(Settings::WORDNET_FOLDER);
    // Without WordNet the engine still runs, with a null database.
    const std::shared_ptr<const WordNetDatabase> database = wordNet.ok() ? wordNet.value() : nullptr;
    // At least 3 seconds, otherwise a sixth of the load time: the default 60 gives 10 seconds for
    // each thread count.
    const int engineSeconds = std::max(3, arguments.seconds / 6);
    const double engine1 = engineRate(sets.value(), database, inputs, 1, engineSeconds);
    const double engine2 = engineRate(sets.value(), database, inputs, 2, engineSeconds);

    // The server, as a process of its own.
    QProcess server;
    // The server's error output goes straight to this process's; its standard output is read here
    // for the address.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server is expected beside this program; port 0 lets the system pick a free port.
    server.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tallymere-server")),
        { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
    if (!server.waitForStarted())
        qFatal("bench_server: cannot start tallymere-server");
    const QRegularExpression address(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"));
    int port = 0;
    QByteArray printed;
    // Output is collected until the printed URL shows the port, since it may arrive in pieces.
    // Each wait lasts up to 120 seconds, and the loop stops if nothing more comes.
    while (port == 0 && server.waitForReadyRead(120'000)) {
        printed += server.readAllStandardOutput();
        const QRegularExpressionMatch match = address.match(QString::fromUtf8(printed));
        if (match.hasMatch())
            port = match.captured(1).toInt();
    }
    if (port == 0)
        qFatal("bench_server: tallymere-server printed no address");
    const qint64 pid = server.processId();

    // One latency list per client, so clients append without a lock; only the shared error causes
    // need the mutex.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(arguments.clients));
    std::atomic<qint64> errors = 0;
    std::mutex causesLock;
    std::vector<std::string> causes;
    std::atomic<bool> running = true;
    std::vector<std::pair<int, qint64>> memory; // seconds since the start, VmRSS in kB
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(arguments.seconds);
    std::vector<std::thread> clients;
    for (int c = 0; c < arguments.clients; ++c) {
        clients.emplace_back([&, c] {
            // Each client keeps one connection alive for all its requests.
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(120, 0);
            // Client c sends bodies c, c + clients and so on, spreading the essays across clients.
            for (size_t i = static_cast<size_t>(c); Clock::now() < end; i += static_cast<size_t>(arguments.clients)) {
                const auto sent = Clock::now();
                const auto result = client.Post("/api/profile", bodies[i % bodies.size()], "application/json");
                const std::chrono::duration<double, std::milli> took = Clock::now() - sent;
                // A request counts as an error when there is no answer or the status is not 200.
                // Only successful requests add a latency, in milliseconds.
                if (!result || result->status != 200) {
                    ++errors;
                    const std::lock_guard lock(causesLock);
                    causes.push_back(result ? "HTTP " + std::to_string(result->status) + " " + result->body
                                            : "no answer: " + httplib::to_string(result.error()));
                } else
                    latencies[static_cast<size_t>(c)].push_back(took.count());
            }
        });
    }
    // Samples the server's resident memory once a second until running turns false. Only this
    // thread writes to memory, and it is read only after the join.
    std::thread sampler([&] {
        for (int second = 0; running; ++second) {
            memory.emplace_back(second, statusKb(pid, "VmRSS:"));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    for (std::thread &client : clients)
        client.join();
    // Measured after every client has returned, so it includes requests that ran past the
    // deadline.
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    running = false;
    sampler.join();
    // The peak is read before the server is terminated, while its status file still exists.
    const qint64 peak = statusKb(pid, "VmHWM:");
    server.terminate();
    server.waitForFinished();

    std::vector<double> all;
    for (const auto &client : latencies)
        all.insert(all.end(), client.begin(), client.end());
    // Only successful requests count towards the rate.
    const double rate = static_cast<double>(all.size()) / elapsed.count();
    std::printf(
        "essays of %d words, %d clients, %.1f s on loopback\n", arguments.words, arguments.clients, elapsed.count());
    std::printf("engine in process: %.1f essays/s on 1 thread, %.1f on 2 threads\n", engine1, engine2);
    std::printf("server: %.1f requests/s (%.0f %% of the engine on 2 threads), %lld errors\n", rate,
        engine2 > 0 ? 100.0 * rate / engine2 : 0.0, static_cast<long long>(errors.load()));
    // At most five causes are shown, each cut to 200 characters.
    for (size_t i = 0; i < std::min<size_t>(causes.size(), 5); ++i)
        std::printf("  error: %s\n", causes[i].substr(0, 200).c_str());
    std::printf("latency: p50 %.1f ms, p95 %.1f ms, p99 %.1f ms\n", percentile(all, 50), percentile(all, 95),
        percentile(all, 99));
    std::printf("server memory: peak (VmHWM) %lld kB; VmRSS by second:", static_cast<long long>(peak));
    // The step keeps about a dozen samples: 61 samples give a step of 5, indices 0, 5, … 60. The
    // last sample always closes the line.
    const size_t step = std::max<size_t>(1, memory.size() / 12);
    for (size_t i = 0; i < memory.size(); i += step)
        std::printf(" %ds=%lld", memory[i].first, static_cast<long long>(memory[i].second));
    if (!memory.empty())
        std::printf(" %ds=%lld", memory.back().first, static_cast<long long>(memory.back().second));
    std::printf("\n");
    // Any failed request makes the exit status 1.
    return errors == 0 ? 0 : 1;
}
