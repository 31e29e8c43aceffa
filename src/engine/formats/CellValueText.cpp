/*
 * Turns cell values into text through CellText, except that a byte array is read as UTF-8 text.
 */
#include "formats/CellValueText.h"

#include "formats/CellText.h"

QString shortestRealText(double value)
{
    return CellText::formatReal(value);
}

QString cellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return CellText::formatValue(value);
}
