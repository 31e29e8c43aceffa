#include "widgets/profiler/FileProfiler.h"

#include "config/Settings.h"
#include "core/StoreWorkGate.h"
#include "documents/DocumentReader.h"
#include "profiling/LoadFileProfile.h"
#include "store/FileIdAllocator.h"
#include "widgets/profiler/DocumentReadJob.h"
#include "widgets/profiler/TaggedTextDocument.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"
#include "widgets/shared/EngineReports.h"
#include "widgets/shared/MessageBoxScroll.h"
#include "widgets/shared/WebGripSplitter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace tallymere
{

namespace
{
// The characters of a word the word pane keeps room for.
constexpr int kWordRoom = 12;

QString readErrorMessage()
{
    return QStringLiteral("The following file could not be read.\nSee the error report below.");
}

QLabel *plainLabel(const QString &text, QWidget *parent, const QString &name = QString())
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}
} // namespace

FileProfiler::FileProfiler(StoreConnection &connection, QWidget *parent)
    : QWidget(parent)
    , con(connection)
{
    setObjectName(QStringLiteral("fileProfiler"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitter = new WebGripSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splitterFileProfiler"));
    m_splitter->setHandleWidth(16);
    layout->addWidget(m_splitter, 1);

    textEditor = new TextEditor(m_splitter);
    textEditor->layout()->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(textEditor);

    auto *right = new QWidget(m_splitter);
    auto *grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    // The selected word has a line of its own, with room for a long word from
    // the start, and the figures take what room their line has: no selection
    // widens the pane, or the window with it.
    labelTextSelection = new ElideLabel(QString(), right);
    labelTextSelection->setObjectName(QStringLiteral("labelTextSelection"));
    labelTextSelection->setRoomFor(kWordRoom);
    labelTextSelectionCount = plainLabel(QString(), right, QStringLiteral("labelTextSelectionCount"));
    labelTextSelectionLevel = plainLabel(QString(), right, QStringLiteral("labelTextSelectionLevel"));
    for (QLabel *figure : { labelTextSelectionCount, labelTextSelectionLevel })
        figure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(plainLabel(QStringLiteral("Text selection: "), right), 0, 0, 1, 2);
    grid->addWidget(labelTextSelection, 1, 0, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("Count: "), right), 2, 0);
    grid->addWidget(labelTextSelectionCount, 2, 1);
    grid->addWidget(plainLabel(QStringLiteral("Level: "), right), 3, 0);
    grid->addWidget(labelTextSelectionLevel, 3, 1);
    pushButtonIgnore = new QPushButton(QStringLiteral("Add to list"), right);
    pushButtonIgnore->setObjectName(QStringLiteral("pushButtonIgnore"));
    pushButtonIgnore->setEnabled(false);
    grid->addWidget(pushButtonIgnore, 4, 0, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("Simpler words"), right), 5, 0, 1, 2);
    m_simplerWords = new QListWidget(right);
    m_simplerWords->setObjectName(QStringLiteral("listWidgetSimplerWords"));
    m_simplerWords->setAccessibleName(QStringLiteral("Simpler words"));
    m_simplerWords->setWordWrap(true);
    grid->addWidget(m_simplerWords, 6, 0, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("Extra Ignore Words"), right), 7, 0, 1, 2);
    listWidgetIgnoreWords = new WidgetListWidgetCopyAll(right);
    listWidgetIgnoreWords->setObjectName(QStringLiteral("listWidgetIgnoreWords"));
    listWidgetIgnoreWords->setAccessibleName(QStringLiteral("Extra Ignore Words"));
    grid->addWidget(listWidgetIgnoreWords, 8, 0, 1, 2);
    pushButtonIgnoreClear = new QPushButton(QStringLiteral("Clear Selected"), right);
    pushButtonIgnoreClear->setObjectName(QStringLiteral("pushButtonIgnoreClear"));
    grid->addWidget(pushButtonIgnoreClear, 9, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    auto *bottom = new QHBoxLayout;
    pushButtonStart = new QPushButton(QStringLiteral("Start"), this);
    pushButtonStart->setObjectName(QStringLiteral("pushButtonStart"));
    pushButtonClearFormat = new QPushButton(QStringLiteral("Clear Format"), this);
    pushButtonClearFormat->setObjectName(QStringLiteral("pushButtonClearFormat"));
    bottom->addWidget(pushButtonStart);
    bottom->addWidget(pushButtonClearFormat);
    bottom->addStretch();
    layout->addLayout(bottom, 0);

    connect(textEditor, &TextEditor::signalUpdateFileStats, this, &FileProfiler::update_file_stats);
    connect(textEditor, &TextEditor::signalTaggedTextShown, this, &FileProfiler::finish_run);
    connect(textEditor, &TextEditor::signalCreateContextMenu, this, &FileProfiler::create_context_menu);
    connect(textEditor, &TextEditor::signalOpenFile, this, &FileProfiler::signalOpenFile);
    connect(textEditor, &TextEditor::signalSaveFile, this, &FileProfiler::signalSaveFile);
    connect(listWidgetIgnoreWords, &WidgetListWidgetCopyAll::signalPasted, this, &FileProfiler::addPastedIgnoreWords);
    connect(pushButtonIgnoreClear, &QPushButton::clicked, this, &FileProfiler::clear_ignore_list_extras);
    connect(pushButtonClearFormat, &QPushButton::clicked, this, &FileProfiler::clear_format);
    connect(pushButtonStart, &QPushButton::clicked, this, [this] { create_file_profile(); });
    // Double-click or Enter.
    connect(m_simplerWords, &QListWidget::itemActivated, this, &FileProfiler::replace_with_simpler_word);
    m_simplerLookup = new SimplerWordsLookup(this);
    connect(m_simplerLookup, &SimplerWordsLookup::signalFound, this, &FileProfiler::show_simpler_words);
    // A replacement taken back or put back is profiled as the replacement was;
    // keys pressed during a run wait for its end.
    connect(textEditor, &TextEditor::signalWordReplacementUndoneOrRedone, this,
        [this] { whenStoreFree([this] { create_file_profile(); }, QStringLiteral("replacementUndone")); });

    const int appSize = QApplication::font().pointSize();
    textEditor->set_text_edit_font_size(appSize < 1 ? 10 : appSize);
}

