#pragma once

#include <QString>
#include <QVariant>

// How a table cell becomes text, for copying and for every export: an integer
// in decimal, a real in the shortest decimal form that reads back to the same
// value, positional and always with a decimal point (50.0, 12.35, 0.00005),
// text unchanged and null as the empty text.
QString cellText(const QVariant &value);

// The shortest positional form of a real that reads back to the same value,
// always with a decimal point (CellText::formatReal).
QString shortestRealText(double value);
