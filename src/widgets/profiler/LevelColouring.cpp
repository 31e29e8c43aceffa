#include "widgets/profiler/LevelColouring.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace tallymere
{

namespace
{
// The characters of a step: the first one colours the part in view. Each
// change laid out costs the layout a pass over the blocks after it, so a step
// has one, and never fewer characters than this.
constexpr int kStepCharacters = 40000;
// A step that took less than this, its blocks mostly unchanged, makes the
// next one twice as long, up to kMostStepCharacters.
constexpr qint64 kStepNanoseconds = 16'000'000;
constexpr int kMostStepCharacters = 1 << 22;
} // namespace

LevelColouring::LevelColouring(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
    m_steps.setInterval(0);
    connect(&m_steps, &QTimer::timeout, this, &LevelColouring::step);
}

LevelColouring::~LevelColouring()
{
    ++m_request;
    m_pool.waitForDone();
}

void LevelColouring::setDocument(QTextDocument *document)
{
    if (document == m_document)
        return;
    stop();
    m_runs = ColourRuns();
    m_formats.clear();
    disconnect(m_edits);
    m_document = document;
    if (document)
        m_edits = connect(document, &QTextDocument::contentsChange, this, &LevelColouring::followEdit);
}

void LevelColouring::colour(
    const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, const QColor &textColour)
{
    start(ColourRuns::of(tagged, colours, textColour), 0, false);
}

void LevelColouring::colourInSteps(
    const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, const QColor &textColour, int shownFrom)
{
    stop();
    m_colouring = true;
    const quint64 request = ++m_request;
    m_pool.start([this, tagged, colours, textColour, shownFrom, request] {
        if (request != m_request.load())
            return;
        auto runs = std::make_shared<ColourRuns>(ColourRuns::of(tagged, colours, textColour));
        QMetaObject::invokeMethod(
            this,
            [this, runs, shownFrom, request] {
                if (request == m_request.load())
                    start(std::move(*runs), shownFrom, true);
            },
            Qt::QueuedConnection);
    });
}

void LevelColouring::colourPlain(const QColor &textColour)
{
    if (m_document)
        start(ColourRuns::plain(m_document->characterCount() - 1, textColour), 0, false);
}

void LevelColouring::start(ColourRuns runs, int shownFrom, bool inSteps)
{
    stop();
    if (!m_document)
        return;
    m_runs = std::move(runs);
    m_formats.clear();
    for (const QColor &colour : m_runs.colours()) {
        QTextCharFormat format;
        format.setForeground(colour);
        m_formats.append(format);
    }
    if (!inSteps) {
        applyFrom(0, m_document->characterCount(), -1);
        return;
    }
    m_colouring = true;
    m_shownFrom = m_document->findBlock(std::max(0, shownFrom)).position();
    m_next = m_shownFrom;
    m_wrapped = false;
    m_stepCharacters = kStepCharacters;
    // The part shown at once, the rest in the next turns of the event loop.
    step();
    if (m_colouring)
        m_steps.start();
}

void LevelColouring::step()
{
    if (!m_document) {
        stop();
        return;
    }
    const int end = m_wrapped ? m_shownFrom : m_document->characterCount();
    QElapsedTimer clock;
    clock.start();
    m_next = applyFrom(m_next, end, m_stepCharacters);
    if (clock.nsecsElapsed() < kStepNanoseconds)
        m_stepCharacters = std::min(m_stepCharacters * 2, kMostStepCharacters);
    else
        m_stepCharacters = kStepCharacters;
    if (m_next < end)
        return;
    if (!m_wrapped && m_shownFrom > 0) {
        m_wrapped = true;
        m_next = 0;
        return;
    }
    stop();
    Q_EMIT coloured();
}

bool LevelColouring::showsOwnColours(const QTextBlock &block) const
{
    const QColor textColour = m_runs.colours().value(0);
    for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
        const QTextFragment fragment = piece.fragment();
        const QBrush foreground = fragment.charFormat().foreground();
        const QColor own = foreground.style() == Qt::NoBrush ? textColour : foreground.color();
        if (!m_runs.isAll(fragment.position(), fragment.position() + fragment.length(), own))
            return false;
    }
    return true;
}

QList<QTextLayout::FormatRange> LevelColouring::rangesOf(const QTextBlock &block) const
{
    // A block whose own formats show its colours takes none over them: it
    // lays out as fast as a document of its own.
    if (showsOwnColours(block))
        return {};
    return m_runs.ranges(block.position(), block.length(), m_formats);
}

int LevelColouring::applyFrom(int position, int stopAt, int limit)
{
    // The blocks whose colours change are laid out again, at once; those whose
    // colours stay keep their layout.
    int changedFrom = -1;
    int changedTo = -1;
    QTextBlock block = m_document->findBlock(position);
    int coloured = 0;
    m_applying = true;
    for (; block.isValid() && block.position() < stopAt && (limit < 0 || coloured < limit); block = block.next()) {
        const QList<QTextLayout::FormatRange> ranges = rangesOf(block);
        if (ranges != block.layout()->formats()) {
            block.layout()->setFormats(ranges);
            if (changedFrom < 0)
                changedFrom = block.position();
            changedTo = block.position() + block.length();
        }
        coloured += block.length();
    }
    if (changedFrom >= 0)
        m_document->markContentsDirty(changedFrom, changedTo - changedFrom);
    m_applying = false;
    return block.isValid() ? block.position() : m_document->characterCount();
}

void LevelColouring::clear()
{
    stop();
    m_runs = ColourRuns();
    m_formats.clear();
    if (!m_document)
        return;
    int from = -1;
    int to = -1;
    m_applying = true;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block.layout()->formats().isEmpty())
            continue;
        block.layout()->clearFormats();
        if (from < 0)
            from = block.position();
        to = block.position() + block.length();
    }
    if (from >= 0)
        m_document->markContentsDirty(from, to - from);
    m_applying = false;
}

void LevelColouring::stop()
{
    ++m_request;
    m_steps.stop();
    m_colouring = false;
}

void LevelColouring::followEdit(int position, int removed, int added)
{
    if (m_applying || m_runs.isEmpty() || !m_document)
        return;
    m_runs.edit(position, removed, added);
    // The blocks of the edit take their colours anew; those after it keep
    // theirs, which are counted from their own start.
    const QTextBlock first = m_document->findBlock(position);
    const QTextBlock last = m_document->findBlock(position + added);
    const int from = first.position();
    const int to = last.isValid() ? last.position() + last.length() : m_document->characterCount();
    m_applying = true;
    for (QTextBlock block = first; block.isValid() && block.position() < to; block = block.next()) {
        const QList<QTextLayout::FormatRange> ranges = rangesOf(block);
        if (ranges != block.layout()->formats())
            block.layout()->setFormats(ranges);
    }
    m_document->markContentsDirty(from, to - from);
    m_applying = false;
}

} // namespace tallymere