FileProfiler::~FileProfiler()
{
    // A run still under way delivers nothing to a view that is gone.
    if (m_worker)
        disconnect(m_worker, nullptr, this, nullptr);
    if (m_thread) {
        disconnect(m_thread, nullptr, this, nullptr);
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
        delete m_thread;
    }
}

void FileProfiler::refuseBusy()
{
    MessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("Wait for the previous action to finish."));
}

void FileProfiler::show_warning(const QString &message)
{
    MessageBox::warning(this, QStringLiteral("Warning"), message);
}

void FileProfiler::set_file(const QString &path)
{
    m_shownFile = path;
    textEditor->set_file_label(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    textEditor->focus_text();
}

void FileProfiler::add_file_to_profile(int row, const QString &path)
{
    // A scheduled run that has not started yet counts as running: making
    // another file active now would show the first text under its name.
    if (storeBusy()) {
        refuseBusy();
        return;
    }
    if (row == -1)
        return;
    // The document is read off the interface thread; a reading that lasts
    // shows its progress with a Cancel.
    Q_EMIT signalProgress(-1);
    m_readJob = new DocumentReadJob(path, this);
    connect(m_readJob, &DocumentReadJob::finished, this,
        [this, path](const DocumentContent &content, bool cancelled) { document_read(path, content, cancelled); });
    auto *progress
        = new QProgressDialog(QStringLiteral("Reading %1...").arg(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)),
            QStringLiteral("Cancel"), 0, 0, this);
    progress->setWindowTitle(QStringLiteral("Reading"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, m_readJob, &DocumentReadJob::cancel);
    connect(m_readJob, &DocumentReadJob::pageRead, progress, [progress](int done, int total) {
        progress->setMaximum(total);
        progress->setValue(done);
    });
    m_readProgress = progress;
    // The store commands given meanwhile (closing this text, say) wait for
    // the reading and the profile run that follows it.
    gate()->begin();
    m_readJob->start();
}

void FileProfiler::document_read(const QString &path, const DocumentContent &content, bool cancelled)
{
    if (m_readProgress)
        m_readProgress->deleteLater();
    if (m_readJob)
        m_readJob->deleteLater();
    m_readJob = nullptr;
    // The reading's hold on the store ends last: the profile run takes it over.
    const auto releaseStore = qScopeGuard([this] { gate()->finish(); });
    if (cancelled) {
        Q_EMIT signalNothingLoaded();
        return;
    }
    if (!content.error.isEmpty()) {
        Q_EMIT signalNothingLoaded();
        MessageBoxScroll(this, QStringLiteral("Warning"), readErrorMessage(), path + QLatin1Char('\n') + content.error);
        return;
    }
    Q_EMIT signalUpdateCoverage(QString());
    // The figures of a word of the text before say nothing of this one.
    if (m_shownFile != path) {
        clear_selection_stats();
        m_shownWords = TextWordCounts();
    }
    set_file(path);
    start_profile(content.text);
}

void FileProfiler::create_file_profile()
{
    if (storeBusy()) {
        refuseBusy();
        return;
    }
    start_profile(std::nullopt);
}

void FileProfiler::start_profile(std::optional<QString> file_contents)
{
    // The lists may have changed since the simpler words' levels were read.
    m_simplerLevelsStale = true;
    const bool inlineMode = !file_contents.has_value();
    m_recolouring = inlineMode;
    // The editor's own text is profiled under the store's pseudo path; it
    // keeps the name of the file it was read from, which the label shows.
    QString contents;
    QString activePath;
    if (inlineMode) {
        contents = textEditor->plain_text();
        activePath = FileIdAllocator::inlinePath();
        textEditor->focus_text();
    } else {
        contents = *file_contents;
        activePath = m_shownFile.value_or(FileIdAllocator::inlinePath());
    }

    profile_load_pending = true;
    gate()->begin();
    Q_EMIT signalProgress(-1);
    auto *thread = new QThread;
    auto *worker = new LoadFileProfile;
    worker->setup(activePath, contents, !inlineMode);
    worker->moveToThread(thread);
    connect(worker, &Notifier::signalFinished, thread, &QThread::quit);
    // The run ends once its text is shown too (see finish_run).
    connect(worker, &Notifier::signalProgress, this, [this](int value) {
        if (value < 100)
            Q_EMIT signalProgress(value);
    });
    connect(worker, &LoadFileProfile::signalProfile, this, &FileProfiler::show_profile);
    connect(worker, &LoadFileProfile::signalProfileWithdrawn, this, &FileProfiler::withdraw_profile);
    connect(worker, &Notifier::signalWarning, this, &FileProfiler::show_warning);
    connect(thread, &QThread::started, worker, &LoadFileProfile::start);
    // The worker lives in the thread: a deleteLater posted from this thread
    // after the thread has stopped would never run, so the thread deletes it
    // itself as it finishes.
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, &FileProfiler::thread_finished);
    m_thread = thread;
    m_worker = worker;
    QTimer::singleShot(0, thread, [thread] { thread->start(); });
}

