// What a screen reader finds in the main window: every control a user can
// operate has a name, and the coverage rows say what they show.
#include "config/Settings.h"
#include "profiling/CoverageStats.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
// An element must have a name when its role is one that a user operates, or when it takes focus,
// whatever its role.
bool isInteractive(QAccessibleInterface *iface)
{
    // Static, so the role set is built once for the whole walk.
    static const QSet<QAccessible::Role> roles { QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::Slider, QAccessible::ProgressBar, QAccessible::ButtonMenu, QAccessible::ButtonDropDown,
        QAccessible::PageTab, QAccessible::MenuItem, QAccessible::List, QAccessible::Table, QAccessible::Tree,
        QAccessible::Grip };
    return roles.contains(iface->role()) || iface->state().focusable;
}

// Builds a locator for a failure message: the class name, the object name if there is one, the
// nearest named ancestor and the role in hex. An example is QToolButton info_button in
// reflist_viewer_0 (role 0x2b).
QString describe(QAccessibleInterface *iface)
{
    QString where;
    if (QObject *object = iface->object()) {
        where = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            where += QLatin1Char(' ') + object->objectName();
        // Climbs past unnamed parents and stops at the first ancestor that has a name.
        for (QObject *up = object->parent(); up; up = up->parent())
            if (!up->objectName().isEmpty()) {
                where += QStringLiteral(" in ") + up->objectName();
                break;
            }
    }
    return where + QStringLiteral(" (role 0x") + QString::number(int(iface->role()), 16) + QLatin1Char(')');
}

// Walks the tree below the interface and lists the visible interactive
// elements without a name.
void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed, int &visited, int depth = 0)
{
    // Null and invalid children are skipped. The depth limit of 60 ends the walk on a tree that is
    // very deep or loops back on itself.
    if (!iface || !iface->isValid() || depth > 60)
        return;
    // Nodes are counted before the visibility check, so hidden ones also add to visited.
    ++visited;
    // The walk does not go below an invisible node, so controls inside a hidden pane are never
    // reported.
    if (iface->state().invisible)
        return;
    // A name made only of spaces counts as missing.
    if (isInteractive(iface) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, visited, depth + 1);
}

