/*
 * Converts between the configuration model's typed values and the JSON settings file. encode
 * writes a fixed header and then each entry through toJson and compact, building the text by hand
 * so the entries keep the model's order. decode parses with QJsonDocument, checks the format tag
 * and the "global" map, and turns each model field found there into a value through decodeValue
 * according to its ConfigKind. The first value of the wrong shape ends decoding, with a message
 * built from kindName. Objects keyed "__set__" and "__path__" mark the sets and folder paths that
 * JSON cannot tell apart on its own.
 */
#include "settings/SettingsCodec.h"

#include "core/CodePointOrder.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tallymere
{

namespace
{

// The marker keys: "__format__" sits at the root, while "__set__" and "__path__" are the only key
// of their wrapper objects.
const QString kFormat = QStringLiteral("__format__");
const QString kGlobal = QStringLiteral("global");
const QString kSet = QStringLiteral("__set__");
const QString kPath = QStringLiteral("__path__");

// The values of the model that hold a folder; they are written as path values.
bool isFolderKey(const QString &key)
{
    // Only these two keys are written wrapped; the wider isPathKey list governs reading only, so
    // DB_PATH is written as a plain string but may be read from a wrapper.
    return key == QLatin1String("Settings.TARGET_FILES_FOLDER") || key == QLatin1String("Settings.LEVEL_LISTS_FOLDER");
}

// The values that hold a file or folder path; a reader takes a path value for any of them.
bool isPathKey(const QString &key)
{
    return isFolderKey(key) || key == QLatin1String("Settings.DB_PATH") || key == QLatin1String("Settings.MASTER_LIST")
        || key == QLatin1String("Settings.IGNORE_LIST_PATH");
}

QJsonArray stringArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

QJsonValue toJson(const QString &key, const SettingsValue &value)
{
    // The final else takes the remaining alternative, the level and colour pairs, because every
    // other alternative of SettingsValue is handled above.
    return std::visit(
        [&key](const auto &v) -> QJsonValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                // An empty folder is written as a plain "", not as a wrapper.
                if (isFolderKey(key) && !v.isEmpty())
                    return QJsonObject { { kPath, v } };
                return v;
            } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>) {
                return v;
            } else if constexpr (std::is_same_v<T, QStringList>) {
                return stringArray(v);
            } else if constexpr (std::is_same_v<T, WordSet>) {
                QStringList sorted(v.cbegin(), v.cend());
                // Sorting by code point makes the output independent of the set's iteration order,
                // so {"b", "a", "B"} is always written as ["B", "a", "b"].
                std::sort(sorted.begin(), sorted.end(), codePointLess);
                return QJsonObject { { kSet, stringArray(sorted) } };
            } else if constexpr (std::is_same_v<T, TextMap>) {
                QJsonObject object;
                // QJsonObject keeps its keys sorted, so the written order of the map does not
                // depend on TextMap.
                for (auto it = v.cbegin(); it != v.cend(); ++it)
                    object.insert(it.key(), it.value());
                return object;
            } else {
                QJsonArray pairs;
                for (const LevelColorPair &pair : v)
                    pairs.append(QJsonArray { pair.first, pair.second });
                return pairs;
            }
        },
        value);
}

// One JSON value as compact text, escaped by the JSON writer.
QByteArray compact(const QJsonValue &value)
{
    // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
    // array. The brackets are then cut off, turning ["x\"y"] into "x\"y".
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

std::optional<int> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles: 3.0 gives 3, while 3.5 and 3e10 (above the int range) are
    // refused.
    if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

std::optional<QStringList> textList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &item : value.toArray()) {
        // One non-string item refuses the whole list; an empty array gives an empty list.
        if (!item.isString())
            return std::nullopt;
        texts.append(item.toString());
    }
    return texts;
}

struct Fault {
    QString detail; // empty: the kind alone says it
};

using Decoded = std::variant<SettingsValue, Fault>;

