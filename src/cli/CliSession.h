#pragma once

#include "ListOptions.h"
#include "StopCleanup.h"

#include "store/StoreConnection.h"
#include "store/StoreLock.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace tallymere
{

// What a command that works on level lists opens before its own work: the
// list options with the --settings file taken in, the configuration they set,
// the target texts and the store with its base tables. Every failure is
// reported on err after the command's prefix ("tallymere-cli COMMAND: "); the
// command keeps only its own options and output. SessionCommand runs the
// steps in their order.
class CliSession
{
public:
    CliSession(QString prefix, QTextStream &err);
    // Marks a kept store complete: the run has ended.
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    // "tallymere-cli COMMAND: "
    const QString &prefix() const { return m_prefix; }
    QTextStream &err() const { return m_err; }

    // Reads the options of the sets and loads the --settings file; false
    // (reported) when the file cannot be loaded.
    bool readOptions(const QCommandLineParser &parser, ListOptions::Sets sets = ListOptions::All);
    const ListOptions &options() const { return m_options; }

    // Fails, reporting it, when an output names the same file as one of the
    // inputs or of the files the options name; nothing is then written.
    bool checkOutputs(const QStringList &outputs, const QStringList &inputs = {}) const;

    // Resets the configuration and applies the options to it; reports the
    // --list paths left out; sets the level colours of the highlight mode.
    void applyOptions(bool listHighlight = false);

    // The target texts of the TEXT arguments, which become the target list of
    // the configuration: later spellings of a text given before merged into
    // the first (reported when spelled otherwise), arguments that are not
    // target texts reported as skipped, the rest ordered as the target list
    // orders them.
    QStringList takeTargets(const QStringList &arguments);
    // The target texts takeTargets gave.
    const QStringList &targets() const { return m_targets; }

    // Opens the --store (or a temporary one), checks the ignore list path and
    // builds the base tables; null on failure (reported). The command goes on
    // when a level list or the ignore list is unreadable: see listUnreadable.
    // A kept store is locked for the session (taken over with --break-lock
    // when its lock names another computer) and marked as being written until
    // the session ends; one that an earlier run left so is reported. A
    // temporary store is removed when the run is stopped by a signal.
    StoreConnection *openStore();
    bool listUnreadable() const { return m_listUnreadable; }

    // Writes text to a file as UTF-8, replacing it whole; false (reported as
    // "cannot write 'PATH': ...") on failure.
    bool writeText(const QString &path, const QString &text) const;

private:
    // Reports a kept store left incomplete, then marks it as being written;
    // false (reported) when the store cannot be marked.
    bool markKeptStore(StoreConnection &connection);
    // "skipped 'PATH': REASON" for each path.
    void reportSkipped(const QStringList &paths, const QString &reason) const;

    QString m_prefix;
    QTextStream &m_err;
    ListOptions m_options;
    QStringList m_targets;
    // Declared first so that it goes last: the folder is removed while a stop still cleans it.
    std::unique_ptr<StopCleanup> m_stopCleanup; // only for a temporary store
    std::unique_ptr<QTemporaryDir> m_storeDir; // made only for a temporary store
    StoreLock m_storeLock;
    std::unique_ptr<StoreConnection> m_connection;
    bool m_listUnreadable = false;
};

} // namespace tallymere
