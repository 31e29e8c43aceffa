/*
 * Derives extensions from dialog filter strings and adds one to a save path that has none.
 */
#include "widgets/shared/SaveFileName.h"

#include "core/PathOrder.h"

#include <QRegularExpression>

namespace tallymere
{

QStringList SaveFileName::filterExtensions(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^\\s*?()\\[\\];]+)"));
    QStringList extensions;
    // Only the text from the last '(' is scanned; '*.*' gives nothing because the character after
    // the dot may not be '*'.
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
    // Trailing full stops go first: "course." becomes "course", then gains ".txt" under the text
    // filter.
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    if (!pathExtension(base).isEmpty())
        return base;
    QStringList wanted = filterExtensions(chosenFilter);
    // Falls through the dialog's filters in order until one yields an extension.
    for (qsizetype i = 0; wanted.isEmpty() && i < filters.size(); ++i)
        wanted = filterExtensions(filters.at(i));
    return wanted.isEmpty() ? base : base + wanted.first();
}

} // namespace tallymere
