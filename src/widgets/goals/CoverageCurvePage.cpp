/*
 * A page that draws cumulative token coverage per level as a chart, with a copyable table below
 * it. setGoals stores the CoverageGoals, refills the table and the scope box, then drawChart
 * rebuilds every series, axis and guide label from scratch. The scope box picks which texts
 * drawnTexts returns, and changing it redraws. The goal labels are free graphics items, not
 * series, so placeGuideLabels repositions them whenever the plot area changes and around each
 * off-screen render. Saving paints the chart at exportSize into memory as PNG or SVG and hands the
 * bytes to saveFile.
 */
#include "widgets/goals/CoverageCurvePage.h"

#include "config/Settings.h"
#include "core/FileSaving.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"
#include "profiling/LevelColorScheme.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QStandardItemModel>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tallymere
{

namespace
{

// The colour of a curve level: level 0 takes the ignore list's colour, level j
// list j's, as the coverage panel shows them.
QColor levelColor(int curveLevel, int listCount)
{
    // Curve level 0 maps to settings level listCount and curve level j to j - 1: with 3 lists,
    // curve levels 0, 1, 2, 3 look up 3, 0, 1, 2.
    const int level = curveLevel == 0 ? listCount : curveLevel - 1;
    // A colour from the settings wins when it parses as valid; otherwise the scheme's colour is
    // used.
    for (const LevelColorPair &pair : std::as_const(Settings::level_color_pairs)) {
        if (pair.first == level) {
            const QColor color(pair.second);
            if (color.isValid())
                return color;
        }
    }
    return QColor(curveLevel == 0 ? LevelColorScheme::ignoredColor() : LevelColorScheme::hueColor(level, listCount));
}

void hideFromLegend(QChart *chart, QAbstractSeries *series)
{
    // Every series adds legend markers; hiding these leaves only the named curves in the legend.
    for (QLegendMarker *marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

CoverageCurvePage::CoverageCurvePage(QWidget *parent)
    : QWidget(parent)
    , m_saveDialog({ QStringLiteral(".png") })
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    auto *scopeLabel = new QLabel(QStringLiteral("Show:"), this);
    m_scope = new QComboBox(this);
    m_scope->setObjectName(QStringLiteral("comboCurveScope"));
    m_scope->setAccessibleName(QStringLiteral("Texts shown on the coverage curve"));
    m_scope->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    scopeLabel->setBuddy(m_scope);
    m_savePng = new QPushButton(QStringLiteral("Save as PNG..."), this);
    m_savePng->setObjectName(QStringLiteral("pushButtonSaveCurvePng"));
    m_saveSvg = new QPushButton(QStringLiteral("Save as SVG..."), this);
    m_saveSvg->setObjectName(QStringLiteral("pushButtonSaveCurveSvg"));
    bar->addWidget(scopeLabel);
    bar->addWidget(m_scope);
    bar->addStretch();
    bar->addWidget(m_savePng);
    bar->addWidget(m_saveSvg);
    layout->addLayout(bar);

    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // The view takes ownership of the chart and shows it in its scene.
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("chartViewCoverageCurve"));
    m_chartView->setAccessibleName(QStringLiteral("Coverage curve"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(240);

    m_model = new QStandardItemModel(this);
    m_table = new WidgetViewCopyContents(this);
    m_table->setObjectName(QStringLiteral("tableCoverageCurve"));
    m_table->setAccessibleName(QStringLiteral("Coverage curve table"));
    m_table->setModel(m_model);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_chartView);
    splitter->addWidget(m_table);
    // The chart gets three parts of the height for each part the table gets.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    // Changing the scope only redraws the chart; the table always lists every text.
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });
    // Guide labels sit in chart coordinates, so they must move whenever the plot area resizes.
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { placeGuideLabels(); });
    connect(m_savePng, &QPushButton::clicked, this, [this] { saveAs(QStringLiteral(".png")); });
    connect(m_saveSvg, &QPushButton::clicked, this, [this] { saveAs(QStringLiteral(".svg")); });
    // The page starts empty, with both save buttons disabled by showEmpty.
    showEmpty(QStringLiteral("Update the statistics to see the coverage curve."));
}

void CoverageCurvePage::setGoals(const CoverageGoals &goals)
{
    m_goals = goals;
    // One guide per goal of the set, in the set's order; placeGuideLabels pairs labels with these
    // values by index.
    m_guideValues.clear();
    for (const GoalOutcome &goal : std::as_const(m_goals.set.goals))
        m_guideValues.append(goal.goal);
    // The table and scope box are refilled before the empty check, so they reflect the new goals
    // either way.
    fillTable();
    fillScope();
    // hasCurve needs the set to have tokens; without them there is no coverage to plot.
    if (!hasCurve()) {
        showEmpty(QStringLiteral("No tokens in the target texts: there is no coverage curve to show."));
        return;
    }
    drawChart();
}

