#pragma once

#include "widgets/profiler/TaggedTextDocument.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>

class QTextDocument;

namespace tallymere
{

// Builds the coloured documents of tagged texts on a thread of its own, one at
// a time, so that the interface stays responsive while a long text is filled
// in; each document is handed over on this object's thread once it is full.
// Only the latest request counts: the documents of earlier ones are dropped.
class TaggedTextDocumentBuilder : public QObject
{
    Q_OBJECT
public:
    explicit TaggedTextDocumentBuilder(QObject *parent = nullptr);
    // Waits for the build under way.
    ~TaggedTextDocumentBuilder() override;

    // Starts building the document of the tagged text (see TaggedTextDocument::build).
    void build(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, const QFont &font,
        const QColor &textColour);
    // Drops the documents of the requests made so far.
    void cancel();
    // Whether the latest request's document is still to come.
    bool isBuilding() const { return m_building; }

Q_SIGNALS:
    // The latest request's document, without a parent: the receiver owns it.
    void built(QTextDocument *document);

private:
    void deliver(QTextDocument *document, quint64 request);

    QThreadPool m_pool;
    std::atomic<quint64> m_request { 0 };
    bool m_building = false;
};

} // namespace tallymere