void FileProfiler::thread_finished()
{
    // The worker is deleted by its own thread on finishing.
    if (m_thread) {
        m_thread->wait();
        m_thread->deleteLater();
    }
    m_worker = nullptr;
    m_thread = nullptr;
    finish_run();
}

void FileProfiler::finish_run()
{
    // A run ends when its worker has stopped and its text is shown, whichever comes last.
    if (!profile_load_pending || m_thread || textEditor->isBuildingText())
        return;
    profile_load_pending = false;
    Q_EMIT signalProgress(100);
    // Last: the store commands that waited for this run may start another.
    gate()->finish();
}

void FileProfiler::whenStoreFree(std::function<void()> command, const QString &key)
{
    gate()->run(this, std::move(command), key);
}

StoreWorkGate *FileProfiler::gate() const
{
    return m_storeGate ? m_storeGate.data() : &m_ownGate;
}

bool FileProfiler::storeBusy() const
{
    return gate()->isBusy();
}

void FileProfiler::show_profile(const TextProfile &profile)
{
    const TaggedText &rows = profile.taggedText;
    Q_EMIT signalShowCoverage(profile.coverage);
    // Setting a long text holds the event loop for a moment. The new figures are
    // laid out and painted first, so that no frame shows the coverage bars,
    // which paint at once, beside the figures of the text before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (isVisible())
        window()->repaint();

    // The colours are those the level colour table was built from. The
    // document is filled on a thread of its own, while the worker writes the rows.
    m_shownWords = TextWordCounts(profile.coverage);
    textEditor->show_tagged_text_later(
        rows, TaggedTextDocument::levelColours(Settings::level_color_pairs), m_recolouring);
    // Coloured in place, the text keeps its selection: the selected word's
    // figures are those of the new profile.
    if (m_recolouring)
        update_file_stats();
}

void FileProfiler::withdraw_profile()
{
    // The store kept nothing of the text: it stays, uncoloured and without coverage.
    m_shownWords = TextWordCounts();
    textEditor->clear_format();
    Q_EMIT signalUpdateCoverage(QString());
}

void FileProfiler::show_text_file_stats(int type_count, qint64 total_token_count)
{
    const QString types = type_count == 1 ? QStringLiteral("type") : QStringLiteral("types");
    const QString tokens = total_token_count == 1 ? QStringLiteral("token") : QStringLiteral("tokens");
    textEditor->set_counts_label(
        QStringLiteral(" (%1 %2, %3 %4)").arg(type_count).arg(types).arg(total_token_count).arg(tokens));
}

void FileProfiler::clear_format()
{
    // A coloured text still being built is dropped, which may end the run.
    textEditor->clear_format();
    finish_run();
}

void FileProfiler::clear_all()
{
    m_shownFile.reset();
    m_shownWords = TextWordCounts();
    clear_selection_stats();
    textEditor->clear_all();
    finish_run();
}

void FileProfiler::clear_selection_stats()
{
    labelTextSelection->setFullText(QString());
    labelTextSelectionCount->clear();
    labelTextSelectionLevel->clear();
    disconnect(pushButtonIgnore, &QPushButton::clicked, nullptr, nullptr);
    pushButtonIgnore->setEnabled(false);
    m_simplerWords->clear();
    m_simplerLookup->cancel();
}

QString FileProfiler::text() const
{
    return textEditor->plain_text();
}

bool FileProfiler::hasText() const
{
    return !textEditor->is_empty();
}

DocxDocument FileProfiler::docx_content() const
{
    return textEditor->docx_content();
}

void FileProfiler::copy()
{
    textEditor->copy();
}

void FileProfiler::select_all()
{
    textEditor->select_all();
}

void FileProfiler::setPaneSizes(const QList<int> &sizes)
{
    m_splitter->setSizes(sizes);
}

} // namespace tallymere
