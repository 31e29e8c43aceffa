/*
 * Gives two read-only tables a tab-separated copy of their selection and a way to read out all
 * their contents. Each copyTableItems hands the selected indexes to selectionText, which finds the
 * bounding rectangle, fills it through two lambdas (one for a cell, one for a header) and passes
 * the block to blockText; setClipboardText then puts the result on the clipboard. The model view
 * reads cells through CellText::formatValue, while the item table reads item text directly.
 * getContents, getContentsText and contentsSource first fetch every lazily loaded row, so they
 * cover the whole model.
 */
#include "widgets/shared/CopyableTables.h"

#include "text/CellText.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <climits>
#include <optional>

namespace tallymere
{

namespace CopyableTables
{

QString blockText(const QStringList &headers, const QList<QStringList> &rows)
{
    QString text = headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

void setClipboardText(const QString &text)
{
    auto *mime = new QMimeData;
    mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
}

bool isListEditShortcut(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
}

namespace
{
// The copied block of a selection: cell texts and header texts of the
// rectangle spanned by the selected indexes.
template <typename CellText, typename HeaderText>
std::optional<QString> selectionText(const QModelIndexList &indexes, CellText cellOf, HeaderText headerOf)
{
    if (indexes.isEmpty())
        return std::nullopt;
    // The sentinels are beaten by the first index, so the loop yields the smallest and largest row
    // and column selected; for example, indexes (2,1) and (4,3) give top 2, bottom 4, left 1 and
    // right 3.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QModelIndex &index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // In that example width is 3 and rows gets three lists of three empty strings. Cells inside
    // the rectangle that are not selected stay empty, so a ragged selection still gives a
    // rectangular block.
    const int width = right - left + 1;
    QStringList headers(width);
    QList<QStringList> rows(bottom - top + 1, QStringList(width));
    for (const QModelIndex &index : indexes) {
        rows[index.row() - top][index.column() - left] = cellOf(index);
        // Only columns holding a selected index get a header text; with only (0,0) and (0,2)
        // selected, column 1 keeps an empty header.
        headers[index.column() - left] = headerOf(index.column());
    }
    return blockText(headers, rows);
}
} // namespace

} // namespace CopyableTables

WidgetViewCopyContents::WidgetViewCopyContents(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
}

void WidgetViewCopyContents::copyTableItems()
{
    // Without a model or a selection model there is nothing to read, and selectionModel() would be
    // null.
    if (!model() || !selectionModel())
        return;
    const auto text = CopyableTables::selectionText(
        selectionModel()->selectedIndexes(),
        [](const QModelIndex &index) { return CellText::formatValue(index.data(Qt::DisplayRole)); },
        [this](int column) { return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); });
    // The view's copy ends with an empty line.
    if (text)
        CopyableTables::setClipboardText(*text + QLatin1Char('\n'));
}

QList<QStringList> WidgetViewCopyContents::getContents() const
{
    QList<QStringList> rows;
    if (!model())
        return rows;
    const int columns = model()->columnCount();
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header << model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    rows << header;
    // A model may fetch its rows lazily (SQL models): read every one.
    while (model()->canFetchMore(QModelIndex()))
        model()->fetchMore(QModelIndex());
    for (int r = 0; r < model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << CellText::formatValue(model()->index(r, c).data(Qt::DisplayRole));
        rows << row;
    }
    return rows;
}

// The rows are fetched here, before the lambda exists, so its rowCount check sees the final count.
// The lambda keeps a raw model pointer.
RowSource WidgetViewCopyContents::contentsSource() const
{
    QAbstractItemModel *source = model();
    // With no model, the source is the one rowsSource builds from an empty list.
    if (!source)
        return rowsSource({});
    while (source->canFetchMore(QModelIndex()))
        source->fetchMore(QModelIndex());
    // -1 is the header row.
    return [source, next = -1](QStringList &row) mutable {
        const int columns = source->columnCount();
        // For a model of two rows, the calls give the header (next -1), then row 0 and row 1. When
        // next reaches 2 the call returns false and leaves row untouched. With no rows, only the
        // header comes out.
        if (next >= source->rowCount())
            return false;
        row.clear();
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << (next < 0 ? source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()
                             : CellText::formatValue(source->index(next, c).data(Qt::DisplayRole)));
        ++next;
        return true;
    };
}

// Built on getContents, so the header line comes first and every row, the last one too, ends with
// a line feed.
QString WidgetViewCopyContents::getContentsText() const
{
    QString text;
    for (const QStringList &row : getContents())
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

// Copy and select-all are accepted here so they do not reach the parent's shortcuts; every other
// key goes to the base view.
void WidgetViewCopyContents::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyTableItems();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        QTableView::keyPressEvent(event);
    }
}

TableWidgetCopyContents::TableWidgetCopyContents(QWidget *parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(true);
    connect(this, &QTableWidget::cellDoubleClicked, this, &TableWidgetCopyContents::onCellDoubleClicked);
}

// Unlike the model view, this copy reads item text and adds no trailing empty line.
void TableWidgetCopyContents::copyTableItems()
{
    if (!selectionModel())
        return;
    const auto text = CopyableTables::selectionText(
        selectionModel()->selectedIndexes(),
        [this](const QModelIndex &index) {
            const QTableWidgetItem *cell = item(index.row(), index.column());
            return cell ? cell->text() : QString();
        },
        [this](int column) {
            const QTableWidgetItem *header = horizontalHeaderItem(column);
            return header ? header->text() : QString();
        });
    if (text)
        CopyableTables::setClipboardText(*text);
}

void TableWidgetCopyContents::addDictTuples(const QList<QVariantList> &rows)
{
    // A sorted table moves a row as soon as one of its cells is set, so the
    // remaining cells would land in another row: sort once all rows are in.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    for (const QVariantList &values : rows) {
        // Each row is appended at the end. The column count only grows, so a shorter row leaves
        // its tail cells without items, and a longer row widens the whole table.
        const int row = rowCount();
        insertRow(row);
        if (columnCount() < values.size())
            setColumnCount(int(values.size()));
        for (int c = 0; c < values.size(); ++c) {
            auto *cell = new QTableWidgetItem;
            cell->setData(Qt::DisplayRole, values.at(c));
            setItem(row, c, cell);
        }
    }
    // Turning sorting back on re-sorts the table once, by the current sort column.
    setSortingEnabled(sorting);
    resizeColumnsToContents();
}

void TableWidgetCopyContents::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyTableItems();
        event->accept();
    } else {
        QTableWidget::keyPressEvent(event);
    }
}

void TableWidgetCopyContents::onCellDoubleClicked(int row, int column)
{
    const QTableWidgetItem *cell = item(row, column);
    if (!cell)
        return;
    const QVariant data = cell->data(Qt::DisplayRole);
    // Only string cells emit the signal; numbers stored by addDictTuples keep their numeric type
    // and are ignored.
    if (data.typeId() == QMetaType::QString)
        Q_EMIT doubleClickAction(row, column, data.toString());
}

} // namespace tallymere
