#pragma once

#include "config/ConfigField.h"
#include "store/StoreConnection.h"

#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QTextDocument;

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
// The colour of the first whole-word occurrence of a word in a document.
QColor colourOf(QTextDocument *document, const QString &word);
} // namespace WidgetFixture
