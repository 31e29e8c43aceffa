#pragma once

#include "settings/RecentSettingsFiles.h"

#include <QMenu>

namespace tallymere
{

// "Open Recent Settings": the settings files last imported or exported,
// newest first, numbered 1 to 8. The entries are made from the list each time
// the menu opens; a file that is gone is shown disabled.
class RecentSettingsMenu : public QMenu
{
    Q_OBJECT
public:
    explicit RecentSettingsMenu(QWidget *parent = nullptr);

    // The list the menu shows, kept in the user's configuration folder.
    RecentSettingsFiles &files() { return m_files; }

    // Makes the entries from the list now (the menu does it as it opens).
    void refresh();

Q_SIGNALS:
    // The user chose the entry of this file.
    void fileChosen(const QString &path);

private:
    RecentSettingsFiles m_files;
};

} // namespace tallymere
