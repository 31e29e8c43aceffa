/*
 * Builds the coverage panel inside a scroll area: a fixed total row, one row per level-list path,
 * then an ignored row and a not-in-lists row. Adding, dropping or closing files updates file_paths
 * and calls create_reflist_viewers, which replaces the list rows, lays out all rows and their tab
 * order, recomputes the total and refits the minimum size. Shares and word forms arrive keyed by
 * level: 0 to n-1 for the list rows, n for the ignored row and n+1 for the not-in-lists row. The
 * total row adds up the shares of the ticked list rows and the ignored row.
 */
#include "widgets/coverage/CoverageViewers.h"

#include "core/PathOrder.h"
#include "profiling/LevelColorScheme.h"
#include "widgets/coverage/CoverageViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tallymere
{

namespace
{
// Copies the four ViewerColors fields under the state names CoverageViewer looks up.
void setColours(CoverageViewer *row, const ViewerColors &colours)
{
    row->setStateColors({ { QStringLiteral("in_enabled"), colours.in_enabled },
        { QStringLiteral("in_disabled"), colours.in_disabled }, { QStringLiteral("out_enabled"), colours.out_enabled },
        { QStringLiteral("out_disabled"), colours.out_disabled } });
}

// A row and the widgets it holds, in the row's own focus order.
QList<QWidget *> focusChainOf(QWidget *row)
{
    QList<QWidget *> chain { row };
    // Stops at the first widget that is not inside the row, or on coming back to the row.
    for (QWidget *w = row->nextInFocusChain(); w != row && row->isAncestorOf(w); w = w->nextInFocusChain())
        chain << w;
    return chain;
}
} // namespace

QString CoverageViewers::neutralColorFor(const QPalette &palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // A dark theme shows light text on a dark window.
    return window.lightness() < text.lightness() ? QStringLiteral("white") : QStringLiteral("black");
}

CoverageViewers::CoverageViewers(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("widgetCoverageViewers"));
    setAcceptDrops(true);
    neutral_color = neutralColorFor(QApplication::palette());
    setValidExtensions({ QStringLiteral(".txt") });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = scroll_area = new QScrollArea(this);
    scroll->setAccessibleName(QStringLiteral("Reference lists"));
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget(scroll);
    rows_layout = new QVBoxLayout(inner);
    rows_layout->setContentsMargins(11, 11, 11, 11);
    rows_layout->setSpacing(4);
    scroll->setWidget(inner);
    outer->addWidget(scroll);

    // The total row has the neutral colour in every state, cannot change colour and has no tick.
    total_viewer = new CoverageViewer(QStringLiteral("Total Coverage"), -1, false, inner);
    total_viewer->setObjectName(QStringLiteral("total_viewer"));
    total_viewer->hideCheckBox();
    setColours(total_viewer, { neutral_color, neutral_color, neutral_color, neutral_color });
    total_viewer->set_current_state_by_name(QStringLiteral("in_enabled"));

    ignore_viewer = new CoverageViewer(QStringLiteral("ignored"), -1, true, inner);
    ignore_viewer->setObjectName(QStringLiteral("ignore_viewer"));
    setColours(ignore_viewer, LevelColorScheme::ignoredRowColors());
    // The ignored row starts ticked, so its share counts toward the total. The not-in-lists row
    // starts unticked with its tick disabled, and show_total leaves it out in any case.
    ignore_viewer->setChecked(true);

    outlist_viewer = new CoverageViewer(QStringLiteral("not in lists"), -1, true, inner);
    outlist_viewer->setObjectName(QStringLiteral("outlist_viewer"));
    setColours(outlist_viewer, LevelColorScheme::outListRowColors(neutral_color));
    outlist_viewer->setChecked(false);
    outlist_viewer->setEnabled(false);

    for (CoverageViewer *row : { ignore_viewer, outlist_viewer }) {
        row->setIn(is_in);
        row->setColor();
        connect(row, &CoverageViewer::colorChanged, this, &CoverageViewers::viewerColorChanged);
    }
    // A click on the ignored row recomputes the total but is not passed on as viewerClicked,
    // unlike clicks on list rows.
    connect(ignore_viewer, &CoverageViewer::viewerClicked, this, &CoverageViewers::show_total);
    // Even with no lists this lays out the fixed rows and sets the fonts and the minimum size.
    create_reflist_viewers({});
}

void CoverageViewers::setValidExtensions(const QStringList &extensions)
{
    valid_extensions = extensionsInBothCases(extensions);
}

QList<CoverageViewer *> CoverageViewers::colouredRows() const
{
    QList<CoverageViewer *> rows = reflist_viewers;
    rows << ignore_viewer << outlist_viewer;
    return rows;
}

