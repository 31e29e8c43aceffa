#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QTabWidget;

namespace tallymere
{
class MainWindow;
class StatsViewer;
} // namespace tallymere

// The main window of a test of a page of the Statistics page, over target
// texts of its own and the lists of WidgetFixture::configure (1 cat (cats),
// sat; 2 dog (dogs), mat; ignored: the).
class StatsPageWindow
{
public:
    StatsPageWindow();
    ~StatsPageWindow();

    // Writes the texts (name, content) into texts/ of the folder and opens the
    // window over them.
    void open(const QList<QPair<QString, QByteArray>> &texts);
    void close();

    const QTemporaryDir &dir() const { return m_dir; }
    tallymere::MainWindow *window() const { return m_window.get(); }
    const QStringList &texts() const { return m_texts; }
    tallymere::StatsViewer *viewer() const;
    QTabWidget *tabs() const;

    // Clicks "Update Statistics" and waits until the update and what the
    // window reads after it have finished.
    void runUpdate(int timeoutMs = 30000) const;
    // `tallymere-cli command` with the window's lists and a store of its own
    // in cli/ of the folder, then the arguments and the texts: its standard
    // output. Stops the test run when the command fails.
    QString runCli(const QString &command, const QStringList &arguments = {}) const;

    // Table rows without their first column, the hidden row number.
    static QList<QStringList> withoutFirstColumn(QList<QStringList> rows);
    // Tab-separated lines as rows; empty lines left out.
    static QList<QStringList> tsvRows(const QString &text);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<tallymere::MainWindow> m_window;
    QStringList m_texts;
};
