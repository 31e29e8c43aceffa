#pragma once

#include <QDialog>

namespace tallymere
{

// Tells the user, after a check they asked for, that the running version is the latest.
class NoUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    explicit NoUpdateDialog(const QString &currentVersion, QWidget *parent = nullptr);
};

} // namespace tallymere
