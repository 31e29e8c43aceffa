/*
 * Draws one row of the coverage panel and keeps its figure, colour and screen-reader text in step.
 * The share is kept only as the label text "(12.34%)": setValue writes that text and the truncated
 * bar value, and getValue parses the text back. The colour is looked up in stateColors under a
 * state name built from is_in and is_enabled. Each change of state or colour goes through
 * setColor, which restyles the swatch and bar and emits colorChanged. The info button opens a
 * dialog that lists the row's content.
 */
#include "widgets/coverage/CoverageViewer.h"

#include "widgets/coverage/CoverageContentDialog.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"
#include "widgets/shared/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace tallymere
{

CoverageViewer::CoverageViewer(const QString &path, int level, bool allowColorChange, QWidget *parent)
    : QWidget(parent)
    , id(level)
    , file_path(path)
    , label(labelFor(path))
    , allow_color_change(allowColorChange)
{
    setObjectName(QStringLiteral("coverageViewer"));
    // Default colours under the four names get_current_state can return; setStateColors replaces
    // the whole map.
    stateColors = { { QStringLiteral("in_enabled"), QStringLiteral("green") },
        { QStringLiteral("in_disabled"), QStringLiteral("blue") },
        { QStringLiteral("out_enabled"), QStringLiteral("black") },
        { QStringLiteral("out_disabled"), QStringLiteral("red") } };
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    checkBox = new QCheckBox(this);
    checkBox->setObjectName(QStringLiteral("checkBox"));
    row->addWidget(checkBox);
    checkBoxText = new ElideLabel(label, this);
    checkBoxText->setObjectName(QStringLiteral("checkBoxText"));
    row->addWidget(checkBoxText);
    row->addStretch(1);

    auto *figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    progressBarLabel = new QLabel(this);
    progressBarLabel->setObjectName(QStringLiteral("progressBarLabel"));
    progressBarLabel->setFont(QApplication::font());
    progressBarLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(progressBarLabel, 1);
    // Called here so the label reserves room for the widest figure before any value is set;
    // set_label_font_size calls it again after a font change.
    fitFigureWidth();
    figures->addStretch(1);
    labelColor = new MyColorLabel(allow_color_change, this);
    labelColor->setObjectName(QStringLiteral("labelColor"));
    labelColor->setFixedWidth(15);
    figures->addWidget(labelColor);
    progressBarCoverage = new QProgressBar(this);
    progressBarCoverage->setObjectName(QStringLiteral("progressBarCoverage"));
    progressBarCoverage->setRange(0, 100);
    progressBarCoverage->setTextVisible(false);
    figures->addWidget(progressBarCoverage);
    row->addLayout(figures);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    info_button = new QToolButton(this);
    info_button->setObjectName(QStringLiteral("info_button"));
    info_button->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    buttons->addWidget(info_button);
    row->addLayout(buttons);

    // clicked comes from user clicks and not from setChecked, so setting the tick in code neither
    // changes the colour state nor emits viewerClicked.
    connect(checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        change_status(checked);
        Q_EMIT viewerClicked();
    });
    connect(labelColor, &MyColorLabel::signalColorChanged, this, &CoverageViewer::change_state_color);
    connect(info_button, &QToolButton::clicked, this, [this] { show_list(); });

    // Writes "(0.00%)", the text getValue reads back; setColor then applies the colour of the
    // default in_enabled state.
    setValue(0);
    setColor();
}

void CoverageViewer::updateAccessibleText()
{
    const QString share
        = label + QStringLiteral(": ") + QString::number(getValue(), 'f', 2) + QStringLiteral(" % of tokens");
    checkBox->setAccessibleName(label);
    checkBox->setAccessibleDescription(share);
    progressBarCoverage->setAccessibleName(label + QStringLiteral(" coverage"));
    progressBarCoverage->setAccessibleDescription(share);
    labelColor->setAccessibleName(label + QStringLiteral(" colour"));
    labelColor->setAccessibleDescription(
        allow_color_change ? get_color() + QStringLiteral("; press Space to choose another colour") : get_color());
    const QString words = QStringLiteral("Words of ") + label;
    info_button->setAccessibleName(words);
}

