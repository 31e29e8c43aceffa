#include "profiler/WidgetListWidgetCopyAll.h"

#include "shared/CopyableTables.h"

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

void WidgetListWidgetCopyAll::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        QModelIndexList selected = selectionModel()->selectedIndexes();
        std::sort(selected.begin(), selected.end(),
            [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        QStringList texts;
        for (const QModelIndex &index : selected)
            texts << index.data().toString();
        CopyableTables::setClipboardText(texts.join(QLatin1Char('\n')));
        event->accept();
    } else if (event->matches(QKeySequence::Paste)) {
        Q_EMIT signalPasted(QApplication::clipboard()->text());
        event->accept();
    } else {
        QListWidget::keyPressEvent(event);
    }
}

} // namespace tallymere
