/*
 * Turns a profiling request into a ProfileInput, from either a JSON body or the parts of a
 * multipart form, and checks it against the server's limits. fromJson reads texts and lists
 * through readNamedTexts, and fromParts reads each uploaded document through readDocument. Both
 * read "known" through readKnown and end in checkCounts, so both refuse the same counts and sizes.
 * Every failure comes back as the ApiError to answer, with the input possibly left partly filled;
 * success returns nothing.
 */
#include "ProfileInput.h"

#include "documents/DocumentReader.h"
#include "documents/PlainTextReader.h"
#include "text/KnownLevels.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace tallymere
{

namespace
{
// The inclusive top of "known"; readKnown takes 0 to 100.
constexpr int kMaxKnown = 100;

// One 413 message for a text or a list over maxCharacters, naming it by its cleaned name.
ApiError tooManyCharacters(const QString &name, const ServerLimits &limits)
{
    return ApiError::tooLarge(QStringLiteral("text_too_long"),
        QStringLiteral("'%1' holds more than %2 characters.").arg(name).arg(limits.maxCharacters));
}

// Reads one uploaded document by its extension; the text or the error to answer.
std::optional<ApiError> readDocument(
    const QString &name, const QByteArray &bytes, const ServerLimits &limits, QString &text)
{
    // The extension is matched on the lowercased name, so "Essay.PDF" is read as a PDF.
    const QString lower = name.toLower();
    DocumentContent content;
    if (lower.endsWith(QLatin1String(".docx")) || lower.endsWith(QLatin1String(".pdf"))) {
        // The readers read files: the bytes go into a folder of this request
        // alone (only this user may open it), removed once they are read.
        QTemporaryDir folder;
        // A folder that cannot be made is the server's failure, not the request's, hence 500.
        if (!folder.isValid())
            return ApiError { 500, QStringLiteral("server_error"), QStringLiteral("cannot read '%1'.").arg(name) };
        // The copy keeps only the extension the reader needs; the user's name never becomes part
        // of the path.
        const QString path = folder.filePath(
            lower.endsWith(QLatin1String(".pdf")) ? QStringLiteral("upload.pdf") : QStringLiteral("upload.docx"));
        QFile file(path);
        // A failed open, a short write or a failed flush would hand the reader a broken file, so
        // each is answered with 500 before any reading.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return ApiError { 500, QStringLiteral("server_error"), QStringLiteral("cannot read '%1'.").arg(name) };
        file.close();
        // maxCharacters is passed to the reader as its bound; checkCounts measures the result
        // again.
        content = get_content(path, limits.maxCharacters);
    } else if (lower.endsWith(QLatin1String(".txt")) || !lower.contains(QLatin1Char('.'))) {
        // A name with no dot at all, such as "notes", is read as plain text, just as a ".txt" name
        // is.
        content = decodePlainText(bytes, limits.maxCharacters);
    } else {
        // Any other extension, such as ".odt", is refused with 422 without reading the bytes.
        return ApiError::unprocessable(QStringLiteral("unsupported_document"),
            QStringLiteral("'%1' cannot be read: only .txt, .docx and .pdf documents are read.").arg(name));
    }
    // The reader's own message is passed on after the document's name.
    if (!content.error.isEmpty()) {
        return ApiError::unprocessable(
            QStringLiteral("unreadable_document"), QStringLiteral("'%1' cannot be read: %2").arg(name, content.error));
    }
    text = content.text;
    return std::nullopt;
}

std::optional<ApiError> checkCounts(const ProfileInput &input, const ServerLimits &limits)
{
    // The checks run in this order, so a request with no texts gets 400 even when it also sends
    // too many lists.
    if (input.texts.isEmpty())
        return ApiError::badRequest(QStringLiteral("no_text"), QStringLiteral("The request holds no text to profile."));
    if (input.texts.size() > limits.maxTexts) {
        return ApiError::tooLarge(QStringLiteral("too_many_texts"),
            QStringLiteral("A request may hold at most %1 texts.").arg(limits.maxTexts));
    }
    if (input.lists.size() > limits.maxLists) {
        return ApiError::tooLarge(QStringLiteral("too_many_lists"),
            QStringLiteral("A request may hold at most %1 lists.").arg(limits.maxLists));
    }
    // Lengths are QString sizes, counted in UTF-16 code units.
    for (const NamedText &text : input.texts) {
        if (text.text.size() > limits.maxCharacters)
            return tooManyCharacters(text.name, limits);
    }
    for (const NamedText &list : input.lists) {
        if (list.text.size() > limits.maxCharacters)
            return tooManyCharacters(list.name, limits);
    }
    return std::nullopt;
}

std::optional<ApiError> readKnown(const QString &value, int &known)
{
    bool ok = false;
    // toInt takes only a whole number: "7" passes, while "7.5", "" or "x" leave ok false and give
    // the 400, as do -1 and 101.
    known = value.toInt(&ok);
    if (!ok || known < 0 || known > kMaxKnown) {
        return ApiError::badRequest(QStringLiteral("bad_known"),
            QStringLiteral("\"known\" takes a number of lists from 0 to %1.").arg(kMaxKnown));
    }
    return std::nullopt;
}

// The named texts of a JSON array of {"name": ..., "text": ...}.
std::optional<ApiError> readNamedTexts(
    const QJsonValue &value, const QString &key, const QString &fallback, QList<NamedText> &out)
{
    // A missing or null key adds no entries and is no error, so a body without "lists" is valid.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray()) {
        return ApiError::badRequest(QStringLiteral("bad_request"),
            QStringLiteral("\"%1\" takes a list of {\"name\": ..., \"text\": ...}.").arg(key));
    }
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // toObject of a non-object is an empty object, so the test below checks the entry itself
        // with isObject.
        const QJsonObject item = array.at(i).toObject();
        const QJsonValue text = item.value(QStringLiteral("text"));
        if (!array.at(i).isObject() || !text.isString()) {
            return ApiError::badRequest(QStringLiteral("bad_request"),
                QStringLiteral("Each entry of \"%1\" takes a \"text\" string.").arg(key));
        }
        // An entry without a usable name gets the fallback numbered by position from 1: the third
        // entry of "texts" becomes "text 3".
        out.append({ ProfileInput::cleanName(item.value(QStringLiteral("name")).toString(), fallback.arg(i + 1)),
            text.toString() });
    }
    return std::nullopt;
}
} // namespace

