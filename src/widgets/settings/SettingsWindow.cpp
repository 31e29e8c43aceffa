/*
 * Builds the "Global Settings" dialog: a list of two page names beside a stacked widget holding
 * the display and word pages, with OK and Cancel below. The constructor order matters: buildLayout
 * creates the widgets, bindSignals connects them, and fillWidgets loads them from the static
 * Settings values. Choosing a row switches the page and stores the row in
 * Settings::DEFAULT_SETTING_ROW at once. accept checks the token definition first (non-empty,
 * compiles, and if changed either cheap or confirmed as costly). Only then does it write every
 * field back to Settings and close. Cancel writes nothing except the row already stored.
 */
#include "widgets/settings/SettingsWindow.h"

#include "config/Settings.h"
#include "text/TokenDefinitionProbe.h"
#include "text/Tokenizer.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ScreenFit.h"
#include "widgets/shared/WebGripSplitter.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
QRadioButton *radio(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

// The expanding spacer under the group box pushes the box to the top of its page.
QWidget *pageWith(QGroupBox *group)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return page;
}

// Placed in column 3 of a grid, it takes the spare width so the radio columns stay packed to the
// left.
QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
} // namespace

SettingsWindow::SettingsWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    // The two calls after this one use the widgets it creates, so it must run first.
    buildLayout();
    bindSignals();
    fillWidgets();
}

