/*
 * A list with extended selection that handles copy, select-all and paste keys itself. It copies
 * the selected entries as lines joined by newlines, and it turns paste into signalPasted carrying
 * the clipboard text, inserting nothing. event() claims the matching shortcut overrides so these
 * keys arrive in keyPressEvent rather than triggering the window's commands.
 */
#include "widgets/profiler/WidgetListWidgetCopyAll.h"

#include "widgets/shared/CopyableTables.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>

namespace tallymere
{

WidgetListWidgetCopyAll::WidgetListWidgetCopyAll(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void WidgetListWidgetCopyAll::copy_selection()
{
    QModelIndexList selected = selectionModel()->selectedIndexes();
    // selectedIndexes() is not guaranteed to be in row order. Sorting by row puts the copied lines
    // top to bottom whatever order the rows were selected in.
    std::sort(
        selected.begin(), selected.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList texts;
    for (const QModelIndex &index : selected)
        texts << index.data().toString();
    CopyableTables::setClipboardText(texts.join(QLatin1Char('\n')));
}

bool WidgetListWidgetCopyAll::event(QEvent *event)
{
    // The window's Edit commands share these keys: with the focus here, the list's own win.
    const bool paste
        = event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste);
    // Accepting the ShortcutOverride makes Qt deliver the key to this widget as a KeyPress, which
    // keyPressEvent then handles. Returning true keeps the window's shortcut from firing.
    if (paste || CopyableTables::isListEditShortcut(event)) {
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

void WidgetListWidgetCopyAll::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy_selection();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else if (event->matches(QKeySequence::Paste)) {
        // Only the text is passed on; what a paste does is up to the receivers.
        Q_EMIT signalPasted(QApplication::clipboard()->text());
        event->accept();
    } else {
        QListWidget::keyPressEvent(event);
    }
}

} // namespace tallymere
