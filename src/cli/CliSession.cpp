/*
 * Prepares what a list command needs before its own work and reports each failure after the
 * command's prefix. readOptions reads the options and the settings file, applyOptions resets the
 * configuration and applies them, takeTargets picks the target texts, and openStore locks or
 * creates the store and builds the base tables. applyOptions must run before openStore, since the
 * tables are built from the configuration. The destructor marks a kept store complete once the run
 * ends; a temporary store is never marked.
 */
#include "CliSession.h"

#include "CliSupport.h"

#include "config/Settings.h"
#include "core/PathIdentity.h"
#include "core/PathOrder.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/BaseTables.h"
#include "profiling/LevelColorScheme.h"
#include "store/StoreCompletion.h"

#include <QFileInfo>

namespace tallymere
{

namespace
{

// Every file the options name that a command reads or works on: the level
// lists (the built-in ones when none is given), the ignore list, the master
// list, the settings file and the store; empty paths left out.
QStringList optionInputs(const ListOptions &options)
{
    // Files that several options name appear more than once, which changes nothing for the
    // comparison.
    QStringList inputs = options.lists + options.levelLists();
    inputs << options.ignoreList << options.masterList << options.settingsFile << options.store;
    // Unset options give empty paths, which are left out so no output is compared with them.
    inputs.removeAll(QString());
    return inputs;
}

// Checks that IGNORE_LIST_PATH names a document the ignore list can be read
// from (a .txt, .docx or .pdf file, not a folder); otherwise prints the
// ignore list warning, clears IGNORE_LIST_PATH and gives false. A file that
// is missing or cannot be read is reported when the lists are built.
bool checkIgnoreListPath(QTextStream &err)
{
    // An empty setting means there is no ignore list, which is accepted.
    const QString path = Settings::IGNORE_LIST_PATH;
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    QString fault;
    // Only a folder or an existing file with another extension is refused: an existing "words.csv"
    // is refused, a missing one passes and is reported when the lists are built.
    if (info.isDir())
        fault = QStringLiteral("It is a folder, not a file.");
    else if (info.exists() && pathsWithExtension({ path }, targetFileExtensions()).isEmpty())
        fault = QStringLiteral("An ignore list must be a .txt, .docx or .pdf file.");
    if (fault.isEmpty())
        return true;
    CliSupport::reportReadErrors(err, CreateIgnoreList::readErrorMessage(), { ListReadError { path, fault } });
    // Cleared so the base tables are built without the ignore list instead of failing on it.
    Settings::IGNORE_LIST_PATH.clear();
    return false;
}

} // namespace

CliSession::CliSession(QString prefix, QTextStream &err)
    : m_prefix(std::move(prefix))
    , m_err(err)
{
}

CliSession::~CliSession()
{
    // The run has ended: a kept store now holds its tables alone.
    if (m_connection && !m_storeDir) {
        // A connection without a temporary folder is a kept store; a destructor cannot return a
        // status, so a failure is only reported.
        if (const Status marked = StoreCompletion::markComplete(*m_connection); !marked.ok())
            m_err << prefix() << QStringLiteral("cannot mark the store '%1' complete: ").arg(m_options.store)
                  << marked.error() << '\n';
    }
}

bool CliSession::readOptions(const QCommandLineParser &parser, ListOptions::Sets sets)
{
    m_options = ListOptions::read(parser, sets);
    // A bad --in-built name is reported before the settings file is loaded.
    if (!m_options.inBuiltError.isEmpty()) {
        m_err << prefix() << m_options.inBuiltError << '\n';
        return false;
    }
    if (const QString fault = m_options.loadSettingsFile(); !fault.isEmpty()) {
        m_err << prefix() << QStringLiteral("cannot load the settings file '%1': ").arg(m_options.settingsFile) << fault
              << '\n';
        return false;
    }
    return true;
}

bool CliSession::checkOutputs(const QStringList &outputs, const QStringList &inputs) const
{
    // Every output is compared with every option file and every caller input; the first clash
    // stops the check before anything is written.
    const QStringList allInputs = optionInputs(m_options) + inputs;
    for (const QString &output : outputs) {
        for (const QString &input : allInputs) {
            if (isSameFile(output, input)) {
                m_err << prefix()
                      << QStringLiteral("refused to write '%1': it is the input '%2'; nothing was written\n")
                             .arg(output, input);
                return false;
            }
        }
    }
    return true;
}

void CliSession::applyOptions(bool listHighlight)
{
    // The reset comes first so that no earlier setting remains; the colours are derived last, from
    // the LEVEL_LISTS the options just set.
    Settings::reset_to_defaults();
    m_options.applyToSettings();
    reportSkipped(m_options.droppedLists(), QStringLiteral("a level list must be a .txt file"));
    Settings::level_color_pairs = LevelColorScheme::levelColorPairs(
        LevelColorScheme::listColors(Settings::LEVEL_LISTS), listHighlight, QStringLiteral("black"));
}

QStringList CliSession::takeTargets(const QStringList &arguments)
{
    // mergeSamePaths keeps the first spelling, so an argument missing from its result is a later
    // spelling of one kept: for "a.txt" then "./a.txt", the second is reported against the first.
    // An identical repeat is in the result and is not reported.
    const QStringList merged = mergeSamePaths(arguments);
    for (const QString &argument : arguments) {
        if (merged.contains(argument))
            continue;
        for (const QString &kept : merged) {
            if (isSameFile(argument, kept)) {
                m_err << prefix()
                      << QStringLiteral("'%1' is the text '%2' given before; it is counted once\n").arg(argument, kept);
                break;
            }
        }
    }
    // The merged texts that orderTargetPaths leaves out are reported as skipped.
    const QStringList targets = orderTargetPaths(merged);
    QStringList skipped;
    for (const QString &text : merged) {
        if (!targets.contains(text))
            skipped << text;
    }
    reportSkipped(skipped, QStringLiteral("only .txt, .docx and .pdf texts are read"));
    // The targets go to the configuration and to m_targets, which targets() returns.
    Settings::TARGET_FILES_PATHS = targets;
    m_targets = targets;
    return targets;
}

StoreConnection *CliSession::openStore()
{
    QString path = m_options.store;
    if (!path.isEmpty()) {
        // With --break-lock the lock is taken over whoever holds it; otherwise a held lock refuses
        // the store.
        const Status locked = m_options.breakLock ? m_storeLock.takeOver(path) : m_storeLock.tryLock(path);
        if (!locked.ok()) {
            m_err << prefix() << locked.error();
            // The --break-lock hint is given only when the lock is held on another computer.
            if (m_storeLock.refusal() == StoreLock::Refusal::HeldOnAnotherHost)
                m_err << QStringLiteral(" To take it over, run again with --break-lock.");
            m_err << '\n';
            return nullptr;
        }
        // The file the links end at: the one the lock holds.
        path = StoreLock::storeLocation(path);
    } else {
        // A temporary folder is made only when no --store is given; m_storeDir then also marks the
        // store as temporary.
        m_storeDir = std::make_unique<QTemporaryDir>();
        if (!m_storeDir->isValid()) {
            m_err << prefix() << QStringLiteral("cannot create a temporary store: ") << m_storeDir->errorString()
                  << '\n';
            return nullptr;
        }
        path = m_storeDir->filePath(QStringLiteral("database.db"));
        // A run that is stopped takes its temporary store with it.
        m_stopCleanup = std::make_unique<StopCleanup>(
            QStringList { path, path + QStringLiteral("-journal") }, m_storeDir->path());
    }
    auto opened = StoreConnection::open(path);
    if (!opened.ok()) {
        m_err << prefix() << QStringLiteral("cannot open the store '%1': ").arg(path) << opened.error() << '\n';
        return nullptr;
    }
    // A store of the run's own goes with the run: nothing is gained by syncing it.
    if (m_storeDir) {
        if (const Status relaxed = opened.value()->makeTemporary(); !relaxed.ok()) {
            m_err << prefix() << QStringLiteral("cannot open the store '%1': ").arg(path) << relaxed.error() << '\n';
            return nullptr;
        }
    } else if (!markKeptStore(*opened.value())) {
        return nullptr;
    }
    m_connection = std::move(opened).value();

    // The ignore list path is checked before the rebuild, since a bad path is cleared and the
    // rebuild then goes without it.
    m_listUnreadable = !checkIgnoreListPath(m_err);
    const BaseTablesReport report = BaseTables::rebuild_all(*m_connection);
    // Any unreadable list sets the flag; the command still goes on and only its exit status
    // changes.
    m_listUnreadable = m_listUnreadable || !report.levelListErrors.isEmpty() || !report.ignoreListErrors.isEmpty();
    CliSupport::reportReadErrors(m_err, CreateIgnoreList::readErrorMessage(), report.ignoreListErrors);
    CliSupport::reportReadErrors(m_err, CreateLevelListTable::readErrorMessage(), report.levelListErrors);
    // Only a store error resets the connection, so null is returned; read errors alone keep the
    // store open.
    if (!report.ok()) {
        m_err << prefix() << report.storeError << '\n';
        m_connection.reset();
    }
    return m_connection.get();
}

bool CliSession::markKeptStore(StoreConnection &connection)
{
    const Result<StoreCompletion::State> state = StoreCompletion::state(connection);
    // A failure to read the state becomes a failed Status, so both failures share one report and
    // the state is read below only after it succeeded.
    Status marked = state.ok() ? StoreCompletion::markIncomplete(connection) : Status::failure(state.error());
    if (!marked.ok()) {
        m_err << prefix() << QStringLiteral("cannot open the store '%1': ").arg(m_options.store) << marked.error()
              << '\n';
        return false;
    }
    // The state was read before the marking, so it shows what an earlier run left.
    if (state.value() == StoreCompletion::State::Incomplete) {
        m_err << prefix()
              << QStringLiteral("the store '%1' was left incomplete by a run that did not end (it was stopped or "
                                "crashed); its tables are built anew\n")
                     .arg(m_options.store);
    }
    return true;
}

bool CliSession::writeText(const QString &path, const QString &text) const
{
    if (const Status written = CliSupport::writeText(path, text); !written.ok()) {
        m_err << prefix() << QStringLiteral("cannot write '%1': ").arg(path) << written.error() << '\n';
        return false;
    }
    return true;
}

void CliSession::reportSkipped(const QStringList &paths, const QString &reason) const
{
    // Each path gets its own line, all with the same reason.
    for (const QString &path : paths)
        m_err << prefix() << QStringLiteral("skipped '%1': ").arg(path) << reason << '\n';
}

} // namespace tallymere
