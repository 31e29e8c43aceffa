// The file profiler's "Simpler words" list: the words within the known lists
// that could replace the selected word, and the replacement itself.
#include "widgets/profiler/FileProfiler.h"

#include "config/Settings.h"
#include "easier/EasierWords.h"
#include "easier/WordReplacement.h"
#include "goals/CapitalisationRule.h"
#include "text/KnownLevels.h"
#include "text/LevelLabels.h"
#include "widgets/profiler/TextEditor.h"

#include <QColor>
#include <QListWidget>

namespace tallymere
{

namespace
{
constexpr int kReplacementRole = Qt::UserRole;
// How much of the text before a word tells whether a sentence begins there.
constexpr int kSentenceContext = 200;
} // namespace

std::shared_ptr<const EasierWordFinder> FileProfiler::simpler_word_finder(QString &message)
{
    if (!m_wordNet || m_wordNetFolder != Settings::WORDNET_FOLDER) {
        m_wordNetFolder = Settings::WORDNET_FOLDER;
        m_simplerFinder.reset();
        const auto opened = WordNetDatabase::open(m_wordNetFolder);
        m_wordNet = opened.ok() ? opened.value() : nullptr;
        m_wordNetError = opened.ok() ? QString() : opened.error();
    }
    if (!m_wordNet) {
        message = m_wordNetError;
        return nullptr;
    }
    if (!m_simplerFinder || m_simplerLevelsStale) {
        // The levels are read from the store, which a profile run may hold.
        if (storeBusy())
            return m_simplerFinder;
        Result<ListLevels> levels = ListLevels::read(con);
        if (!levels.ok()) {
            message = levels.error();
            return nullptr;
        }
        m_simplerFinder
            = std::make_shared<const EasierWordFinder>(m_wordNet, std::move(levels).value(), KnownLevels::kDefault);
        m_simplerLevelsStale = false;
    }
    return m_simplerFinder;
}

void FileProfiler::show_simpler_words_message(const QString &text)
{
    auto *item = new QListWidgetItem(text, m_simplerWords);
    item->setFlags(Qt::ItemIsEnabled);
}

void FileProfiler::update_simpler_words(const QString &word, std::optional<int> level, int outLevel)
{
    m_simplerWords->clear();
    m_simplerLookup->cancel();
    // Only a word above the known lists asks for simpler ones; ignored words are known.
    if (!KnownLevels::isAbove(level, KnownLevels::kDefault, outLevel))
        return;
    // A name is no word to simplify: its senses in the database are another word's.
    if (CapitalisationRule::isName(
            word.toStdString(), textEditor->text_before_selected_word(kSentenceContext).toStdString())) {
        show_simpler_words_message(QStringLiteral("Names get no simpler words."));
        return;
    }
    QString message;
    const std::shared_ptr<const EasierWordFinder> finder = simpler_word_finder(message);
    if (!finder) {
        if (!message.isEmpty())
            show_simpler_words_message(message);
        return;
    }
    m_simplerLookup->start(finder, word);
}

void FileProfiler::show_simpler_words(const QString &word, const Result<EasierWord> &easier)
{
    m_simplerWords->clear();
    if (!easier.ok()) {
        show_simpler_words_message(easier.error());
        return;
    }
    if (easier->candidates.isEmpty()) {
        show_simpler_words_message(QStringLiteral("No simpler words in the known levels"));
        return;
    }
    for (const EasierCandidate &candidate : easier->candidates) {
        QString text = candidate_label(candidate);
        if (candidate.moreGeneral)
            text += QStringLiteral(", more general");
        // Without a known form of the word's inflection, the base form is written as it stands.
        if (!candidate.formKnown)
            text += QStringLiteral(", base form: no inflected form known");
        const QString replacement = WordReplacement::replacement(word, candidate);
        auto *item = new QListWidgetItem(text, m_simplerWords);
        item->setData(kReplacementRole, replacement);
        item->setToolTip(QStringLiteral("Writes \u201C%1\u201D in place of \u201C%2\u201D.").arg(replacement, word));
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
    if (storeBusy()) {
        refuseBusy();
        return;
    }
    if (!textEditor->replace_selected_word(replacement))
        return;
    m_simplerWords->clear();
    m_simplerLookup->cancel();
    create_file_profile();
}

} // namespace tallymere