QString CoverageViewer::labelFor(const QString &path)
{
    // For "/a/b/level1.txt" the name after the last slash is "level1.txt", and the part before its
    // last dot gives "level1". With no slash, lastIndexOf gives -1 and the whole path is kept; a
    // name like ".hidden" keeps its dot because dot is 0.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void CoverageViewer::setValue(double value)
{
    // The bar holds whole percents, so 42.87 shows as 42 and 130 as 100, while the label keeps two
    // decimals. valueChanged carries the bar's integer.
    progressBarCoverage->setValue(value > 100 ? 100 : int(std::trunc(value)));
    progressBarLabel->setText(QStringLiteral("(") + QString::number(value, 'f', 2) + QStringLiteral("%)"));
    updateAccessibleText();
    Q_EMIT valueChanged(progressBarCoverage->value());
}

double CoverageViewer::getValue() const
{
    // "(42.87%)" loses its brackets and percent sign and parses as 42.87; text that fails to parse
    // gives 0.
    QString text = progressBarLabel->text();
    text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('%'));
    return text.toDouble();
}

bool CoverageViewer::isChecked() const
{
    return checkBox->isChecked();
}

void CoverageViewer::setChecked(bool value)
{
    checkBox->setChecked(value);
}

void CoverageViewer::setEnabled(bool value)
{
    checkBox->setEnabled(value);
}

QString CoverageViewer::get_current_state() const
{
    return (is_in ? QStringLiteral("in") : QStringLiteral("out")) + QLatin1Char('_')
        + (is_enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

void CoverageViewer::set_current_state_by_name(const QString &state)
{
    // Matched by substring: neither "out" name contains "in", and "disabled" does not contain
    // "enabled", so each of the four names sets both flags as intended.
    is_in = state.contains(QStringLiteral("in"));
    is_enabled = state.contains(QStringLiteral("enabled"));
    setColor();
}

QString CoverageViewer::get_color() const
{
    // A state with no map entry gives an empty colour string.
    return stateColors.value(get_current_state());
}

void CoverageViewer::setColor()
{
    const QString color = get_color();
    labelColor->setColor(color);
    // The bar's chunk takes the state colour as well, so the bar and the swatch change together.
    progressBarCoverage->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid grey; border-radius: 3px; text-align: center; margin: 0px; }"
                       " QProgressBar::chunk { background-color: ")
        + color + QStringLiteral("; width: 1px; margin: 0px; }"));
    updateAccessibleText();
    Q_EMIT colorChanged();
}

void CoverageViewer::change_status(bool enabled)
{
    is_enabled = enabled;
    setColor();
}

void CoverageViewer::change_state_color(const QString &color)
{
    // Only the current state's colour is replaced; the other three keep theirs and show again when
    // the state switches back.
    stateColors[get_current_state()] = color;
    setColor();
}

void CoverageViewer::show_info_button(bool state)
{
    info_button->setVisible(state);
}

void CoverageViewer::setColorLabelWidth(int value)
{
    labelColor->setFixedWidth(value);
}

void CoverageViewer::set_label_font_size(std::optional<int> font_size, const QString &font_family)
{
    if (!font_size)
        return;
    QFont font = QApplication::font();
    // A point size below 1 falls back to 10; the family changes only when one is given.
    font.setPointSize(*font_size < 1 ? 10 : *font_size);
    if (!font_family.isEmpty())
        font.setFamily(font_family);
    checkBoxText->setFont(font);
    progressBarLabel->setFont(font);
    fitFigureWidth();
}

void CoverageViewer::fitFigureWidth()
{
    // The widest share the row can show, so that the row keeps its width as
    // the figures change.
    progressBarLabel->setMinimumWidth(progressBarLabel->fontMetrics().horizontalAdvance(QStringLiteral("(100.00%)")));
}

void CoverageViewer::setLabel(const QString &text)
{
    label = text;
    checkBoxText->setFullText(text);
    updateAccessibleText();
}

// The dialog is parented to this row and deletes itself when closed; its title uses only the file
// name part of file_path.
CoverageContentDialog *CoverageViewer::show_list()
{
    if (content.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Warning"), QStringLiteral("No data available."));
        return nullptr;
    }
    auto *dialog = new CoverageContentDialog(QFileInfo(file_path).fileName(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QList<QVariantList> rows;
    rows.reserve(content.size());
    for (const auto &[word, count] : std::as_const(content))
        rows.append({ word, count });
    dialog->addRows(rows);
    ScreenFit::resizeWithin(dialog, QSize(768, 432));
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

void CoverageViewer::hideCheckBox()
{
    checkBox->hide();
}

} // namespace tallymere
