#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tallymere;

namespace TestSupport
{

QString dataPath(const QString &relative)
{
    return QStringLiteral(TALLYMERE_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QString writeFile(const QString &folder, const QString &relative, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write test file %s", qPrintable(path));
    file.write(bytes);
    return path;
}

std::unique_ptr<StoreConnection> openStore(const QTemporaryDir &dir, const QString &name)
{
    auto opened = StoreConnection::open(dir.filePath(name));
    if (!opened.ok())
        qFatal("cannot open test store: %s", qPrintable(opened.error()));
    return std::move(opened).value();
}

QString python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStringLiteral("python3");
}

} // namespace TestSupport
