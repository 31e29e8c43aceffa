/*
 * Fills the "Open Recent Settings" menu from the recent-files list each time the menu is about to
 * show. If the list cannot be read, or is empty, the menu shows a single disabled placeholder.
 * Otherwise each path gets a numbered entry: shortened display text, the full path as data and
 * tooltip, and a fileChosen signal with that path when triggered.
 */
#include "widgets/settings/RecentSettingsMenu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace tallymere
{

namespace
{
// Long paths keep their start and their file name.
QString shownPath(const QString &path)
{
    // Example: a 100-character path whose name is "settings.json" (13 characters) gives head =
    // max(12, 72-13-4) = 55. The result is 55 + 3 + 1 + 13 = 72 characters. A name too long for
    // that falls back to a head of 12, and then the result exceeds 72.
    constexpr int kLongest = 72;
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > kLongest) {
        const QString name = QFileInfo(path).fileName();
        const int head = qMax(12, kLongest - int(name.size()) - 4);
        shown = shown.left(head) + QStringLiteral("...") + QDir::separator() + name;
    }
    // An ampersand of the path is shown, not taken as a mnemonic.
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

RecentSettingsMenu::RecentSettingsMenu(QWidget *parent)
    : QMenu(QStringLiteral("Open R&ecent Settings"), parent)
{
    setObjectName(QStringLiteral("menuRecent_Settings"));
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &RecentSettingsMenu::refresh);
}

void RecentSettingsMenu::refresh()
{
    // Removes the entries of the last opening, and their connections with them, so entries are not
    // added twice.
    clear();
    const Result<QStringList> listed = m_files.read();
    if (!listed.ok()) {
        QAction *unread = addAction(QStringLiteral("The list of recent settings files could not be read"));
        unread->setObjectName(QStringLiteral("actionRecent_Settings_None"));
        unread->setEnabled(false);
        unread->setToolTip(listed.error());
        return;
    }
    const QStringList &paths = listed.value();
    if (paths.isEmpty()) {
        QAction *none = addAction(QStringLiteral("No recent settings files"));
        none->setObjectName(QStringLiteral("actionRecent_Settings_None"));
        none->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString &path : paths) {
        ++number;
        // The leading & makes the number the mnemonic. shownPath has already doubled any & in the
        // path, so no character of the path can become one.
        const QString text = QStringLiteral("&%1 %2").arg(number).arg(shownPath(path));
        QAction *entry = addAction(text);
        entry->setObjectName(QStringLiteral("actionRecent_Settings_%1").arg(number));
        // The data holds the unshortened path, even when the shown text was cut.
        entry->setData(path);
        if (QFileInfo::exists(path)) {
            entry->setToolTip(QDir::toNativeSeparators(path));
        } else {
            // Shown as long as it is listed: it leaves the list at its next change.
            entry->setEnabled(false);
            entry->setToolTip(QStringLiteral("This file no longer exists."));
        }
        // The path is captured by value, so the entry keeps its own copy after the loop moves on.
        connect(entry, &QAction::triggered, this, [this, path] { Q_EMIT fileChosen(path); });
    }
}

} // namespace tallymere
