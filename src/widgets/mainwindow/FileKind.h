#pragma once

#include <QString>

namespace tallymere
{

// The kinds of files the window's file commands open and close: target texts,
// reference (level) lists, the ignore list and the master list.
enum class FileKind { Target, Reference, Ignore, Master };

// "Target", "Reference", "Ignore" or "Master", as the file dialogs' titles name the kind.
inline QString fileKindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Target:
        return QStringLiteral("Target");
    case FileKind::Reference:
        return QStringLiteral("Reference");
    case FileKind::Ignore:
        return QStringLiteral("Ignore");
    case FileKind::Master:
        return QStringLiteral("Master");
    }
    return {};
}

} // namespace tallymere
