#include "easier/WordNetDatabase.h"

#include <QDir>
#include <QFile>

#include <charconv>

namespace tallymere
{

namespace
{

// The fields of one line, separated by spaces, read one at a time.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView line)
        : m_line(line)
    {
    }
    // The next field, or an empty view at the end of the line.
    QByteArrayView next()
    {
        while (m_at < m_line.size() && m_line.at(m_at) == ' ')
            ++m_at;
        const qsizetype begin = m_at;
        while (m_at < m_line.size() && m_line.at(m_at) != ' ')
            ++m_at;
        return m_line.sliced(begin, m_at - begin);
    }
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

// The line that starts at begin, without its line feed.
QByteArrayView lineAt(QByteArrayView bytes, qsizetype begin)
{
    qsizetype end = begin;
    while (end < bytes.size() && bytes.at(end) != '\n')
        ++end;
    qsizetype stop = end;
    if (stop > begin && bytes.at(stop - 1) == '\r')
        --stop;
    return bytes.sliced(begin, stop - begin);
}

// Where the lines after the licence header (lines that start with a space) begin.
qsizetype afterHeader(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && bytes.at(at) == ' ') {
        while (at < bytes.size() && bytes.at(at) != '\n')
            ++at;
        ++at;
    }
    return std::min(at, bytes.size());
}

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

size_t slot(WordNetPos pos)
{
    return static_cast<size_t>(pos);
}

} // namespace

WordNetDatabase::~WordNetDatabase() = default;

