// The file profiler's word features: selection statistics, the context menu of
// the text edit and the extra ignore words.
#include "widgets/profiler/FileProfiler.h"

#include "config/Settings.h"
#include "core/StoreWorkGate.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "profiling/DBManager.h"
#include "store/OutOfListLevel.h"
#include "text/FirstWord.h"
#include "text/LevelLabels.h"
#include "text/UnicodeLowerCase.h"
#include "text/WordTypes.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"
#include "widgets/shared/EngineReports.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace tallymere
{

void FileProfiler::update_file_stats()
{
    if (textEditor->is_empty())
        return;
    const QString selection = textEditor->selected_text();
    QString word = FirstWord::of(selection).in(selection);
    if (word.isEmpty())
        return;
    const QString spelled = word;
    if (Settings::IGNORE_CASE)
        word = UnicodeLowerCase::lower(word);

    // The figures come from the shown text's profile in memory: a selection
    // that moves key by key through a long text costs no store query.
    const ItemStats item = m_shownWords.stats(word);
    const QString percentage = item.token_total == 0
        ? QStringLiteral("0")
        : QString::number(double(item.word_count) / double(item.token_total) * 100, 'f', 2);
    labelTextSelection->setFullText(word);
    labelTextSelectionCount->setText(QStringLiteral("%1 (%2%)").arg(item.word_count).arg(percentage));

    // Read from the pairs the colour table is built from, not from the store.
    const std::optional<int> out = OutOfListLevel::ofPairs(Settings::level_color_pairs);
    if (!out)
        return;
    const int outLevel = *out;
    labelTextSelectionLevel->setText(LevelLabels::selectionLabel(item.level, outLevel));
    update_simpler_words(spelled, item.level, outLevel);

    disconnect(pushButtonIgnore, &QPushButton::clicked, nullptr, nullptr);
    const bool addable = item.level && *item.level == outLevel;
    pushButtonIgnore->setEnabled(addable);
    if (addable)
        connect(pushButtonIgnore, &QPushButton::clicked, this, [this, word] { add_to_ignore_list_extras(word); });
}

QMenu *FileProfiler::build_context_menu()
{
    QString item = textEditor->selected_text();
    if (Settings::IGNORE_CASE)
        item = UnicodeLowerCase::lower(item);

    auto *menu = new QMenu(this);
    // An ampersand of the text is shown as itself, not as a shortcut marker.
    QString shown = item;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The word's level is read from the store, which a profile run may hold:
    // the menu then offers the edit commands only.
    if (!item.isEmpty() && !storeBusy()) {
        DBManager manager(con);
        const Result<std::optional<int>> level = manager.get_item_level(item);
        const std::optional<int> out = OutOfListLevel::ofPairs(Settings::level_color_pairs);
        if (!level.ok() || !out) {
            delete menu;
            return nullptr;
        }
        const int outLevel = *out;
        const std::optional<int> itemLevel = level.value();
        const QString entry = LevelLabels::contextMenuEntry(shown, itemLevel, outLevel);
        if (LevelLabels::kindOf(itemLevel, outLevel) == LevelLabels::Kind::OutOfLists)
            menu->addAction(entry, this, [this, item] { add_to_ignore_list_extras(item); });
        else
            menu->addAction(entry);
        menu->addSeparator();
    }
    textEditor->add_edit_actions(menu);
    return menu;
}

void FileProfiler::create_context_menu(const QPoint &)
{
    QMenu *menu = build_context_menu();
    if (!menu)
        return;
    menu->exec(QCursor::pos());
    delete menu;
}

QStringList FileProfiler::convert_selection_to_list(const QString &text)
{
    return wordTypes(text, Settings::TOKEN_DEFINITION, Settings::IGNORE_CASE);
}

void FileProfiler::rebuildIgnoreWords()
{
    // The set is rebuilt from the extra words as they are when it runs, so
    // several changes during a profile run are applied in one rebuild.
    whenStoreFree([this] { EngineReports::showBaseTablesReport(this, BaseTables::rebuild_ignore_words(con)); },
        QStringLiteral("ignoreWords"));
}

void FileProfiler::sync_ignore_list_extras_view()
{
    QStringList words(Settings::IGNORE_LIST_EXTRAS.cbegin(), Settings::IGNORE_LIST_EXTRAS.cend());
    std::sort(words.begin(), words.end());
    listWidgetIgnoreWords->clear();
    listWidgetIgnoreWords->addItems(words);
}

void FileProfiler::add_to_ignore_list_extras(const QString &word)
{
    if (!word.isEmpty())
        Settings::IGNORE_LIST_EXTRAS.insert(word);
    sync_ignore_list_extras_view();
    rebuildIgnoreWords();
}

void FileProfiler::clear_ignore_list_extras()
{
    const QList<QListWidgetItem *> selected = listWidgetIgnoreWords->selectedItems();
    for (QListWidgetItem *entry : selected) {
        Settings::IGNORE_LIST_EXTRAS.remove(entry->text());
        delete entry;
    }
    rebuildIgnoreWords();
}

void FileProfiler::addPastedIgnoreWords(const QString &text)
{
    if (text.isEmpty())
        return;
    if (storeBusy()) {
        whenStoreFree([this, text] { addPastedIgnoreWords(text); });
        return;
    }
    const Result<QStringList> types = DBManager(con).get_level_list_types();
    if (!types.ok()) {
        MessageBox::warning(this, QStringLiteral("Warning"), types.error());
        return;
    }
    const QSet<QString> known(types.value().cbegin(), types.value().cend());
    for (const QString &word : convert_selection_to_list(text))
        if (!known.contains(word))
            Settings::IGNORE_LIST_EXTRAS.insert(word);
    sync_ignore_list_extras_view();
    rebuildIgnoreWords();
}

} // namespace tallymere
