/*
 * Implements the profile subcommand, which profiles one text and writes three files for it.
 * ProfileTask's hooks run in order: argumentFault checks --highlight, --out and the single TEXT
 * and keeps the highlight mode and path; prepare checks the three output paths against the text;
 * beforeStore reads the text into m_content before the store is used; work profiles that content,
 * then writes tagged.html, coverage.tsv and words.tsv through one OutputSet so they replace the
 * old files together. coverageText and wordsText turn the profile's coverage map and rows into the
 * tab-separated text of two of those files.
 */
#include "ProfileCommand.h"

#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "core/CodePointOrder.h"
#include "documents/DocumentReader.h"
#include "formats/OutputSet.h"
#include "formats/TableFormats.h"
#include "profiling/ProfileText.h"
#include "text/CellText.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace tallymere
{

namespace
{
// A QMap iterates by ascending key, so lines come out by level: {0: 12.5, 1: 80} gives a line for
// level 0, then one for level 1, each holding level, tab and formatted percentage.
QString coverageText(const QMap<int, double> &coverage)
{
    QString text;
    for (auto it = coverage.cbegin(); it != coverage.cend(); ++it)
        text += QString::number(it.key()) + QLatin1Char('\t') + CellText::formatReal(it.value()) + QLatin1Char('\n');
    return text;
}

// Rows are taken by value because they are sorted here; only the token cell is escaped for TSV,
// while level and count are written as they are.
QString wordsText(Rows rows)
{
    const QString level = QStringLiteral("level");
    const QString token = QStringLiteral("token");
    // Levels compare as numbers, so 10 comes after 2; within a level, tokens go by code point, so
    // (2, cat), (1, dog), (1, Ant) give 1 Ant, 1 dog, 2 cat. The sort is stable, so rows equal on
    // both keys keep their order.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        const qint64 levelA = a.value(level).toLongLong();
        const qint64 levelB = b.value(level).toLongLong();
        if (levelA != levelB)
            return levelA < levelB;
        return codePointLess(a.value(token).toString(), b.value(token).toString());
    });
    QString text;
    for (const Row &row : std::as_const(rows)) {
        text += row.value(level).toString() + QLatin1Char('\t') + tsvCellText(row.value(token).toString())
            + QLatin1Char('\t') + row.value(QStringLiteral("token_count")).toString() + QLatin1Char('\n');
    }
    return text;
}

class ProfileTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString argumentFault() override
    {
        // The value is read before the check; when --highlight is absent it is empty, no fault is
        // raised and m_listHighlight stays false, the non-list mode.
        const QString mode = parser().value(QStringLiteral("highlight"));
        if (parser().isSet(QStringLiteral("highlight")) && mode != QLatin1String("list")
            && mode != QLatin1String("non-list"))
            return QStringLiteral("--highlight takes list or non-list, not '%1'").arg(mode);
        m_listHighlight = mode == QLatin1String("list");
        if (outDir().isEmpty())
            return QStringLiteral("--out DIR is required");
        // Exactly one positional TEXT: none or two are a usage fault.
        if (parser().positionalArguments().size() != 1)
            return QStringLiteral("exactly one TEXT is required");
        m_textPath = parser().positionalArguments().first();
        return {};
    }

    int prepare(CliSession &session) override
    {
        const QStringList outputs { QDir(outDir()).filePath(QStringLiteral("tagged.html")),
            QDir(outDir()).filePath(QStringLiteral("coverage.tsv")),
            QDir(outDir()).filePath(QStringLiteral("words.tsv")) };
        // The text is the input the three outputs are checked against.
        return session.checkOutputs(outputs, { m_textPath }) ? ExitOk : ExitFailure;
    }

    bool listHighlight() const override { return m_listHighlight; }
    // The one TEXT is profiled as the file profiler profiles it, not as a target list.
    bool takesTargets() const override { return false; }

    // The text is read first, so that an unreadable text changes nothing.
    int beforeStore(CliSession &session) override
    {
        const QFileInfo textInfo(m_textPath);
        // The suffix is lower-cased, so .PDF and .Docx are read too; a file with no suffix gives a
        // lone dot and is refused.
        const QString suffix = QLatin1Char('.') + textInfo.suffix().toLower();
        if (suffix != QLatin1String(".txt") && suffix != QLatin1String(".pdf") && suffix != QLatin1String(".docx")) {
            session.err()
                << session.prefix()
                << QStringLiteral("cannot read '%1': only .txt, .docx and .pdf texts are read\n").arg(m_textPath);
            return ExitFailure;
        }
        m_content = get_content(m_textPath);
        // An empty error means the content was read.
        if (!m_content.error.isEmpty()) {
            session.err() << session.prefix() << QStringLiteral("cannot read '%1': ").arg(m_textPath) << m_content.error
                          << '\n';
            return ExitFailure;
        }
        return ExitOk;
    }

    int work(CliSession &session, StoreConnection &store, QTextStream &) override
    {
        QTextStream &err = session.err();
        const QString &prefix = session.prefix();
        // Profiled as the file profiler profiles a target file.
        const Result<TextProfile> profile
            = profile_text(store, ProfileRequest::fromSettings(m_textPath, m_content.text, true));
        if (!profile.ok()) {
            err << prefix << QStringLiteral("cannot profile '%1': ").arg(m_textPath) << profile.error() << '\n';
            return ExitFailure;
        }

        // The folder is made only after profiling succeeds, so a text that cannot be profiled
        // leaves no new folder; mkpath also succeeds when the folder exists.
        if (!QDir().mkpath(outDir())) {
            err << prefix << QStringLiteral("cannot create the folder '%1'\n").arg(outDir());
            return ExitFailure;
        }
        const QString html = profile->taggedText.markup();
        const QList<QPair<QString, QString>> files {
            { QStringLiteral("tagged.html"), html },
            { QStringLiteral("coverage.tsv"), coverageText(profile->coverage.coverage) },
            { QStringLiteral("words.tsv"), wordsText(profile->coverage.rows) },
        };
        // The three files replace the old ones together, once all are written.
        OutputSet set(outDir());
        if (const Status opened = set.open(); !opened.ok()) {
            err << prefix << QStringLiteral("cannot write into '%1': ").arg(outDir()) << opened.error() << '\n';
            return ExitFailure;
        }
        QStringList names;
        // Each file is written to its staged path; the first failure returns before commit, so
        // none of the three replaces an old one.
        for (const auto &[fileName, text] : files) {
            if (const Status written = CliSupport::writeText(set.stagedPath(fileName), text); !written.ok()) {
                err << prefix << QStringLiteral("cannot write '%1': ").arg(set.targetPath(fileName)) << written.error()
                    << '\n';
                return ExitFailure;
            }
            names << fileName;
        }
        // Only the names written are committed, and here that is all three, since any failure has
        // already returned above.
        if (const Status committed = set.commit(names); !committed.ok()) {
            err << prefix << QStringLiteral("cannot write ") << committed.error() << '\n';
            return ExitFailure;
        }
        // The files stay written, but an unreadable level list still ends the run with status 1.
        return session.listUnreadable() ? ExitFailure : ExitOk;
    }

private:
    QString outDir() const { return parser().value(QStringLiteral("out")); }

    bool m_listHighlight = false;
    QString m_textPath;
    DocumentContent m_content;
};

} // namespace

CliHelp ProfileCommand::help() const
{
    return {
        .summary = QStringLiteral("Profile one text and write its tagged text and coverage."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--highlight list|non-list] [--store FILE] [--settings FILE] --out DIR TEXT") },
        .description
        = QStringLiteral("Profiles TEXT (.txt, .docx or .pdf) against the level lists as the file profiler does, and\n"
                         "writes into DIR:\n"
                         "  tagged.html   the text with every token wrapped in its level's colour\n"
                         "  coverage.tsv  one line per level present: level, tab, percentage of the tokens\n"
                         "  words.tsv     one line per level and word: level, tab, word, tab, count"),
        .exitStatus
        = QStringLiteral("0 on success, 1 when the text cannot be read or profiled or a level list\n"
                         "cannot be read (the text is still profiled with the others), 2 on a usage error."),
    };
}

QList<CliOption> ProfileCommand::options() const
{
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("highlight"), QStringLiteral("MODE"),
                  QStringLiteral("list: words of the lists in their list colours;\n"
                                 "non-list (default): words in no list orange.") },
              { QStringLiteral("out"), QStringLiteral("DIR"),
                  QStringLiteral("The folder to write the three files into (created when absent).") },
          };
}

std::unique_ptr<SessionTask> ProfileCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<ProfileTask>(parser);
}

} // namespace tallymere
