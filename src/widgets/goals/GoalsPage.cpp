/*
 * A page that turns the latest statistics into coverage goals and shows, for the whole set or one
 * chosen text, a summary and a sortable table of units to pre-teach. statisticsUpdated stores the
 * store path and target paths and computes at once. Changes to the known lists, goals or unit go
 * through a 250 ms single-shot timer, so quick edits send one request to GoalsRun. Results arrive
 * through goalsComputed and are shown only while m_targets is set, and statisticsCleared unsets it
 * so late results are dropped. Choosing a text redraws from the stored goals without a new
 * request.
 */
#include "widgets/goals/GoalsPage.h"

#include "goals/GoalsTables.h"
#include "text/KnownLevels.h"
#include "widgets/goals/GoalsRun.h"
#include "widgets/shared/CopyableTables.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
constexpr int kDebounceMs = 250;
constexpr int kSortRole = Qt::UserRole;
const QString kWholeSet = QStringLiteral("Whole set");

QString listsText(int count)
{
    if (count <= 0)
        return QStringLiteral("no list");
    if (count == 1)
        return QStringLiteral("list 1");
    // 3 gives "lists 1–3"; zero or a negative count reads "no list".
    return QStringLiteral("lists 1–%1").arg(count);
}

QString unitsText(int count, GoalUnit unit)
{
    const bool types = unit == GoalUnit::Types;
    if (count == 1)
        return types ? QStringLiteral("1 type") : QStringLiteral("1 headword");
    return QString::number(count) + (types ? QStringLiteral(" types") : QStringLiteral(" headwords"));
}

// The summary of one text (or the set): its tokens and coverage with the known
// lists, then one line per goal.
QString summaryText(const CoverageGoals &goals, const TextGoals &text, const QString &label)
{
    QStringList lines;
    // With knownLevels 0, only ignored words count as known.
    const QString known = goals.knownLevels > 0 ? listsText(goals.knownLevels) + QStringLiteral(" and ignored words")
                                                : QStringLiteral("ignored words");
    lines << QStringLiteral("%1: %2 tokens; coverage with %3 known: %4 %")
                 .arg(label, QString::number(text.tokens), known, goalsPercent(text.knownCoverage));
    for (const GoalOutcome &goal : text.goals) {
        QString units;
        // kNotReached shows as "no tokens" and 0 as "already reached"; any other count is the
        // number to pre-teach.
        if (goal.unitsNeeded == GoalOutcome::kNotReached)
            units = QStringLiteral("no tokens");
        else if (goal.unitsNeeded == 0)
            units = QStringLiteral("already reached");
        else
            units = QStringLiteral("pre-teach ") + unitsText(goal.unitsNeeded, goals.unit);
        // kNotReached here means no number of loaded lists meets the goal.
        const QString lists = goal.levelReached == GoalOutcome::kNotReached
            ? QStringLiteral("not reached with the loaded lists")
            : QStringLiteral("reached with ") + listsText(goal.levelReached) + QStringLiteral(" known");
        lines << QStringLiteral("Goal %1 %: %2; by whole lists: %3").arg(QString::number(goal.goal), units, lists);
    }
    return lines.join(QLatin1Char('\n'));
}

QDoubleSpinBox *goalBox(QWidget *parent, double value, const QString &name)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // Goals range from 50 to 100 % in steps of 0.1.
    box->setRange(50.0, 100.0);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(QStringLiteral(" %"));
    // The value is set after the range, since the default range ends below 100 and would clamp it.
    box->setValue(value);
    return box;
}
} // namespace

GoalsPage::GoalsPage(StoreWorkGate &gate, QWidget *parent)
    : QWidget(parent)
    , m_run(new GoalsRun(gate, this))
    , m_knownLevels(KnownLevels::kDefault)
{
    setObjectName(QStringLiteral("goalsPage"));
    // buildControls creates the page's QVBoxLayout, which is fetched back below, so it must run
    // first.
    buildControls();

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("labelGoalsSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setWordWrap(true);

    m_model = new QStandardItemModel(this);
    // Sorting reads the keys that showScope stores under kSortRole, not the shown text.
    m_model->setSortRole(kSortRole);
    QStringList headers { QStringLiteral("row_id") };
    // Headers come from the header row pre_teach_rows gives for empty goals, so the table has its
    // columns before any result.
    headers += pre_teach_rows(CoverageGoals {}, TextGoals {}).constFirst();
    m_model->setHorizontalHeaderLabels(headers);
    m_view = new WidgetViewCopyContents(this);
    m_view->setObjectName(QStringLiteral("tableViewPreTeach"));
    m_view->setAccessibleName(QStringLiteral("Words to pre-teach"));
    m_view->setModel(m_model);
    m_view->setColumnHidden(0, true);
    m_view->setSortingEnabled(true);
    // Sorting by the hidden row_id keeps the order pre_teach_rows gives until the user picks
    // another column.
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_view->horizontalHeader()->setStretchLastSection(true);

    // This is the layout made in buildControls.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    layout->addWidget(m_summary);
    layout->addWidget(m_view, 1);

    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &GoalsPage::compute);
    connect(m_run, &GoalsRun::goalsComputed, this, &GoalsPage::showGoals);
    connect(m_run, &GoalsRun::goalsFailed, this, &GoalsPage::showFailure);
    showPrompt(QStringLiteral("Update the statistics to compute coverage goals."));
}

