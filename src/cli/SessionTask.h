#pragma once

#include "CliCommand.h"

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

namespace tallymere
{

class CliSession;
class StoreConnection;

// One run of a SessionCommand: the command's own options as the run reads
// them, and its steps in the session's sequence (see SessionCommand). A task
// keeps what one step learns for the next; the defaults do nothing.
class SessionTask
{
public:
    explicit SessionTask(const QCommandLineParser &parser)
        : m_parser(parser)
    {
    }
    virtual ~SessionTask() = default;
    SessionTask(const SessionTask &) = delete;
    SessionTask &operator=(const SessionTask &) = delete;

    // A usage error in the command's own arguments, found before the token
    // definition is checked; empty when there is none.
    virtual QString argumentFault() { return {}; }
    // A usage error in the command's own options, found once the token
    // definition is known to be sound; empty when there is none.
    virtual QString optionFault() { return {}; }
    // Checks the outputs and opens what the run needs before the options are
    // applied; ExitOk to go on, else the run's status (reported).
    virtual int prepare(CliSession &) { return ExitOk; }
    // Whether the levels are coloured as "List Words" highlights them.
    virtual bool listHighlight() const { return false; }
    // Whether the TEXT arguments are the target texts.
    virtual bool takesTargets() const { return true; }
    // Reads what must be read before the store is built; ExitOk to go on,
    // else the run's status (reported).
    virtual int beforeStore(CliSession &) { return ExitOk; }
    // The command's work on the opened store: the run's status.
    virtual int work(CliSession &session, StoreConnection &store, QTextStream &out) = 0;

protected:
    const QCommandLineParser &parser() const { return m_parser; }

private:
    const QCommandLineParser &m_parser;
};

} // namespace tallymere
