// The coverage curve page: its lines, markers and guides follow the curve
// rows, and its pictures are saved as readable PNG and SVG files.
#include "config/Settings.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"
#include "widgets/goals/CoverageCurvePage.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"

#include <QChart>
#include <QComboBox>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{

// Builds a TextGoals with only the path, the token count and the per-level coverage filled in.
TextGoals text(const QString &path, qint64 tokens, const QList<double> &curve)
{
    TextGoals goals;
    goals.path = path;
    goals.tokens = tokens;
    goals.levelCoverage = curve;
    return goals;
}

// Two lists; a text without tokens among others; the set with goals 95 and 98.
CoverageGoals sample(int textCount = 3)
{
    CoverageGoals goals;
    goals.listCount = 2;
    goals.listNames = { QStringLiteral("first"), QStringLiteral("second") };
    // Once textCount is at least 2, index 1 is the zero-token text. Every other index i gets 10+i
    // tokens and the coverage values 5+i, 60+i and 90+i/2; for example, i=2 gives 12 tokens and 7,
    // 62, 91.
    for (int i = 0; i < textCount; ++i) {
        if (i == 1)
            goals.texts.append(text(QStringLiteral("/t/empty.txt"), 0, { 0, 0, 0 }));
        else
            goals.texts.append(
                text(QStringLiteral("/t/text%1.txt").arg(i), 10 + i, { 5.0 + i, 60.0 + i, 90.0 + i / 2.0 }));
    }
    // The set has an empty path; its goals of 95 and 98 lie close enough together to test label
    // placement.
    goals.set = text(QString(), 1000, { 6.25, 61.5, 90.75 });
    goals.set.goals = { GoalOutcome { 95.0 }, GoalOutcome { 98.0 } };
    return goals;
}

QList<QLineSeries *> curves(QChart *chart)
{
    QList<QLineSeries *> found;
    for (QAbstractSeries *series : chart->series()) {
        // The type check leaves out QSplineSeries, which also inherits QLineSeries, and the
        // solid-pen test leaves out the dashed goal guides.
        auto *line = qobject_cast<QLineSeries *>(series);
        if (line && series->type() == QAbstractSeries::SeriesTypeLine && line->pen().style() == Qt::SolidLine)
            found.append(line);
    }
    return found;
}

// The curve row of a label, without the label.
QStringList rowOf(const TextRows &rows, const QString &label)
{
    for (const QStringList &row : rows)
        if (row.first() == label)
            return row.mid(1);
    return {};
}

// Formats each y through goalsPercent so the points compare as the same text the curve rows hold.
QStringList pointsOf(const QLineSeries *line)
{
    QStringList values;
    for (const QPointF &point : line->points())
        values.append(goalsPercent(point.y()));
    return values;
}

} // namespace

