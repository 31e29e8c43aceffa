#include "widgets/profiler/TaggedTextDocumentBuilder.h"

#include <QTextDocument>
#include <QThread>

#include <memory>

namespace tallymere
{

TaggedTextDocumentBuilder::TaggedTextDocumentBuilder(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

TaggedTextDocumentBuilder::~TaggedTextDocumentBuilder()
{
    cancel();
    // A document handed over after this is dropped with the posted hand-over.
    m_pool.waitForDone();
}

void TaggedTextDocumentBuilder::build(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours,
    const QFont &font, const QColor &textColour)
{
    const quint64 request = ++m_request;
    m_building = true;
    QThread *home = thread();
    m_pool.start([this, tagged, colours, font, textColour, request, home] {
        // A request made since makes this one's document useless.
        if (request != m_request.load())
            return;
        // The document has no layout until the editor shows it, so it can be
        // filled here and then moved to the interface thread.
        auto document = std::make_unique<QTextDocument>();
        document->setDefaultFont(font);
        TaggedTextDocument::build(document.get(), tagged, colours, font, textColour);
        document->moveToThread(home);
        // Held so that a hand-over that never runs (this object gone) deletes it.
        auto held = std::make_shared<std::unique_ptr<QTextDocument>>(std::move(document));
        QMetaObject::invokeMethod(
            this, [this, held, request] { deliver(held->release(), request); }, Qt::QueuedConnection);
    });
}

void TaggedTextDocumentBuilder::cancel()
{
    ++m_request;
    m_building = false;
}

void TaggedTextDocumentBuilder::deliver(QTextDocument *document, quint64 request)
{
    if (request != m_request.load()) {
        delete document;
        return;
    }
    m_building = false;
    Q_EMIT built(document);
}

} // namespace tallymere
