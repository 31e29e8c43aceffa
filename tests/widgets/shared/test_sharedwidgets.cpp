/*
 * Tests the shared widgets MessageBoxScroll, Dialogs and WebGripSplitter. In answer mode, Dialogs
 * records each request and returns prepared or default answers. MessageBoxScroll hands itself to
 * an inspector during construction and otherwise runs modally until OK is pressed. cleanup turns
 * answer mode off, clears the request log and removes the inspector after each case, so no case
 * inherits another's prepared answers or checks. The splitter cases check the handle's hover
 * state, its grip colour and where the grip is painted.
 */
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/MessageBoxScroll.h"
#include "widgets/shared/WebGripSplitter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tallymere;

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs cleanup after every test function, so answer mode is off when a later case
    // starts.
    void cleanup()
    {
        Dialogs::setAnswerMode(false);
        Dialogs::clearRequests();
        MessageBoxScroll::setInspector({});
    }

    void scrollBoxLayout_data()
    {
        QTest::addColumn<QString>("scrollText");
        QTest::newRow("report") << QStringLiteral("/a/b.txt: cannot read\n/a/<c>.pdf: damaged");
        QTest::newRow("empty report") << QString();
    }

    void scrollBoxLayout()
    {
        QFETCH(QString, scrollText);
        Dialogs::setAnswerMode(true);
        bool inspected = false;
        // The inspector is called from inside the constructor, which is why inspected is already
        // true on the line after construction.
        MessageBoxScroll::setInspector([&](MessageBoxScroll &box) {
            inspected = true;
            QCOMPARE(box.windowTitle(), QStringLiteral("Warning"));
            QCOMPARE(box.size(), QSize(576, 324));
            QVERIFY(box.isWindow());
            auto *message = box.findChild<QLabel *>(QStringLiteral("labelMessage"));
            QVERIFY(message);
            // Plain text format makes the "<b>" tags show literally instead of as bold.
            QCOMPARE(message->textFormat(), Qt::PlainText);
            QCOMPARE(message->text(), QStringLiteral("<b>Two</b> files failed.\nSee the error report below."));
            // The text area is there even with nothing to show.
            auto *scroll = box.findChild<QPlainTextEdit *>(QStringLiteral("textEditScroll"));
            QVERIFY(scroll);
            QVERIFY(scroll->isReadOnly());
            QCOMPARE(scroll->toPlainText(), scrollText);
            auto *buttons = box.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QVERIFY(buttons);
            QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok);
            auto *icon = box.findChild<QLabel *>(QStringLiteral("labelIcon"));
            QCOMPARE(icon->pixmap().deviceIndependentSize().toSize(), QSize(64, 64));
        });
        QWidget parent;
        MessageBoxScroll box(&parent, QStringLiteral("Warning"),
            QStringLiteral("<b>Two</b> files failed.\nSee the error report below."), scrollText);
        QVERIFY(inspected);
        // A parent is passed, but the box ends up with none and stands as its own window.
        QCOMPARE(box.parentWidget(), nullptr);
        QCOMPARE(Dialogs::requests().size(), 1);
        // The recorded request keeps the scroll text as its detail, even when that text is empty.
        QCOMPARE(Dialogs::requests().first().detail, scrollText);
    }

    void scrollBoxRunsModallyUntilOk()
    {
        // Out of answer mode the constructor blocks until the user presses OK.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<MessageBoxScroll *>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        MessageBoxScroll box(nullptr, QStringLiteral("Warning"), QStringLiteral("m"), QStringLiteral("s"));
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }

    void answerModeRecordsAndAnswers()
    {
        Dialogs::setAnswerMode(true);
        // A prepared answer serves one question only; the second question falls back to No.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QCOMPARE(
            MessageBox::question(nullptr, QStringLiteral("Information"), QStringLiteral("Sure?")), QMessageBox::Yes);
        // Without a prepared answer a question is answered No and a file dialog is cancelled.
        QCOMPARE(
            MessageBox::question(nullptr, QStringLiteral("Information"), QStringLiteral("Sure?")), QMessageBox::No);
        QCOMPARE(FileDialog::getOpenFileNames(nullptr, QStringLiteral("Open"), QStringLiteral("/home"), QString()),
            QStringList());
        FileDialog::setNextFileNames({ QStringLiteral("/a.txt"), QStringLiteral("/b.txt") });
        QCOMPARE(
            FileDialog::getOpenFileNames(nullptr, QStringLiteral("Open"), QStringLiteral("/home"), QString()).size(),
            2);
        // An invalid colour is what a cancelled colour dialog returns.
        QVERIFY(!ColorDialog::getColor(Qt::white, nullptr).isValid());
        // Five requests: two questions, two file dialogs and one colour dialog. Index 2 is the
        // first file dialog, whose text is the start directory.
        QCOMPARE(Dialogs::requests().size(), 5);
        QCOMPARE(Dialogs::requests().at(2).text, QStringLiteral("/home"));
    }

    void gripFollowsHover_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("side by side") << Qt::Horizontal;
        QTest::newRow("stacked") << Qt::Vertical;
    }

    void gripFollowsHover()
    {
        QFETCH(Qt::Orientation, orientation);
        WebGripSplitter splitter(orientation);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        // A 12 px handle gives room for the pixel checks around its centre.
        splitter.setHandleWidth(12);
        splitter.resize(300, 300);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        auto *handle = qobject_cast<WebGripSplitterHandle *>(splitter.handle(1));
        QVERIFY(handle);
        QVERIFY(handle->hasMouseTracking());
        QVERIFY(!handle->isHovered());
        // The idle grip uses the palette's window-text colour at alpha 140; hovering raises the
        // alpha to 200.
        QCOMPARE(handle->gripColor().alpha(), 140);
        QCOMPARE(handle->gripColor().rgb(), handle->palette().color(QPalette::WindowText).rgb());

        // The enter event carries local, scene and global positions; sending it straight to the
        // handle gives hover without moving a real pointer.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(handle, &enter);
        QVERIFY(handle->isHovered());
        QCOMPARE(handle->gripColor().alpha(), 200);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(handle, &leave);
        QCOMPARE(handle->gripColor().alpha(), 140);

        // The two lines run along the handle: a pixel 2 px off the centre across
        // the handle is painted, one 5 px off the centre along the grip too.
        const QImage image = handle->grab().toImage();
        const QPoint c = handle->rect().center();
        const QPoint onLine
            = orientation == Qt::Horizontal ? QPoint(c.x() - 2, c.y() + 4) : QPoint(c.x() + 4, c.y() - 2);
        // A point 20 px along the handle lies beyond the grip, so it shows the background. The
        // check only needs its colour to differ from the painted point.
        const QPoint offGrip
            = orientation == Qt::Horizontal ? QPoint(c.x() - 2, c.y() + 20) : QPoint(c.x() + 20, c.y() - 2);
        QVERIFY(image.pixelColor(onLine) != image.pixelColor(offGrip));
    }
};

QTEST_MAIN(TestSharedWidgets)
#include "test_sharedwidgets.moc"
