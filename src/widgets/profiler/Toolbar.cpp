/*
 * Builds the editor's icon bar as one row of icon-only tool buttons, with the search field between
 * Find and the two arrow buttons. Each click becomes a request signal, so the toolbar never acts
 * on the editor itself. Icons are looked up through the "icons" search prefix, which is registered
 * once before any button is made. iconFiles gives the file names in toolbar order and the
 * constructor picks them by index, so the two must stay in step. Find, Return in the field and
 * Find Next all ask for a forward search, Find Previous for a backward one, and Escape in the
 * field emits searchDismissed.
 */
#include "widgets/profiler/Toolbar.h"

#include "config/GetBaseNames.h"
#include "widgets/shared/PixelIcon.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

namespace tallymere
{

namespace
{
// The "icons" file search prefix, registered once before the first toolbar.
void registerIconPrefix()
{
    // A function-local static is initialised only on the first call, and thread-safely since
    // C++11. So the folder is added to the prefix once, however many toolbars are built.
    static const bool registered = [] {
        QDir::addSearchPath(QStringLiteral("icons"), GetBaseNames().get_resource_path(QStringLiteral("toolbar_icons")));
        return true;
    }();
    // The flag exists only to trigger the initialiser; Q_UNUSED keeps the compiler quiet about it.
    Q_UNUSED(registered);
}
} // namespace

QStringList Toolbar::iconFiles()
{
    // The constructor reads these by index 0 to 11. Inserting or moving a name shifts the icon of
    // every later button.
    return { QStringLiteral("page_add.png"), QStringLiteral("page_save.png"), QStringLiteral("cut.png"),
        QStringLiteral("page_copy.png"), QStringLiteral("page_paste.png"), QStringLiteral("arrow_undo.png"),
        QStringLiteral("arrow_redo.png"), QStringLiteral("format_font_size_less.png"),
        QStringLiteral("format_font_size_more.png"), QStringLiteral("find.png"), QStringLiteral("bullet_arrow_up.png"),
        QStringLiteral("bullet_arrow_down.png") };
}

Toolbar::Toolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("toolbar"));
    // Has to come before the first addButton call, because its "icons:" paths resolve only once
    // the prefix is registered.
    registerIconPrefix();
    auto *layout = new QHBoxLayout(this);
    // Zero margins and spacing keep the buttons and the field flush against each other.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QStringList icons = iconFiles();
    // Buttons appear in the order they are added, since addButton appends to this layout.
    toolButtonLoad = addButton(QStringLiteral("toolButtonLoad"), icons.at(0), QStringLiteral("Open File"));
    toolButtonSave = addButton(QStringLiteral("toolButtonSave"), icons.at(1), QStringLiteral("Save File"));
    toolButtonCut = addButton(QStringLiteral("toolButtonCut"), icons.at(2), QStringLiteral("Cut"));
    toolButtonCopy = addButton(QStringLiteral("toolButtonCopy"), icons.at(3), QStringLiteral("Copy"));
    toolButtonPaste = addButton(QStringLiteral("toolButtonPaste"), icons.at(4), QStringLiteral("Paste"));
    toolButtonUndo = addButton(QStringLiteral("toolButtonUndo"), icons.at(5), QStringLiteral("Undo"));
    toolButtonRedo = addButton(QStringLiteral("toolButtonRedo"), icons.at(6), QStringLiteral("Redo"));
    toolButtonFontDec = addButton(QStringLiteral("toolButtonFontDec"), icons.at(7), QStringLiteral("Smaller Text"));
    toolButtonFontInc = addButton(QStringLiteral("toolButtonFontInc"), icons.at(8), QStringLiteral("Larger Text"));
    toolButtonFind = addButton(QStringLiteral("toolButtonFind"), icons.at(9), QStringLiteral("Find"));

    // The field is added between Find and Find Previous, so the layout order puts it next to its
    // arrow buttons.
    lineEditSearch = new QLineEdit(this);
    lineEditSearch->setObjectName(QStringLiteral("lineEditSearch"));
    lineEditSearch->setMinimumWidth(200);
    lineEditSearch->setAccessibleName(QStringLiteral("Search text"));
    lineEditSearch->setPlaceholderText(QStringLiteral("Search"));
    layout->addWidget(lineEditSearch);

    toolButtonFindUp = addButton(QStringLiteral("toolButtonFindUp"), icons.at(10), QStringLiteral("Find Previous"));
    toolButtonFindDown = addButton(QStringLiteral("toolButtonFindDown"), icons.at(11), QStringLiteral("Find Next"));

    connect(toolButtonLoad, &QToolButton::clicked, this, &Toolbar::openRequested);
    connect(toolButtonSave, &QToolButton::clicked, this, &Toolbar::saveRequested);
    connect(toolButtonCut, &QToolButton::clicked, this, &Toolbar::cutRequested);
    connect(toolButtonCopy, &QToolButton::clicked, this, &Toolbar::copyRequested);
    connect(toolButtonPaste, &QToolButton::clicked, this, &Toolbar::pasteRequested);
    connect(toolButtonUndo, &QToolButton::clicked, this, &Toolbar::undoRequested);
    connect(toolButtonRedo, &QToolButton::clicked, this, &Toolbar::redoRequested);
    // Only the step, -1 or +1, is sent; the receiver decides the new size.
    connect(toolButtonFontDec, &QToolButton::clicked, this, [this] { Q_EMIT fontSizeStepRequested(-1); });
    connect(toolButtonFontInc, &QToolButton::clicked, this, [this] { Q_EMIT fontSizeStepRequested(1); });
    // One lambda serves three connections, so Find, Return and Find Next all send the same
    // "forward" string.
    const auto forward = [this] { Q_EMIT searchRequested(QStringLiteral("forward")); };
    connect(toolButtonFind, &QToolButton::clicked, this, forward);
    connect(lineEditSearch, &QLineEdit::returnPressed, this, forward);
    connect(
        toolButtonFindUp, &QToolButton::clicked, this, [this] { Q_EMIT searchRequested(QStringLiteral("backward")); });
    connect(toolButtonFindDown, &QToolButton::clicked, this, forward);
    // The shortcut belongs to the search field and has WidgetShortcut context. It fires only while
    // the field has focus, so Escape pressed elsewhere is left alone.
    auto *dismiss = new QShortcut(QKeySequence(Qt::Key_Escape), lineEditSearch);
    dismiss->setContext(Qt::WidgetShortcut);
    connect(dismiss, &QShortcut::activated, this, &Toolbar::searchDismissed);
}

QString Toolbar::searchText() const
{
    return lineEditSearch->text();
}

QToolButton *Toolbar::addButton(const QString &name, const QString &iconFile, const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    // The button shows an icon only (and no tool tip): its name is for screen readers.
    button->setAccessibleName(text);
    // "icons:" resolves through the search path registered in registerIconPrefix.
    button->setIcon(PixelIcon::fromFile(QStringLiteral("icons:") + iconFile));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // layout() is the QHBoxLayout the constructor sets on this widget. Buttons are therefore
    // appended in call order, and addButton depends on that layout already existing.
    layout()->addWidget(button);
    return button;
}

} // namespace tallymere
