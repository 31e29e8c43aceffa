/*
 * Routes the interface's modal dialogs through one switch. With answer mode off, each wrapper
 * opens the Qt dialog. With it on, the wrapper appends a Request to the shared list and returns an
 * answer prepared in advance. Prepared answers live in file-scope optionals, and the next matching
 * wrapper takes each one and resets it, so an answer serves one dialog only; the three file
 * setters share a single slot. Every MessageBox method funnels into show. getSaveFileName adds
 * three steps on top of the file dialog: extension completion, a caller's refusal check and its
 * own question before replacing a file.
 */
#include "widgets/shared/Dialogs.h"

#include "widgets/shared/SaveFileName.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

namespace tallymere
{

namespace
{
// Shared by every wrapper and set only through Dialogs::setAnswerMode.
bool g_answerMode = false;
// An empty optional means nothing was prepared, and the wrapper falls back to its default or
// cancel answer.
std::optional<QMessageBox::StandardButton> g_nextAnswer;
std::optional<QStringList> g_nextFiles;
std::optional<QColor> g_nextColor;
std::optional<QString> g_nextItem;

void record(const QString &kind, const QString &title, const QString &text, const QString &detail = QString())
{
    // Kinds that have no detail leave it empty.
    Dialogs::requests().append({ kind, title, text, detail });
}

// The next prepared file answer; an empty list when none was prepared (cancel).
QStringList takeFiles()
{
    const QStringList files = g_nextFiles.value_or(QStringList());
    // Reset so that the same prepared paths never answer a second dialog.
    g_nextFiles.reset();
    return files;
}
} // namespace

namespace Dialogs
{
void setAnswerMode(bool on)
{
    g_answerMode = on;
}
bool answerMode()
{
    return g_answerMode;
}
QList<Request> &requests()
{
    // Created on first use and kept for the whole program; only clearRequests empties it.
    static QList<Request> list;
    return list;
}
void clearRequests()
{
    requests().clear();
}
int exec(QDialog &dialog, const QString &detail)
{
    if (g_answerMode) {
        // The dialog's object name goes in the text field, and it is never executed, so the caller
        // always sees Rejected.
        record(QStringLiteral("dialog"), dialog.windowTitle(), dialog.objectName(), detail);
        return QDialog::Rejected;
    }
    return dialog.exec();
}
} // namespace Dialogs

QMessageBox::StandardButton MessageBox::richInformation(QWidget *parent, const QString &title, const QString &html)
{
    // The only caller that passes Qt::RichText.
    return show(QMessageBox::Information, QStringLiteral("information"), parent, title, html, QMessageBox::Ok,
        QMessageBox::NoButton, QString(), Qt::RichText);
}

QMessageBox::StandardButton MessageBox::show(QMessageBox::Icon icon, const QString &kind, QWidget *parent,
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton, const QString &informativeText, Qt::TextFormat format)
{
    if (g_answerMode) {
        record(kind, title, text, informativeText);
        // A prepared answer wins over defaultButton and is returned even if buttons lacks it.
        // Without one, a NoButton default becomes Ok, then No, then Cancel, whichever buttons
        // holds first: Yes|No gives No, and a plain Ok box gives Ok.
        QMessageBox::StandardButton answer = defaultButton;
        if (g_nextAnswer) {
            answer = *g_nextAnswer;
            g_nextAnswer.reset();
        } else if (answer == QMessageBox::NoButton) {
            answer = (buttons & QMessageBox::Ok) ? QMessageBox::Ok
                : (buttons & QMessageBox::No)    ? QMessageBox::No
                                                 : QMessageBox::Cancel;
        }
        return answer;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    // Texts often carry file names and words from the user's files: markup only where the caller vouches for it.
    box.setTextFormat(format);
    box.setInformativeText(informativeText);
    // With NoButton, Qt picks the default button itself.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton MessageBox::warning(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Warning, QStringLiteral("warning"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::information(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Information, QStringLiteral("information"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::information(
    QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    return show(QMessageBox::Information, QStringLiteral("information"), parent, title, text, QMessageBox::Ok,
        QMessageBox::NoButton, informativeText);
}

QMessageBox::StandardButton MessageBox::critical(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Critical, QStringLiteral("critical"), parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton MessageBox::question(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Question, QStringLiteral("question"), parent, title, text, buttons, defaultButton);
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    g_nextAnswer = answer;
}

QStringList FileDialog::getOpenFileNames(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter, QFileDialog::Options options)
{
    if (g_answerMode) {
        record(QStringLiteral("open"), caption, dir, filter);
        // With nothing prepared, the list is empty, which callers read as a cancel.
        return takeFiles();
    }
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, nullptr, options);
}

QString FileDialog::getOpenFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter, QFileDialog::Options options)
{
    if (g_answerMode) {
        record(QStringLiteral("open"), caption, dir, filter);
        // Only the first prepared path is used; value(0) gives an empty string for an empty list.
        return takeFiles().value(0);
    }
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
}

