// The lexical database reader on arbitrary bytes: the input takes the place of
// one file of the small test database (its first byte picks which), and opening
// the folder and looking words up must end in words or a message.

#include "easier/BaseForms.h"
#include "easier/Inflector.h"
#include "easier/WordNetDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace
{
// The ten database files the first input byte chooses among; the rest of the input replaces the
// chosen file, while every other file keeps its fixture content. For example, a first byte of 13
// gives 13 % 10 = 3, which picks "data.verb".
const char *const kFiles[] = { "index.noun", "data.noun", "index.verb", "data.verb", "index.adj", "data.adj",
    "index.adv", "data.adv", "noun.exc", "verb.exc" };

// A file that cannot be opened, or is only partly written, aborts the run instead of letting the
// run go on over a folder that does not hold the intended bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace tallymere;
    // The folder lives for the whole fuzzing process. Each run copies every fixture file into it
    // again, which undoes the file the previous run replaced.
    static QTemporaryDir folder;
    // An empty input has no byte to choose a file with, so it is skipped.
    if (size == 0 || !folder.isValid())
        return 0;
    const QDir fixture(QStringLiteral(TALLYMERE_WORDNET_FIXTURE));
    const QString name = QString::fromLatin1(kFiles[data[0] % std::size(kFiles)]);
    for (const QString &file : fixture.entryList(QDir::Files)) {
        QFile original(fixture.filePath(file));
        if (!original.open(QIODevice::ReadOnly))
            std::abort();
        writeFile(folder.filePath(file), original.readAll());
    }
    // This writes the size - 1 bytes after the choosing byte, so a one-byte input leaves the
    // chosen file empty.
    writeFile(folder.filePath(name), QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1));

    const auto opened = WordNetDatabase::open(folder.path());
    // A folder that fails to open must carry a non-empty message; a failure with an empty message
    // aborts.
    if (!opened.ok()) {
        if (opened.error().isEmpty())
            std::abort();
        return 0;
    }
    const WordNetDatabase &database = *opened.value();
    const Inflector inflector(opened.value());
    // Each base form of these fixed words is looked up in the index, and each synset offset found
    // there is read. A lookup may fail or find nothing, but it may not fail silently.
    for (const char *word : { "dogs", "mice", "scrutinized", "saw", "vaster", "quickly" }) {
        for (const BaseForm &base : base_forms(database, word)) {
            WordNetIndexEntry entry;
            const Result<bool> found = database.findIndex(base.pos, base.lemma, entry);
            if (!found.ok() && found.error().isEmpty())
                std::abort();
            if (!found.ok() || !found.value())
                continue;
            for (const qint64 offset : std::as_const(entry.synsetOffsets)) {
                const Result<WordNetSynset> synset = database.synset(base.pos, offset);
                if (!synset.ok() && synset.error().isEmpty())
                    std::abort();
            }
            // The inflector's forms are discarded: only a crash inside it counts.
            inflector.forms(QString::fromUtf8(base.lemma), base.pos);
        }
    }
    return 0;
}
