#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class QFile;

namespace tallymere
{

// A part of speech of the lexical database, in the order of its files.
enum class WordNetPos { Noun, Verb, Adjective, Adverb };
constexpr int kWordNetPosCount = 4;

// One index entry: a lemma of one part of speech, the offsets of its synsets in
// the data file in order of sense frequency, and how many of its senses are
// tagged in the semantic concordances.
struct WordNetIndexEntry {
    WordNetPos pos = WordNetPos::Noun;
    QByteArray lemma;
    QList<qint64> synsetOffsets;
    int taggedSenses = 0;
};

// One synset as its data line gives it: its lemmas in the line's order (with
// the spelling of the line, "_" between the words of a collocation, adjective
// markers taken off) and the synsets it names as direct hypernyms.
struct WordNetSynset {
    WordNetPos pos = WordNetPos::Noun;
    qint64 offset = 0;
    qsizetype lineBytes = 0; // the length of its line, the cost of reading it
    QList<QByteArray> lemmas;
    struct Pointer {
        WordNetPos pos;
        qint64 offset;
    };
    QList<Pointer> hypernyms;
    // The usage domains ("disparagement", "obscenity", ...) the synset or one
    // of its lemmas belongs to; word is the lemma's number, from 1, or 0 for
    // the whole synset.
    struct Domain {
        WordNetPos pos;
        qint64 offset;
        int word;
    };
    QList<Domain> usageDomains;
};

// The files of the lexical database in its documented format (index.POS sorted
// by lemma, data.POS addressed by byte offset, POS.exc exception lists), opened
// once and mapped into memory, so that a look-up reads no file: an index entry is
// found by a binary search of the index, a synset by its offset.
//
// The folder comes from a settings file a user may be handed, so every file is
// bounded: only regular files are opened (a named pipe would block, a device
// never end), a file may hold at most kMaxFileBytes (an exception list
// kMaxExceptionBytes) and a line kMaxLineBytes; a longer line is damage.
//
// Look-ups are const and may run on several threads at once.
class WordNetDatabase
{
public:
    ~WordNetDatabase();
    WordNetDatabase(const WordNetDatabase &) = delete;
    WordNetDatabase &operator=(const WordNetDatabase &) = delete;

    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;
    static constexpr qint64 kMaxExceptionBytes = qint64(8) << 20;
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    // The message shown wherever the database is needed and cannot be opened.
    static QString missingMessage()
    {
        return QStringLiteral("Install WordNet (Debian: wordnet-base) to see simpler words.");
    }

    // Opens the database in the folder: the four index and data files must be
    // there, regular, readable and within the bounds, and each must start with
    // a line of its kind; an exception list may be missing. Fails with the
    // missing message followed by a line naming the file and the fault.
    static Result<std::shared_ptr<const WordNetDatabase>> open(const QString &folder);

    const QString &folder() const { return m_folder; }

    // The index entry of a lemma (lower case, "_" between words); false when
    // the part of speech has none. Fails when the index line cannot be read.
    Result<bool> findIndex(WordNetPos pos, QByteArrayView lemma, WordNetIndexEntry &entry) const;
    // Whether the part of speech has the lemma in its index; true as well when
    // a line on the way is damaged, so that findIndex reports the damage.
    bool hasLemma(WordNetPos pos, QByteArrayView lemma) const;
    // The base forms the exception list of the part of speech gives for a form.
    QList<QByteArray> exceptions(WordNetPos pos, QByteArrayView form) const;
    // The exception list read backwards: the irregular forms of a base form,
    // in the list's order.
    QList<QByteArray> exceptionForms(WordNetPos pos, QByteArrayView base) const;
    // The synset at the offset of the part of speech's data file; fails with a
    // message naming the file when no valid synset line starts there.
    Result<WordNetSynset> synset(WordNetPos pos, qint64 offset) const;

    static QString fileSuffix(WordNetPos pos);

private:
    WordNetDatabase() = default;

    struct MappedFile {
        std::unique_ptr<QFile> file;
        QByteArrayView bytes;
        qsizetype firstLine = 0; // the first line after the licence header
    };
    // The line of the index file whose lemma is the key, or an empty view;
    // damaged is set when a line on the way is longer than kMaxLineBytes.
    QByteArrayView indexLine(WordNetPos pos, QByteArrayView lemma, bool &damaged) const;
    QString damaged(const QString &file, qint64 offset) const;

    QString m_folder;
    std::array<MappedFile, kWordNetPosCount> m_index;
    std::array<MappedFile, kWordNetPosCount> m_data;
    std::array<QHash<QByteArray, QList<QByteArray>>, kWordNetPosCount> m_exceptions;
    std::array<QHash<QByteArray, QList<QByteArray>>, kWordNetPosCount> m_exceptionForms;
};

} // namespace tallymere
