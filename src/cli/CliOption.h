#pragma once

#include <QString>

namespace tallymere
{

// One option a command declares: its long name, the name of its value (empty
// for a flag) and its text in the command's --help. The same declaration
// adds the option to the parser and writes its lines of the help.
struct CliOption {
    QString name;
    QString valueName;
    // The lines beside and under the option, joined by line feeds and written
    // without their indent.
    QString help;

    // "--name VALUE", or "--name" for a flag.
    QString label() const;
    // The same option told in other words, for a command that uses it otherwise.
    CliOption withHelp(QString text) const;
};

} // namespace tallymere
