#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace tallymere
{

// A list file that could not be read: its path and the reader's error text.
// The engine reports these; the window shows them in the scrolling warning box
// and the command line tool prints them to standard error.
struct ListReadError {
    QString path;
    QString error;

    // The scroll text of the warning: the path, a line feed and the error text.
    QString reportText() const { return path + QLatin1Char('\n') + error; }

    bool operator==(const ListReadError &other) const = default;
};

using ListReadErrors = QList<ListReadError>;

} // namespace tallymere

Q_DECLARE_METATYPE(tallymere::ListReadError)
