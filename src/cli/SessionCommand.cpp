/*
 * Runs a session command's task through the fixed sequence that SessionCommand.h lays out,
 * stopping at the first step that fails. Faults in arguments, the token definition or options
 * return usageError's status. Other failures return the task's own status, or ExitFailure.
 */
#include "SessionCommand.h"

#include "CliSession.h"

namespace tallymere
{

int SessionCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(prefix(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    // A fresh task is made for each run, so anything one step stores in it, such as a parsed shard
    // plan, reaches the later steps.
    const std::unique_ptr<SessionTask> run = task(parser);
    if (const QString fault = run->argumentFault(); !fault.isEmpty())
        return usageError(err, fault);
    if (const QString fault = session.options().tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);
    if (const QString fault = run->optionFault(); !fault.isEmpty())
        return usageError(err, fault);
    if (const int status = run->prepare(session); status != ExitOk)
        return status;
    session.applyOptions(run->listHighlight());
    if (run->takesTargets())
        session.takeTargets(parser.positionalArguments());
    if (const int status = run->beforeStore(session); status != ExitOk)
        return status;
    StoreConnection *store = session.openStore();
    if (!store)
        return ExitFailure;
    return run->work(session, *store, out);
}

} // namespace tallymere