// Returns a Fault when the JSON does not have the shape of the kind; the caller adds the key and
// the kind's name to the message.
Decoded decodeValue(const QString &key, ConfigKind kind, const QJsonValue &value)
{
    switch (kind) {
    case ConfigKind::Text:
        if (value.isString())
            return SettingsValue(value.toString());
        if (isPathKey(key) && value.isObject()) {
            const QJsonObject object = value.toObject();
            // Only a one-key object is taken, so {"__path__": "x", "y": 1} is refused.
            if (object.size() == 1 && object.value(kPath).isString())
                return SettingsValue(object.value(kPath).toString());
        }
        return Fault {};
    case ConfigKind::Integer:
        if (const auto number = wholeNumber(value))
            return SettingsValue(*number);
        return Fault {};
    case ConfigKind::Boolean:
        if (value.isBool())
            return SettingsValue(value.toBool());
        return Fault {};
    case ConfigKind::TextList:
        if (const auto texts = textList(value))
            return SettingsValue(*texts);
        return Fault {};
    case ConfigKind::WordSet: {
        // toObject() of a non-object is empty, so the isObject check decides. Repeated texts
        // collapse: {"__set__": ["a", "a"]} becomes {"a"}.
        const QJsonObject object = value.toObject();
        if (value.isObject() && object.size() == 1)
            if (const auto texts = textList(object.value(kSet)))
                return SettingsValue(WordSet(texts->cbegin(), texts->cend()));
        return Fault {};
    }
    case ConfigKind::TextMap: {
        if (!value.isObject())
            return Fault {};
        TextMap map;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // A single non-string value refuses the whole map.
            if (!it.value().isString())
                return Fault {};
            map.insert(it.key(), it.value().toString());
        }
        return SettingsValue(map);
    }
    case ConfigKind::LevelColorPairs: {
        if (!value.isArray())
            return Fault {};
        LevelColorPairs pairs;
        for (const QJsonValue &item : value.toArray()) {
            const QJsonArray pair = item.toArray();
            // An item that is not a two-element array, or whose second element is not a string, is
            // refused before the level is looked at.
            if (!item.isArray() || pair.size() != 2 || !pair.at(1).isString())
                return Fault {};
            const auto level = wholeNumber(pair.at(0));
            if (!level)
                return Fault {};
            // The level is checked before the colour, so [-1, "nocolour"] reports only "the level
            // -1 is negative".
            if (*level < 0)
                return Fault { QStringLiteral("the level %1 is negative").arg(*level) };
            const QString colour = pair.at(1).toString();
            // Accepts names that QColor knows, such as "red" or "#ff0000".
            if (!QColor::isValidColor(colour))
                return Fault { QStringLiteral("\"%1\" is not a colour").arg(colour) };
            pairs.append({ *level, colour });
        }
        return SettingsValue(pairs);
    }
    }
    // Reached only for a value outside the enumerators of ConfigKind.
    return Fault {};
}

} // namespace

namespace SettingsCodec
{

QString formatTag()
{
    return QStringLiteral("tallymere_settings_v1");
}

QString kindName(ConfigKind kind)
{
    switch (kind) {
    case ConfigKind::Text:
        return QStringLiteral("a text");
    case ConfigKind::Integer:
        return QStringLiteral("a whole number");
    case ConfigKind::Boolean:
        return QStringLiteral("true or false");
    case ConfigKind::TextList:
        return QStringLiteral("a list of texts");
    case ConfigKind::WordSet:
        return QStringLiteral("a set of texts");
    case ConfigKind::TextMap:
        return QStringLiteral("a map from text to text");
    case ConfigKind::LevelColorPairs:
        return QStringLiteral("a list of (level, colour) pairs");
    }
    return QString();
}

QByteArray encode(const QList<QPair<QString, SettingsValue>> &entries)
{
    // QJsonObject orders its keys; the entries are joined here so that they
    // keep the order of the model, each key and value escaped by the JSON writer.
    QByteArray bytes
        = "{\n    " + compact(kFormat) + ": " + compact(formatTag()) + ",\n    " + compact(kGlobal) + ": {";
    bool first = true;
    for (const auto &[key, value] : entries) {
        bytes += first ? "\n        " : ",\n        ";
        bytes += compact(key) + ": " + compact(toJson(key, value));
        first = false;
    }
    // With no entries the file ends in "global": {}; otherwise the closing brace of "global" goes
    // on its own line.
    bytes += first ? "}\n}\n" : "\n    }\n}\n";
    return bytes;
}

Result<SettingsDict> decode(const QByteArray &bytes, const std::function<bool(const QString &key)> &isWanted)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return Result<SettingsDict>::failure(
            QStringLiteral("%1 at offset %2").arg(error.errorString(), QString::number(error.offset)));
    }
    // object() of a document that is not an object is empty. The format tag must be exactly this
    // string: a missing tag or a number is refused.
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(kFormat) != QJsonValue(formatTag()))
        return Result<SettingsDict>::failure(QStringLiteral("Unsupported settings file format."));
    const QJsonValue global = root.value(kGlobal);
    // A missing "global" is accepted and gives an empty map.
    if (!global.isUndefined() && !global.isObject())
        return Result<SettingsDict>::failure(QStringLiteral("The entry \"global\" must be a map."));

    const QJsonObject entries = global.toObject();
    SettingsDict dict;
    // Walking the model's fields rather than the file's keys is what leaves unknown keys out. The
    // first faulty value in the model's order ends decoding, and no partial map is returned.
    for (const ConfigField &field : allConfigFields()) {
        const auto found = entries.constFind(field.key);
        // isWanted is tested before decoding, so a malformed value under an unwanted key never
        // refuses the file.
        if (found == entries.constEnd() || (isWanted && !isWanted(field.key)))
            continue;
        Decoded decoded = decodeValue(field.key, field.kind(), found.value());
        if (const Fault *fault = std::get_if<Fault>(&decoded)) {
            // Gives e.g. "The value of "K" must be a list of (level, colour) pairs: the level -1
            // is negative." — with the detail appended only when present.
            QString text = QStringLiteral("The value of \"%1\" must be %2").arg(field.key, kindName(field.kind()));
            if (!fault->detail.isEmpty())
                text += QStringLiteral(": ") + fault->detail;
            return Result<SettingsDict>::failure(text + QLatin1Char('.'));
        }
        dict.insert(field.key, std::get<SettingsValue>(std::move(decoded)));
    }
    return dict;
}

} // namespace SettingsCodec

} // namespace tallymere
