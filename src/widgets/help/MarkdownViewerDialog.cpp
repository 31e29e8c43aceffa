/*
 * Shows one Markdown help file in a modal dialog. The constructor builds the page through
 * MarkdownPage, points the browser's search path and base URL at the file's folder, and installs
 * the dialog as the viewport's event filter. From then on each viewport resize runs fit_images,
 * which scales pictures to the width beside them using sizes cached by natural_size. Link clicks
 * reach follow_link, which either scrolls within the page or hands a resolved address to
 * ExternalBrowser.
 */
#include "widgets/help/MarkdownViewerDialog.h"

#include "widgets/help/MarkdownPage.h"
#include "widgets/shared/ExternalBrowser.h"
#include "widgets/shared/ScreenFit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextList>
#include <QVBoxLayout>

#include <algorithm>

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
    // Relative image names are looked up in the document's folder; the base URL ends in '/' so
    // that they resolve inside it.
    textBrowser->setSearchPaths({ folder });
    textBrowser->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    textBrowser->setHtml(html);
    // With undo off, the format changes fit_images makes on every resize build up no undo history.
    textBrowser->document()->setUndoRedoEnabled(false);
    textBrowser->viewport()->installEventFilter(this);
    // This is a first fit at the viewport's current width. If that width leaves no room yet,
    // fit_images returns and the first resize runs it again.
    fit_images();
}

bool MarkdownViewerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textBrowser->viewport() && event->type() == QEvent::Resize)
        fit_images();
    return QDialog::eventFilter(watched, event);
}

QSize MarkdownViewerDialog::natural_size(const QString &name)
{
    // Each name is loaded once. The cache keeps empty sizes too, so an unreadable picture is not
    // retried on every resize.
    const auto known = imageSizes.constFind(name);
    if (known != imageSizes.constEnd())
        return *known;
    const QVariant resource = textBrowser->loadResource(QTextDocument::ImageResource, QUrl(name));
    QSize size;
    // The resource may come back as an image, a pixmap or raw bytes; bytes that hold no image give
    // an empty size.
    if (resource.typeId() == QMetaType::QImage)
        size = resource.value<QImage>().size();
    else if (resource.typeId() == QMetaType::QPixmap)
        size = resource.value<QPixmap>().size();
    else
        size = QImage::fromData(resource.toByteArray()).size();
    imageSizes.insert(name, size);
    return size;
}

void MarkdownViewerDialog::fit_images()
{
    QTextDocument *document = textBrowser->document();
    const qreal page = textBrowser->viewport()->width() - 2 * document->documentMargin();
    if (page <= 0)
        return;
    struct Picture {
        int position;
        int length;
        QTextImageFormat format;
    };
    QList<Picture> changed;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat paragraph = block.blockFormat();
        // The room beside this paragraph is the content width less its margins, any positive
        // first-line indent and its indent levels, and less a list's own indent levels, each level
        // indentWidth wide. It is never below 16.
        qreal room = page - paragraph.leftMargin() - paragraph.rightMargin()
            - std::max<qreal>(0, paragraph.textIndent()) - paragraph.indent() * document->indentWidth();
        if (const QTextList *list = block.textList())
            room -= list->format().indent() * document->indentWidth();
        room = std::max<qreal>(room, 16);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QSize natural = natural_size(image.name());
            if (natural.isEmpty())
                continue;
            // A picture is never wider than its natural size, and its height stays in proportion:
            // 1200×600 in 600 of room becomes 600×300, while in 1500 of room it stays 1200×600.
            const qreal width = std::min<qreal>(natural.width(), room);
            const qreal height = natural.height() * width / natural.width();
            if (image.width() == width && image.height() == height)
                continue;
            image.setWidth(width);
            image.setHeight(height);
            // Changes are gathered here and applied after the walk, so the blocks and fragments
            // being iterated are not altered while it runs.
            changed.append({ fragment.position(), fragment.length(), image });
        }
    }
    QTextCursor cursor(document);
    for (const Picture &picture : std::as_const(changed)) {
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
}

void MarkdownViewerDialog::follow_link(const QUrl &url)
{
    // A bare fragment such as "#getting-started" names a heading of this page and only scrolls.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        textBrowser->scrollToAnchor(url.fragment());
        return;
    }
    const QUrl target = url.isRelative() ? QUrl::fromLocalFile(folder + QLatin1Char('/')).resolved(url) : url;
    ExternalBrowser::open(target);
}

} // namespace tallymere