GoalsPage::~GoalsPage() = default;

void GoalsPage::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // Each label gets its control as buddy, so the label's & key moves focus to that control.
    const auto label = [this, row](const QString &text, QWidget *buddy) {
        auto *shown = new QLabel(text, this);
        shown->setBuddy(buddy);
        row->addWidget(shown);
        row->addWidget(buddy);
    };

    m_known = new QComboBox(this);
    m_known->setObjectName(QStringLiteral("comboBoxKnownLists"));
    m_known->setAccessibleName(QStringLiteral("Known lists"));
    // Before any result the box holds numbered levels from 0 to the default; fillKnownLists
    // replaces them with the loaded list names.
    for (int level = 0; level <= m_knownLevels; ++level)
        m_known->addItem(level == 0 ? QStringLiteral("0: none") : QString::number(level), level);
    // The index equals the level, since entry i holds level i.
    m_known->setCurrentIndex(m_knownLevels);
    label(QStringLiteral("&Known lists:"), m_known);

    m_goalLow = goalBox(this, kFirstGoal, QStringLiteral("doubleSpinBoxGoal1"));
    m_goalLow->setAccessibleName(QStringLiteral("First goal"));
    m_goalHigh = goalBox(this, kSecondGoal, QStringLiteral("doubleSpinBoxGoal2"));
    m_goalHigh->setAccessibleName(QStringLiteral("Second goal"));
    label(QStringLiteral("&Goals:"), m_goalLow);
    // The second goal box shares the "Goals:" label.
    row->addWidget(m_goalHigh);

    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("comboBoxGoalUnit"));
    m_unit->setAccessibleName(QStringLiteral("Unit"));
    m_unit->addItem(QStringLiteral("Types"), int(GoalUnit::Types));
    m_unit->addItem(QStringLiteral("Headwords"), int(GoalUnit::Headwords));
    label(QStringLiteral("&Unit:"), m_unit);

    m_scope = new QComboBox(this);
    m_scope->setObjectName(QStringLiteral("comboBoxGoalScope"));
    m_scope->setAccessibleName(QStringLiteral("Text"));
    m_scope->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_scope->addItem(kWholeSet, QString());
    label(QStringLiteral("&Text:"), m_scope);
    row->addStretch();
    layout->addLayout(row);

    // m_knownLevels follows the box so that currentRequest sends the choice.
    connect(m_known, &QComboBox::currentIndexChanged, this, [this] {
        m_knownLevels = m_known->currentData().toInt();
        schedule();
    });
    connect(m_goalLow, &QDoubleSpinBox::valueChanged, this, &GoalsPage::schedule);
    connect(m_goalHigh, &QDoubleSpinBox::valueChanged, this, &GoalsPage::schedule);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &GoalsPage::schedule);
    // Choosing a text only redraws from the stored goals; it sends no request.
    connect(m_scope, &QComboBox::currentIndexChanged, this, [this] {
        m_scopePath = m_scope->currentData().toString();
        showScope();
    });
}

CoverageGoalsRequest GoalsPage::currentRequest() const
{
    CoverageGoalsRequest request;
    request.knownLevels = m_knownLevels;
    request.goals = { m_goalLow->value(), m_goalHigh->value() };
    request.unit = GoalUnit(m_unit->currentData().toInt());
    // Without targets the list is empty, but compute never sends a request in that state.
    request.targetPaths = m_targets.value_or(QStringList());
    return request;
}

void GoalsPage::statisticsUpdated(const QString &storePath, const QStringList &targetPaths)
{
    m_storePath = storePath;
    m_targets = targetPaths;
    // Stopping a pending timer avoids a second request right after this one.
    m_debounce.stop();
    compute();
}

void GoalsPage::statisticsCleared()
{
    m_debounce.stop();
    // Unsetting m_targets makes schedule and compute do nothing and makes showGoals drop late
    // results until the next update.
    m_targets.reset();
    showPrompt(QStringLiteral("Update the statistics to compute coverage goals."));
}

void GoalsPage::followText(const QString &path)
{
    // An empty path leaves the current choice as it is.
    if (path.isEmpty())
        return;
    // The path is kept even when not yet listed, so fillScopes selects it once a result lists that
    // text.
    m_scopePath = path;
    const int index = m_scope->findData(path);
    if (index >= 0) {
        m_scope->setCurrentIndex(index);
        showScope();
    }
}

