/*
 * Declares the --wordnet option and reads its value, falling back to the settings.
 */
#include "WordNetOption.h"

#include "config/Settings.h"

#include <QCommandLineParser>

namespace tallymere
{

namespace WordNetOption
{

namespace
{
const QString kName = QStringLiteral("wordnet");
} // namespace

CliOption declared()
{
    return { kName, QStringLiteral("FOLDER"),
        QStringLiteral("The folder of the WordNet 3.0 database files\n(default /usr/share/wordnet).") };
}

QString folder(const QCommandLineParser &parser)
{
    // An option given with an empty value still counts as set and returns that empty value.
    return parser.isSet(kName) ? parser.value(kName) : Settings::WORDNET_FOLDER;
}

} // namespace WordNetOption

} // namespace tallymere
