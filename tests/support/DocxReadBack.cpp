/*
 * Runs an external Python script on a DOCX file and turns the JSON it prints into a Document of
 * font, size and paragraphs of coloured runs; text joins one paragraph's runs back into its plain
 * text.
 */
#include "DocxReadBack.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace DocxReadBack
{

Result<Document> read(const QString &path)
{
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    QProcess process;
    process.start(python, { TestSupport::dataPath(QStringLiteral("scripts/read_docx.py")), path });
    // A script that runs past sixty seconds, crashes or exits non-zero gives a failure carrying
    // its standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Result<Document>::failure(
            QStringLiteral("the DOCX reader failed: ") + QString::fromUtf8(process.readAllStandardError()));
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    Document document;
    document.font = root.value(QLatin1String("font")).toString();
    document.size = root.value(QLatin1String("size")).toDouble();
    for (const QJsonValue &paragraph : root.value(QLatin1String("paragraphs")).toArray()) {
        Paragraph runs;
        for (const QJsonValue &run : paragraph.toArray())
            runs.append({ run[0].toString(), run[1].toString() });
        document.paragraphs.append(runs);
    }
    return document;
}

QString text(const Paragraph &paragraph)
{
    QString joined;
    for (const Run &run : paragraph)
        joined += run.text;
    return joined;
}

} // namespace DocxReadBack
