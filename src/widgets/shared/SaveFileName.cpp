#include "shared/SaveFileName.h"

#include "core/PathOrder.h"

#include <QRegularExpression>

namespace tallymere
{

QStringList SaveFileName::filterExtensions(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s*?()\\[\\];]+)"));
    QStringList extensions;
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    for (auto it = pattern.globalMatch(open < 0 ? filter : filter.mid(open)); it.hasNext();) {
        const QString extension = it.next().captured(1).toLower();
        if (!extensions.contains(extension))
            extensions << extension;
    }
    return extensions;
}

QString SaveFileName::completed(const QString &path, const QString &chosenFilter, const QStringList &filters)
{
    if (path.isEmpty())
        return path;
    QString base = path;
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    const QString extension = pathExtension(base);
    QStringList wanted = filterExtensions(chosenFilter);
    if (wanted.isEmpty()) {
        if (!extension.isEmpty())
            return base;
        for (const QString &filter : filters) {
            wanted = filterExtensions(filter);
            if (!wanted.isEmpty())
                break;
        }
        if (wanted.isEmpty())
            return base;
    }
    if (!extension.isEmpty() && wanted.contains(extension, Qt::CaseInsensitive))
        return base;
    return base + wanted.first();
}

} // namespace tallymere
