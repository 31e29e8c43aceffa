#pragma once

#include "core/Result.h"
#include "goals/CoverageGoals.h"
#include "widgets/shared/FileIOGUI.h"

#include <QList>
#include <QSize>
#include <QWidget>

class QChart;
class QChartView;
class QComboBox;
class QGraphicsSimpleTextItem;
class QLabel;
class QPainter;
class QPushButton;
class QRectF;
class QStandardItemModel;

namespace tallymere
{

class WidgetViewCopyContents;

// The "Coverage curve" page of the Statistics page: the cumulative token
// coverage by level (ignored words only, then lists 1 to j known) as lines,
// the set's drawn bold over up to kMaxTexts texts or over one chosen text,
// with markers in the levels' colours and dashed guides at the coverage goals;
// under it the same curve as a copyable table. The chart is saved as PNG or SVG.
class CoverageCurvePage : public QWidget
{
    Q_OBJECT
public:
    // The texts drawn together with the set when no single text is chosen.
    static constexpr int kMaxTexts = 10;

    explicit CoverageCurvePage(QWidget *parent = nullptr);

    // The size of the saved pictures, in pixels (PNG) or user units (SVG).
    static QSize exportSize() { return { 1200, 800 }; }

    QChart *chart() const { return m_chart; }
    // The curve table: a hidden row number, then the curve rows.
    WidgetViewCopyContents *tableView() const { return m_table; }
    QComboBox *scopeBox() const { return m_scope; }
    const CoverageGoals &goals() const { return m_goals; }

    // Writes the chart at exportSize() through a temporary file renamed on success.
    Status savePng(const QString &path);
    Status saveSvg(const QString &path);

public Q_SLOTS:
    // Shows the curve of each text and of the set, with guides at the goals
    // the coverage goals were computed for.
    void setGoals(const CoverageGoals &goals);
    // Clears the curve and tells why in its place.
    void showMessage(const QString &message);

private:
    QComboBox *m_scope = nullptr;
    QPushButton *m_savePng = nullptr;
    QPushButton *m_saveSvg = nullptr;
    QChart *m_chart = nullptr;
    QChartView *m_chartView = nullptr;
    WidgetViewCopyContents *m_table = nullptr;
    QStandardItemModel *m_model = nullptr;
    QList<QGraphicsSimpleTextItem *> m_guideLabels;
    QList<double> m_guideValues;
    CoverageGoals m_goals;
    FileIOGUI m_saveDialog;

    void fillScope();
    void fillTable();
    void drawChart();
    void clearChart();
    // Clears the chart and shows the message in its place.
    void showEmpty(const QString &message);
    void placeGuideLabels();
    QList<int> drawnTexts() const;
    bool hasCurve() const { return m_goals.set.tokens > 0; }
    // Paints the chart laid out at the target's size.
    void renderChart(QPainter &painter, const QRectF &target);
    void saveAs(const QString &extension);
};

} // namespace tallymere
