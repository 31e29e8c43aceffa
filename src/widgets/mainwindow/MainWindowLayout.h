/*
 * Declares MainWindowLayout, the QMainWindow base that builds the interface and keeps pointers to
 * its widgets and actions for derived classes to wire up. The constructor sets most of the
 * pointers, but coverageCurvePage and offListPage stay null there. The store connection is owned
 * by m_connection and reached through con.
 */
#pragma once

#include "store/StoreConnection.h"

#include <QMainWindow>

#include <memory>

// Forward declarations suffice, since the header holds only pointers to these types.
class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tallymere
{

class CoverageCurvePage;
class CoverageViewers;
class FileProfiler;
class ListWidgetDragDrop;
class OffListPage;
class StatsViewer;
class WebGripSplitter;

// The widgets, menus and actions of the main window, built over the store
// connection of the interface thread, which it keeps for the life of the window.
class MainWindowLayout : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowLayout(std::unique_ptr<StoreConnection> connection, QWidget *parent = nullptr);
    ~MainWindowLayout() override;

    // The store connection of the interface thread.
    StoreConnection &connection() const { return con; }

protected:
    // Refers to the object owned by m_connection. It is declared first, so it is initialised from
    // the argument before the constructor moves the pointer away.
    StoreConnection &con;

    // These pointers do not own their widgets; the widgets are children of the window and are
    // deleted with it.
    WebGripSplitter *splitterMain = nullptr;
    WebGripSplitter *splitterLeft = nullptr;
    QLabel *labelTarFileCount = nullptr;
    QPushButton *pushButtonTarCorpusClear = nullptr;
    ListWidgetDragDrop *listWidgetTarCorpus = nullptr;
    QLabel *labelRefFileCount = nullptr;
    QPushButton *pushButtonRefCorpusClear = nullptr;
    QRadioButton *radioButtonInLists = nullptr;
    QRadioButton *radioButtonOutLists = nullptr;
    QButtonGroup *buttonGroupHighlight = nullptr;
    CoverageViewers *widgetCoverageViewers = nullptr;
    QProgressBar *progressBar = nullptr;
    QTabWidget *tabWidget = nullptr;
    FileProfiler *fileProfiler = nullptr;
    StatsViewer *statsViewer = nullptr;
    // The layout constructor does not create these two pages, so they are null until set.
    CoverageCurvePage *coverageCurvePage = nullptr;
    OffListPage *offListPage = nullptr;
    QLabel *labelStatus = nullptr;

    // Each action is created by buildMenus with an object name equal to its field name; some start
    // disabled.
    QAction *actionOpen_TarFiles = nullptr;
    QAction *actionOpen_TarDir = nullptr;
    QAction *actionClose_TarFiles = nullptr;
    QAction *actionClose_All_TarFiles = nullptr;
    QAction *actionLoad_InBuilt_RefLists = nullptr;
    QAction *actionOpen_RefFiles = nullptr;
    QAction *actionOpen_RefDir = nullptr;
    QAction *actionClose_RefFiles = nullptr;
    QAction *actionClose_All_RefFiles = nullptr;
    QAction *actionValidate_Level_Lists = nullptr;
    QAction *actionMake_Word_Families = nullptr;
    QAction *actionOpen_IgnoreList = nullptr;
    QAction *actionClose_IgnoreList = nullptr;
    QAction *actionOpen_Master_List = nullptr;
    QAction *actionClose_Master_List = nullptr;
    QAction *actionExport_Level_Lists = nullptr;
    QAction *actionExport_Level_List_Trees = nullptr;
    QAction *actionSave_File_TXT = nullptr;
    QAction *actionSave_File_DOCX = nullptr;
    QAction *actionSave_Stats_Table_tsv = nullptr;
    QAction *actionSave_Stats_Tables_xlsx = nullptr;
    QAction *actionLoad_Default_Settings = nullptr;
    QAction *actionLoad_Settings = nullptr;
    QAction *actionSave_settings = nullptr;
    QAction *actionQuit = nullptr;
    QAction *actionCopy = nullptr;
    QAction *actionSelect_All = nullptr;
    QAction *actionGlobal_settings = nullptr;
    QAction *actionView_Help = nullptr;
    QAction *actionView_License = nullptr;
    QAction *actionView_Version_History = nullptr;
    QAction *actionCheck_For_Updates = nullptr;
    QAction *actionAbout = nullptr;

    // Adds the "Off-list words" page to the Statistics page (MainWindowOffList.cpp).
    void buildOffListPage();

private:
    void buildMenus();
    QWidget *buildTargetPane(QWidget *parent);
    QWidget *buildReferencePane(QWidget *parent);

    // Owns the interface thread's store connection for the life of the window, keeping con valid.
    std::unique_ptr<StoreConnection> m_connection;
};

} // namespace tallymere
