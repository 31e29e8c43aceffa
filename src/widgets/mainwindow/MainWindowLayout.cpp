/*
 * Builds the main window's widget tree and menus. The constructor puts a horizontal splitter in
 * the central widget, with the target pane above the reference pane in a vertical splitter on the
 * left and a tab widget holding the file profiler and statistics viewer on the right, then adds a
 * status label and calls buildMenus. Each widget and action is stored in a protected pointer
 * declared in the header and given an object name. The window owns the store connection it is
 * given and passes the reference con to the profiler and statistics viewer.
 */
#include "widgets/mainwindow/MainWindowLayout.h"

#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/WebGripSplitter.h"
#include "widgets/stats/StatsViewer.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
// Lays out a row of the title, a stretch, the word "Count", a count label starting at "0" and a
// Clear button; the stretch pushes the last three to the right edge. The label and button are
// returned through the reference parameters, so the caller's own fields hold them.
QHBoxLayout *headerRow(QWidget *parent, const QString &title, QLabel *&count, QPushButton *&clear,
    const QString &countName, const QString &clearName)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(title, parent));
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Count"), parent));
    count = new QLabel(QStringLiteral("0"), parent);
    count->setObjectName(countName);
    row->addWidget(count);
    clear = new QPushButton(QStringLiteral("Clear"), parent);
    clear->setObjectName(clearName);
    row->addWidget(clear);
    return row;
}

// A styled panel with a raised shadow, used as the outer frame of each half of the main splitter.
QFrame *raisedFrame(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}
} // namespace

// con is bound to the connection's object before the unique_ptr moves into m_connection; moving a
// unique_ptr moves only the pointer, so con stays valid for as long as the window lives.
// connection must not be null.
MainWindowLayout::MainWindowLayout(std::unique_ptr<StoreConnection> connection, QWidget *parent)
    : QMainWindow(parent)
    , con(*connection)
    , m_connection(std::move(connection))
{
    setObjectName(QStringLiteral("MainWindow"));
    auto *central = new QWidget(this);
    auto *centralLayout = new QVBoxLayout(central);
    // Every widget is created with a parent, so Qt's parent-child ownership deletes them with the
    // window; the fields only point at them.
    splitterMain = new WebGripSplitter(Qt::Horizontal, central);
    splitterMain->setObjectName(QStringLiteral("splitterMain"));
    splitterMain->setHandleWidth(16);
    centralLayout->addWidget(splitterMain);

    QFrame *leftFrame = raisedFrame(splitterMain);
    leftFrame->setObjectName(QStringLiteral("frameLeft"));
    auto *leftLayout = new QVBoxLayout(leftFrame);
    splitterLeft = new WebGripSplitter(Qt::Vertical, leftFrame);
    splitterLeft->setObjectName(QStringLiteral("splitterLeft"));
    splitterLeft->setHandleWidth(16);
    splitterLeft->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(splitterLeft);
    splitterLeft->addWidget(buildTargetPane(splitterLeft));
    splitterLeft->addWidget(buildReferencePane(splitterLeft));
    // Equal sizes give the two panes equal heights; the splitter scales the numbers to the space
    // it has.
    splitterLeft->setSizes({ 200, 200 });

    QFrame *rightFrame = raisedFrame(splitterMain);
    rightFrame->setObjectName(QStringLiteral("frameRight"));
    auto *rightLayout = new QVBoxLayout(rightFrame);
    tabWidget = new QTabWidget(rightFrame);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setAccessibleName(QStringLiteral("Views"));
    fileProfiler = new FileProfiler(con, tabWidget);
    // The profiler's two panes start at a ratio of 80 to 20.
    fileProfiler->setPaneSizes({ 80, 20 });
    tabWidget->addTab(fileProfiler, QStringLiteral("File Profiler"));
    statsViewer = new StatsViewer(con, tabWidget);
    statsViewer->setObjectName(QStringLiteral("statsViewer"));
    tabWidget->addTab(statsViewer, QStringLiteral("Statistics"));
    rightLayout->addWidget(tabWidget);

    splitterMain->addWidget(leftFrame);
    splitterMain->addWidget(rightFrame);
    // The left frame starts with about three tenths of the width, since 30 and 70 are scaled in
    // proportion to the splitter's width.
    splitterMain->setSizes({ 30, 70 });
    setCentralWidget(central);

    labelStatus = new QLabel(this);
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    // Plain text keeps a status message holding "<" or "&" from being read as markup.
    labelStatus->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(labelStatus);
    // statusBar() has already created the bar and its size grip, so findChildren finds the grip to
    // name it for accessibility.
    for (QSizeGrip *grip : statusBar()->findChildren<QSizeGrip *>())
        grip->setAccessibleName(QStringLiteral("Resize the window"));

    buildMenus();
}

MainWindowLayout::~MainWindowLayout() = default;

