// The file profiler's word features: selection statistics, the context menu of
// the text edit and the extra ignore words.
#include "profiler/FileProfiler.h"

#include "config/Settings.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiler/TextEditor.h"
#include "profiler/WidgetListWidgetCopyAll.h"
#include "profiling/BaseTables.h"
#include "profiling/DBManager.h"
#include "shared/Dialogs.h"
#include "shared/EngineReports.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>

namespace
{
// The first word of a selection: leading whitespace dropped, cut at the next
// whitespace (the paragraph separator between selected lines included).
QString firstWordOf(const QString &selection)
{
    qsizetype start = 0;
    while (start < selection.size() && selection.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < selection.size() && !selection.at(end).isSpace())
        ++end;
    return selection.mid(start, end - start);
}
} // namespace

void FileProfiler::update_file_stats()
{
    QTextEdit *edit = textEditor->textEdit;
    if (edit->document()->isEmpty())
        return;
    QString word = firstWordOf(edit->textCursor().selectedText());
    if (word.isEmpty())
        return;
    if (Settings::IGNORE_CASE)
        word = word.toLower();

    DBManager manager(con);
    const Result<ItemStats> stats = manager.get_item_stats(file_path.value_or(QString()), word);
    if (!stats.ok()) {
        MessageBox::warning(this, QStringLiteral("Warning"), stats.error());
        return;
    }
    const ItemStats &item = stats.value();
    const QString percentage = item.token_total == 0
        ? QStringLiteral("0")
        : QString::number(double(item.word_count) / double(item.token_total) * 100, 'f', 2);
    labelTextSelection->setText(word);
    labelTextSelectionCount->setText(QStringLiteral("%1 (%2%)").arg(item.word_count).arg(percentage));

    const Result<std::optional<int>> out = manager.get_out_list_id();
    if (!out.ok() || !out.value())
        return;
    const int outLevel = *out.value();
    const int ignoreLevel = outLevel - 1;
    const bool outOfLists = !item.level || *item.level == outLevel;
    if (outOfLists)
        labelTextSelectionLevel->setText(QStringLiteral("Out of lists"));
    else if (*item.level == ignoreLevel)
        labelTextSelectionLevel->setText(QStringLiteral("Ignored"));
    else
        labelTextSelectionLevel->setText(QString::number(*item.level + 1));

    disconnect(pushButtonIgnore, &QPushButton::clicked, nullptr, nullptr);
    const bool addable = item.level && *item.level == outLevel;
    pushButtonIgnore->setEnabled(addable);
    if (addable)
        connect(pushButtonIgnore, &QPushButton::clicked, this, [this, word] { add_to_ignore_list_extras(word); });
}

QMenu *FileProfiler::build_context_menu()
{
    QTextEdit *edit = textEditor->textEdit;
    QString item = edit->textCursor().selectedText();
    if (Settings::IGNORE_CASE)
        item = item.toLower();

    auto *menu = new QMenu(this);
    // An ampersand of the text is shown as itself, not as a shortcut marker.
    QString shown = item;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (!item.isEmpty()) {
        DBManager manager(con);
        const Result<std::optional<int>> level = manager.get_item_level(item);
        const Result<std::optional<int>> out = manager.get_out_list_id();
        if (!level.ok() || !out.ok() || !out.value()) {
            delete menu;
            return nullptr;
        }
        const int outLevel = *out.value();
        const std::optional<int> itemLevel = level.value();
        if (!itemLevel || *itemLevel == outLevel) {
            menu->addAction(QStringLiteral("Add \"%1\" to ignore list").arg(shown), this,
                [this, item] { add_to_ignore_list_extras(item); });
        } else if (*itemLevel == outLevel - 1) {
            menu->addAction(QStringLiteral("Word \"%1\" is in the ignore list").arg(shown));
        } else {
            menu->addAction(QStringLiteral("Word \"%1\" is in level %2").arg(shown).arg(*itemLevel + 1));
        }
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Undo"), edit, &QTextEdit::undo);
    menu->addAction(QStringLiteral("Redo"), edit, &QTextEdit::redo);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cut"), edit, &QTextEdit::cut);
    menu->addAction(QStringLiteral("Copy"), edit, &QTextEdit::copy);
    menu->addAction(QStringLiteral("Paste"), edit, &QTextEdit::paste);
    menu->addAction(QStringLiteral("Delete"), edit, &QTextEdit::cut);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select All"), edit, &QTextEdit::selectAll);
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
    const QRegularExpression pattern(Settings::TOKEN_DEFINITION);
    QStringList words;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QString word = matches.next().captured(0);
        if (!word.isEmpty())
            words << (Settings::IGNORE_CASE ? word.toLower() : word);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

void FileProfiler::rebuildIgnoreWords()
{
    EngineReports::showBaseTablesReport(this, BaseTables::rebuild_ignore_words(con));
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
