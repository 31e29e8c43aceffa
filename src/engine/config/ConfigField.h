#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <variant>

namespace tallymere
{

using WordSet = QSet<QString>;
using TextMap = QMap<QString, QString>;
using LevelColorPair = QPair<int, QString>;
using LevelColorPairs = QList<LevelColorPair>;

// The kinds of data value held by the configuration model, in the order of
// the alternatives of ConfigRef.
enum class ConfigKind { Text, Integer, Boolean, TextList, WordSet, TextMap, LevelColorPairs };

using ConfigRef = std::variant<QString *, int *, bool *, QStringList *, WordSet *, TextMap *, LevelColorPairs *>;

// One data value of the configuration model: its key ("Settings.TOKEN_DEFINITION")
// and a reference to the process-wide value, so that readers and writers of
// settings files can enumerate the whole model.
struct ConfigField {
    QString key;
    ConfigRef ref;

    ConfigKind kind() const { return static_cast<ConfigKind>(ref.index()); }
};

// Every data value of About, Version, Updates and Settings, class by class,
// each class in the order of its values.
QList<ConfigField> allConfigFields();

// Builds the declarations and the field list of one class from a single list
// of values, so that a value added to a class is enumerated without more work.
#define TALLYMERE_CONFIG_DECLARE(Type, Name, Default) static inline Type Name = Default;
#define TALLYMERE_CONFIG_FIELD(Type, Name, Default)                                                                    \
    fields.append(ConfigField { prefix + QStringLiteral(#Name), &Name });

} // namespace tallymere
