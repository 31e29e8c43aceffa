#pragma once

#include "core/Result.h"
#include "settings/SettingsValue.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace tallymere
{

// The byte form of a settings file. JSON in UTF-8:
//
//   { "__format__": "tallymere_settings_v1", "global": { KEY: VALUE, ... } }
//
// with the entries of "global" in the order of the model. JSON has no set, pair
// or path, so each kind of value is written as follows:
//
//   text                 a string
//   whole number         an integral number
//   true or false        true or false
//   list of texts        an array of strings, in list order
//   set of texts         {"__set__": [strings in code-point order]}
//   map of texts         an object from string to string
//   (level, colour) list an array of two-element arrays [level, "colour"]
//   folder path          {"__path__": "folder"}; a plain string is read as well
//
// Decoding builds these data and nothing else.
namespace SettingsCodec
{

QString formatTag();

// The file for the given entries, each written under its key in the order given.
QByteArray encode(const QList<QPair<QString, SettingsValue>> &entries);

// The "global" map of a file's bytes, each known key checked against the kind
// of its value in the model; keys that name no value of the model are left
// out. Fails with "Unsupported settings file format." when the bytes are a map
// without the format tag, with the reader's message when they are not JSON, and
// with a text naming the key and the kind expected when a value is of the
// wrong kind (a negative level or a colour name that names no colour included).
// Entries for which isWanted is false (when given) are left out unread: a
// value that is never applied cannot refuse the file.
Result<SettingsDict> decode(const QByteArray &bytes, const std::function<bool(const QString &key)> &isWanted = nullptr);

// The kind, as the error texts name it ("a whole number", "a list of texts" ...).
QString kindName(ConfigKind kind);

} // namespace SettingsCodec

} // namespace tallymere
