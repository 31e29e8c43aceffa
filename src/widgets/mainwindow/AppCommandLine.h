#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace tallymere
{

// The window program's command line: "tallymere [FILE|FOLDER]...", where a
// FILE may be a settings file (.tlysettings) to import, with
// --help and --version. It is read before any application object exists, so
// that the help and the version are printed without a display.
class AppCommandLine
{
public:
    AppCommandLine();

    // Reads the arguments, the program's name first. False on a usage error.
    bool parse(const QStringList &arguments);
    // True when the arguments ask for the help or the version, or are wrong:
    // the program then prints and leaves without opening a window (see answer()).
    bool answersWithoutWindow() const;
    // Prints the help, the version or the usage error and gives the exit status.
    int answer() const;
    // The texts and folders to open, as given.
    QStringList paths() const { return m_parser.positionalArguments(); }

    // The help, its usage line naming the program "tallymere" however it was started.
    QString helpText() const;
    QString errorText() const { return m_parser.errorText(); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    bool m_parsed = false;
};

} // namespace tallymere