void GoalsPage::schedule()
{
    if (m_targets)
        m_debounce.start();
}

void GoalsPage::compute()
{
    if (!m_targets)
        return;
    // An update with no target texts shows a prompt instead of asking GoalsRun.
    if (m_targets->isEmpty()) {
        showPrompt(QStringLiteral("There are no target texts: add texts and update the statistics to compute "
                                  "coverage goals."));
        return;
    }
    m_run->request(m_storePath, currentRequest());
}

void GoalsPage::showGoals(const CoverageGoals &goals)
{
    // A result that arrives after the tables were reset belongs to no update.
    if (!m_targets)
        return;
    m_goals = goals;
    // The boxes are refilled before showScope so the summary uses the new result's names and the
    // kept choice.
    fillKnownLists(goals);
    fillScopes(goals);
    showScope();
    Q_EMIT goalsComputed(goals);
}

void GoalsPage::showFailure(const QString &error)
{
    showPrompt(QStringLiteral("The coverage goals could not be computed:\n") + error);
}

void GoalsPage::showPrompt(const QString &text)
{
    // Resetting m_goals makes scopeGoals return null, so showScope draws nothing until a result
    // arrives.
    m_goals.reset();
    m_model->removeRows(0, m_model->rowCount());
    m_view->hide();
    m_summary->setText(text);
}

void GoalsPage::fillKnownLists(const CoverageGoals &goals)
{
    // Signals are blocked so the rebuild neither changes m_knownLevels nor schedules another
    // request.
    const QSignalBlocker blocker(m_known);
    m_known->clear();
    m_known->addItem(QStringLiteral("0: none"), 0);
    // listNames.value gives an empty name for a level without one.
    for (int level = 1; level <= goals.listCount; ++level)
        m_known->addItem(QStringLiteral("%1: %2").arg(level).arg(goals.listNames.value(level - 1)), level);
    // Reselects the level stored in the result, with entry i holding level i.
    m_known->setCurrentIndex(goals.knownLevels);
}

void GoalsPage::fillScopes(const CoverageGoals &goals)
{
    const QSignalBlocker blocker(m_scope);
    m_scope->clear();
    m_scope->addItem(kWholeSet, QString());
    for (const TextGoals &text : goals.texts) {
        m_scope->addItem(QFileInfo(text.path).fileName(), text.path);
        m_scope->setItemData(m_scope->count() - 1, text.path, Qt::ToolTipRole);
    }
    // A text missing from the new result selects the whole set; m_scopePath keeps the old path,
    // and scopeGoals falls back to the set as well.
    m_scope->setCurrentIndex(std::max(0, m_scope->findData(m_scopePath)));
}

const TextGoals *GoalsPage::scopeGoals() const
{
    if (!m_goals)
        return nullptr;
    if (!m_scopePath.isEmpty()) {
        for (const TextGoals &text : m_goals->texts) {
            if (text.path == m_scopePath)
                return &text;
        }
    }
    // An empty or unlisted path gives the set.
    return &m_goals->set;
}

void GoalsPage::showScope()
{
    const TextGoals *text = scopeGoals();
    if (!text)
        return;
    const CoverageGoals &goals = *m_goals;
    m_summary->setText(summaryText(goals, *text, text == &goals.set ? kWholeSet : QFileInfo(text->path).fileName()));

    const TextRows rows = pre_teach_rows(goals, *text);
    m_model->removeRows(0, m_model->rowCount());
    m_model->setHorizontalHeaderLabels(QStringList { QStringLiteral("row_id") } + rows.constFirst());
    for (qsizetype i = 1; i < rows.size(); ++i) {
        // Data row i matches preTeach entry i - 1, since row 0 of rows is the header.
        const PreTeachUnit &unit = text->preTeach.at(i - 1);
        // Sort keys per column: the row number twice, then unit, level twice, frequency, range and
        // coverage; keys.value gives an empty variant for any later column.
        const QVariantList keys { i, i, unit.unit, unit.level, unit.level, unit.frequency, unit.range, unit.coverage };
        const QStringList cells = QStringList { QString::number(i) } + rows.at(i);
        QList<QStandardItem *> items;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            auto *item = new QStandardItem(cells.at(c));
            item->setEditable(false);
            item->setData(keys.value(c), kSortRole);
            // Columns 2, 3 and 4 keep the default alignment; the others are right-aligned.
            if (c != 2 && c != 3 && c != 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        m_model->appendRow(items);
    }
    const QHeaderView *header = m_view->horizontalHeader();
    // Rows are appended in source order and then sorted by the column and order the header shows,
    // so the user's sort survives a new result.
    m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    m_view->show();
}

} // namespace tallymere
