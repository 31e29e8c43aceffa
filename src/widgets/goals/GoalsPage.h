#pragma once

#include "goals/CoverageGoals.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QStandardItemModel;

namespace tallymere
{

class GoalsRun;
class StoreWorkGate;
class WidgetViewCopyContents;

// The "Coverage goals" page of the Statistics page: the known lists, the two
// goals, the unit and the text chosen; for that text (or the whole set) the
// coverage, the units needed for each goal and the list at which whole lists
// reach it; and the pre-teach table. The goals are computed off the interface
// thread (GoalsRun) over the texts of the last statistics update, again
// whenever a control changes; until then the page says how to get them.
//
// For other views of the same result, connect to goalsComputed(): it carries
// every text's goals and the set's, each with its coverage per level
// (TextGoals::levelCoverage), and is emitted after each computation.
class GoalsPage : public QWidget
{
    Q_OBJECT
public:
    explicit GoalsPage(StoreWorkGate &gate, QWidget *parent = nullptr);
    ~GoalsPage() override;

    // The pre-teach table: a hidden row id first, then the table's columns.
    WidgetViewCopyContents *view() const { return m_view; }
    GoalsRun *run() const { return m_run; }
    // The goals shown, if any.
    const std::optional<CoverageGoals> &goals() const { return m_goals; }
    // The request the controls make for the given texts.
    CoverageGoalsRequest currentRequest() const;

    // The statistics were updated over these target texts in the store at
    // storePath: computes their
    // goals now and again on each change of the controls.
    void statisticsUpdated(const QString &storePath, const QStringList &targetPaths);
    // The statistics tables no longer hold an update (they were reset): shows
    // the prompt until the next update.
    void statisticsCleared();
    // Shows the goals of the text at the path when it is one of the texts.
    void followText(const QString &path);

Q_SIGNALS:
    // Every computation's result (see the class comment).
    void goalsComputed(const tallymere::CoverageGoals &goals);

private:
    GoalsRun *m_run = nullptr;
    QComboBox *m_known = nullptr;
    QDoubleSpinBox *m_goalLow = nullptr;
    QDoubleSpinBox *m_goalHigh = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_scope = nullptr;
    QLabel *m_summary = nullptr;
    WidgetViewCopyContents *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
    QTimer m_debounce;

    // The known level asked for; the list combo shows it clamped to the lists loaded.
    int m_knownLevels;
    QString m_storePath;
    std::optional<QStringList> m_targets; // set by an update
    std::optional<CoverageGoals> m_goals;
    QString m_scopePath; // empty: the whole set

    void buildControls();
    void schedule();
    void compute();
    void showGoals(const CoverageGoals &goals);
    void showFailure(const QString &error);
    void showPrompt(const QString &text);
    void fillKnownLists(const CoverageGoals &goals);
    void fillScopes(const CoverageGoals &goals);
    void showScope();
    const TextGoals *scopeGoals() const;
};

} // namespace tallymere
