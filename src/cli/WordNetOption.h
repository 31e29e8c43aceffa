#pragma once

#include "CliOption.h"

#include <QString>

class QCommandLineParser;

namespace tallymere
{

// The --wordnet FOLDER option of the commands that read the lexical database.
namespace WordNetOption
{

CliOption declared();
// The folder given, or the settings' folder when none is.
QString folder(const QCommandLineParser &parser);

} // namespace WordNetOption

} // namespace tallymere
