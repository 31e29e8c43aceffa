// What a screen reader finds in the main window: every control a user can
// operate has a name, and the coverage rows say what they show.
#include "config/Settings.h"
#include "coverage/CoverageViewer.h"
#include "coverage/CoverageViewers.h"
#include "mainwindow/MainWindow.h"
#include "profiling/CoverageStats.h"
#include "shared/Dialogs.h"

#include <QAccessible>
#include <QCheckBox>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
bool isInteractive(QAccessibleInterface *iface)
{
    static const QSet<QAccessible::Role> roles { QAccessible::PushButton, QAccessible::CheckBox,
        QAccessible::RadioButton, QAccessible::ComboBox, QAccessible::EditableText, QAccessible::SpinBox,
        QAccessible::Slider, QAccessible::ProgressBar, QAccessible::ButtonMenu, QAccessible::ButtonDropDown,
        QAccessible::PageTab, QAccessible::MenuItem, QAccessible::List, QAccessible::Table, QAccessible::Tree,
        QAccessible::Grip };
    return roles.contains(iface->role()) || iface->state().focusable;
}

QString describe(QAccessibleInterface *iface)
{
    QString where;
    if (QObject *object = iface->object()) {
        where = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty())
            where += QLatin1Char(' ') + object->objectName();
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
    if (!iface || !iface->isValid() || depth > 60)
        return;
    ++visited;
    if (iface->state().invisible)
        return;
    if (isInteractive(iface) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, visited, depth + 1);
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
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
        auto *row = child<CoverageViewer>(&window, QStringLiteral("reflist_viewer_0"));
        row->setValue(81.25);
        auto *bar = child<QProgressBar>(row, QStringLiteral("progressBarCoverage"));
        QCOMPARE(bar->accessibleDescription(), QStringLiteral("list1: 81.25 % of tokens"));
        QCOMPARE(child<QCheckBox>(row, QStringLiteral("checkBox"))->accessibleName(), QStringLiteral("list1"));
        QCOMPARE(
            child<QToolButton>(row, QStringLiteral("info_button"))->accessibleName(), QStringLiteral("Words of list1"));
        QWidget *swatch = child<QWidget>(row, QStringLiteral("labelColor"));
        QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
        QVERIFY(swatch->accessibleDescription().startsWith(row->get_color()));
    }

    void swatchPicksAColourFromTheKeyboard()
    {
        MainWindow window(WidgetFixture::openStore());
        auto *row = child<CoverageViewer>(&window, QStringLiteral("reflist_viewer_0"));
        QWidget *swatch = child<QWidget>(row, QStringLiteral("labelColor"));
        Dialogs::clearRequests();
        QTest::keyClick(swatch, Qt::Key_Space);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().at(0).kind, QStringLiteral("color"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
