#pragma once

#include <QListWidget>
#include <QSet>
#include <QStringList>

#include <functional>

class QMenu;

namespace tallymere
{

// The list of target files: full paths in natural order, each row showing its
// file name. Files are added by the owner's commands and by drops, filtered by
// extension; additions and removals are reported by signals.
class ListWidgetDragDrop : public QListWidget
{
    Q_OBJECT
public:
    explicit ListWidgetDragDrop(QWidget *parent = nullptr);

    // Each extension and its upper-case form, without duplicates, sorted.
    void setValidExtensions(const QStringList &extensions);
    QStringList validExtensions() const { return m_validExtensions; }

    void add_files(const QStringList &paths);
    void removeFiles();
    void remove_all_files();

    QStringList get_file_names() const { return m_fileNames; }
    // Every path the list has held since it was made, the removed ones too, in
    // the order they came.
    QStringList sessionFileNames() const { return m_sessionFileNames; }
    int get_id_for_file_name(const QString &path) const { return int(m_fileNames.indexOf(path)); }
    QStringList getSelectedItems() const;
    // The selected paths, one a line, to the clipboard; nothing when none is selected.
    void copy_selection();

    static QString fileNameOf(const QString &path);

    // The context menu for the current selection (its owner runs and deletes it).
    QMenu *createContextMenu(QWidget *parent);
    // Asked, with the number of rows, before the context menu's entry removes
    // every row because none is selected; the rows stay unless it agrees.
    void setRemoveAllQuestion(std::function<bool(int)> question) { m_removeAllQuestion = std::move(question); }

Q_SIGNALS:
    void signalFileListChanged();
    void signalItemsRemoved(const QStringList &paths);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuildRows();
    void showContextMenu(const QPoint &pos);

    QStringList m_fileNames;
    QStringList m_sessionFileNames;
    QSet<QString> m_sessionFileSet;
    QStringList m_validExtensions;
    std::function<bool(int)> m_removeAllQuestion;
};

} // namespace tallymere
