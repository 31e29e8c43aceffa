#pragma once

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;
class QTextEdit;

namespace tallymere
{

class Toolbar;

// The editor pane of the file profiler: the toolbar, a header line with the
// active file's name and counts, and the text edit holding the coloured text.
class TextEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditor(QWidget *parent = nullptr);

    // The point size of the text edit's font.
    int pointSize() const { return point_size; }

    void set_text_edit_font_size(double value);
    void change_text_edit_font_size(int value);
    // "forward" (the default) or "backward".
    void search_text_edit(const QString &direction = QStringLiteral("forward"));
    QFont build_editor_font(std::optional<double> size = std::nullopt) const;
    void apply_app_font_to_editor(std::optional<double> size = std::nullopt);

Q_SIGNALS:
    void signalOpenFile();
    void signalSaveFile();
    void signalCreateContextMenu(const QPoint &pos);
    void signalUpdateFileStats();

private:
    // The file profiler is this pane's owner: it writes the coloured text and
    // the header line.
    friend class FileProfiler;

    Toolbar *toolbar = nullptr;
    QLabel *labelTargetFile = nullptr;
    QLabel *labelTargetFileTokens = nullptr;
    QTextEdit *textEdit = nullptr;
    int point_size = 10;
};

} // namespace tallymere
