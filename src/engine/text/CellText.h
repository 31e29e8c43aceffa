#pragma once

#include <QString>
#include <QVariant>

namespace tallymere
{

// The text of a table cell, the same for copying a selection and for every
// export of the tables.
class CellText
{
public:
    // The shortest decimal form that reads back to the same double, in
    // positional notation (never an exponent), always with a decimal point:
    // 50.0, 33.33333333333333, 0.00005, 1000000000000000000000.0.
    static QString formatReal(double value);

    // A cell value as text: an integer in decimal, a real as formatReal, text
    // unchanged, bytes read as UTF-8, null (or no value) as the empty text.
    static QString formatValue(const QVariant &value);
};

} // namespace tallymere
