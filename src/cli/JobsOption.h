#pragma once

#include <QCommandLineParser>
#include <QString>

namespace tallymere
{

// stats --jobs N: the number of threads that read and tag the texts.
namespace JobsOption
{

// Reads --jobs into jobs (0, one per core, when it is not given); the usage
// fault of a value out of bounds, empty when there is none.
QString read(const QCommandLineParser &parser, int &jobs);

} // namespace JobsOption

} // namespace tallymere
