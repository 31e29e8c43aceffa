#pragma once

#include "lists/ListReadError.h"

#include <QObject>
#include <QStringList>

namespace tallymere
{

// Composes the ignore word set IGNORE_LIST from the ignore list file at
// IGNORE_LIST_PATH and the extra ignore words IGNORE_LIST_EXTRAS.
class CreateIgnoreList : public QObject
{
    Q_OBJECT
public:
    explicit CreateIgnoreList(QObject *parent = nullptr);

    // The two lines of the warning shown when the ignore list file cannot be read.
    static QString readErrorMessage()
    {
        return QStringLiteral("The following ignore list file could not be read.\nSee the error report below.");
    }

    // Empties IGNORE_LIST, then adds the file's entries and the extra words.
    // Gives the file that could not be read, if any (it then adds nothing).
    ListReadErrors create_ignore_list();
    // Adds the entries of one ignore list file: one per line, trimmed, lower-cased
    // when IGNORE_CASE is true; empty lines add nothing.
    ListReadErrors add_ignore_words_from_path(const QString &path);
    // Adds every word of IGNORE_LIST_EXTRAS, unchanged.
    void add_extra_ignore_words();

    // The entries of an ignore list text: one per run of line ends, without the
    // whitespace at either end, lower-cased first when lowerCase is true; empty
    // ones are left out.
    static QStringList entries(const QString &text, bool lowerCase);
};

} // namespace tallymere
