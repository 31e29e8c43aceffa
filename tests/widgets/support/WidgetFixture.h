#pragma once

#include "config/ConfigField.h"
#include "store/StoreConnection.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QTextDocument;

using namespace tallymere;

namespace WidgetFixture
{
// Two level lists, an ignore list and a master-free configuration written into
// the folder, with the store at DB_PATH in the same folder.
// list 1: cat cats sat;  list 2: dog dogs mat;  ignore list: the
void configure(const QTemporaryDir &dir);
// The base tables as the window builds them: level colours, file registry,
// ignore word set, level lists and an empty profile table.
void buildTables(StoreConnection &con, const LevelColorPairs &pairs);
std::unique_ptr<StoreConnection> openStore();
// The texts of the message boxes of a kind ("information", "warning", ...)
// shown since the last clear.
QStringList shown(const QString &kind);
// The colour of the first whole-word occurrence of a word in a document.
QColor colourOf(QTextDocument *document, const QString &word);

// The descendant of a widget with the object name; a missing child stops the
// test run with its name, so that no test goes on with a null pointer.
template <typename T> T *child(const QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("No child \"%s\" of type %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}
} // namespace WidgetFixture
