/*
 * Builds and runs a warning dialog with an icon, a plain-text message and a read-only scrolling
 * detail, sized to fit the screen. In answer mode the constructor records the request in
 * Dialogs::requests and calls the inspector hook instead of running the dialog, so the result
 * stays Rejected. Otherwise exec runs it modally inside the constructor and stores its code.
 */
#include "widgets/shared/MessageBoxScroll.h"

#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

namespace tallymere
{

namespace
{
std::function<void(MessageBoxScroll &)> &inspector()
{
    static std::function<void(MessageBoxScroll &)> hook;
    return hook;
}
} // namespace

MessageBoxScroll::MessageBoxScroll(
    QWidget *parent, const QString &title, const QString &message, const QString &scrollMessage)
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("MessageBoxScroll"));
    setWindowTitle(title);
    auto *grid = new QGridLayout(this);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("labelIcon"));
    QPixmap pixmap = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64);
    // A style pixmap that is not 64 by 64 device-independent pixels is rescaled, with the target
    // multiplied by the device pixel ratio so it stays sharp on scaled screens.
    if (pixmap.deviceIndependentSize().toSize() != QSize(64, 64))
        pixmap
            = pixmap.scaled(QSize(64, 64) * pixmap.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    icon->setPixmap(pixmap);
    grid->addWidget(icon, 0, 0);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("labelMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_message, 0, 1);
    grid->setColumnStretch(1, 1);

    m_scroll = new QPlainTextEdit(this);
    m_scroll->setObjectName(QStringLiteral("textEditScroll"));
    m_scroll->setReadOnly(true);
    m_scroll->setPlainText(scrollMessage);
    grid->addWidget(m_scroll, 1, 0, 1, 2);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // Sizing comes before centring on the parent, so the centre is taken from the final size: 576
    // by 324, or the screen's available area when that is smaller.
    ScreenFit::resizeWithin(this, QSize(576, 324));
    if (parent) {
        // Placed over the caller's window, still top-level.
        move(parent->window()->geometry().center() - rect().center());
    }

    if (Dialogs::answerMode()) {
        Dialogs::requests().append({ QStringLiteral("scroll"), title, message, scrollMessage });
        if (inspector())
            inspector()(*this);
        return;
    }
    m_result = exec();
}

void MessageBoxScroll::setInspector(std::function<void(MessageBoxScroll &)> hook)
{
    inspector() = std::move(hook);
}

} // namespace tallymere
