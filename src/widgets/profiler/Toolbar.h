#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The icon bar above the editor: file, clipboard, undo, font size and search commands.
class Toolbar : public QWidget
{
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    // The icon files of the buttons, in toolbar order.
    static QStringList iconFiles();

private:
    // The editor pane binds the buttons to its text edit.
    friend class TextEditor;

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

    QToolButton *addButton(const QString &name, const QString &iconFile);
};
