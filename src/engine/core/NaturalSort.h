#pragma once

#include <QString>
#include <QStringList>

// Natural order: digit runs compare as whole numbers, other text
// case-insensitively, run by run; a key that is a prefix of another sorts first.
bool natural_less(const QString &a, const QString &b);

// A new list with the texts in natural order. The sort is stable: texts with
// equal keys (differing only in letter case or leading zeros) keep their order.
QStringList natural_sort(const QStringList &values);