QWidget *MainWindowLayout::buildTargetPane(QWidget *parent)
{
    auto *pane = new QWidget(parent);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    // labelTarFileCount and pushButtonTarCorpusClear are filled in by headerRow through its
    // reference parameters.
    layout->addLayout(headerRow(pane, QStringLiteral("Target Files"), labelTarFileCount, pushButtonTarCorpusClear,
        QStringLiteral("labelTarFileCount"), QStringLiteral("pushButtonTarCorpusClear")));
    listWidgetTarCorpus = new ListWidgetDragDrop(pane);
    listWidgetTarCorpus->setObjectName(QStringLiteral("listWidgetTarCorpus"));
    listWidgetTarCorpus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listWidgetTarCorpus->setAccessibleName(QStringLiteral("Target files"));
    // The description tells assistive tools what the Clear button does in both of its cases.
    pushButtonTarCorpusClear->setAccessibleDescription(
        QStringLiteral("Closes the selected target files, or all of them when none is selected"));
    layout->addWidget(listWidgetTarCorpus);
    return pane;
}

QWidget *MainWindowLayout::buildReferencePane(QWidget *parent)
{
    auto *pane = new QWidget(parent);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(headerRow(pane, QStringLiteral("Reference Lists"), labelRefFileCount, pushButtonRefCorpusClear,
        QStringLiteral("labelRefFileCount"), QStringLiteral("pushButtonRefCorpusClear")));

    auto *highlight = new QHBoxLayout;
    highlight->addWidget(new QLabel(QStringLiteral("Highlight"), pane));
    radioButtonInLists = new QRadioButton(QStringLiteral("List Words"), pane);
    radioButtonInLists->setObjectName(QStringLiteral("radioButtonInLists"));
    radioButtonOutLists = new QRadioButton(QStringLiteral("Non-List Words"), pane);
    radioButtonOutLists->setObjectName(QStringLiteral("radioButtonOutLists"));
    // In an exclusive group at most one of the two highlight buttons is checked; neither is
    // checked here.
    buttonGroupHighlight = new QButtonGroup(pane);
    buttonGroupHighlight->setExclusive(true);
    buttonGroupHighlight->addButton(radioButtonInLists);
    buttonGroupHighlight->addButton(radioButtonOutLists);
    highlight->addWidget(radioButtonInLists);
    highlight->addWidget(radioButtonOutLists);
    highlight->addStretch();
    layout->addLayout(highlight);

    widgetCoverageViewers = new CoverageViewers(pane);
    widgetCoverageViewers->setAccessibleName(QStringLiteral("Reference list coverage"));
    pushButtonRefCorpusClear->setAccessibleDescription(QStringLiteral("Closes the reference lists switched off"));
    layout->addWidget(widgetCoverageViewers);

    auto *progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Progress"), pane));
    progressBar = new QProgressBar(pane);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setAccessibleName(QStringLiteral("Progress"));
    // With a range of 0 to 100, progress values are percentages.
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progress->addWidget(progressBar);
    progress->addStretch();
    layout->addLayout(progress);
    return pane;
}

