#pragma once

#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>
#include <utility>

class QCheckBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace tallymere
{

class ElideLabel;
class MyColorLabel;
class CoverageContentDialog;

// The word forms behind a coverage figure, each with its token count.
using CoverageContent = QList<std::pair<QString, qint64>>;

// One row of the coverage panel: tick, list name, share as a percentage and a
// bar, the colour swatch of its level and the button listing its word forms.
class CoverageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit CoverageViewer(
        const QString &file_path, int id = -1, bool allow_color_change = true, QWidget *parent = nullptr);

    void setValue(double value);
    double getValue() const;
    bool isChecked() const;
    void setChecked(bool value);
    // Enables or disables the check box only.
    void setEnabled(bool value);
    QString get_current_state() const;
    void set_current_state_by_name(const QString &state);
    QString get_color() const;
    void setColor();
    void change_status(bool enabled);
    void change_state_color(const QString &color);
    void show_info_button(bool state);
    void setColorLabelWidth(int value);
    void set_label_font_size(std::optional<int> font_size, const QString &font_family = QString());
    // Opens the content dialog (left open, modal), or warns when there is no content.
    CoverageContentDialog *show_list();
    QString get_path() const { return file_path; }
    void setPath(const QString &path) { file_path = path; }
    void setLabel(const QString &text);

    static QString labelFor(const QString &path);

    // The level of the row; -1 for the total, ignored and not-in-lists rows.
    int getId() const { return id; }
    QString getLabel() const { return label; }
    // The word forms behind the row's share, with their token counts.
    const CoverageContent &getContent() const { return content; }
    void setContent(const CoverageContent &entries) { content = entries; }
    void appendContent(const std::pair<QString, qint64> &entry) { content.append(entry); }
    void clearContent() { content.clear(); }
    // The colours of the four states: in/out of lists, enabled/disabled.
    void setStateColors(const QMap<QString, QString> &colors) { stateColors = colors; }
    // Whether the row shows the words in the lists (true) or out of them.
    void setIn(bool in) { is_in = in; }
    bool isIn() const { return is_in; }
    // The total row has no tick.
    void hideCheckBox();

Q_SIGNALS:
    void viewerClicked();
    void colorChanged();
    void valueChanged(int value);

private:
    // The names and descriptions screen readers give the row's controls,
    // which show no text of their own.
    void updateAccessibleText();
    void fitFigureWidth();

    int id = -1;
    QString file_path;
    QString label;
    bool allow_color_change = true;
    CoverageContent content;
    QMap<QString, QString> stateColors;
    bool is_in = true;
    bool is_enabled = true;

    QCheckBox *checkBox = nullptr;
    ElideLabel *checkBoxText = nullptr;
    QLabel *progressBarLabel = nullptr;
    MyColorLabel *labelColor = nullptr;
    QProgressBar *progressBarCoverage = nullptr;
    QToolButton *info_button = nullptr;
};

} // namespace tallymere
