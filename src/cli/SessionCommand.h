#pragma once

#include "CliCommand.h"
#include "SessionTask.h"

#include <memory>

namespace tallymere
{

// A command that works on the level lists and the store. Its run opens the
// session once, in this order, each step ending the run when it fails:
//   1. the list options are read and the --settings file taken in;
//   2. the task's argumentFault (a usage error, status 2);
//   3. the token definition is checked (a usage error);
//   4. the task's optionFault (a usage error);
//   5. the task's prepare (its outputs checked, its folders made);
//   6. the options are applied to the configuration (listHighlight);
//   7. the TEXT arguments become the target list (when takesTargets);
//   8. the task's beforeStore;
//   9. the store is opened and its base tables built;
//  10. the task's work, on the opened store, gives the status.
// Messages begin with the command's prefix; the session marks a kept store
// complete when the run ends.
//
// Adding a command: derive from SessionCommand; give its name, its help parts
// (CliHelp) and its options (ListOptions::declared(), then the command's own,
// each with its help); return from task() a SessionTask of the command's .cpp
// that reads the command's options in its checks and does the work on the
// store; list the command in Cli::commands(). A command that reads no store
// derives from CliCommand and may still use CliSession for the list options.
class SessionCommand : public CliCommand
{
protected:
    // The task of one run, reading the command's options from the parser.
    virtual std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const = 0;
    bool takesPositionalArguments() const override { return true; }

    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const final;
};

} // namespace tallymere
