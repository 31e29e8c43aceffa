#pragma once

#include <QDialog>
#include <QHash>
#include <QSize>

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
    // Scales every picture wider than the room beside it down to that room,
    // keeping its proportions, and back up to its own size when there is room
    // again; runs whenever the page's width changes. (Qt's rich text has no
    // max-width for pictures.)
    void fit_images();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *textBrowser = nullptr;
    QHash<QString, QSize> imageSizes;
    // The size of a picture of the page as its file has it; empty when unreadable.
    QSize natural_size(const QString &name);
    QString folder;
    QString html;
};

} // namespace tallymere
