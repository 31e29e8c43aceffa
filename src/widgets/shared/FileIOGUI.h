#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace tallymere
{

// The file dialogs of the application: filters built from a list of
// extensions, and the folders last used for opening and for saving.
class FileIOGUI
{
public:
    explicit FileIOGUI(const QStringList &extensions = { QStringLiteral(".txt") });

    QStringList validExtensions;
    QStringList filters;
    QString load_directory;
    QString save_directory;

    void set_file_type();
    QString filterText() const { return filters.join(QStringLiteral(";;")); }

    QStringList open_files(QWidget *parent, const QString &caption);
    QString open_file(QWidget *parent, const QString &caption);
    QStringList open_dir(QWidget *parent, const QString &caption);
    QString get_directory_name(QWidget *parent, const QString &caption);
    // The path chosen to save to, from the save folder and the name proposed;
    // refusal as for FileDialog::getSaveFileName.
    QString save_file(QWidget *parent, const QString &caption, const QString &fileName,
        const std::function<QString(const QString &)> &refusal = {});

    // The filter text of an extension, or empty for an unknown one.
    static QString filterFor(const QString &extension);
};

} // namespace tallymere
