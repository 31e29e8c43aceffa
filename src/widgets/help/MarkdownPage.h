#pragma once

#include <QByteArray>
#include <QString>

namespace tallymere
{

// A Markdown document turned into the HTML page the help viewer shows: tables,
// fenced code, and an id on every heading, unique within the page, for links
// of a table of contents.
class MarkdownPage
{
public:
    // The Markdown text of a file: "*File not found.*" for a missing file, and
    // an emphasised line saying why for one that cannot be read or is not UTF-8.
    static QString read_document(const QString &path);
    // The HTML fragment of a Markdown text.
    static QString to_html(const QString &markdown);
    // The id of a heading's text, made unique against those already taken.
    static QString heading_id(const QString &text, QStringList &taken);
    // The complete page: the fragment with its style sheet at a font size and
    // family, and the folder as base address.
    static QString page(const QString &fragment, const QString &folder, const QString &family, int pointSize);
};

} // namespace tallymere
