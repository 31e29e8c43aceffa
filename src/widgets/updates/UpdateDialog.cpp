/*
 * Describes an available update from a manifest map. Top-level keys give the version, release date
 * and release notes URL. The entry under "platforms" for PlatformKey::platform_key(host) gives the
 * build, size and download url. Optional rows appear only when their field is present. Download,
 * Skip, Remind and Close each first store the startup check box into Updates::checkOnStartup.
 * Download opens the url in the browser and accepts, Skip records the manifest version in
 * Updates::skippedVersion and accepts, Remind just accepts, and Close rejects. The release notes
 * button opens its URL without closing the dialog.
 */
#include "widgets/updates/UpdateDialog.h"

#include "config/Updates.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ExternalBrowser.h"
#include "widgets/shared/ScreenFit.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace tallymere
{

namespace
{
QFrame *sunkenLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(name);
    // With autoDefault off, Enter goes only to the button made default, which is Download.
    pushButton->setAutoDefault(false);
    return pushButton;
}
} // namespace

UpdateDialog::UpdateDialog(
    const QVariantMap &manifest_, const QString &currentVersion, QWidget *parent, const PlatformKey::Host &host)
    : QDialog(parent)
    , manifest(manifest_)
{
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(QStringLiteral("Update Available"));
    setModal(true);
    setMinimumSize(720, 320);
    setMaximumSize(920, 560);
    ScreenFit::resizeWithin(this, QSize(760, 380));
    // A manifest without this platform gives an empty map, so the build, size and url are all
    // treated as absent.
    platformEntry = manifest.value(QStringLiteral("platforms")).toMap().value(PlatformKey::platform_key(host)).toMap();

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(15);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    icon->setFixedSize(48, 48);
    header->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("A new version of Tallymere is available!"), this);
    title->setObjectName(QStringLiteral("labelTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    title->setFont(titleFont);
    title->setWordWrap(true);
    auto *question = new QLabel(QStringLiteral("Would you like to download it now?"), this);
    question->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(question);
    header->addLayout(texts, 1);
    layout->addLayout(header);
    layout->addWidget(sunkenLine(this));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(10);
    // Only the value column stretches, so the captions stay at their natural width.
    grid->setColumnStretch(1, 1);
    addRow(grid, QStringLiteral("Current Version:"), currentVersion, QStringLiteral("labelCurrentVersion"));
    const QString version = manifest.value(QStringLiteral("version")).toString();
    // An empty or missing version reads "Unknown".
    addRow(grid, QStringLiteral("New Version:"), version.isEmpty() ? QStringLiteral("Unknown") : version,
        QStringLiteral("labelNewVersion"), true);
    if (platformEntry.contains(QStringLiteral("build")))
        addRow(grid, QStringLiteral("New Build:"), platformEntry.value(QStringLiteral("build")).toString(),
            QStringLiteral("labelNewBuild"));
    if (manifest.contains(QStringLiteral("release_date")))
        addRow(grid, QStringLiteral("Release Date:"), manifest.value(QStringLiteral("release_date")).toString(),
            QStringLiteral("labelReleaseDate"));
    // An empty result from format_size, for an absent or null size, leaves out the Download Size
    // row.
    const QString size = format_size(platformEntry.value(QStringLiteral("size")));
    if (!size.isEmpty())
        addRow(grid, QStringLiteral("Download Size:"), size, QStringLiteral("labelDownloadSize"));
    layout->addLayout(grid);

    QPushButton *notes = button(QStringLiteral("View Release Notes"), QStringLiteral("pushButtonReleaseNotes"), this);
    notes->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // Without a release notes URL the button stays visible but disabled.
    notes->setEnabled(!manifest.value(QStringLiteral("release_notes_url")).toString().isEmpty());
    connect(notes, &QPushButton::clicked, this, &UpdateDialog::view_release_notes);
    auto *notesRow = new QHBoxLayout;
    notesRow->addWidget(notes);
    notesRow->addStretch();
    layout->addLayout(notesRow);
    layout->addWidget(sunkenLine(this));

    checkBoxCheckOnStartup = new QCheckBox(QStringLiteral("Automatically check for updates on startup"), this);
    checkBoxCheckOnStartup->setObjectName(QStringLiteral("checkBoxCheckOnStartup"));
    // The box starts from the current setting, so closing without touching it keeps that setting.
    checkBoxCheckOnStartup->setChecked(Updates::checkOnStartup);
    layout->addWidget(checkBoxCheckOnStartup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *download = button(QStringLiteral("Download Now"), QStringLiteral("pushButtonDownload"), this);
    download->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    download->setDefault(true);
    download->setAutoDefault(true);
    QPushButton *skip = button(QStringLiteral("Skip This Version"), QStringLiteral("pushButtonSkip"), this);
    QPushButton *remind = button(QStringLiteral("Remind Me Later"), QStringLiteral("pushButtonRemind"), this);
    QPushButton *close = button(QStringLiteral("Close"), QStringLiteral("pushButtonClose"), this);
    for (QPushButton *b : { download, skip, remind, close })
        buttons->addWidget(b);
    connect(download, &QPushButton::clicked, this, &UpdateDialog::download_now);
    connect(skip, &QPushButton::clicked, this, &UpdateDialog::skip_this_version);
    connect(remind, &QPushButton::clicked, this, &UpdateDialog::remind_me_later);
    connect(close, &QPushButton::clicked, this, &UpdateDialog::close_dialog);
    layout->addLayout(buttons);
}

void UpdateDialog::addRow(QGridLayout *grid, const QString &label, const QString &value, const QString &name, bool bold)
{
    // Each call places its caption and value on a new row below those already in the grid.
    const int row = grid->rowCount();
    auto *caption = new QLabel(label, this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *text = new QLabel(value, this);
    text->setObjectName(name);
    // Manifest values are shown literally, never as rich text.
    text->setTextFormat(Qt::PlainText);
    // Values can be selected with the mouse so that they can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
        QFont font = text->font();
        font.setBold(true);
        text->setFont(font);
    }
    grid->addWidget(caption, row, 0);
    grid->addWidget(text, row, 1);
}

QString UpdateDialog::format_size(const QVariant &size)
{
    if (!size.isValid() || size.isNull())
        return QString();
    // A size given as a string is shown as it stands, without conversion.
    if (size.typeId() == QMetaType::QString)
        return size.toString();
    bool ok = false;
    const double value = size.toDouble(&ok);
    // A value that is not numeric or not finite is shown as its plain string.
    if (!ok || !std::isfinite(value))
        return size.toString();
    // Whole bytes, in binary units. For example, 1023.9 gives "1023 bytes", 1536 gives "1.5 KB",
    // 5242880 gives "5.0 MB" and 1073741824 gives "1.00 GB".
    const qint64 n = qint64(value);
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" bytes");
    if (n < 1048576)
        return QString::number(double(n) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    if (n < 1073741824)
        return QString::number(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(n) / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
}

void UpdateDialog::storeCheckOnStartup()
{
    // Each button that ends the dialog calls this first, so the check box's state is kept
    // whichever of them is used.
    Updates::checkOnStartup = checkBoxCheckOnStartup->isChecked();
}

void UpdateDialog::download_now()
{
    storeCheckOnStartup();
    const QString url = platformEntry.value(QStringLiteral("url")).toString();
    // With no url the warning is shown and the dialog stays open; the startup setting has already
    // been stored.
    if (url.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Download Error"),
            QStringLiteral("Could not determine the download URL for your platform."));
        return;
    }
    ExternalBrowser::open(QUrl(url));
    MessageBox::information(this, QStringLiteral("Download Started"),
        QStringLiteral("Your browser has been opened to download the update.\n\n"
                       "Please install the new version after the download completes."));
    // The dialog accepts only after the information box has been dismissed.
    accept();
}

void UpdateDialog::skip_this_version()
{
    storeCheckOnStartup();
    // The manifest's version is recorded as skipped, as read, whether empty or not.
    Updates::skippedVersion = manifest.value(QStringLiteral("version")).toString();
    accept();
}

void UpdateDialog::remind_me_later()
{
    storeCheckOnStartup();
    accept();
}

void UpdateDialog::close_dialog()
{
    storeCheckOnStartup();
    // Close is the only button that rejects; the other three accept.
    reject();
}

void UpdateDialog::view_release_notes()
{
    const QString url = manifest.value(QStringLiteral("release_notes_url")).toString();
    // The dialog stays open, so the notes can be read before choosing.
    if (!url.isEmpty())
        ExternalBrowser::open(QUrl(url));
}

} // namespace tallymere