QString FileDialog::getExistingDirectory(
    QWidget *parent, const QString &caption, const QString &dir, QFileDialog::Options options)
{
    if (g_answerMode) {
        record(QStringLiteral("folder"), caption, dir);
        // Shares the file slot, so setNextDirectory and the file setters are interchangeable.
        return takeFiles().value(0);
    }
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
    QFileDialog::Options options, const std::function<QString(const QString &)> &refusal)
{
    // With paths to refuse, the question about replacing a file comes after
    // the refusal, so the dialog itself asks none.
    const bool confirm = !options.testFlag(QFileDialog::DontConfirmOverwrite);
    // For example, default options with a refusal give confirm and askHere true: the dialog is
    // told not to ask, and the question comes at the replace check below, after the refusal.
    // Without a refusal, the dialog asks itself.
    const bool askHere = confirm && refusal;
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    QString chosen;
    // In answer mode the first filter stays the one used to complete the name.
    QString chosenFilter = filters.value(0);
    if (g_answerMode) {
        record(QStringLiteral("save"), caption, dir, filter);
        chosen = takeFiles().value(0);
    } else {
        QFileDialog dialog(parent, caption, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOptions(askHere ? options | QFileDialog::DontConfirmOverwrite : options);
        // The dialog adds the chosen type's extension itself, so that its own
        // question before replacing a file asks about the file to be written.
        const auto suffixOf
            = [](const QString &nameFilter) { return SaveFileName::filterExtensions(nameFilter).value(0).mid(1); };
        dialog.setDefaultSuffix(suffixOf(chosenFilter));
        // Keeps the default suffix in step with the filter the user switches to. The lambda holds
        // the dialog by reference, which is valid because the dialog is also the connection's
        // context and lives through exec.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, suffixOf](const QString &nameFilter) { dialog.setDefaultSuffix(suffixOf(nameFilter)); });
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        chosen = dialog.selectedFiles().value(0);
        chosenFilter = dialog.selectedNameFilter();
    }
    // A cancelled dialog, or answer mode with nothing prepared, returns the empty path here.
    if (chosen.isEmpty())
        return chosen;
    // The refusal and the replace question both judge the completed path, not the typed one.
    const QString completed = SaveFileName::completed(chosen, chosenFilter, filters);
    if (refusal) {
        if (const QString reason = refusal(completed); !reason.isEmpty()) {
            MessageBox::warning(parent, QStringLiteral("Warning"), reason);
            return QString();
        }
    }
    // The question is asked here when completion changed the name, since the dialog asked about
    // another path or none at all, or when the dialog was told not to ask. It comes only when the
    // file exists and overwrite confirmation is on. No is the default, and anything but Yes
    // returns no path.
    if ((completed != chosen || askHere) && QFileInfo::exists(completed) && confirm) {
        const auto answer = MessageBox::question(parent, caption,
            QStringLiteral("%1 already exists.\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(QFileInfo(completed).fileName())),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return QString();
    }
    return completed;
}

void FileDialog::setNextFileNames(const QStringList &paths)
{
    // All three setters write the same slot, so the last one set answers the next file dialog.
    g_nextFiles = paths;
}
void FileDialog::setNextFileName(const QString &path)
{
    g_nextFiles = QStringList { path };
}
void FileDialog::setNextDirectory(const QString &path)
{
    g_nextFiles = QStringList { path };
}

QColor ColorDialog::getColor(const QColor &initial, QWidget *parent, const QString &title)
{
    if (g_answerMode) {
        record(QStringLiteral("color"), title, initial.name());
        // With nothing prepared, the result is an invalid colour, the same as a cancelled dialog.
        const QColor color = g_nextColor.value_or(QColor());
        g_nextColor.reset();
        return color;
    }
    return QColorDialog::getColor(initial, parent, title);
}

void ColorDialog::setNextColor(const QColor &color)
{
    g_nextColor = color;
}

QString InputDialog::getItem(
    QWidget *parent, const QString &title, const QString &label, const QStringList &items, int current)
{
    if (g_answerMode) {
        // The offered items, one per line, become the request's detail.
        record(QStringLiteral("item"), title, label, items.join(QLatin1Char('\n')));
        const QString item = g_nextItem.value_or(QString());
        g_nextItem.reset();
        return item;
    }
    bool ok = false;
    // The list is not editable; a cancel leaves ok false and gives an empty string.
    const QString item = QInputDialog::getItem(parent, title, label, items, current, false, &ok);
    return ok ? item : QString();
}

void InputDialog::setNextItem(const QString &item)
{
    g_nextItem = item;
}

} // namespace tallymere
