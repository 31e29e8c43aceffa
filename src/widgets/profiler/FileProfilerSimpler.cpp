// The file profiler's "Simpler words" list: the words within the known lists
// that could replace the selected word, and the replacement itself.
#include "profiler/FileProfiler.h"

#include "config/Settings.h"
#include "easier/EasierWords.h"
#include "easier/WordReplacement.h"
#include "profiler/TextEditor.h"
#include "text/LevelLabels.h"

#include <QColor>
#include <QListWidget>

namespace tallymere
{

namespace
{
// The lists a reader is taken to know: the first two, as the command line's default.
constexpr int kKnownLists = 2;
constexpr int kReplacementRole = Qt::UserRole;
} // namespace

const EasierWordFinder *FileProfiler::simpler_word_finder(QString &message)
{
    if (!wordNet || wordNetFolder != Settings::WORDNET_FOLDER) {
        wordNetFolder = Settings::WORDNET_FOLDER;
        simplerFinder.reset();
        const auto opened = WordNetDatabase::open(wordNetFolder);
        wordNet = opened.ok() ? opened.value() : nullptr;
        wordNetError = opened.ok() ? QString() : opened.error();
    }
    if (!wordNet) {
        message = WordNetDatabase::missingMessage();
        return nullptr;
    }
    if (!simplerFinder || simplerLevelsStale) {
        // The levels are read from the store, which a profile run may hold.
        if (storeBusy())
            return simplerFinder ? &*simplerFinder : nullptr;
        Result<ListLevels> levels = ListLevels::read(con);
        if (!levels.ok()) {
            message = levels.error();
            return nullptr;
        }
        simplerFinder.emplace(wordNet, std::move(levels).value(), kKnownLists);
        simplerLevelsStale = false;
    }
    return &*simplerFinder;
}

void FileProfiler::update_simpler_words(const QString &word, std::optional<int> level, int outLevel)
{
    listWidgetSimplerWords->clear();
    // Only a word above the known lists asks for simpler ones; ignored words are known.
    const bool above = !level || (*level >= kKnownLists && *level != outLevel - 1) || *level == outLevel;
    if (!above)
        return;
    QString message;
    const EasierWordFinder *finder = simpler_word_finder(message);
    const auto showMessage = [this](const QString &text) {
        auto *item = new QListWidgetItem(text, listWidgetSimplerWords);
        item->setFlags(Qt::ItemIsEnabled);
    };
    if (!finder) {
        if (!message.isEmpty())
            showMessage(message);
        return;
    }
    const Result<EasierWord> easier = finder->find(word);
    if (!easier.ok()) {
        showMessage(easier.error());
        return;
    }
    if (easier->candidates.isEmpty()) {
        showMessage(QStringLiteral("No simpler words in the known levels"));
        return;
    }
    for (const EasierCandidate &candidate : easier->candidates) {
        QString text = candidate_label(candidate);
        if (candidate.moreGeneral)
            text += QStringLiteral(", more general");
        auto *item = new QListWidgetItem(text, listWidgetSimplerWords);
        item->setData(kReplacementRole, WordReplacement::replacement(word, candidate));
        for (const LevelColorPair &pair : std::as_const(Settings::level_color_pairs)) {
            if (pair.first == candidate.level)
                item->setForeground(QColor(pair.second));
        }
    }
}

void FileProfiler::replace_with_simpler_word(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString replacement = item->data(kReplacementRole).toString();
    if (replacement.isEmpty())
        return;
    if (isProfilePending() || isLoading() || storeBusy()) {
        refuseBusy();
        return;
    }
    if (!textEditor->replace_selected_word(replacement))
        return;
    listWidgetSimplerWords->clear();
    create_file_profile();
}

} // namespace tallymere
