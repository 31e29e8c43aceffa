/*
 * A list widget that keeps full file paths in m_fileNames and shows one row per path, with only
 * the file name, so row i stands for m_fileNames[i]. rebuildRows re-creates every row from that
 * list after each addition. Paths arrive through add_files, called by the owner or by dropEvent
 * with the local files of a drop. They leave through removeFiles, remove_all_files or the context
 * menu, which asks m_removeAllQuestion before emptying the list. Every added path is also kept, in
 * order of first arrival, in m_sessionFileNames, which no removal here touches.
 */
#include "widgets/files/ListWidgetDragDrop.h"

#include "core/PathIdentity.h"
#include "core/PathOrder.h"
#include "widgets/shared/CopyableTables.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace tallymere
{

ListWidgetDragDrop::ListWidgetDragDrop(QWidget *parent)
    : QListWidget(parent)
{
    // Extended selection lets removeFiles and the context menu act on several rows at once.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    // InternalMove lets the view start drags, but the drag handlers below refuse drags that come
    // from the list itself, so rows never reorder.
    setDragDropMode(QAbstractItemView::InternalMove);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ListWidgetDragDrop::showContextMenu);
    // The default filter is .txt; per setValidExtensions it also takes the upper-case form.
    setValidExtensions({ QStringLiteral(".txt") });
}

void ListWidgetDragDrop::setValidExtensions(const QStringList &extensions)
{
    m_validExtensions = extensionsInBothCases(extensions);
}

QString ListWidgetDragDrop::fileNameOf(const QString &path)
{
    // lastIndexOf gives -1 when there is no slash, so +1 yields 0 and the whole string comes back;
    // "/a/b.txt" gives "b.txt".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void ListWidgetDragDrop::add_files(const QStringList &paths)
{
    // A text given again under another spelling (a link, "./a.txt") is listed once.
    QStringList added = pathsWithExtension(paths, m_validExtensions);
    // cleanPath turns "dir/./a.txt" into "dir/a.txt" and native separators into '/', which is what
    // fileNameOf splits on.
    for (QString &path : added)
        path = QDir::cleanPath(path);
    // The old and new paths are merged and ordered together, so the list is rebuilt whole and row
    // indices taken before this call may no longer match.
    m_fileNames = orderPaths(mergeSamePaths(m_fileNames + added));
    // The set answers membership; the list keeps the order of first arrival. Both are grown
    // together and only here.
    for (const QString &path : std::as_const(m_fileNames)) {
        if (!m_sessionFileSet.contains(path)) {
            m_sessionFileSet.insert(path);
            m_sessionFileNames << path;
        }
    }
    // Rebuilding after the reorder keeps row i showing m_fileNames[i]; it also drops any
    // selection.
    rebuildRows();
    Q_EMIT signalFileListChanged();
}

void ListWidgetDragDrop::removeFiles()
{
    QStringList removed;
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // With nothing selected every row goes; the context menu asks before reaching this case.
    if (rows.isEmpty()) {
        removed = m_fileNames;
        m_fileNames.clear();
        clear();
    } else {
        // Rows are taken from the highest down so the lower indices still name the same path: with
        // rows 1 and 3, taking 1 first would move old row 3 to 2.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int row : rows) {
            removed << m_fileNames.at(row);
            // takeItem hands the item to the caller, hence the delete.
            delete takeItem(row);
            m_fileNames.removeAt(row);
        }
    }
    Q_EMIT signalFileListChanged();
    // The removed paths come in the order they were taken, highest row first.
    Q_EMIT signalItemsRemoved(removed);
}

void ListWidgetDragDrop::remove_all_files()
{
    // Unlike removeFiles with nothing selected, this emits no signalItemsRemoved.
    m_fileNames.clear();
    clear();
    Q_EMIT signalFileListChanged();
}

QStringList ListWidgetDragDrop::getSelectedItems() const
{
    QStringList paths;
    // value gives an empty string for a row index past the end instead of failing.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        paths << m_fileNames.value(index.row());
    return paths;
}

void ListWidgetDragDrop::rebuildRows()
{
    clear();
    for (const QString &path : std::as_const(m_fileNames))
        addItem(fileNameOf(path));
    // -1 leaves no current row after the rebuild.
    setCurrentRow(-1);
}

QMenu *ListWidgetDragDrop::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const QString text = selectionModel()->selectedIndexes().size() > 1 ? QStringLiteral("Remove Items")
                                                                        : QStringLiteral("Remove Item");
    menu->addAction(text, this, [this] {
        // Only the remove-all case asks: with rows present, none selected and a question set, a
        // false answer keeps every row. Without a question set, removal goes ahead.
        if (selectionModel()->selectedIndexes().isEmpty() && count() > 0 && m_removeAllQuestion
            && !m_removeAllQuestion(count()))
            return;
        removeFiles();
    });
    return menu;
}

void ListWidgetDragDrop::showContextMenu(const QPoint &pos)
{
    QMenu *menu = createContextMenu(this);
    menu->exec(mapToGlobal(pos));
    // exec blocks until the menu closes, so the action has already run when the menu is deleted.
    delete menu;
}

void ListWidgetDragDrop::copy_selection()
{
    const QStringList selected = getSelectedItems();
    if (!selected.isEmpty())
        CopyableTables::setClipboardText(selected.join(QLatin1Char('\n')));
}

bool ListWidgetDragDrop::event(QEvent *event)
{
    // The window's Edit commands share these keys: with the focus here, the list's own win.
    if (CopyableTables::isListEditShortcut(event)) {
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

void ListWidgetDragDrop::keyPressEvent(QKeyEvent *event)
{
    // Copy puts the full paths on the clipboard, not the file names the rows show.
    if (event->matches(QKeySequence::Copy)) {
        copy_selection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListWidgetDragDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; local-file, folder and extension checks happen only on
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else if (event->source() == this)
        event->ignore(); // rows stay in natural order: no moves inside the list
    else
        QListWidget::dragEnterEvent(event);
}

void ListWidgetDragDrop::dragMoveEvent(QDragMoveEvent *event)
{
    // Mirrors dragEnterEvent so the drag is judged the same way as it moves.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else if (event->source() == this)
        event->ignore();
    else
        QListWidget::dragMoveEvent(event);
}

void ListWidgetDragDrop::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Web links and folders (even one named like "notes.txt") add nothing.
        const bool file = url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir();
        // A URL that is not a local file is kept as an empty string, so paths has one entry per
        // URL.
        paths << (file ? url.toLocalFile() : QString());
    }
    add_files(paths);
    event->acceptProposedAction();
    // The first dropped path becomes current when it is listed as given; otherwise
    // get_id_for_file_name returns -1 and no row is current.
    setCurrentRow(paths.isEmpty() ? -1 : get_id_for_file_name(paths.first()));
}

} // namespace tallymere
