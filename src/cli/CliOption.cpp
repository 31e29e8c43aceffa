/*
 * Writes an option's help label and copies a declaration with new help text, keeping its name and
 * value name.
 */
#include "CliOption.h"

namespace tallymere
{

QString CliOption::label() const
{
    QString text = QStringLiteral("--") + name;
    if (!valueName.isEmpty())
        text += QLatin1Char(' ') + valueName;
    return text;
}

CliOption CliOption::withHelp(QString text) const
{
    CliOption option = *this;
    option.help = std::move(text);
    return option;
}

} // namespace tallymere
