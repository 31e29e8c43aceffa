#pragma once

#include "config/ConfigField.h"
#include "profiling/CoverageStats.h"
#include "store/OutOfListLevel.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tallymere
{

class CoverageViewer;

// The coverage panel: a total row, one row per level list in level order, an
// ignored row and a not-in-lists row. It owns the ordered list of level-list
// paths (path k is level k) and the colour of every level.
class CoverageViewers : public QWidget
{
    Q_OBJECT
public:
    explicit CoverageViewers(QWidget *parent = nullptr);

    // Whether the rows show the words in the lists (true) or out of them.
    bool isIn() const { return is_in; }
    // The colour of the total row and of the rows' names.
    QString neutralColor() const { return neutral_color; }

    void append_files(const QStringList &paths);
    void close_files();
    void close_all_files();
    QStringList get_file_paths() const { return file_paths; }
    int get_number_of_ref_lists() const { return int(file_paths.size()); }
    int get_ignore_list_id() const { return get_number_of_ref_lists(); }
    int get_out_list_id() const { return OutOfListLevel::forListCount(get_number_of_ref_lists()); }
    LevelColorPairs get_level_color_pairs() const;
    QStringList get_colors() const;
    void toggle_colors(bool in);
    void add_values(const QMap<int, double> &values);
    // Shows the coverage of a text: clears every row, then gives each row its
    // share and its word forms (all of them to the total row).
    void set_coverage(const CoverageStats &stats);
    void show_total();
    void reset_content();
    void reset_values();
    void reset_all();
    void set_font_size();
    void setValidExtensions(const QStringList &extensions);
    QStringList validExtensions() const { return valid_extensions; }

    // The number of list rows the panel keeps in sight without scrolling.
    static constexpr int ListRowsInSight = 6;

    // The neutral colour of a palette: white on a dark window, else black.
    static QString neutralColorFor(const QPalette &palette);

Q_SIGNALS:
    void viewerClicked();
    void viewerColorChanged();
    void signalFileListChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QStringList file_paths;
    QList<CoverageViewer *> reflist_viewers;
    CoverageViewer *total_viewer = nullptr;
    CoverageViewer *ignore_viewer = nullptr;
    CoverageViewer *outlist_viewer = nullptr;
    bool is_in = false;
    QString neutral_color;

    void create_reflist_viewers(const QStringList &paths);
    void layoutRows();
    // Keeps the rows whole: the panel is never narrower than its rows, nor
    // shorter than them for up to six lists (more lists scroll).
    void updateRowsMinimum();
    QList<CoverageViewer *> colouredRows() const;

    QScrollArea *scroll_area = nullptr;
    QVBoxLayout *rows_layout = nullptr;
    QStringList valid_extensions;
};

} // namespace tallymere
