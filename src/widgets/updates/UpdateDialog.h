#pragma once

#include "updates/PlatformKey.h"

#include <QDialog>
#include <QVariant>
#include <QVariantMap>

class QCheckBox;
class QGridLayout;

namespace tallymere
{

// Offers a newer release: its version, build, date and download size for this
// platform, with buttons to download it, skip it or be reminded later.
class UpdateDialog : public QDialog
{
    Q_OBJECT
public:
    UpdateDialog(const QVariantMap &manifest, const QString &currentVersion, QWidget *parent = nullptr,
        const PlatformKey::Host &host = PlatformKey::currentHost());

    // A size in bytes as "512 bytes", "1.5 KB", "1.0 MB" or "1.25 GB"; a size given as text unchanged.
    static QString format_size(const QVariant &size);

    void download_now();
    void skip_this_version();
    void remind_me_later();
    void close_dialog();
    void view_release_notes();

private:
    QVariantMap manifest;
    QVariantMap platformEntry;
    QCheckBox *checkBoxCheckOnStartup = nullptr;

    void addRow(QGridLayout *grid, const QString &label, const QString &value, const QString &name, bool bold = false);
    void storeCheckOnStartup();
};

} // namespace tallymere
