#include "help/MarkdownViewerDialog.h"

#include "help/ExternalBrowser.h"
#include "help/MarkdownPage.h"
#include "shared/ScreenFit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tallymere
{

MarkdownViewerDialog::MarkdownViewerDialog(const QString &title, const QString &path, QWidget *parent)
    : QDialog(parent)
    , folder(QFileInfo(path).absolutePath())
{
    setObjectName(QStringLiteral("markdownViewerDialog"));
    setWindowTitle(title);
    setModal(true);
    ScreenFit::resizeWithin(this, QSize(760, 560));

    textBrowser = new QTextBrowser(this);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    // Every link goes through follow_link: the browser itself opens no file.
    textBrowser->setOpenLinks(false);
    textBrowser->setOpenExternalLinks(false);
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &MarkdownViewerDialog::follow_link);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("pushButtonClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(textBrowser);
    layout->addWidget(buttons);

    const QFont font = QApplication::font();
    const int pointSize = font.pointSize();
    html = MarkdownPage::page(
        MarkdownPage::to_html(MarkdownPage::read_document(path)), folder, font.family(), pointSize);
    textBrowser->setSearchPaths({ folder });
    textBrowser->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    textBrowser->setHtml(html);
}

void MarkdownViewerDialog::follow_link(const QUrl &url)
{
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        textBrowser->scrollToAnchor(url.fragment());
        return;
    }
    const QUrl target = url.isRelative() ? QUrl::fromLocalFile(folder + QLatin1Char('/')).resolved(url) : url;
    ExternalBrowser::open(target);
}

} // namespace tallymere