void CoverageCurvePage::showMessage(const QString &message)
{
    // Resetting the goals empties the table and leaves the scope box with only its first entry.
    m_goals = CoverageGoals();
    m_guideValues.clear();
    fillTable();
    fillScope();
    showEmpty(message);
}

void CoverageCurvePage::showEmpty(const QString &message)
{
    clearChart();
    m_chart->setTitle(message);
    m_savePng->setEnabled(false);
    m_saveSvg->setEnabled(false);
}

void CoverageCurvePage::fillScope()
{
    // Blocking currentIndexChanged keeps the rebuild from redrawing on the way; each caller draws
    // or shows a message afterwards.
    const QSignalBlocker blocker(m_scope);
    // The chosen path is kept to reselect it after the refill; the first entry's empty data means
    // no single text.
    const QString chosen = m_scope->currentData().toString();
    m_scope->clear();
    m_scope->addItem(QString(), QString());
    for (qsizetype i = 0; i < m_goals.texts.size(); ++i) {
        const TextGoals &text = m_goals.texts.at(i);
        // Texts with no tokens get no entry, as drawnTexts never draws them.
        if (text.tokens == 0)
            continue;
        m_scope->addItem(QFileInfo(text.path).fileName() + QStringLiteral(" and the set"), text.path);
        m_scope->setItemData(m_scope->count() - 1, text.path, Qt::ToolTipRole);
    }
    // count() - 1 is the number of text entries: with 12 such texts and kMaxTexts 10, the first
    // entry reads "The first 10 texts and the set".
    m_scope->setItemText(0,
        m_scope->count() - 1 > kMaxTexts ? QStringLiteral("The first %1 texts and the set").arg(kMaxTexts)
                                         : QStringLiteral("All texts and the set"));
    // findData gives -1 when the chosen text is gone, and max turns that into the first entry.
    m_scope->setCurrentIndex(std::max(0, m_scope->findData(chosen)));
}

void CoverageCurvePage::fillTable()
{
    m_model->clear();
    // With no texts the model keeps no columns, so the header items set below would not exist.
    if (m_goals.texts.isEmpty())
        return;
    // Row 0 of rows is the header; data rows start at index 1.
    const TextRows rows = coverage_curve_rows(m_goals);
    QStringList header { QStringLiteral("row_id") };
    header.append(rows.first());
    m_model->setHorizontalHeaderLabels(header);
    // Columns: row_id, text, then level j at 2 + j.
    m_model->horizontalHeaderItem(2)->setToolTip(QStringLiteral("Ignored words only"));
    // listLabel takes a zero-based list index, so level 1 shows listLabel(0).
    for (int level = 1; level <= m_goals.listCount; ++level)
        m_model->horizontalHeaderItem(2 + level)->setToolTip(m_goals.listLabel(level - 1));
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // The hidden row_id numbers data rows from 1, in the order coverage_curve_rows returns
        // them.
        QList<QStandardItem *> items { new QStandardItem(QString::number(i)) };
        for (const QString &cell : rows.at(i))
            items.append(new QStandardItem(cell));
        m_model->appendRow(items);
    }
    m_table->setColumnHidden(0, true);
    m_table->resizeColumnsToContents();
}

QList<int> CoverageCurvePage::drawnTexts() const
{
    QList<int> drawn;
    const QString chosen = m_scope->currentData().toString();
    for (qsizetype i = 0; i < m_goals.texts.size(); ++i) {
        const TextGoals &text = m_goals.texts.at(i);
        if (text.tokens == 0)
            continue;
        // An empty choice takes the first kMaxTexts texts with tokens; otherwise only the matching
        // path. With kMaxTexts 10 and texts 0 to 14 where text 2 has no tokens, indices 0, 1 and 3
        // to 10 are drawn.
        if (chosen.isEmpty() ? drawn.size() < kMaxTexts : text.path == chosen)
            drawn.append(int(i));
    }
    return drawn;
}