QString WordNetDatabase::fileSuffix(WordNetPos pos)
{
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
    std::shared_ptr<WordNetDatabase> database(new WordNetDatabase);
    database->m_folder = folder;
    const QDir dir(folder);
    const auto mapFile = [&](const QString &name, MappedFile &mapped) -> QString {
        const QString path = dir.filePath(name);
        mapped.file = std::make_unique<QFile>(path);
        if (!mapped.file->open(QIODevice::ReadOnly))
            return QStringLiteral("'%1': %2").arg(QDir::toNativeSeparators(path), mapped.file->errorString());
        if (mapped.file->size() > 0) {
            const uchar *bytes = mapped.file->map(0, mapped.file->size());
            if (!bytes)
                return QStringLiteral("'%1': %2").arg(QDir::toNativeSeparators(path), mapped.file->errorString());
            mapped.bytes = QByteArrayView(reinterpret_cast<const char *>(bytes), mapped.file->size());
        }
        mapped.firstLine = afterHeader(mapped.bytes);
        return {};
    };
    for (int p = 0; p < kWordNetPosCount; ++p) {
        const auto pos = static_cast<WordNetPos>(p);
        const QString suffix = fileSuffix(pos);
        for (const auto &[name, mapped] :
            { std::pair<QString, MappedFile *> { QStringLiteral("index.") + suffix, &database->m_index[slot(pos)] },
                { QStringLiteral("data.") + suffix, &database->m_data[slot(pos)] } }) {
            if (const QString fault = mapFile(name, *mapped); !fault.isEmpty())
                return Opened::failure(missingMessage() + QLatin1Char('\n') + fault);
        }
        QFile exceptions(dir.filePath(suffix + QStringLiteral(".exc")));
        if (!exceptions.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = exceptions.readAll();
        auto &list = database->m_exceptions[slot(pos)];
        for (qsizetype at = 0; at < text.size();) {
            const QByteArrayView line = lineAt(text, at);
            at += line.size() + 1;
            FieldReader fields(line);
            const QByteArray form = fields.next().toByteArray();
            if (form.isEmpty())
                continue;
            QList<QByteArray> &bases = list[form];
            for (QByteArrayView base = fields.next(); !base.isEmpty(); base = fields.next())
                bases.append(base.toByteArray());
        }
    }
    return Opened(std::shared_ptr<const WordNetDatabase>(std::move(database)));
}

QByteArrayView WordNetDatabase::indexLine(WordNetPos pos, QByteArrayView lemma) const
{
    const MappedFile &index = m_index[slot(pos)];
    const QByteArrayView bytes = index.bytes;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype low = index.firstLine, high = size;
    while (low < high) {
        qsizetype begin = low + (high - low) / 2;
        while (begin > low && data[begin - 1] != '\n')
            --begin;
        // The line's lemma, up to its space, against the key, byte by byte
        // (the index is sorted in byte order).
        qsizetype at = begin;
        qsizetype k = 0;
        int order = 0;
        for (;; ++at, ++k) {
            const bool lineEnded = at >= size || data[at] == ' ' || data[at] == '\n';
            const bool keyEnded = k >= lemma.size();
            if (lineEnded || keyEnded) {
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
            while (at < size && data[at] != '\n')
                ++at;
            low = at + 1;
        } else {
            high = begin;
        }
    }
    return {};
}

bool WordNetDatabase::hasLemma(WordNetPos pos, QByteArrayView lemma) const
{
    return !lemma.isEmpty() && !indexLine(pos, lemma).isEmpty();
}

Result<bool> WordNetDatabase::findIndex(WordNetPos pos, QByteArrayView lemma, WordNetIndexEntry &entry) const
{
    if (lemma.isEmpty())
        return false;
    const QByteArrayView line = indexLine(pos, lemma);
    if (line.isEmpty())
        return false;
    const auto damagedLine = [&] {
        return Result<bool>::failure(QStringLiteral("The WordNet file 'index.%1' is damaged: the line of '%2' cannot "
                                                    "be read.")
                                         .arg(fileSuffix(pos), QString::fromUtf8(lemma)));
    };
    FieldReader fields(line);
    entry = WordNetIndexEntry();
    entry.pos = pos;
    entry.lemma = fields.next().toByteArray();
    fields.next(); // the part of speech
    qint64 synsets = 0, pointers = 0, senses = 0, tagged = 0;
    if (!fields.number(synsets) || !fields.number(pointers) || synsets > line.size() || pointers > line.size())
        return damagedLine();
    for (qint64 i = 0; i < pointers; ++i)
        fields.next();
    if (!fields.number(senses) || !fields.number(tagged))
        return damagedLine();
    entry.taggedSenses = static_cast<int>(std::min<qint64>(tagged, 1 << 30));
    for (qint64 i = 0; i < synsets; ++i) {
        qint64 offset = 0;
        if (!fields.number(offset))
            return damagedLine();
        entry.synsetOffsets.append(offset);
    }
    return true;
}

QList<QByteArray> WordNetDatabase::exceptions(WordNetPos pos, QByteArrayView form) const
{
    return m_exceptions[slot(pos)].value(form.toByteArray());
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
    if (offset < m_data[slot(pos)].firstLine || offset >= bytes.size() || (offset > 0 && bytes.at(offset - 1) != '\n'))
        return Result<WordNetSynset>::failure(damaged(file, offset));
    FieldReader fields(lineAt(bytes, offset));
    WordNetSynset synset;
    synset.pos = pos;
    synset.offset = offset;
    qint64 lineOffset = -1, lexFile = 0, words = 0, pointers = 0;
    WordNetPos type;
    if (!fields.number(lineOffset) || lineOffset != offset || !fields.number(lexFile)
        || !posOfSymbol(fields.next(), type) || type != pos || !fields.number(words, 16) || words == 0)
        return Result<WordNetSynset>::failure(damaged(file, offset));
    for (qint64 i = 0; i < words; ++i) {
        QByteArrayView word = fields.next();
        const QByteArrayView lexId = fields.next();
        if (word.isEmpty() || lexId.isEmpty())
            return Result<WordNetSynset>::failure(damaged(file, offset));
        // An adjective's syntactic marker: "(a)", "(p)" or "(ip)".
        if (word.endsWith(')')) {
            if (const qsizetype open = word.lastIndexOf('('); open > 0)
                word = word.first(open);
        }
        synset.lemmas.append(word.toByteArray());
    }
    if (!fields.number(pointers))
        return Result<WordNetSynset>::failure(damaged(file, offset));
    for (qint64 i = 0; i < pointers; ++i) {
        const QByteArrayView symbol = fields.next();
        qint64 target = 0;
        WordNetPos targetPos;
        if (!fields.number(target) || !posOfSymbol(fields.next(), targetPos) || fields.next().isEmpty())
            return Result<WordNetSynset>::failure(damaged(file, offset));
        if (symbol == "@" || symbol == "@i")
            synset.hypernyms.append({ targetPos, target });
    }
    return synset;
}

} // namespace tallymere
