#pragma once

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace tallymere
{

class WebGripSplitter;

// The "Global Settings" dialog: the token definition, case handling, the
// default highlight and the default tab. OK writes them into Settings once the
// token definition compiles as the tokeniser compiles it; Cancel writes
// nothing. The page last picked is kept in DEFAULT_SETTING_ROW at once.
class SettingsWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget *parent = nullptr);

    // Why a token definition cannot be stored; empty when it can.
    static QString tokenDefinitionFault(const QString &definition);

public Q_SLOTS:
    void accept() override;

private:
    WebGripSplitter *splitterSettings = nullptr;
    QListWidget *listWidgetSettings = nullptr;
    QStackedWidget *stackedWidgetSettings = nullptr;
    QRadioButton *radioButtonShowLevels = nullptr;
    QRadioButton *radioButtonShowNonLevels = nullptr;
    QButtonGroup *buttonGroupDisplay = nullptr;
    QRadioButton *radioButtonFileProfiler = nullptr;
    QRadioButton *radioButtonStatsViewer = nullptr;
    QButtonGroup *buttonGroupTab = nullptr;
    QLineEdit *lineEditTokenDefinition = nullptr;
    QLineEdit *lineEditWordNetFolder = nullptr;
    QRadioButton *radioButtonCaseSensitive = nullptr;
    QRadioButton *radioButtonCaseInsensitive = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void buildLayout();
    QWidget *buildDisplayPage();
    QWidget *buildWordPage();
    void bindSignals();
    void fillWidgets();
    // Tries a new definition on a sample text; a costly one is used only
    // when the user says so.
    bool confirmCost(const QString &definition);
};

} // namespace tallymere