void CoverageCurvePage::clearChart()
{
    // removeAllSeries also deletes the series, so curves, guides and markers need no further
    // cleanup.
    m_chart->removeAllSeries();
    // A removed axis is handed back to us.
    for (QAbstractAxis *axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    // The guide labels are not series, so they are deleted here and the list emptied, which keeps
    // placeGuideLabels from reaching freed items.
    qDeleteAll(m_guideLabels);
    m_guideLabels.clear();
}

void CoverageCurvePage::drawChart()
{
    clearChart();
    // clearChart runs even without a curve, so nothing of an earlier draw is left.
    if (!hasCurve())
        return;
    const int levels = m_goals.listCount;
    m_chart->setTitle(QStringLiteral("Cumulative token coverage by level"));

    auto *axisX = new QValueAxis;
    // A margin around the plot keeps the end markers whole.
    const double span = std::max(levels, 1);
    // With 5 levels the x axis runs from -0.2 to 5.2; span is at least 1, so a set with no lists
    // gets -0.04 to 1.04.
    axisX->setRange(-0.04 * span, span * 1.04);
    axisX->setTickType(QValueAxis::TicksDynamic);
    axisX->setTickAnchor(0);
    // Keeps the tick count near 20 or fewer: 45 levels give an interval of ceil(2.25) = 3.
    axisX->setTickInterval(levels > 20 ? std::ceil(levels / 20.0) : 1);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(QStringLiteral("Lists known (0: ignored words only)"));
    auto *axisY = new QValueAxis;
    // The few units past 0 and 100 leave room for markers at the ends, as on the x axis.
    axisY->setRange(-3, 103);
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(10);
    // %% prints a literal percent sign after the number.
    axisY->setLabelFormat(QStringLiteral("%d %%"));
    axisY->setTitleText(QStringLiteral("Token coverage"));
    m_chart->addAxis(axisX, Qt::AlignBottom);
    m_chart->addAxis(axisY, Qt::AlignLeft);
    // Every series goes through attach, so all of them share the two axes and one scale.
    const auto attach = [&](QAbstractSeries *series) {
        m_chart->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    };

    // Each guide is a dashed line at its goal across the x range, hidden from the legend, with its
    // text drawn as a separate label.
    for (const double goal : std::as_const(m_guideValues)) {
        auto *guide = new QLineSeries;
        guide->setObjectName(QStringLiteral("goalGuide"));
        guide->append(0, goal);
        guide->append(std::max(levels, 1), goal);
        guide->setPen(QPen(QColor(Qt::darkGray), 1.5, Qt::DashLine));
        attach(guide);
        hideFromLegend(m_chart, guide);
        // Parented to the chart, so it is drawn in the chart's scene; clearChart deletes it.
        auto *label = new QGraphicsSimpleTextItem(QString::number(goal) + QStringLiteral(" %"), m_chart);
        label->setBrush(QColor(Qt::darkGray));
        m_guideLabels.append(label);
    }

    // The drawn texts come first, then the set, whose address is compared below to single out the
    // bold total curve.
    QList<const TextGoals *> curves;
    for (const int index : drawnTexts())
        curves.append(&m_goals.texts.at(index));
    curves.append(&m_goals.set);
    for (const TextGoals *text : std::as_const(curves)) {
        auto *line = new QLineSeries;
        const bool set = text == &m_goals.set;
        line->setObjectName(set ? QStringLiteral("curveSet") : QStringLiteral("curveText"));
        line->setName(set ? QStringLiteral("All texts (TOTAL)") : QFileInfo(text->path).fileName());
        // levelCoverage.value gives 0 for a level past its end, so every curve has levels + 1
        // points.
        for (int level = 0; level <= levels; ++level)
            line->append(level, text->levelCoverage.value(level));
        attach(line);
        QPen pen = line->pen();
        // The set's line is wider and black; text lines keep the colours the chart assigns.
        pen.setWidthF(set ? 4.0 : 1.5);
        if (set)
            pen.setColor(Qt::black);
        line->setPen(pen);
    }

    // One scatter series per level holds that level's point on every drawn curve, so all markers
    // of a level share its colour.
    for (int level = 0; level <= levels; ++level) {
        auto *markers = new QScatterSeries;
        markers->setObjectName(QStringLiteral("levelMarkers"));
        markers->setMarkerSize(9.0);
        markers->setColor(levelColor(level, levels));
        markers->setBorderColor(QColor(Qt::black));
        for (const TextGoals *text : std::as_const(curves))
            markers->append(level, text->levelCoverage.value(level));
        attach(markers);
        hideFromLegend(m_chart, markers);
    }
    // Saving is enabled only once a curve is drawn; showEmpty disables it again.
    m_savePng->setEnabled(true);
    m_saveSvg->setEnabled(true);
    // The plot area may not change on a redraw, so the new labels are placed here rather than left
    // to plotAreaChanged.
    placeGuideLabels();
}

void CoverageCurvePage::placeGuideLabels()
{
    // At the plot's left, where every curve still runs low: each label above
    // its guide, or below it when the label of a higher guide is in the way
    // (goals such as 95 and 98 % lie a few pixels apart), or lower still.
    const QRectF plot = m_chart->plotArea();
    // Labels and values are paired by index, and the loop stops at the shorter of the two lists.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < m_guideLabels.size() && i < m_guideValues.size(); ++i)
        order.append(i);
    // Highest goal first, which is topmost, since higher values map to smaller y.
    std::sort(order.begin(), order.end(),
        [this](qsizetype a, qsizetype b) { return m_guideValues.at(a) > m_guideValues.at(b); });
    double freeFrom = plot.top() - 1e9; // the first y below the labels placed so far
    for (const qsizetype i : std::as_const(order)) {
        QGraphicsSimpleTextItem *label = m_guideLabels.at(i);
        // mapToPosition gives the guide's y in chart coordinates, where the labels live.
        const double y = m_chart->mapToPosition(QPointF(0, m_guideValues.at(i))).y();
        const double height = label->boundingRect().height();
        double top = y - height - 1.0;
        // A guide at y 100 with a label 14 high wants top 85; if the label above ends at 92, this
        // one goes to max(101, 92) = 101, just under its guide.
        if (top < freeFrom)
            top = std::max(y + 1.0, freeFrom);
        label->setPos(plot.left() + 4.0, top);
        // The next, lower label must start below this one.
        freeFrom = top + height;
    }
}

void CoverageCurvePage::renderChart(QPainter &painter, const QRectF &target)
{
    // The chart is laid out at the target size only while painting, then resized back and its
    // labels placed again, so the page on screen looks unchanged.
    const QSizeF shown = m_chart->size();
    m_chart->resize(target.size());
    // activate applies the new size at once, so plotArea and mapToPosition give the export
    // geometry before the labels are placed.
    if (m_chart->layout())
        m_chart->layout()->activate();
    placeGuideLabels();
    // The source rectangle starts at the chart's scene position, so only the chart is painted into
    // target.
    m_chartView->scene()->render(&painter, target, QRectF(m_chart->pos(), target.size()));
    m_chart->resize(shown);
    if (m_chart->layout())
        m_chart->layout()->activate();
    placeGuideLabels();
}

Status CoverageCurvePage::savePng(const QString &path)
{
    QImage image(exportSize(), QImage::Format_ARGB32_Premultiplied);
    // QImage memory starts undefined, so it is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderChart(painter, QRectF(QPointF(), exportSize()));
    // The painter is ended before the image is encoded.
    painter.end();
    // Drawn whole in memory, then written through the checked save: a full
    // disk is reported as such and the earlier file is kept.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A buffer that will not open or a failed PNG encoding is reported before any file is touched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return Status::failure(QStringLiteral("The picture could not be drawn."));
    return saveFile(path, bytes);
}

Status CoverageCurvePage::saveSvg(const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("The picture could not be started."));
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(exportSize());
        // A view box equal to the size makes one SVG user unit one unit of the layout.
        generator.setViewBox(QRect(QPoint(), exportSize()));
        generator.setTitle(QStringLiteral("Coverage curve"));
        QPainter painter;
        if (!painter.begin(&generator))
            return Status::failure(QStringLiteral("The picture could not be started."));
        renderChart(painter, QRectF(QPointF(), exportSize()));
        painter.end();
    }
    return saveFile(path, bytes);
}

void CoverageCurvePage::saveAs(const QString &extension)
{
    // Reports a warning instead of saving when there is no curve to save.
    if (!hasCurve()) {
        MessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("There is no coverage curve to save."));
        return;
    }
    // Each save offers only the extension of the button pressed.
    m_saveDialog.validExtensions = { extension };
    m_saveDialog.set_file_type();
    const QString path = m_saveDialog.save_file(
        this, QStringLiteral("Save coverage curve"), QStringLiteral("coverage_curve") + extension);
    // An empty path means the dialog returned none, and nothing is written.
    if (path.isEmpty())
        return;
    // Any extension other than .svg is saved as PNG.
    const Status saved = extension == QStringLiteral(".svg") ? saveSvg(path) : savePng(path);
    if (saved.ok())
        MessageBox::information(this, QStringLiteral("Information"), QStringLiteral("The chart has been saved."));
    else
        MessageBox::warning(this, QStringLiteral("Warning"),
            QStringLiteral("The chart could not be saved.\n See the error below:\n") + saved.error());
}

} // namespace tallymere