void CoverageViewers::create_reflist_viewers(const QStringList &paths)
{
    total_viewer->setValue(0);
    for (CoverageViewer *row : std::as_const(reflist_viewers)) {
        row->hide();
        // Gone by name at once, though deleted later.
        row->setObjectName(QString());
        row->deleteLater();
    }
    reflist_viewers.clear();

    const int count = int(paths.size());
    // One colour per path, in the same order, picked by k below.
    const QStringList colors = LevelColorScheme::listColors(paths);
    for (int k = 0; k < count; ++k) {
        auto *row = new CoverageViewer(paths.at(k), k, true, total_viewer->parentWidget());
        row->setObjectName(QStringLiteral("reflist_viewer_%1").arg(k));
        connect(row, &CoverageViewer::viewerClicked, this, &CoverageViewers::viewerClicked);
        connect(row, &CoverageViewer::colorChanged, this, &CoverageViewers::viewerColorChanged);
        // viewerClicked is passed out of the panel and also recomputes the total; Qt calls the two
        // slots in the order they were connected.
        connect(row, &CoverageViewer::viewerClicked, this, &CoverageViewers::show_total);
        setColours(row, LevelColorScheme::listRowColors(colors.at(k), neutral_color));
        row->setColor();
        row->setValue(0);
        row->setChecked(true);
        // Shown now, not at the next turn of the event loop: a row still
        // hidden would count for nothing in the room the rows ask for.
        row->show();
        reflist_viewers << row;
    }
    // New and fixed coloured rows take the panel's current in/out mode.
    for (CoverageViewer *row : colouredRows()) {
        row->setIn(is_in);
        row->setColor();
    }
    layoutRows();
    show_total();
    set_font_size();
}

