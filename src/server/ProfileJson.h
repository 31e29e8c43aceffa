#pragma once

#include "ApiError.h"
#include "ListSets.h"
#include "ProfileInput.h"
#include "ServerLimits.h"

#include "documents/DocxWriter.h"

#include <QJsonObject>

#include <chrono>
#include <memory>
#include <optional>

namespace tallymere
{

class WordNetDatabase;

// One profiling request worked through on a store of its own, in memory: the
// texts profiled as the file profiler profiles them, their coverage, words and
// simpler words, and for several texts the six statistics tables. The store
// goes with the object.
class ProfileJson
{
public:
    using Clock = std::chrono::steady_clock;

    // wordNet may be null: the simpler words are then left empty.
    ProfileJson(const ListSets &sets, std::shared_ptr<const WordNetDatabase> wordNet, const ServerLimits &limits);
    ~ProfileJson();
    ProfileJson(const ProfileJson &) = delete;
    ProfileJson &operator=(const ProfileJson &) = delete;

    // Profiles the input's texts; the error to answer when it cannot. The work
    // stops with a 503 once the deadline has passed. The statistics tables are
    // built for two texts or more, or for one when withStats is true.
    std::optional<ApiError> run(const ProfileInput &input, Clock::time_point deadline, bool withStats = false);

    // The texts coloured as the answer's segments colour them, one paragraph each.
    DocxDocument docx() const;

    // The answer: levels, known, texts and (for 2+ texts) stats.
    QJsonObject answer() const;

    // The set the texts were profiled against and the store holding them.
    const ListSet &set() const { return *m_set; }
    StoreConnection &store() { return *m_store; }
    // The registry path of each text, in the order of the input.
    const QStringList &paths() const { return m_paths; }

private:
    std::optional<ApiError> chooseSet(const ProfileInput &input);
    std::optional<ApiError> storeError(const QString &error) const;

    const ListSets &m_sets;
    std::shared_ptr<const WordNetDatabase> m_wordNet;
    ServerLimits m_limits;
    std::optional<ListSet> m_uploadedSet;
    const ListSet *m_set = nullptr;
    std::unique_ptr<StoreConnection> m_store;
    Clock::time_point m_deadline;
    QStringList m_paths;
    QJsonObject m_answer;
    DocxDocument m_docx;
};

} // namespace tallymere
