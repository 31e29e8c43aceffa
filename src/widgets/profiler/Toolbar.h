#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tallymere
{

// The icon bar above the editor: file, clipboard, undo, font size and search commands.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    // The icon files of the buttons, in toolbar order.
    static QStringList iconFiles();

    // The text of the search field.
    QString searchText() const;

Q_SIGNALS:
    void openRequested();
    void saveRequested();
    void cutRequested();
    void copyRequested();
    void pasteRequested();
    void undoRequested();
    void redoRequested();
    // -1 for smaller, +1 for larger.
    void fontSizeStepRequested(int step);
    // "forward" or "backward".
    void searchRequested(const QString &direction);
    // Escape in the search field: the reader goes back to the text.
    void searchDismissed();

private:
    QToolButton *toolButtonLoad = nullptr;
    QToolButton *toolButtonSave = nullptr;
    QToolButton *toolButtonCut = nullptr;
    QToolButton *toolButtonCopy = nullptr;
    QToolButton *toolButtonPaste = nullptr;
    QToolButton *toolButtonUndo = nullptr;
    QToolButton *toolButtonRedo = nullptr;
    QToolButton *toolButtonFontDec = nullptr;
    QToolButton *toolButtonFontInc = nullptr;
    QToolButton *toolButtonFind = nullptr;
    QLineEdit *lineEditSearch = nullptr;
    QToolButton *toolButtonFindUp = nullptr;
    QToolButton *toolButtonFindDown = nullptr;

    QToolButton *addButton(const QString &name, const QString &iconFile, const QString &text);
};

} // namespace tallymere
