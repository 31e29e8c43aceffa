#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;

namespace tallymere
{

// A warning dialog with a short message and a long, scrollable detail text.
// Constructing it runs it modally; the constructor returns once it is closed.
class MessageBoxScroll : public QDialog
{
    Q_OBJECT
public:
    // The parent only places the dialog; it stays a top-level window.
    explicit MessageBoxScroll(QWidget *parent = nullptr, const QString &title = QStringLiteral("warning"),
        const QString &message = QString(), const QString &scrollMessage = QString());

    int result() const { return m_result; }

    // In answer mode (Dialogs::setAnswerMode) the dialog is recorded instead of
    // run, and this hook, when set, may inspect it before it is destroyed.
    static void setInspector(std::function<void(MessageBoxScroll &)> inspector);

private:
    QLabel *m_message = nullptr;
    QPlainTextEdit *m_scroll = nullptr;
    int m_result = QDialog::Rejected;
};

} // namespace tallymere