QString ProfileInput::cleanName(const QString &name, const QString &fallback)
{
    // Keeps what follows the last slash of either kind: "C:\docs/a.txt" gives "a.txt"; with no
    // slash both searches give -1 and the whole name stays.
    QString clean = name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Control and format characters, such as a newline or a zero-width space, are removed before
    // trimming.
    clean.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    clean = clean.trimmed().left(100);
    // "." and ".." would name folders, so they fall back just as an empty name does.
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        return fallback;
    return clean;
}

std::optional<ApiError> ProfileInput::fromJson(const QByteArray &body, const ServerLimits &limits, ProfileInput &input)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // A parse error and a valid non-object top level, such as an array, are both refused; the
    // message says which one it was.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return ApiError::badRequest(QStringLiteral("malformed_json"),
            parseError.error != QJsonParseError::NoError
                ? QStringLiteral("The request is not valid JSON: %1 at byte %2.")
                      .arg(parseError.errorString())
                      .arg(parseError.offset)
                : QStringLiteral("The request must be a JSON object."));
    }
    const QJsonObject object = document.object();
    if (auto error = readNamedTexts(
            object.value(QStringLiteral("texts")), QStringLiteral("texts"), QStringLiteral("text %1"), input.texts))
        return error;
    if (auto error = readNamedTexts(
            object.value(QStringLiteral("lists")), QStringLiteral("lists"), QStringLiteral("list %1"), input.lists))
        return error;
    const QJsonValue set = object.value(QStringLiteral("set"));
    if (!set.isUndefined() && !set.isNull() && !set.isString())
        return ApiError::badRequest(QStringLiteral("bad_request"), QStringLiteral("\"set\" takes a set's name."));
    // An absent or null "set" leaves an empty name, which chooseSet reads as the default set.
    input.set = set.toString();
    const QJsonValue known = object.value(QStringLiteral("known"));
    if (!known.isUndefined() && !known.isNull()) {
        // A non-number, or a number toInt cannot hold exactly (3.5, or 1e10), is passed to
        // readKnown as "x" so that it gets the same bad_known answer.
        if (!known.isDouble() || known.toDouble() != static_cast<double>(known.toInt()))
            return readKnown(QStringLiteral("x"), input.known);
        if (auto error = readKnown(QString::number(known.toInt()), input.known))
            return error;
    }
    // Texts and lists that parsed well are still refused here when there are too many or one is
    // too long.
    return checkCounts(input, limits);
}

std::optional<ApiError> ProfileInput::fromParts(
    const QList<UploadPart> &parts, const ServerLimits &limits, ProfileInput &input)
{
    // Running counts of text and list parts, which also number the unnamed parts.
    int texts = 0;
    int lists = 0;
    for (const UploadPart &part : parts) {
        if (part.field == QLatin1String("set")) {
            // A repeated "set" or "known" part overrides the earlier one; parts of other fields
            // are ignored.
            input.set = QString::fromUtf8(part.content).trimmed();
        } else if (part.field == QLatin1String("known")) {
            if (auto error = readKnown(QString::fromUtf8(part.content).trimmed(), input.known))
                return error;
        } else if (part.field == QLatin1String("text") || part.field == QLatin1String("list")) {
            const bool isText = part.field == QLatin1String("text");
            // The count rises before the test: with maxTexts 50, the 51st text part makes texts 51
            // and ends the loop before that document is read.
            if ((isText ? ++texts > limits.maxTexts : ++lists > limits.maxLists))
                break; // counted and refused below, before any more is read
            // An upload without a file name becomes e.g. "text 2.txt", and that extension makes
            // readDocument read it as plain text.
            const QString name = cleanName(part.fileName,
                (isText ? QStringLiteral("text %1.txt") : QStringLiteral("list %1.txt")).arg(isText ? texts : lists));
            QString text;
            if (auto error = readDocument(name, part.content, limits, text))
                return error;
            (isText ? input.texts : input.lists).append({ name, text });
        }
    }
    // Reached after the break; here the single code too_many_texts covers both texts and lists.
    if (texts > limits.maxTexts || lists > limits.maxLists) {
        return ApiError::tooLarge(QStringLiteral("too_many_texts"),
            QStringLiteral("A request may hold at most %1 texts and %2 lists.")
                .arg(limits.maxTexts)
                .arg(limits.maxLists));
    }
    // checkCounts still refuses a form that held no text part.
    return checkCounts(input, limits);
}

} // namespace tallymere