void CoverageViewers::layoutRows()
{
    while (QLayoutItem *item = rows_layout->takeAt(0))
        delete item; // the rows themselves stay children of the inner widget
    // Order of the rows: total, gap, list rows by level, gap, ignored, not-in-lists, then a
    // stretch that keeps them packed at the top.
    rows_layout->addWidget(total_viewer);
    rows_layout->addSpacing(12);
    for (CoverageViewer *row : std::as_const(reflist_viewers))
        rows_layout->addWidget(row);
    rows_layout->addSpacing(12);
    rows_layout->addWidget(ignore_viewer);
    rows_layout->addWidget(outlist_viewer);
    rows_layout->addStretch(1);

    // Rows made after the window come last in its focus chain: Tab takes them
    // in the order they are shown, right after the total row.
    // (Qt orders only widgets that take focus.)
    QWidget *previous = nullptr;
    // previous becomes the last focusable widget inside the total row. If the total row has none,
    // the loop below walks back from it to the nearest focusable widget before it.
    for (QWidget *widget : focusChainOf(total_viewer))
        if (widget->focusPolicy() != Qt::NoFocus)
            previous = widget;
    for (QWidget *w = total_viewer->previousInFocusChain(); !previous && w != total_viewer;
         w = w->previousInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            previous = w;
    QList<QWidget *> below(reflist_viewers.cbegin(), reflist_viewers.cend());
    below << ignore_viewer << outlist_viewer;
    for (QWidget *row : std::as_const(below))
        for (QWidget *widget : focusChainOf(row)) {
            if (widget->focusPolicy() == Qt::NoFocus)
                continue;
            // Each focusable widget follows the one before, so Tab goes through all of a row's
            // controls before the next row.
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
}

void CoverageViewers::append_files(const QStringList &paths)
{
    // New paths with a valid extension are merged with the old ones and ordered by orderPaths, so
    // an existing list can change level. Every list row is rebuilt with a zero share and no
    // content.
    file_paths = orderPaths(file_paths + pathsWithExtension(paths, valid_extensions));
    create_reflist_viewers(file_paths);
    Q_EMIT signalFileListChanged();
}

void CoverageViewers::close_files()
{
    QStringList kept;
    // Row k belongs to file_paths[k]; only the paths whose rows are ticked are kept.
    for (int k = 0; k < reflist_viewers.size(); ++k)
        if (reflist_viewers.at(k)->isChecked())
            kept << file_paths.at(k);
    file_paths = kept;
    create_reflist_viewers(file_paths);
    Q_EMIT signalFileListChanged();
}

void CoverageViewers::close_all_files()
{
    file_paths.clear();
    create_reflist_viewers(file_paths);
    Q_EMIT signalFileListChanged();
}

LevelColorPairs CoverageViewers::get_level_color_pairs() const
{
    // Levels follow the order of colouredRows: 0 to n-1 for lists, n for the ignored row and n+1
    // for the not-in-lists row. The total row gets no level.
    LevelColorPairs pairs;
    int level = 0;
    for (CoverageViewer *row : colouredRows())
        pairs.append({ level++, row->get_color() });
    return pairs;
}

QStringList CoverageViewers::get_colors() const
{
    QStringList colours;
    for (CoverageViewer *row : colouredRows())
        colours << row->get_color();
    return colours;
}

void CoverageViewers::toggle_colors(bool in)
{
    is_in = in;
    for (CoverageViewer *row : colouredRows()) {
        row->setIn(in);
        row->setColor();
    }
}

void CoverageViewers::add_values(const QMap<int, double> &values)
{
    // With two lists, keys 0 and 1 go to the list rows, 2 to the ignored row and 3 to the
    // not-in-lists row; any other key is skipped.
    const int n = get_number_of_ref_lists();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int level = it.key();
        if (level >= 0 && level < n)
            reflist_viewers.at(level)->setValue(it.value());
        else if (level == n)
            ignore_viewer->setValue(it.value());
        else if (level == n + 1)
            outlist_viewer->setValue(it.value());
    }
    show_total();
}

void CoverageViewers::set_coverage(const CoverageStats &stats)
{
    // appendContent adds to what a row already holds, so without this reset a second call would
    // list every word form twice. The reset also zeroes rows whose level has no entry in
    // stats.coverage.
    reset_all();
    add_values(stats.coverage);
    // Every word form goes to the total row and to the row of its level.
    const int n = get_number_of_ref_lists();
    for (const Row &row : stats.rows) {
        const int level = row.value(QStringLiteral("level")).toInt();
        const std::pair<QString, qint64> entry { row.value(QStringLiteral("token")).toString(),
            row.value(QStringLiteral("token_count")).toLongLong() };
        total_viewer->appendContent(entry);
        if (level == n)
            ignore_viewer->appendContent(entry);
        else if (level == n + 1)
            outlist_viewer->appendContent(entry);
        else if (level >= 0 && level < n)
            reflist_viewers.at(level)->appendContent(entry);
    }
}

void CoverageViewers::show_total()
{
    // Each share as its row shows it, with two decimals.
    double total = 0;
    for (CoverageViewer *row : std::as_const(reflist_viewers))
        if (row->isChecked())
            total += row->getValue();
    // Ticked list rows at 60.25 and 10.50 with the ignored row at 5.00 give a total of 75.75.
    if (ignore_viewer->isChecked())
        total += ignore_viewer->getValue();
    total_viewer->setValue(total);
}

void CoverageViewers::reset_content()
{
    for (CoverageViewer *row : colouredRows())
        row->clearContent();
    total_viewer->clearContent();
}

void CoverageViewers::reset_values()
{
    for (CoverageViewer *row : colouredRows())
        row->setValue(0);
    total_viewer->setValue(0);
}

void CoverageViewers::reset_all()
{
    reset_content();
    reset_values();
}

void CoverageViewers::set_font_size()
{
    const QFont font = QApplication::font();
    // pointSize is -1 for a font sized in pixels, so anything below 1 falls back to 10.
    const int size = font.pointSize() < 1 ? 10 : font.pointSize();
    for (CoverageViewer *row : colouredRows())
        row->set_label_font_size(size, font.family());
    total_viewer->set_label_font_size(size, font.family());
    // The rows' size hints depend on the new fonts, so the minimum is worked out again here.
    updateRowsMinimum();
}

void CoverageViewers::updateRowsMinimum()
{
    rows_layout->invalidate();
    const QSize rows = rows_layout->sizeHint();
    const int frame = 2 * scroll_area->frameWidth();
    const int hidden = int(reflist_viewers.size()) - ListRowsInSight;
    int height = rows.height();
    int width = rows_layout->minimumSize().width();
    // With 8 lists, 2 rows are out of sight: the height drops by two row heights plus two
    // spacings, and the width grows by one scroll-bar width.
    if (hidden > 0) {
        // Rows past the sixth scroll; the scroll bar then takes its width.
        height -= hidden * (reflist_viewers.first()->sizeHint().height() + rows_layout->spacing());
        width
            += scroll_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_area->verticalScrollBar());
    }
    scroll_area->setMinimumSize(width + frame, height + frame);
}

void CoverageViewers::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag that carries URLs is accepted; extensions are checked only when files are dropped.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void CoverageViewers::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QWidget::dragMoveEvent(event);
}

void CoverageViewers::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        QWidget::dropEvent(event);
        return;
    }
    QStringList paths;
    // A URL that is not a local file is passed on as an empty string to the same extension filter
    // as the other paths.
    for (const QUrl &url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : QString());
    append_files(paths);
    event->acceptProposedAction();
}

} // namespace tallymere