void MainWindowLayout::buildMenus()
{
    // Creates an action in the given menu under an object name; an empty key sequence, the
    // default, leaves the action without a shortcut.
    const auto add
        = [this](QMenu *menu, const QString &text, const QString &name, const QKeySequence &shortcut = QKeySequence()) {
              auto *action = menu->addAction(text);
              action->setObjectName(name);
              if (!shortcut.isEmpty())
                  action->setShortcut(shortcut);
              return action;
          };
    // Every entry of a menu has an access key of its own, so that the key
    // runs the entry instead of only moving between the entries sharing it.
    // The File menu's texts hold fewer distinct letters than it has entries:
    // four of them take a sign of their text ("-", ")", "(", ".").
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    // Uses the platform's standard Open shortcut.
    actionOpen_TarFiles = add(
        file, QStringLiteral("&Open Input File(s)..."), QStringLiteral("actionOpen_TarFiles"), QKeySequence::Open);
    actionOpen_TarDir = add(file, QStringLiteral("Open Input &Dir..."), QStringLiteral("actionOpen_TarDir"));
    actionClose_TarFiles
        = add(file, QStringLiteral("&Close Selected Input File(s)"), QStringLiteral("actionClose_TarFiles"));
    actionClose_All_TarFiles
        = add(file, QStringLiteral("Close All &Input Files"), QStringLiteral("actionClose_All_TarFiles"));
    file->addSeparator();
    actionLoad_InBuilt_RefLists
        = add(file, QStringLiteral("Load In&-Built Reference Lists"), QStringLiteral("actionLoad_InBuilt_RefLists"));
    actionOpen_RefFiles
        = add(file, QStringLiteral("Open Re&ference List File(s)..."), QStringLiteral("actionOpen_RefFiles"));
    actionOpen_RefDir = add(file, QStringLiteral("Open Reference List Di&r..."), QStringLiteral("actionOpen_RefDir"));
    actionClose_RefFiles = add(
        file, QStringLiteral("Close Deactivated Reference List File(s&)"), QStringLiteral("actionClose_RefFiles"));
    actionClose_All_RefFiles
        = add(file, QStringLiteral("Close All Refere&nces Files"), QStringLiteral("actionClose_All_RefFiles"));
    file->addSeparator();
    actionValidate_Level_Lists
        = add(file, QStringLiteral("&Validate Level List(s)..."), QStringLiteral("actionValidate_Level_Lists"));
    actionMake_Word_Families
        = add(file, QStringLiteral("Ma&ke Word Families..."), QStringLiteral("actionMake_Word_Families"));
    file->addSeparator();
    actionOpen_IgnoreList = add(file, QStringLiteral("Open I&gnore List..."), QStringLiteral("actionOpen_IgnoreList"));
    actionClose_IgnoreList = add(file, QStringLiteral("Close Ignore &List"), QStringLiteral("actionClose_IgnoreList"));
    file->addSeparator();
    actionOpen_Master_List
        = add(file, QStringLiteral("Open &Master List..."), QStringLiteral("actionOpen_Master_List"));
    actionClose_Master_List
        = add(file, QStringLiteral("Close Mas&ter List"), QStringLiteral("actionClose_Master_List"));
    file->addSeparator();
    actionExport_Level_Lists
        = add(file, QStringLiteral("Export Level List(s) as Ro&ws"), QStringLiteral("actionExport_Level_Lists"));
    actionExport_Level_List_Trees = add(
        file, QStringLiteral("Export Level List(s) as Tree&(s)"), QStringLiteral("actionExport_Level_List_Trees"));
    file->addSeparator();
    actionSave_File_TXT
        = add(file, QStringLiteral("&Save Active File (.txt)..."), QStringLiteral("actionSave_File_TXT"));
    actionSave_File_DOCX
        = add(file, QStringLiteral("Save Active File (.doc&x)..."), QStringLiteral("actionSave_File_DOCX"));
    actionSave_Stats_Table_tsv
        = add(file, QStringLiteral("Save Active Stats Ta&ble (.tsv)"), QStringLiteral("actionSave_Stats_Table_tsv"));
    actionSave_Stats_Tables_xlsx
        = add(file, QStringLiteral("Save &All Stats Tables (.xlsx)"), QStringLiteral("actionSave_Stats_Tables_xlsx"));
    file->addSeparator();
    actionLoad_Default_Settings
        = add(file, QStringLiteral("Load Defa&ult Settings"), QStringLiteral("actionLoad_Default_Settings"));
    actionLoad_Settings = add(file, QStringLiteral("Im&port Settings..."), QStringLiteral("actionLoad_Settings"));
    actionSave_settings = add(file, QStringLiteral("Export Settings&..."), QStringLiteral("actionSave_settings"));
    file->addSeparator();
    actionQuit = add(file, QStringLiteral("&Quit"), QStringLiteral("actionQuit"));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    // Copy and Select All use the platform's standard shortcuts.
    actionCopy = add(edit, QStringLiteral("&Copy"), QStringLiteral("actionCopy"), QKeySequence::Copy);
    actionSelect_All
        = add(edit, QStringLiteral("Select &All"), QStringLiteral("actionSelect_All"), QKeySequence::SelectAll);

    QMenu *settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("menuSettings"));
    actionGlobal_settings = add(settings, QStringLiteral("&Global Settings"), QStringLiteral("actionGlobal_settings"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    actionView_Help = add(help, QStringLiteral("View &Help"), QStringLiteral("actionView_Help"));
    actionView_License = add(help, QStringLiteral("View &License"), QStringLiteral("actionView_License"));
    actionView_Version_History
        = add(help, QStringLiteral("View &Version History"), QStringLiteral("actionView_Version_History"));
    help->addSeparator();
    actionCheck_For_Updates
        = add(help, QStringLiteral("Check for &Updates..."), QStringLiteral("actionCheck_For_Updates"));
    help->addSeparator();
    // The five Help actions disabled below are enabled again by set_help_connections in
    // MainWindowHelp.cpp.
    actionAbout = add(help, QStringLiteral("&About..."), QStringLiteral("actionAbout"));

    // Commands that come with later features stay visible but unavailable.
    for (QAction *later : { actionSave_Stats_Table_tsv, actionSave_Stats_Tables_xlsx, actionLoad_Default_Settings,
             actionLoad_Settings, actionSave_settings, actionGlobal_settings, actionView_Help, actionView_License,
             actionView_Version_History, actionCheck_For_Updates, actionAbout })
        later->setEnabled(false);
}

} // namespace tallymere
