/*
 * Shows a modal notice that the running version is the latest, with an information icon, the
 * version text and an OK button that accepts. Its size is bounded between 560×220 and 760×340 and
 * starts from 600×240 passed to ScreenFit::resizeWithin.
 */
#include "widgets/updates/NoUpdateDialog.h"

#include "widgets/shared/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tallymere
{

NoUpdateDialog::NoUpdateDialog(const QString &currentVersion, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("noUpdateDialog"));
    setWindowTitle(QStringLiteral("No Updates Available"));
    setModal(true);
    setMinimumSize(560, 220);
    setMaximumSize(760, 340);
    ScreenFit::resizeWithin(this, QSize(600, 240));

    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setFixedSize(48, 48);
    header->addWidget(icon, 0, Qt::AlignTop);
    auto *message = new QLabel(
        QStringLiteral("You are running the latest version of Tallymere.\n\nCurrent version: ") + currentVersion, this);
    message->setObjectName(QStringLiteral("labelMessage"));
    // Plain text format makes the version string show literally, never as rich text.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    header->addWidget(message, 1);
    layout->addLayout(header);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("pushButtonOk"));
    // As the default button, OK is pressed by Enter.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

} // namespace tallymere
