#pragma once

#include "testdata.h"

#include "store/StoreConnection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using namespace tallymere;

namespace TestSupport
{
// A file of the project's test data.
QString dataPath(const QString &relative);
// Writes bytes to a file below a folder, creating its parents; gives the path.
QString writeFile(const QString &folder, const QString &relative, const QByteArray &bytes);
// The bytes of a file. One that cannot be read gives a text naming it, which
// matches no expected content (not even that of another missing file), so a
// comparison fails and says why.
QByteArray readFile(const QString &path);
// The text of a UTF-8 file, read as readFile does.
QString readText(const QString &path);
// The lines of a UTF-8 file as split at each line feed: a final line end
// gives a last empty line.
QStringList readLines(const QString &path);
// Texts from literals, for expected rows: texts({"a", "b"}).
QStringList texts(std::initializer_list<const char *> values);
// Rows of texts from literals: cells({{"a", "b"}, {"c"}}).
QList<QStringList> cells(std::initializer_list<std::initializer_list<const char *>> rows);
// A plain word list of so many distinct made-up words ("quaaaa", "qubaaa", ...), one a line.
QByteArray madeUpWords(int count);
// A store connection on a new file in the folder; the test fails when it cannot be opened.
std::unique_ptr<StoreConnection> openStore(const QTemporaryDir &dir, const QString &name = QStringLiteral("store.db"));
// The Python that runs the test scripts: the system's own, which carries the
// workbook reader's module, when present; otherwise whichever is on the path.
QString python();

// A workbook's sheets as an independent reader (scripts/read_workbook.py) sees
// them: per sheet its title and its cells as "kind:value" (number, text or
// empty). The test fails when the workbook cannot be read.
using Sheet = QPair<QString, QList<QStringList>>;
QList<Sheet> readWorkbook(const QString &path);
} // namespace TestSupport
