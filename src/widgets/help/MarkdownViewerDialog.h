#pragma once

#include <QDialog>

class QTextBrowser;

namespace tallymere
{

// A Markdown document of the resource folder shown as a page: relative images
// and links resolve in the document's folder, links within the page scroll to
// their heading and other links open in the web browser.
class MarkdownViewerDialog : public QDialog
{
    Q_OBJECT
public:
    MarkdownViewerDialog(const QString &title, const QString &path, QWidget *parent = nullptr);

    QTextBrowser *browser() const { return textBrowser; }
    // The complete HTML page shown.
    const QString &pageHtml() const { return html; }
    // Follows a link as a click on it does.
    void follow_link(const QUrl &url);

private:
    QTextBrowser *textBrowser = nullptr;
    QString folder;
    QString html;
};

} // namespace tallymere