// The pane of the window that holds the widget, in reading order: 0 the
// target files, 1 the reference lists, 2 the views on the right, -1 elsewhere.
int paneOf(QWidget *widget, const QList<QWidget *> &panes)
{
    // Panes are tried in order, and the first one that is the widget or contains it gives the
    // index.
    for (int i = 0; i < panes.size(); ++i)
        if (panes.at(i) == widget || panes.at(i)->isAncestorOf(widget))
            return i;
    return -1;
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Answer mode is set and the fixture is configured in m_dir before each test builds its
    // window.
    void init()
    {
        Dialogs::setAnswerMode(true);
        WidgetFixture::configure(m_dir);
    }

    void everyInteractiveElementHasAName()
    {
        MainWindow window(WidgetFixture::openStore());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Turns Qt's accessibility support on before the interfaces are queried.
        QAccessible::setActive(true);
        QStringList unnamed;
        int visited = 0;
        collectUnnamed(QAccessible::queryAccessibleInterface(&window), unnamed, visited);
        // The walk reached the panes, not just the frame.
        QVERIFY2(visited > 50, qPrintable(QString::number(visited)));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("Unnamed:\n") + unnamed.join(QLatin1Char('\n'))));
    }

    void coverageRowsSayWhatTheyShow()
    {
        MainWindow window(WidgetFixture::openStore());
        // reflist_viewer_0 is the first coverage row; its list is named list1.
        auto *row = child<CoverageViewer>(&window, QStringLiteral("reflist_viewer_0"));
        // 81.25 shows that the description carries the value with both decimals and the unit.
        row->setValue(81.25);
        auto *bar = child<QProgressBar>(row, QStringLiteral("progressBarCoverage"));
        QCOMPARE(bar->accessibleDescription(), QStringLiteral("list1: 81.25 % of tokens"));
        QCOMPARE(child<QCheckBox>(row, QStringLiteral("checkBox"))->accessibleName(), QStringLiteral("list1"));
        QCOMPARE(
            child<QToolButton>(row, QStringLiteral("info_button"))->accessibleName(), QStringLiteral("Words of list1"));
        QWidget *swatch = child<QWidget>(row, QStringLiteral("labelColor"));
        // The colour swatch must take Tab focus, and its description must open with the row's
        // colour string.
        QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
        QVERIFY(swatch->accessibleDescription().startsWith(row->get_color()));
    }

    void swatchPicksAColourFromTheKeyboard()
    {
        MainWindow window(WidgetFixture::openStore());
        auto *row = child<CoverageViewer>(&window, QStringLiteral("reflist_viewer_0"));
        QWidget *swatch = child<QWidget>(row, QStringLiteral("labelColor"));
        Dialogs::clearRequests();
        // Space on the swatch must open exactly one dialog, recorded with the kind color.
        QTest::keyClick(swatch, Qt::Key_Space);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().at(0).kind, QStringLiteral("color"));
    }

    void tabWalksThePanesInLayoutOrder()
    {
        MainWindow window(WidgetFixture::openStore());
        window.show();
        // Tab only moves focus within the active window, so the test waits until this window is
        // active.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *left = child<QSplitter>(&window, QStringLiteral("splitterLeft"));
        // The two widgets of the left splitter and the right frame, in the order a reader meets
        // them.
        const QList<QWidget *> panes { left->widget(0), left->widget(1),
            child<QWidget>(&window, QStringLiteral("frameRight")) };

        QSet<QWidget *> expected;
        // A stop is expected for every visible, enabled widget that takes Tab focus, lies in a
        // pane and does not pass its focus to a proxy.
        for (QWidget *widget : window.findChildren<QWidget *>())
            if (widget->isVisibleTo(&window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
                && !widget->focusProxy() && paneOf(widget, panes) >= 0)
                expected << widget;
        // The highlight choice is one stop, on one of its buttons; the arrow
        // keys move within it.
        const QList<QWidget *> highlight { child<QRadioButton>(&window, QStringLiteral("radioButtonInLists")),
            child<QRadioButton>(&window, QStringLiteral("radioButtonOutLists")) };
        // Either radio button may be where focus lands, so neither is required; one that is
        // reached still counts in the pane order below.
        for (QWidget *radio : highlight)
            expected.remove(radio);
        // More than five stops show that the filter really found the controls of the panes.
        QVERIFY(expected.size() > 5);

        // Start on the first control of the target pane and press Tab until
        // the focus comes back to it.
        QWidget *first = child<QWidget>(&window, QStringLiteral("pushButtonTarCorpusClear"));
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), first);
        QList<QWidget *> order { first };
        // The limit of four presses per stop plus twenty ends the loop if Tab cycles without ever
        // returning to the first control.
        for (int presses = 0; presses < 4 * expected.size() + 20; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now);
            if (now == first)
                break;
            // Reaching the same widget twice before the first control comes back means that Tab is
            // going round a loop that leaves it out.
            QVERIFY2(!order.contains(now), qPrintable(QStringLiteral("Tab came back to ") + now->objectName()));
            order << now;
        }
        QVERIFY2(QApplication::focusWidget() == first, "Tab never came back to where it started");

        // Every control a user can tab to in the panes is reached ...
        QSet<QWidget *> missed = expected;
        for (QWidget *widget : order)
            missed.remove(widget);
        QStringList names;
        for (QWidget *widget : missed)
            names << QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
        QVERIFY2(
            missed.isEmpty(), qPrintable(QStringLiteral("Not reached by Tab: ") + names.join(QStringLiteral(", "))));

        // ... pane after pane as they are laid out, never going back.
        int pane = 0;
        // Widgets outside the panes are skipped. The pane index may stay the same or rise but
        // never fall, and ending at 2 shows that the right-hand views were reached.
        for (QWidget *widget : order) {
            const int at = paneOf(widget, panes);
            if (at < 0)
                continue;
            QVERIFY2(at >= pane,
                qPrintable(widget->objectName() + QStringLiteral(" in ") + widget->parentWidget()->objectName()
                    + QStringLiteral(" is reached out of order")));
            pane = at;
        }
        QCOMPARE(pane, 2);
    }

    void everyCommandHasAMnemonicOfItsOwn()
    {
        MainWindow window(WidgetFixture::openStore());
        // Gives the lowercase mnemonic of an entry, or a null character if it has none. For
        // example, &File gives Alt+F, whose key is Qt::Key_F, which becomes f.
        const auto keyOf = [](const QAction *action) {
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            return key.isEmpty() ? QChar() : QChar(int(key[0].key())).toLower();
        };
        QSet<QChar> menuKeys;
        // Each top-level menu needs a key of its own. Within each menu, every entry other than a
        // separator needs a key that no other entry of that menu uses.
        for (QAction *menuAction : window.menuBar()->actions()) {
            const QChar menuKey = keyOf(menuAction);
            QVERIFY2(!menuKey.isNull(), qPrintable(menuAction->text()));
            QVERIFY2(!menuKeys.contains(menuKey), qPrintable(menuAction->text()));
            menuKeys << menuKey;
            QHash<QChar, QString> entries;
            for (QAction *action : menuAction->menu()->actions()) {
                if (action->isSeparator())
                    continue;
                const QChar key = keyOf(action);
                QVERIFY2(!key.isNull(), qPrintable(action->text()));
                QVERIFY2(!entries.contains(key),
                    qPrintable(action->text() + QStringLiteral(" shares its key with ") + entries.value(key)));
                entries.insert(key, action->text());
            }
            QVERIFY(entries.size() > 0);
            // A sign (".", "(", ")", "-") is hard to see underlined: an entry
            // takes one only when every letter of its text is another entry's key.
            for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
                if (it.key().isLetter())
                    continue;
                // Every letter of the text, lowercased, must already be some entry's key. If one
                // is free, the entry should have taken that letter instead of the sign.
                for (const QChar c : it.value()) {
                    QVERIFY2(!c.isLetter() || entries.contains(c.toLower()),
                        qPrintable(it.value() + QStringLiteral(" could take the free letter ") + c));
                }
            }
        }
        // The menu bar holds exactly four menus, each with a distinct key.
        QCOMPARE(menuKeys.size(), 4);
    }

    void accessKeyRunsItsEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("action");
        // Each row pairs a key with the File entry that it must run. The last three rows check
        // entries whose keys are signs.
        QTest::newRow("x") << int(Qt::Key_X) << "actionSave_File_DOCX";
        QTest::newRow("p") << int(Qt::Key_P) << "actionLoad_Settings";
        QTest::newRow("u") << int(Qt::Key_U) << "actionLoad_Default_Settings";
        QTest::newRow("-") << int(Qt::Key_Minus) << "actionLoad_InBuilt_RefLists";
        QTest::newRow(")") << int(Qt::Key_ParenRight) << "actionClose_RefFiles";
    }
    void accessKeyRunsItsEntry()
    {
        QFETCH(int, key);
        QFETCH(QString, action);
        MainWindow window(WidgetFixture::openStore());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *file = child<QMenu>(&window, QStringLiteral("menuFile"));
        QSignalSpy triggered(child<QAction>(&window, action), &QAction::triggered);
        // Opens the File menu at the window's top-left corner, so the key press goes to the open
        // menu.
        file->popup(window.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QTest::keyClick(file, Qt::Key(key));
        // QTRY waits while the action is triggered through the event loop. The menu must then have
        // closed.
        QTRY_COMPARE(triggered.size(), 1);
        QVERIFY(!file->isVisible());
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
