/*
 * Maps the index and data files of each part of speech into memory once in open, and loads each
 * exception list into two hashes, one from a form to its base forms and one the other way.
 * Look-ups then read only mapped bytes: indexLine binary-searches the byte-sorted index, and
 * synset parses the data line that starts at a given byte offset. Every line read goes through
 * lineAt, which caps it at kMaxLine + 1 bytes, so an overlong line shows up as damage instead of
 * being scanned to its end. open parses the first index line and the first synset of every part of
 * speech before returning the database.
 */
#include "easier/WordNetDatabase.h"

#include "documents/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <charconv>

namespace tallymere
{

namespace
{

// The fields of one line, separated by spaces, read one at a time.
class FieldReader
{
public:
    // Holds only a view, so the bytes of line must outlive the reader; reading starts at the first
    // byte.
    explicit FieldReader(QByteArrayView line)
        : m_line(line)
    {
    }
    // The next field, or an empty view at the end of the line.
    QByteArrayView next()
    {
        // Runs of spaces are skipped, so doubled spaces give no empty field; only the end of the
        // line does. Tabs are not separators.
        while (m_at < m_line.size() && m_line.at(m_at) == ' ')
            ++m_at;
        const qsizetype begin = m_at;
        while (m_at < m_line.size() && m_line.at(m_at) != ' ')
            ++m_at;
        // At the end of the line begin equals m_at, so this and every later call give an empty
        // slice.
        return m_line.sliced(begin, m_at - begin);
    }
    // Takes the next field as an integer in base and fails on a missing field, any trailing byte
    // ("12a" in base 10) or overflow. from_chars accepts a leading minus for signed types, which
    // the value >= 0 test turns away. value may have changed even when false comes back.
    bool number(qint64 &value, int base = 10)
    {
        const QByteArrayView field = next();
        if (field.isEmpty())
            return false;
        const char *end = field.data() + field.size();
        const auto [stop, error] = std::from_chars(field.data(), end, value, base);
        return error == std::errc() && stop == end && value >= 0;
    }

private:
    QByteArrayView m_line;
    qsizetype m_at = 0;
};

constexpr qsizetype kMaxLine = WordNetDatabase::kMaxLineBytes;

// The line that starts at begin, without its line feed; a line longer than
// kMaxLine comes back cut to kMaxLine + 1 bytes, which the callers take as damage.
QByteArrayView lineAt(QByteArrayView bytes, qsizetype begin)
{
    // With kMaxLineBytes at 65536, a line with no feed in its first 65537 bytes comes back 65537
    // bytes long, one over the limit, which callers test for.
    const qsizetype limit = std::min(bytes.size(), begin + kMaxLine + 1);
    qsizetype end = begin;
    while (end < limit && bytes.at(end) != '\n')
        ++end;
    qsizetype stop = end;
    // A carriage return before the feed is dropped, so lines ending in CR LF parse like LF lines;
    // stop > begin keeps an empty line from reading the byte before it.
    if (stop > begin && bytes.at(stop - 1) == '\r')
        --stop;
    return bytes.sliced(begin, stop - begin);
}

// Where the lines after the licence header (lines that start with a space) begin.
qsizetype afterHeader(QByteArrayView bytes)
{
    qsizetype at = 0;
    // Each header line begins with a space; whole lines are skipped until one begins with another
    // byte.
    while (at < bytes.size() && bytes.at(at) == ' ') {
        while (at < bytes.size() && bytes.at(at) != '\n')
            ++at;
        ++at;
    }
    // The ++at past the feed can step one past the end when the last header line has no feed,
    // hence the min.
    return std::min(at, bytes.size());
}

// Only one-byte symbols match; 's' maps to Adjective like 'a', so both kinds of line belong to the
// adjective files.
bool posOfSymbol(QByteArrayView symbol, WordNetPos &pos)
{
    if (symbol.size() != 1)
        return false;
    switch (symbol.at(0)) {
    case 'n':
        pos = WordNetPos::Noun;
        return true;
    case 'v':
        pos = WordNetPos::Verb;
        return true;
    case 'a':
    case 's':
        pos = WordNetPos::Adjective;
        return true;
    case 'r':
        pos = WordNetPos::Adverb;
        return true;
    default:
        return false;
    }
}

// The enum values 0 to 3 index the per-part-of-speech arrays of size kWordNetPosCount.
size_t slot(WordNetPos pos)
{
    return static_cast<size_t>(pos);
}

// Reads an index line into entry; false when it is not one.
bool parseIndexLine(QByteArrayView line, WordNetPos pos, WordNetIndexEntry &entry)
{
    // A line of kMaxLine + 1 bytes is one that lineAt cut.
    if (line.size() > kMaxLine)
        return false;
    FieldReader fields(line);
    // entry is reset first because offsets are appended to it; a reused entry would otherwise keep
    // the offsets of an earlier line.
    entry = WordNetIndexEntry();
    entry.pos = pos;
    entry.lemma = fields.next().toByteArray();
    WordNetPos linePos;
    // The line's own symbol must be a known one but is not compared with pos; the entry takes the
    // pos of the file.
    if (entry.lemma.isEmpty() || !posOfSymbol(fields.next(), linePos))
        return false;
    qint64 synsets = 0, pointers = 0, senses = 0, tagged = 0;
    // A count larger than the line's byte length cannot be met by its fields, so it marks damage;
    // this also bounds the loops below.
    if (!fields.number(synsets) || !fields.number(pointers) || synsets > line.size() || pointers > line.size())
        return false;
    // Pointer symbols are skipped unread.
    for (qint64 i = 0; i < pointers; ++i)
        fields.next();
    if (!fields.number(senses) || !fields.number(tagged))
        return false;
    // The clamp to 2^30 keeps the cast to int from overflowing on a huge count.
    entry.taggedSenses = static_cast<int>(std::min<qint64>(tagged, 1 << 30));
    QSet<qint64> named;
    for (qint64 i = 0; i < synsets; ++i) {
        qint64 offset = 0;
        // Fewer offsets than the synset count gives false.
        if (!fields.number(offset))
            return false;
        // A synset named twice is one sense.
        if (!named.contains(offset)) {
            named.insert(offset);
            // Offsets keep their first-appearance order: "100 200 100" gives [100, 200].
            entry.synsetOffsets.append(offset);
        }
    }
    return true;
}

} // namespace

WordNetDatabase::~WordNetDatabase() = default;

QString WordNetDatabase::fileSuffix(WordNetPos pos)
{
    // Only the first three cases return inside the switch; Adverb and any other value fall through
    // to "adv".
    switch (pos) {
    case WordNetPos::Noun:
        return QStringLiteral("noun");
    case WordNetPos::Verb:
        return QStringLiteral("verb");
    case WordNetPos::Adjective:
        return QStringLiteral("adj");
    case WordNetPos::Adverb:
        break;
    }
    return QStringLiteral("adv");
}

Result<std::shared_ptr<const WordNetDatabase>> WordNetDatabase::open(const QString &folder)
{
    using Opened = Result<std::shared_ptr<const WordNetDatabase>>;
    // new rather than make_shared, because the constructor is private.
    std::shared_ptr<WordNetDatabase> database(new WordNetDatabase);
    database->m_folder = folder;
    const QDir dir(folder);
    // A failure is the missing message, then a line naming the native path and the reason.
    const auto fault = [](const QString &path, const QString &why) {
        return Opened::failure(
            missingMessage() + QStringLiteral("\n'%1': %2").arg(QDir::toNativeSeparators(path), why));
    };
    // Returns an empty string on success, otherwise the reason the file cannot be used.
    const auto mapFile = [&](const QString &path, MappedFile &mapped) -> QString {
        if (const QString kind = RegularFile::otherKind(path); !kind.isEmpty())
            return QStringLiteral("not a regular file (%1)").arg(kind);
        // The QFile stays owned by MappedFile, and the mapping is valid only while that file is
        // open, so it lives as long as the database.
        mapped.file = std::make_unique<QFile>(path);
        if (!mapped.file->open(QIODevice::ReadOnly))
            return mapped.file->errorString();
        // The path may have been replaced between the check and the opening.
        if (mapped.file->isSequential())
            return QStringLiteral("not a regular file");
        // kMaxFileBytes >> 20 is 256, giving "larger than 256 MB".
        if (mapped.file->size() > kMaxFileBytes)
            return QStringLiteral("larger than %1 MB").arg(kMaxFileBytes >> 20);
        // An empty file is not mapped; bytes stays empty and the test below reports no entries.
        if (mapped.file->size() > 0) {
            const uchar *bytes = mapped.file->map(0, mapped.file->size());
            if (!bytes)
                return mapped.file->errorString();
            mapped.bytes = QByteArrayView(reinterpret_cast<const char *>(bytes), mapped.file->size());
        }
        // A file holding only header lines has no entries either.
        mapped.firstLine = afterHeader(mapped.bytes);
        if (mapped.firstLine >= mapped.bytes.size())
            return QStringLiteral("the file holds no entries");
        return {};
    };
    // Each part of speech checks its index, then its data file, then its exception list; the first
    // fault returns and the partly filled database is dropped.
    for (int p = 0; p < kWordNetPosCount; ++p) {
        const auto pos = static_cast<WordNetPos>(p);
        const QString suffix = fileSuffix(pos);
        const QString indexPath = dir.filePath(QStringLiteral("index.") + suffix);
        const QString dataPath = dir.filePath(QStringLiteral("data.") + suffix);
        MappedFile &index = database->m_index[slot(pos)];
        MappedFile &data = database->m_data[slot(pos)];
        if (const QString why = mapFile(indexPath, index); !why.isEmpty())
            return fault(indexPath, why);
        if (const QString why = mapFile(dataPath, data); !why.isEmpty())
            return fault(dataPath, why);
        // The first line of each file tells whether it is one of its kind.
        WordNetIndexEntry entry;
        if (!parseIndexLine(lineAt(index.bytes, index.firstLine), pos, entry))
            return fault(indexPath, QStringLiteral("the file is damaged: its first entry cannot be read"));
        // synset requires the first field of the line to equal its own byte offset, so a data file
        // whose offsets do not match its bytes fails here.
        if (const Result<WordNetSynset> first = database->synset(pos, data.firstLine); !first.ok())
            return fault(dataPath, QStringLiteral("the file is damaged: its first synset cannot be read"));

        const QString exceptionPath = dir.filePath(suffix + QStringLiteral(".exc"));
        if (const QString kind = RegularFile::otherKind(exceptionPath); !kind.isEmpty())
            return fault(exceptionPath, QStringLiteral("not a regular file (%1)").arg(kind));
        // A missing exception list skips only the list; the index and data files were already
        // checked.
        if (!QFileInfo::exists(exceptionPath))
            continue;
        const Result<QByteArray> text = RegularFile::read(
            exceptionPath, kMaxExceptionBytes, QStringLiteral("larger than %1 MB").arg(kMaxExceptionBytes >> 20));
        if (!text.ok())
            return fault(exceptionPath, text.error());
        auto &list = database->m_exceptions[slot(pos)];
        auto &forms = database->m_exceptionForms[slot(pos)];
        const QByteArray &bytes = text.value();
        // Lines are read one by one; at always sits at a line start.
        for (qsizetype at = 0; at < bytes.size();) {
            const QByteArrayView line = lineAt(bytes, at);
            if (line.size() > kMaxLine)
                return fault(
                    exceptionPath, QStringLiteral("the file is damaged: a line is longer than %1 bytes").arg(kMaxLine));
            // The search starts at the end of the line's kept bytes, so a stripped CR is passed
            // over and the feed after it is found; with no feed, at jumps to the end.
            at = bytes.indexOf('\n', at + line.size());
            at = at < 0 ? bytes.size() : at + 1;
            FieldReader fields(line);
            const QByteArray form = fields.next().toByteArray();
            // Blank lines are skipped.
            if (form.isEmpty())
                continue;
            // list[form] is created even when the line names no base, and a form on two lines
            // collects the bases of both.
            QList<QByteArray> &bases = list[form];
            for (QByteArrayView base = fields.next(); !base.isEmpty(); base = fields.next()) {
                // For the line "geese goose", exceptions maps "geese" to ["goose"] and
                // exceptionForms maps "goose" to ["geese"].
                bases.append(base.toByteArray());
                QList<QByteArray> &irregular = forms[base.toByteArray()];
                // Irregular forms are kept once each; base lists are not de-duplicated.
                if (!irregular.contains(form))
                    irregular.append(form);
            }
        }
    }
    // The database becomes const once it is returned.
    return Opened(std::shared_ptr<const WordNetDatabase>(std::move(database)));
}

QByteArrayView WordNetDatabase::indexLine(WordNetPos pos, QByteArrayView lemma, bool &damaged) const
{
    damaged = false;
    const MappedFile &index = m_index[slot(pos)];
    const QByteArrayView bytes = index.bytes;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    // low always sits at a line start; high sits at a line start or the end, so [low, high) holds
    // whole lines.
    qsizetype low = index.firstLine, high = size;
    while (low < high) {
        qsizetype begin = low + (high - low) / 2;
        const qsizetype middle = begin;
        // Walks back from the middle byte to the start of its line, not past low; more than
        // kMaxLine bytes back is damage.
        while (begin > low && data[begin - 1] != '\n') {
            if (middle - --begin > kMaxLine) {
                damaged = true;
                return {};
            }
        }
        // The line's lemma, up to its space, against the key, byte by byte
        // (the index is sorted in byte order).
        qsizetype at = begin;
        qsizetype k = 0;
        int order = 0;
        for (;; ++at, ++k) {
            // The line's lemma ends at a space, a feed or the end of the bytes.
            const bool lineEnded = at >= size || data[at] == ' ' || data[at] == '\n';
            const bool keyEnded = k >= lemma.size();
            if (lineEnded || keyEnded) {
                // A lemma that is a prefix of the key sorts first: line "dog" against key "dogs"
                // gives -1 and the search moves right; line "dogs" against key "dog" gives 1 and
                // it moves left.
                order = lineEnded == keyEnded ? 0 : (lineEnded ? -1 : 1);
                break;
            }
            const auto a = static_cast<unsigned char>(data[at]);
            const auto b = static_cast<unsigned char>(lemma.at(k));
            if (a != b) {
                order = a < b ? -1 : 1;
                break;
            }
        }
        if (order == 0)
            return lineAt(bytes, begin);
        if (order < 0) {
            // Moving low past this line needs its end, so an overlong line here is damage too.
            const QByteArrayView line = lineAt(bytes, begin);
            if (line.size() > kMaxLine) {
                damaged = true;
                return {};
            }
            at = bytes.indexOf('\n', begin + line.size());
            // low moves to the next line start, or to the end when this line has no feed.
            low = at < 0 ? size : at + 1;
        } else {
            // high moves to this line's start, which keeps it at a line start.
            high = begin;
        }
    }
    // Not found: an empty view with damaged still false.
    return {};
}

bool WordNetDatabase::hasLemma(WordNetPos pos, QByteArrayView lemma) const
{
    bool damaged = false;
    // An empty lemma gives false without a search.
    return !lemma.isEmpty() && (!indexLine(pos, lemma, damaged).isEmpty() || damaged);
}

Result<bool> WordNetDatabase::findIndex(WordNetPos pos, QByteArrayView lemma, WordNetIndexEntry &entry) const
{
    // An empty lemma is "not found", not a failure.
    if (lemma.isEmpty())
        return false;
    bool damaged = false;
    const QByteArrayView line = indexLine(pos, lemma, damaged);
    if (damaged)
        return Result<bool>::failure(
            QStringLiteral("The WordNet file 'index.%1' is damaged: a line is longer than %2 bytes.")
                .arg(fileSuffix(pos))
                .arg(kMaxLine));
    if (line.isEmpty())
        return false;
    // A line whose lemma matched but whose fields do not parse is a failure naming the lemma.
    if (!parseIndexLine(line, pos, entry))
        return Result<bool>::failure(QStringLiteral("The WordNet file 'index.%1' is damaged: the line of '%2' cannot "
                                                    "be read.")
                                         .arg(fileSuffix(pos), QString::fromUtf8(lemma)));
    return true;
}

QList<QByteArray> WordNetDatabase::exceptions(WordNetPos pos, QByteArrayView form) const
{
    // An unknown form gives an empty list.
    return m_exceptions[slot(pos)].value(form.toByteArray());
}

QList<QByteArray> WordNetDatabase::exceptionForms(WordNetPos pos, QByteArrayView base) const
{
    return m_exceptionForms[slot(pos)].value(base.toByteArray());
}

QString WordNetDatabase::damaged(const QString &file, qint64 offset) const
{
    return QStringLiteral("The WordNet file '%1' is damaged: no synset can be read at offset %2.")
        .arg(file)
        .arg(offset);
}

Result<WordNetSynset> WordNetDatabase::synset(WordNetPos pos, qint64 offset) const
{
    const QByteArrayView bytes = m_data[slot(pos)].bytes;
    const QString file = QStringLiteral("data.") + fileSuffix(pos);
    // The offset must lie at or after the first entry line, inside the file and at a line start;
    // an offset in the middle of a line fails on the byte before it not being a feed.
    if (offset < m_data[slot(pos)].firstLine || offset >= bytes.size() || (offset > 0 && bytes.at(offset - 1) != '\n'))
        return Result<WordNetSynset>::failure(damaged(file, offset));
    const QByteArrayView line = lineAt(bytes, offset);
    if (line.size() > kMaxLine)
        return Result<WordNetSynset>::failure(damaged(file, offset));
    FieldReader fields(line);
    WordNetSynset synset;
    synset.pos = pos;
    synset.offset = offset;
    // lineBytes leaves out the feed and any CR.
    synset.lineBytes = line.size();
    qint64 lineOffset = -1, lexFile = 0, words = 0, pointers = 0;
    WordNetPos type;
    // The line's offset field must equal offset, its lexical file number is read and dropped, its
    // type must equal pos, and its word count is hexadecimal ("0a" is 10 words) and may not be
    // zero.
    if (!fields.number(lineOffset) || lineOffset != offset || !fields.number(lexFile)
        || !posOfSymbol(fields.next(), type) || type != pos || !fields.number(words, 16) || words == 0)
        return Result<WordNetSynset>::failure(damaged(file, offset));
    for (qint64 i = 0; i < words; ++i) {
        QByteArrayView word = fields.next();
        // Each word is followed by a lexical id, checked only to be present.
        const QByteArrayView lexId = fields.next();
        if (word.isEmpty() || lexId.isEmpty())
            return Result<WordNetSynset>::failure(damaged(file, offset));
        // An adjective's syntactic marker: "(a)", "(p)" or "(ip)".
        if (word.endsWith(')')) {
            // open > 0 keeps a word that begins with '(' whole, so no lemma becomes empty;
            // "galore(ip)" becomes "galore".
            if (const qsizetype open = word.lastIndexOf('('); open > 0)
                word = word.first(open);
        }
        synset.lemmas.append(word.toByteArray());
    }
    // The pointer count is decimal.
    if (!fields.number(pointers))
        return Result<WordNetSynset>::failure(damaged(file, offset));
    for (qint64 i = 0; i < pointers; ++i) {
        const QByteArrayView symbol = fields.next();
        qint64 target = 0, sourceTarget = 0;
        WordNetPos targetPos;
        // Each pointer has a symbol, a target offset, a part-of-speech symbol and a hexadecimal
        // source/target field; all are checked even for pointers that are not kept.
        if (!fields.number(target) || !posOfSymbol(fields.next(), targetPos) || !fields.number(sourceTarget, 16))
            return Result<WordNetSynset>::failure(damaged(file, offset));
        // "@" and "@i" both count as hypernyms, ";u" as a usage domain; every other pointer is
        // dropped.
        if (symbol == "@" || symbol == "@i")
            synset.hypernyms.append({ targetPos, target });
        else if (symbol == ";u")
            synset.usageDomains.append({ targetPos, target, static_cast<int>(sourceTarget >> 8) });
    }
    return synset;
}

} // namespace tallymere
