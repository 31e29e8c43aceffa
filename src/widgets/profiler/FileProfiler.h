#pragma once

#include "core/StoreWorkGate.h"
#include "documents/DocumentReader.h"
#include "documents/DocxWriter.h"
#include "easier/EasierWordFinder.h"
#include "profiling/ProfileText.h"
#include "profiling/TextWordCounts.h"
#include "store/StoreConnection.h"
#include "widgets/profiler/DocumentReadJob.h"
#include "widgets/profiler/SimplerWordsLookup.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProgressDialog;
class QPushButton;
class QThread;

namespace tallymere
{

class ElideLabel;
class LoadFileProfile;
class TextEditor;
class WebGripSplitter;
class WidgetListWidgetCopyAll;

// The "File Profiler" tab: the active text coloured by level, the statistics of
// the selected word and the extra ignore words. One text is profiled at a time,
// on a worker thread; the coloured text comes from the store's tagged text.
class FileProfiler : public QWidget
{
    Q_OBJECT
public:
    explicit FileProfiler(StoreConnection &con, QWidget *parent = nullptr);
    ~FileProfiler() override;

    // The file the text shown was read from; it stays through every colouring
    // anew of the editor's text. None for a text typed or pasted into an
    // empty editor, and after clear_all.
    std::optional<QString> shownFile() const { return m_shownFile; }
    // Whether the store is held: from the reading of a document, or the
    // scheduling of a profile run, until the run's text is shown; with the
    // window's gate, by the window's own store work too. The one busy check
    // of this view: while it holds, profiling and store commands wait or are
    // refused.
    bool storeBusy() const;
    // The plain text of the editor.
    QString text() const;
    // Whether the editor holds any text.
    bool hasText() const;
    // The editor's text with its colours and font, for a DOCX document.
    DocxDocument docx_content() const;
    // Clipboard and selection commands on the editor.
    void copy();
    void select_all();
    // The gate told when a profile run holds the store, and through which this
    // view's own store commands wait for the store to be free; without one the
    // view keeps a gate of its own.
    void setStoreWorkGate(StoreWorkGate *gate) { m_storeGate = gate; }
    // Gives the editor pane and the word pane their widths.
    void setPaneSizes(const QList<int> &sizes);

    // Reads the text at a row of the target list and profiles it as the
    // active text; nothing for no row (-1).
    void add_file_to_profile(int row, const QString &path);
    // Profiles the editor's text again, as it stands, under the editor's own path.
    void create_file_profile();
    void show_text_file_stats(int type_count, qint64 total_token_count);
    void clear_all();
    void clear_format();
    void sync_ignore_list_extras_view();
    void add_to_ignore_list_extras(const QString &word);
    void clear_ignore_list_extras();
    void addPastedIgnoreWords(const QString &text);
    void update_file_stats();
    // Fills the "Simpler words" list for the selected word as the text spells
    // it, when its level is above the known lists; empties it otherwise.
    void update_simpler_words(const QString &word, std::optional<int> level, int outLevel);
    // Replaces the selected word with the simpler word of the item, in one
    // undo step, and profiles the text again.
    void replace_with_simpler_word(QListWidgetItem *item);
    // The context menu of the text edit for the current selection; none when
    // the level colour table is empty.
    QMenu *build_context_menu();

    // The words of a text by the token definition, lower-cased when IGNORE_CASE
    // is true, without duplicates, in code-point order.
    static QStringList convert_selection_to_list(const QString &text);

Q_SIGNALS:
    void signalOpenFile();
    void signalSaveFile();
    // Asks for the coverage of the text at the path to be read from the store
    // and shown; an empty path asks for zeros.
    void signalUpdateCoverage(const QString &path);
    // The coverage of the text just profiled, to be shown as it is.
    void signalShowCoverage(const CoverageStats &coverage);
    void signalProgress(int value);
    // The reading of a document ended with nothing to show (cancelled, or the
    // document could not be read): nothing changed.
    void signalNothingLoaded();

private:
    StoreConnection &con;
    std::optional<QString> m_shownFile;
    bool profile_load_pending = false;
    TextEditor *textEditor = nullptr;
    WebGripSplitter *m_splitter = nullptr;
    // A long word is elided rather than widening the pane.
    ElideLabel *labelTextSelection = nullptr;
    QLabel *labelTextSelectionCount = nullptr;
    QLabel *labelTextSelectionLevel = nullptr;
    QPushButton *pushButtonIgnore = nullptr;
    QListWidget *m_simplerWords = nullptr;
    WidgetListWidgetCopyAll *listWidgetIgnoreWords = nullptr;
    QPushButton *pushButtonIgnoreClear = nullptr;
    QPushButton *pushButtonStart = nullptr;
    QPushButton *pushButtonClearFormat = nullptr;

    // Makes the file the one shown, under its name.
    void set_file(const QString &path);
    // Profiles a text read from the file shown, or the editor's text (none
    // given), past the busy check: also run with the store held by the
    // reading of the file.
    void start_profile(std::optional<QString> file_contents);
    // Empties the figures of the selected word.
    void clear_selection_stats();
    void show_profile(const TextProfile &profile);
    void show_warning(const QString &message);
    void thread_finished();
    void finish_run();
    void withdraw_profile();
    void create_context_menu(const QPoint &pos);
    void rebuildIgnoreWords();
    void refuseBusy();

    // Runs a command on the store now, or once the profile run ends.
    void whenStoreFree(std::function<void()> command, const QString &key = QString());
    StoreWorkGate *gate() const;

    // The simpler words' database, opened once from WORDNET_FOLDER (again when
    // the setting changes), and its finder over the levels of the store's
    // lists, read again after every profile run.
    std::shared_ptr<const WordNetDatabase> m_wordNet;
    QString m_wordNetFolder;
    QString m_wordNetError;
    std::shared_ptr<const EasierWordFinder> m_simplerFinder;
    bool m_simplerLevelsStale = true;
    // The finder, made when needed; none, with the message to show, without the
    // database or while the store is held by a profile run.
    std::shared_ptr<const EasierWordFinder> simpler_word_finder(QString &message);
    // The words are looked up off the interface thread.
    SimplerWordsLookup *m_simplerLookup = nullptr;
    void show_simpler_words(const QString &word, const Result<EasierWord> &easier);
    void show_simpler_words_message(const QString &text);

    // The word counts of the text shown, from its last profile.
    TextWordCounts m_shownWords;
    // The run under way colours the text already shown again: the view keeps its place.
    bool m_recolouring = false;

    // The document being read for add_file_to_profile, and its progress box.
    QPointer<DocumentReadJob> m_readJob;
    QPointer<QProgressDialog> m_readProgress;
    void document_read(const QString &path, const DocumentContent &content, bool cancelled);

    QPointer<StoreWorkGate> m_storeGate;
    mutable StoreWorkGate m_ownGate;
    QPointer<QThread> m_thread;
    QPointer<LoadFileProfile> m_worker;
};

} // namespace tallymere