class TestCoverageCurvePage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // Resetting the settings stops level colours set in one slot from carrying into the next.
        Settings::reset_to_defaults();
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    // Goal labels close together (95 and 98 %) are placed apart, each next to its guide.
    void guideLabelsDoNotOverlap()
    {
        CoverageCurvePage page;
        // The page is sized and shown so the chart has a laid-out scene; goal labels are found by
        // their " %" suffix.
        page.resize(700, 400);
        page.setGoals(sample());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QList<QGraphicsSimpleTextItem *> labels;
        for (QGraphicsItem *item : page.chart()->childItems()) {
            if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item);
                text && text->text().endsWith(QStringLiteral(" %")))
                labels.append(text);
        }
        QCOMPARE(labels.size(), 2);
        const QRectF first = labels.at(0)->sceneBoundingRect();
        const QRectF second = labels.at(1)->sceneBoundingRect();
        QVERIFY2(!first.intersects(second), "the goal labels overlap");
        for (QGraphicsSimpleTextItem *label : labels) {
            // chopped(2) strips " %" and leaves the goal value, which is mapped to the scene y of
            // its guide; one label edge must lie within 2 pixels of it.
            const double goal = label->text().chopped(2).toDouble();
            const double y = page.chart()->mapToPosition(QPointF(0, goal)).y();
            const QRectF box = label->sceneBoundingRect();
            // Right above or below its guide.
            QVERIFY2(std::abs(box.bottom() - y) <= 2.0 || std::abs(box.top() - y) <= 2.0, qPrintable(label->text()));
            QVERIFY(box.left() >= page.chart()->plotArea().left());
            QVERIFY(page.chart()->rect().contains(box));
        }
    }

    // One line per text with tokens and one for the set, each with the points of
    // its curve row; the table is the curve rows; markers take the levels'
    // colours; dashed guides sit at the goals.
    void chartFollowsTheRows()
    {
        Settings::level_color_pairs
            = { { 0, QStringLiteral("#ff0000") }, { 1, QStringLiteral("#0000ff") }, { 2, QStringLiteral("#00ff00") } };
        CoverageCurvePage page;
        const CoverageGoals goals = sample();
        page.setGoals(goals);
        const TextRows rows = coverage_curve_rows(goals);

        // The first column is the hidden row number, so it is removed before comparing with the
        // curve rows.
        QList<QStringList> shown = page.tableView()->getContents();
        for (QStringList &row : shown)
            row.removeFirst();
        QCOMPARE(shown, rows);

        const QList<QLineSeries *> lines = curves(page.chart());
        QCOMPARE(lines.size(), 3);
        QStringList drawn;
        for (const QLineSeries *line : lines) {
            // The set's curve is recognised by its object name. Text curves are named by file
            // name, so "/t/" is added back to find their row, and only the set's pen is wider than
            // 2.
            const bool set = line->objectName() == QStringLiteral("curveSet");
            const QString label = set ? goalsSetLabel() : QStringLiteral("/t/") + line->name();
            drawn.append(label);
            QCOMPARE(pointsOf(line), rowOf(rows, label));
            QCOMPARE(line->pen().widthF() > 2.0, set);
        }
        QVERIFY(!drawn.contains(QStringLiteral("/t/empty.txt")));

        QStringList markerColours;
        for (QAbstractSeries *series : page.chart()->series()) {
            if (auto *markers = qobject_cast<QScatterSeries *>(series)) {
                markerColours.append(markers->color().name());
                // Each scatter series holds three points, and the series appear in level order 0,
                // 1, 2.
                QCOMPARE(markers->count(), 3);
            }
        }
        // Level 0 takes the ignore list's colour, level j list j's.
        QCOMPARE(markerColours,
            QStringList({ QStringLiteral("#00ff00"), QStringLiteral("#ff0000"), QStringLiteral("#0000ff") }));

        QList<double> guides;
        for (QAbstractSeries *series : page.chart()->series()) {
            auto *line = qobject_cast<QLineSeries *>(series);
            // Guides are horizontal and run from x 0 to x 2, the last level index when there are
            // three coverage values.
            if (line && line->type() == QAbstractSeries::SeriesTypeLine && line->pen().style() == Qt::DashLine) {
                QCOMPARE(line->at(0).y(), line->at(1).y());
                QCOMPARE(line->at(0).x(), 0.0);
                QCOMPARE(line->at(1).x(), 2.0);
                guides.append(line->at(0).y());
            }
        }
        QCOMPARE(guides, (QList<double> { 95.0, 98.0 }));
    }

    // The set and at most ten texts together; a chosen text alone with the set,
    // kept while new goals arrive.
    void scope()
    {
        CoverageCurvePage page;
        page.setGoals(sample(14));
        // sample(14) has 13 texts with tokens, but only kMaxTexts of them are drawn, plus the set.
        QCOMPARE(curves(page.chart()).size(), CoverageCurvePage::kMaxTexts + 1);
        QComboBox *scope = page.scopeBox();
        QCOMPARE(scope->count(), 14); // the whole set, then 13 texts with tokens
        QCOMPARE(scope->itemText(0), QStringLiteral("The first 10 texts and the set"));
        scope->setCurrentIndex(scope->findData(QStringLiteral("/t/text12.txt")));
        QCOMPARE(curves(page.chart()).size(), 2);
        // Sending new goals keeps the chosen text; its curve comes before the set's.
        page.setGoals(sample(14));
        QCOMPARE(scope->currentData().toString(), QStringLiteral("/t/text12.txt"));
        QStringList names;
        for (const QLineSeries *line : curves(page.chart()))
            names.append(line->name());
        QCOMPARE(names, QStringList({ QStringLiteral("text12.txt"), QStringLiteral("All texts (TOTAL)") }));
    }

    // Without tokens nothing is drawn and nothing can be saved.
    void nothingToDraw()
    {
        CoverageCurvePage page;
        CoverageGoals goals = sample(0);
        // sample(0) has no texts, and zeroing the set's tokens leaves nothing at all to draw.
        goals.set.tokens = 0;
        page.setGoals(goals);
        QVERIFY(page.chart()->series().isEmpty());
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("pushButtonSaveCurvePng"))->isEnabled());
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("pushButtonSaveCurveSvg"))->isEnabled());
    }

    void save_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << QStringLiteral("pushButtonSaveCurvePng") << QStringLiteral("curve.png");
        QTest::newRow("svg") << QStringLiteral("pushButtonSaveCurveSvg") << QStringLiteral("curve.svg");
    }
    // Through the buttons and the save dialog: a readable picture and the
    // usual message; a folder that does not exist gives a warning and no file.
    void save()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        CoverageCurvePage page;
        page.resize(500, 400);
        page.setGoals(sample());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Recorded so the test can show that exporting does not resize the chart on screen.
        const QSizeF shown = page.chart()->size();
        const QString path = m_dir.filePath(file);
        FileDialog::setNextFileName(path);
        child<QPushButton>(&page, button)->click();
        // Exactly two requests arrive: the save dialog, whose default name is coverage_curve plus
        // the four-character suffix of the chosen file, and the confirmation message.
        QCOMPARE(Dialogs::requests().size(), 2);
        QCOMPARE(Dialogs::requests().at(0).kind, QStringLiteral("save"));
        QVERIFY(Dialogs::requests().at(0).text.endsWith(QStringLiteral("/coverage_curve") + file.right(4)));
        QCOMPARE(Dialogs::requests().at(1).text, QStringLiteral("The chart has been saved."));

        if (file.endsWith(QStringLiteral(".png"))) {
            const QImage image(path);
            QVERIFY(!image.isNull());
            // The PNG has exportSize, whatever the on-screen size.
            QCOMPARE(image.size(), CoverageCurvePage::exportSize());
        } else {
            QFile svg(path);
            QVERIFY(svg.open(QIODevice::ReadOnly));
            // The whole SVG must parse and contain a path element and the "98 %" goal text.
            QXmlStreamReader xml(&svg);
            bool hasPath = false;
            bool hasGoalLabel = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QStringLiteral("path"))
                    hasPath = true;
                if (xml.isCharacters() && xml.text().contains(QStringLiteral("98 %")))
                    hasGoalLabel = true;
            }
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            QVERIFY(hasPath);
            QVERIFY(hasGoalLabel);
        }
        // The chart on screen keeps its own size.
        QCOMPARE(page.chart()->size(), shown);

        Dialogs::clearRequests();
        // The target folder does not exist, so the save must fail with a warning and create no
        // file.
        const QString missing = m_dir.filePath(QStringLiteral("no-such-folder/") + file);
        FileDialog::setNextFileName(missing);
        child<QPushButton>(&page, button)->click();
        QCOMPARE(Dialogs::requests().last().kind, QStringLiteral("warning"));
        QVERIFY(Dialogs::requests().last().text.startsWith(QStringLiteral("The chart could not be saved.")));
        QVERIFY(!QFile::exists(missing));
    }
};

// QTEST_MAIN creates the application object and runs the private slots. The moc include serves the
// Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestCoverageCurvePage)
#include "test_coveragecurvepage.moc"
