#pragma once

#include <QColor>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tallymere
{

// Thin wrappers around the modal dialogs of the interface. In answer mode (used
// by the tests) no dialog opens: each request is recorded and answered with the
// answer given in advance, or with the cancel/default answer when none was given.
namespace Dialogs
{

struct Request {
    QString
        kind; // "warning", "information", "critical", "question", "scroll", "open", "save", "folder", "color", "item"
    QString title; // window title or caption
    QString text; // message, or the start folder / proposed path of a file dialog
    QString detail; // scroll text of the scrolling warning box, or the filters of a file dialog
};

void setAnswerMode(bool on);
bool answerMode();
// Every request made in answer mode, oldest first.
QList<Request> &requests();
void clearRequests();
// Runs a dialog of the interface modally; in answer mode records it (kind
// "dialog", its title, its object name and the detail) and gives Rejected.
int exec(QDialog &dialog, const QString &detail = QString());

} // namespace Dialogs

class MessageBox
{
public:
    static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // An information box with an informative text under its text (the detail of its request).
    static QMessageBox::StandardButton information(
        QWidget *parent, const QString &title, const QString &text, const QString &informativeText);
    static QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // An information box whose text is trusted markup of the program's own.
    static QMessageBox::StandardButton richInformation(QWidget *parent, const QString &title, const QString &html);

    // The answer of the next message box in answer mode (once).
    static void setNextAnswer(QMessageBox::StandardButton answer);

private:
    static QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString &kind, QWidget *parent,
        const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, const QString &informativeText = QString(),
        Qt::TextFormat format = Qt::PlainText);
};

class FileDialog
{
public:
    static QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
        const QString &filter, QFileDialog::Options options = {});
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
        QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &dir,
        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    // The chosen path, completed with the chosen type's extension when the
    // name has none (SaveFileName); a file the completion names
    // that exists already is replaced only when the user agrees.
    // refusal, when given, says why a chosen path must never be written (an
    // empty text when it may be): such a path is refused with a warning and
    // none returned, before any question about replacing it.
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
        QFileDialog::Options options = {}, const std::function<QString(const QString &)> &refusal = {});

    // The answer of the next file dialog in answer mode (once); none means cancelled.
    static void setNextFileNames(const QStringList &paths);
    static void setNextFileName(const QString &path);
    static void setNextDirectory(const QString &path);
};

class InputDialog
{
public:
    // The chosen item, or empty when the dialog was cancelled.
    static QString getItem(
        QWidget *parent, const QString &title, const QString &label, const QStringList &items, int current = 0);
    static void setNextItem(const QString &item);
};

class ColorDialog
{
public:
    // The chosen colour, or an invalid colour when the dialog was cancelled.
    static QColor getColor(const QColor &initial, QWidget *parent, const QString &title = QString());
    static void setNextColor(const QColor &color);
};

} // namespace tallymere