void SettingsWindow::buildLayout()
{
    setWindowTitle(QStringLiteral("Global Settings"));
    ScreenFit::resizeWithin(this, QSize(778, 428));

    auto *layout = new QHBoxLayout(this);
    splitterSettings = new WebGripSplitter(Qt::Horizontal, this);
    splitterSettings->setObjectName(QStringLiteral("splitterSettings"));
    splitterSettings->setHandleWidth(16);
    layout->addWidget(splitterSettings);

    // Row order must match the page order of the stacked widget: row 0 is the display page and row
    // 1 the word page. The row-change handler uses the row as a page index, and accept selects row
    // 1 to show the token field.
    listWidgetSettings = new QListWidget(splitterSettings);
    listWidgetSettings->setObjectName(QStringLiteral("listWidgetSettings"));
    listWidgetSettings->setMinimumWidth(200);
    listWidgetSettings->addItems({ QStringLiteral("Display settings"), QStringLiteral("Word settings") });

    auto *frame = new QFrame(splitterSettings);
    frame->setObjectName(QStringLiteral("frameSettings"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidgetSettings = new QStackedWidget(frame);
    stackedWidgetSettings->setObjectName(QStringLiteral("stackedWidgetSettings"));
    stackedWidgetSettings->addWidget(buildDisplayPage());
    stackedWidgetSettings->addWidget(buildWordPage());
    frameLayout->addWidget(stackedWidgetSettings);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, frame);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    frameLayout->addWidget(buttonBox);
}

QWidget *SettingsWindow::buildDisplayPage()
{
    auto *group = new QGroupBox(QStringLiteral("Display settings"));
    auto *grid = new QGridLayout(group);
    radioButtonShowLevels
        = radio(QStringLiteral("Highlight list words"), QStringLiteral("radioButtonShowLevels"), group);
    radioButtonShowNonLevels
        = radio(QStringLiteral("Highlight non-list words"), QStringLiteral("radioButtonShowNonLevels"), group);
    radioButtonFileProfiler = radio(QStringLiteral("File profiler"), QStringLiteral("radioButtonFileProfiler"), group);
    radioButtonStatsViewer
        = radio(QStringLiteral("Statistics viewer"), QStringLiteral("radioButtonStatsViewer"), group);
    // All four radio buttons share one parent. Without these groups, Qt's auto-exclusivity would
    // let only one of the four be checked. Each pair gets its own exclusive group, so one display
    // choice and one tab choice can be on together.
    buttonGroupDisplay = new QButtonGroup(group);
    buttonGroupDisplay->setExclusive(true);
    buttonGroupDisplay->addButton(radioButtonShowLevels);
    buttonGroupDisplay->addButton(radioButtonShowNonLevels);
    buttonGroupTab = new QButtonGroup(group);
    buttonGroupTab->setExclusive(true);
    buttonGroupTab->addButton(radioButtonFileProfiler);
    buttonGroupTab->addButton(radioButtonStatsViewer);

    grid->addWidget(new QLabel(QStringLiteral("Default File Profile Display"), group), 0, 0);
    grid->addWidget(radioButtonShowLevels, 0, 1);
    grid->addWidget(radioButtonShowNonLevels, 0, 2);
    grid->addItem(horizontalSpacer(), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Default Tab"), group), 1, 0);
    grid->addWidget(radioButtonFileProfiler, 1, 1);
    grid->addWidget(radioButtonStatsViewer, 1, 2);
    grid->addItem(horizontalSpacer(), 1, 3);
    return pageWith(group);
}

QWidget *SettingsWindow::buildWordPage()
{
    auto *group = new QGroupBox(QStringLiteral("Word settings"));
    auto *grid = new QGridLayout(group);
    lineEditTokenDefinition = new QLineEdit(group);
    lineEditTokenDefinition->setObjectName(QStringLiteral("lineEditTokenDefinition"));
    // The only radio buttons of the group box: exclusive between themselves.
    radioButtonCaseSensitive
        = radio(QStringLiteral("Case sensitive"), QStringLiteral("radioButtonCaseSensitive"), group);
    radioButtonCaseInsensitive
        = radio(QStringLiteral("Case insensitive"), QStringLiteral("radioButtonCaseInsensitive"), group);

    grid->addWidget(new QLabel(QStringLiteral("Token definition"), group), 0, 0);
    grid->addWidget(lineEditTokenDefinition, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Case"), group), 1, 0);
    grid->addWidget(radioButtonCaseSensitive, 1, 1);
    grid->addWidget(radioButtonCaseInsensitive, 1, 2);
    grid->addItem(horizontalSpacer(), 1, 3);
    // Where the simpler words come from.
    lineEditWordNetFolder = new QLineEdit(group);
    lineEditWordNetFolder->setObjectName(QStringLiteral("lineEditWordNetFolder"));
    lineEditWordNetFolder->setToolTip(QStringLiteral("The folder of the WordNet 3.0 database files"));
    grid->addWidget(new QLabel(QStringLiteral("WordNet folder"), group), 2, 0);
    grid->addWidget(lineEditWordNetFolder, 2, 1, 1, 3);
    return pageWith(group);
}

void SettingsWindow::bindSignals()
{
    connect(listWidgetSettings, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged can report -1 when there is no current row, which is not a page index.
        if (row < 0)
            return;
        stackedWidgetSettings->setCurrentIndex(row);
        // Stored as soon as the row changes, so the page chosen is remembered even if the dialog
        // is cancelled.
        Settings::DEFAULT_SETTING_ROW = row;
    });
    connect(buttonBox, &QDialogButtonBox::accepted, this, &SettingsWindow::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &SettingsWindow::reject);
}

void SettingsWindow::fillWidgets()
{
    lineEditTokenDefinition->setText(Settings::TOKEN_DEFINITION);
    lineEditWordNetFolder->setText(Settings::WORDNET_FOLDER);
    // Each pair is set from one value: one button checked, the other unchecked. Any DEFAULT_TAB
    // other than 0 selects the statistics viewer.
    radioButtonCaseInsensitive->setChecked(Settings::IGNORE_CASE);
    radioButtonCaseSensitive->setChecked(!Settings::IGNORE_CASE);
    radioButtonShowLevels->setChecked(Settings::SHOW_LEVELS);
    radioButtonShowNonLevels->setChecked(!Settings::SHOW_LEVELS);
    radioButtonFileProfiler->setChecked(Settings::DEFAULT_TAB == 0);
    radioButtonStatsViewer->setChecked(Settings::DEFAULT_TAB != 0);
    const int row = Settings::DEFAULT_SETTING_ROW;
    // A stored row outside the list, for example 5 with two rows, falls back to the first page.
    const bool known = row >= 0 && row < listWidgetSettings->count();
    // The blocker keeps the row-change handler from running, so it does not rewrite
    // DEFAULT_SETTING_ROW. That is also why the page index has to be set by hand on the next line.
    const QSignalBlocker blocker(listWidgetSettings);
    listWidgetSettings->setCurrentRow(known ? row : 0);
    stackedWidgetSettings->setCurrentIndex(known ? row : 0);
}

// Returns an empty string when the definition is usable, or otherwise the message to show.
QString SettingsWindow::tokenDefinitionFault(const QString &definition)
{
    if (definition.isEmpty())
        return QStringLiteral("The token definition is empty. Enter a regular expression that matches one token.");
    const Result<Tokenizer> compiled = Tokenizer::create(definition);
    if (!compiled.ok())
        return QStringLiteral("The token definition is not a valid regular expression:\n") + compiled.error();
    return QString();
}

// Returns true without asking when the probe finds the definition fast enough. Otherwise it
// explains why it is costly and asks whether to keep it.
bool SettingsWindow::confirmCost(const QString &definition)
{
    const TokenDefinitionProbe::Outcome outcome = TokenDefinitionProbe::probe(definition);
    if (!outcome.isSlow())
        return true;
    // When the engine gave up, its error is shown. Otherwise the step limit is given in millions
    // with one decimal, so 2500000 reads as "2.5".
    const QString why = outcome.gaveUp
        ? QStringLiteral("On a sample text the expression engine gave the search up (%1): texts like it would "
                         "not be profiled.")
              .arg(outcome.error)
        : QStringLiteral("On a sample text of %1 characters it needs more than %2 million steps of the expression "
                         "engine: a long text would be refused as too costly.")
              .arg(outcome.sampleLength)
              .arg(double(outcome.allowedSteps) / 1e6, 0, 'f', 1);
    // No is the default button, so pressing Enter declines the costly definition.
    return MessageBox::question(this, QStringLiteral("Warning"),
               QStringLiteral("The token definition is costly.\n%1\nUse it anyway?").arg(why),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

void SettingsWindow::accept()
{
    const QString definition = lineEditTokenDefinition->text();
    // A fault keeps the dialog open on the word page with the field focused. Selecting row 1 also
    // goes through the row-change handler, which stores that row.
    if (const QString fault = tokenDefinitionFault(definition); !fault.isEmpty()) {
        listWidgetSettings->setCurrentRow(1);
        lineEditTokenDefinition->setFocus();
        MessageBox::warning(this, QStringLiteral("Warning"), fault);
        return;
    }
    // An unchanged definition skips the cost check, so the definition already in use is not
    // questioned again.
    if (definition != Settings::TOKEN_DEFINITION && !confirmCost(definition)) {
        listWidgetSettings->setCurrentRow(1);
        lineEditTokenDefinition->setFocus();
        return;
    }
    // Reached only after both checks; the fields are written together, and only then does the
    // dialog close.
    Settings::TOKEN_DEFINITION = definition;
    Settings::WORDNET_FOLDER = lineEditWordNetFolder->text();
    Settings::IGNORE_CASE = radioButtonCaseInsensitive->isChecked();
    Settings::SHOW_LEVELS = radioButtonShowLevels->isChecked();
    // Stored as 0 or 1, matching what fillWidgets reads back.
    Settings::DEFAULT_TAB = radioButtonFileProfiler->isChecked() ? 0 : 1;
    QDialog::accept();
}

} // namespace tallymere
