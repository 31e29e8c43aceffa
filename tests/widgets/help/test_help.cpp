/*
 * Tests the viewers for the help, licence and version history documents, and the About box. Some
 * tests build a MainWindow over the fixture's store with a chosen resource folder and trigger its
 * menu actions; the dialogs they raise are then read from Dialogs::requests(). Other tests open a
 * MarkdownViewerDialog on a written or shipped Markdown file and inspect its page HTML, the
 * browser's QTextDocument and the resources it loads. The rest read the shipped guide, licence and
 * history text and check it against labels, messages and menu text taken from the program. init
 * runs before each test and clears the recorded requests and the installed browser opener, so each
 * test counts only its own.
 */
#include "config/Version.h"
#include "easier/WordNetDatabase.h"
#include "statistics/StatsTables.h"
#include "widgets/help/MarkdownPage.h"
#include "widgets/help/MarkdownViewerDialog.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ExternalBrowser.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
// Every anchor name the shown document carries.
QSet<QString> anchorNames(QTextDocument *document)
{
    // Gathers the anchor names from the character format of every fragment in every block; names
    // that occur more than once collapse into a single entry of the set.
    QSet<QString> names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString &name : it.fragment().charFormat().anchorNames())
                names.insert(name);
        }
    }
    return names;
}

// A loaded image resource, given as an image or as the file's bytes.
QImage imageOf(const QVariant &resource)
{
    // The browser may return an already decoded image. Anything else is read as encoded file
    // bytes, and bytes that are empty or not an image give a null QImage, which callers test with
    // isNull or an empty size.
    if (resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    return QImage::fromData(resource.toByteArray());
}

// Returns group 1 of every non-overlapping match of the pattern, in text order, so the pattern
// must contain one capturing group. For example, the pattern <h\d id="([^"]+)" applied to <h1
// id="a">…<h2 id="b"> gives a, b.
QStringList captures(const QString &text, const QString &pattern)
{
    QStringList found;
    for (auto it = QRegularExpression(pattern).globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

// The pictures of the shown page: each with the width and height it is drawn at.
QList<QTextImageFormat> picturesOf(QTextDocument *document)
{
    // Each format keeps the width and height at which the viewer draws the picture, so the tests
    // can compare it with the picture's natural size.
    QList<QTextImageFormat> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
    return pictures;
}
} // namespace

// The help, licence and version history viewers and the About box.
class TestHelp : public QObject
{
    Q_OBJECT

private:
    // One temporary folder for the whole test object; windowWithResources uses it for the
    // fixture's configuration and as home.
    QTemporaryDir m_dir;

    // Builds a main window over a store opened by the fixture and gives it base names for Linux,
    // with resourceBase as the resource folder and m_dir as home. viewersWithoutHelpFolder passes
    // an empty folder here, so none of the documents can be found.
    std::unique_ptr<MainWindow> windowWithResources(const QString &resourceBase)
    {
        WidgetFixture::configure(m_dir);
        auto window = std::make_unique<MainWindow>(WidgetFixture::openStore());
        GetBaseNames::Environment environment;
        environment.platform = Platform::Linux;
        environment.resourceBase = resourceBase;
        environment.home = m_dir.path();
        window->setBaseNames(GetBaseNames(environment));
        return window;
    }

private Q_SLOTS:
    void init()
    {
        // With answer mode on, dialogs are recorded in Dialogs::requests() and read back by the
        // tests. Clearing the requests here means every test counts from zero.
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        // An empty opener drops any lambda that a previous test installed; that lambda captured a
        // list local to that test.
        ExternalBrowser::setOpener({});
    }

    // Each row names a menu action and the title that its dialog must carry.
    void viewersWithoutHelpFolder_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("help") << "actionView_Help"
                              << "Help";
        QTest::newRow("licence") << "actionView_License"
                                 << "License";
        QTest::newRow("version history") << "actionView_Version_History"
                                         << "Version History";
    }
    void viewersWithoutHelpFolder()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        // A fresh folder that holds nothing, so the document behind each of the three entries is
        // missing.
        QTemporaryDir emptyResources;
        auto window = windowWithResources(emptyResources.path());
        QAction *entry = child<QAction>(window.get(), action);
        // The entry stays enabled even without its file. Triggering it gives exactly one plain
        // dialog that reports the missing file.
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCOMPARE(Dialogs::requests().size(), 1);
        const Dialogs::Request shown = Dialogs::requests().first();
        QCOMPARE(shown.kind, QStringLiteral("dialog"));
        QCOMPARE(shown.title, title);
        // The detail is trimmed so that surrounding whitespace does not decide the comparison.
        QCOMPARE(shown.detail.trimmed(), QStringLiteral("File not found."));
    }

    void relativeImageIsFoundNextToTheDocument()
    {
        QTemporaryDir docs;
        // A 4×3 size that only this file can have, so the size check below proves that this very
        // file was loaded.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(QDir().mkpath(docs.filePath(QStringLiteral("images"))));
        QVERIFY(picture.save(docs.filePath(QStringLiteral("images/window.png"))));
        const QString path = TestSupport::writeFile(
            docs.path(), QStringLiteral("guide.md"), "# Guide\n\n![The window](images/window.png)\n");

        MarkdownViewerDialog viewer(QStringLiteral("Help"), path);
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Help"));
        // 760×560 is the viewer's starting size; picturesFitTheViewersWidth also uses 760 as its
        // first width.
        QCOMPARE(viewer.size(), QSize(760, 560));
        // The page carries a base href of the document's folder with a trailing slash. With it,
        // images/window.png resolves to <docs>/images/window.png rather than to a path under the
        // working directory.
        QVERIFY(viewer.pageHtml().contains(
            QStringLiteral("<base href=\"") + QUrl::fromLocalFile(docs.path()).toString() + QStringLiteral("/\">")));
        // A relative URL, exactly as written in the Markdown, must load the 4×3 picture.
        const QVariant image
            = viewer.browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/window.png")));
        QCOMPARE(imageOf(image).size(), QSize(4, 3));
    }

    void unreadableDocumentsSayWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // A byte above 0x7F that does not start a valid UTF-8 sequence makes the viewer show the
        // explanation instead of any text. A leading UTF-8 byte order mark is not shown: only the
        // heading text Title remains.
        QTest::newRow("latin-1 bytes") << QByteArray("caf\xe9 au lait\n")
                                       << "This document could not be shown: it is not UTF-8 text.";
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf# Title\n") << "Title";
    }
    void unreadableDocumentsSayWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QTemporaryDir docs;
        const QString path = TestSupport::writeFile(docs.path(), QStringLiteral("doc.md"), bytes);
        MarkdownViewerDialog viewer(QStringLiteral("License"), path);
        QCOMPARE(viewer.browser()->toPlainText().trimmed(), shown);
    }

    void headingIdsAreUnique()
    {
        // The ids must be unique and derived from the heading text. Level lists gives level-lists.
        // The second Examples gives examples-1, so the third heading, Examples-1, finds examples-1
        // taken and gets examples-1-1. In `tokens_agg_%` & friends the backticks, % and & go,
        // underscores stay and each space becomes a hyphen, which gives tokens_agg_--friends. ***
        // has no text left, so it gets section.
        const QString html = MarkdownPage::to_html(QStringLiteral(
            "# Level lists\n## Examples\n## Examples\n## Examples-1\n## `tokens_agg_%` & friends\n## ***\n"));
        QCOMPARE(captures(html, QStringLiteral("<h\\d id=\"([^\"]+)\"")),
            QStringList({ QStringLiteral("level-lists"), QStringLiteral("examples"), QStringLiteral("examples-1"),
                QStringLiteral("examples-1-1"), QStringLiteral("tokens_agg_--friends"), QStringLiteral("section") }));
    }

    void tablesAndFencedCode()
    {
        // The pipe table must become th and td cells, and the fenced block must keep its backslash
        // and braces literally inside pre and code.
        const QString html
            = MarkdownPage::to_html(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n\n```\n[\\p{L}]+\n```\n"));
        QVERIFY(html.contains(QStringLiteral("<th>a</th>")));
        QVERIFY(html.contains(QStringLiteral("<td>2</td>")));
        QVERIFY(html.contains(QStringLiteral("<pre><code>[\\p{L}]+")));
    }

    void shippedHelpTableOfContentsResolves()
    {
        // TALLYMERE_HELP_DIR is a string literal macro naming the shipped help folder, so this
        // test reads the help.md that ships with the program.
        MarkdownViewerDialog viewer(
            QStringLiteral("Help"), QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md"));
        const QString html = viewer.pageHtml();
        // More than ten ids, all distinct: the set built from them is as large as the list.
        const QStringList ids = captures(html, QStringLiteral(" id=\"([^\"]+)\""));
        QVERIFY(ids.size() > 10);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // Each in-page link is checked against the anchors of the rendered document rather than
        // against the HTML text. The link name is printed when one fails.
        const QStringList links = captures(html, QStringLiteral("href=\"#([^\"]+)\""));
        QVERIFY(links.size() > 10);
        const QSet<QString> anchors = anchorNames(viewer.browser()->document());
        for (const QString &link : links)
            QVERIFY2(anchors.contains(link), qPrintable(link));
        // Every picture the guide shows lies next to it.
        for (const QString &image : captures(html, QStringLiteral("<img src=\"([^\"]+)\"")))
            QVERIFY2(!imageOf(viewer.browser()->loadResource(QTextDocument::ImageResource, QUrl(image))).isNull(),
                qPrintable(image));
    }

    void linksWithinThePageScrollAndOthersOpenTheBrowser()
    {
        QTemporaryDir docs;
        // Two hundred paragraphs make the page far taller than the 560-pixel viewer, so the jump
        // to #end must move the scroll bar off zero.
        QString text = QStringLiteral("[Down](#end)\n\n");
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("Line %1\n\n").arg(i);
        text += QStringLiteral("## End\n");
        const QString path = TestSupport::writeFile(docs.path(), QStringLiteral("doc.md"), text.toUtf8());
        QList<QUrl> opened;
        // The opener records each URL and reports success, so no browser is started. It captures
        // opened by reference, which is why init clears it before the next test.
        ExternalBrowser::setOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        MarkdownViewerDialog viewer(QStringLiteral("Help"), path);
        viewer.show();
        // The window must be shown and exposed, so that layout has run and the scroll bar has a
        // range.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // A link with only a fragment stays inside the viewer. Nothing is opened, and the view
        // scrolls to the heading whose id is end.
        viewer.follow_link(QUrl(QStringLiteral("#end")));
        QVERIFY(opened.isEmpty());
        QVERIFY(viewer.browser()->verticalScrollBar()->value() > 0);
        // A web link is passed on unchanged. The relative license.md is resolved against the
        // document's folder into a local file URL, and the list keeps the order of the calls.
        viewer.follow_link(QUrl(QStringLiteral("https://example.org/lists")));
        viewer.follow_link(QUrl(QStringLiteral("license.md")));
        QCOMPARE(opened,
            QList<QUrl>({ QUrl(QStringLiteral("https://example.org/lists")),
                QUrl::fromLocalFile(docs.filePath(QStringLiteral("license.md"))) }));
    }

    // Qt's rich text ignores max-width: the viewer itself scales the pictures
    // to the room it has, and back up to their own size when it grows.
    void picturesFitTheViewersWidth_data()
    {
        QTest::addColumn<QString>("document");
        // An empty path in this row tells the test to write its own page.
        QTest::newRow("shipped help") << QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md");
        QTest::newRow("wide and small pictures") << QString();
    }
    void picturesFitTheViewersWidth()
    {
        QFETCH(QString, document);
        QTemporaryDir docs;
        const bool madeUp = document.isEmpty();
        if (madeUp) {
            QImage wide(2400, 600, QImage::Format_RGB32);
            wide.fill(Qt::blue);
            QVERIFY(wide.save(docs.filePath(QStringLiteral("wide.png"))));
            QImage small(40, 30, QImage::Format_RGB32);
            small.fill(Qt::red);
            QVERIFY(small.save(docs.filePath(QStringLiteral("small.png"))));
            // The 2400-pixel picture is wider than every viewer width tried below. It appears a
            // second time inside a numbered list item, where the indent leaves it less room. The
            // 40-pixel picture is narrower than half of any of these viewports, so it must keep
            // its own size.
            document = TestSupport::writeFile(docs.path(), QStringLiteral("guide.md"),
                "# Guide\n\n![Wide](wide.png)\n\n1. A step\n\n   ![In a list](wide.png)\n\n![Small](small.png)\n");
        }
        MarkdownViewerDialog viewer(QStringLiteral("Help"), document);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTextBrowser *browser = viewer.browser();
        // 760 is the starting width and 420 forces pictures to shrink. 1400 then checks that they
        // grow back up, but never past their natural width.
        for (const int width : { 760, 420, 1400 }) {
            viewer.resize(width, 560);
            // Only the pictures of the made-up page decide its width; the
            // guide's tables and code may need more room than a narrow viewer has.
            if (madeUp)
                QTRY_COMPARE(browser->horizontalScrollBar()->maximum(), 0);
            else
                QTest::qWait(50);
            const QList<QTextImageFormat> pictures = picturesOf(browser->document());
            QVERIFY(!pictures.isEmpty());
            for (const QTextImageFormat &picture : pictures) {
                // The natural size comes from the same resource the browser loads for the
                // picture's name.
                const QSize natural
                    = imageOf(browser->loadResource(QTextDocument::ImageResource, QUrl(picture.name()))).size();
                QVERIFY2(picture.width() > 0 && picture.width() <= browser->viewport()->width(),
                    qPrintable(QStringLiteral("%1 at %2").arg(picture.name()).arg(picture.width())));
                QVERIFY(picture.width() <= natural.width());
                // Height follows width in proportion. For example, the 2400×600 picture drawn 380
                // wide must be 600 × 380 / 2400 = 95 high; both sides are rounded, so fractional
                // drawing sizes still compare equal.
                QCOMPARE(qRound(picture.height()), qRound(natural.height() * picture.width() / natural.width()));
                // A picture that has room is shown at its own size.
                if (natural.width() < browser->viewport()->width() / 2)
                    QCOMPARE(picture.width(), qreal(natural.width()));
            }
        }
    }

    // What the guide and the documents beside it say is what the program does.
    void guideSaysNothingFalse_data()
    {
        // Each row pairs a document with a phrase that must not appear in it.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("falsehood");
        const QString guide = QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md");
        const QString history = QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/version_history.md");
        QTest::newRow("where the count is") << guide << "The count\n   under the list";
        QTest::newRow("what lists the word forms") << guide << "a click on the row lists";
        QTest::newRow("where types and tokens are") << guide << "The total line gives";
        QTest::newRow("which files are written") << guide << "only read, never changed";
        QTest::newRow("how often the check runs") << guide << "at most once a day";
        QTest::newRow("how the check stops") << guide << "to stop the daily check";
        QTest::newRow("which of two lists wins") << guide << "the level of the first list that holds it";
        QTest::newRow("what case sensitive does") << guide << "*Polish* and *polish* are different words";
        QTest::newRow("coverage percentage column") << guide << "`tokens_per`";
        QTest::newRow("cumulative percentage column") << guide << "`tokens_agg_per`";
        QTest::newRow("coverage tab") << guide << "| Coverage |";
        QTest::newRow("type tab") << guide << "| Types |";
        QTest::newRow("headword tab") << guide << "| Headwords |";
        QTest::newRow("how often the history says the check runs") << history << "a daily check";
        // TALLYMERE_README is likewise a string literal macro, naming the readme file.
        QTest::newRow("what a refused settings file leaves")
            << QStringLiteral(TALLYMERE_README) << "and the defaults stay";
    }
    void guideSaysNothingFalse()
    {
        QFETCH(QString, document);
        QFETCH(QString, falsehood);
        QFile help(document);
        QVERIFY(help.open(QIODevice::ReadOnly));
        // The text and the phrase are both simplified, so line breaks and indents cannot hide a
        // match. For example, the phrase The count, a newline and three spaces, then under the
        // list, matches The count under the list.
        const QString text = QString::fromUtf8(help.readAll()).simplified();
        QVERIFY2(!text.contains(falsehood.simplified()), qPrintable(falsehood));
    }

    // The guide names the statistics tabs and the coverage columns as the
    // window shows them, and the command that finds a word in two lists by
    // the text of its menu entry.
    void guideNamesWhatTheWindowShows()
    {
        QFile help(QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(help.readAll());
        // Takes everything after the header row of the tab table up to the first blank line. The
        // separator row begins with |- rather than | followed by a space, so the pattern only
        // matches content rows. Their first cells, in order, must equal the tab labels of
        // statsTables() in order.
        const QString tabTable
            = guide.section(QStringLiteral("| Tab | What it shows |"), 1).section(QStringLiteral("\n\n"), 0, 0);
        QStringList labels;
        for (const StatsTableInfo &table : statsTables())
            labels << table.tabLabel;
        QCOMPARE(captures(tabTable, QStringLiteral("\n\\| ([^|]+?) \\|")), labels);

        const QString coverage
            = guide.section(QStringLiteral("**Coverage Stats**"), 1).section(QStringLiteral("\n\n**"), 0, 0);
        // Collects the backticked names made of lowercase letters, underscores and % signs.
        const QStringList named = captures(coverage, QStringLiteral("`([a-z_%]+)`"));
        QVERIFY(named.contains(QStringLiteral("tokens_agg_%")));
        // The guide must name each coverage column by the header label of the stats_coverage table
        // rather than by its internal name.
        for (const char *column :
            { "tokens_per", "tokens_agg_per", "types_per", "types_agg_per", "headwords_per", "headwords_agg_per" })
            QVERIFY2(named.contains(
                         findStatsTable(QStringLiteral("stats_coverage"))->headerLabel(QString::fromLatin1(column))),
                column);

        auto window = windowWithResources(m_dir.path());
        // The ampersand that marks the mnemonic is removed, so the menu text compares with the
        // plain text of the guide.
        const QString validate = child<QAction>(window.get(), QStringLiteral("actionValidate_Level_Lists"))
                                     ->text()
                                     .remove(QLatin1Char('&'));
        // Takes the section between the heading A word in two lists and the next level-two
        // heading.
        const QString twoLists
            = guide.section(QStringLiteral("## A word in two lists"), 1).section(QStringLiteral("\n## "), 0, 0);
        // The command must appear in italics after File and the › sign, with the menu text exactly
        // as the window shows it.
        QVERIFY2(twoLists.simplified().contains(QStringLiteral("*File › ") + validate + QLatin1Char('*')),
            qPrintable(validate));
        QVERIFY(twoLists.contains(QStringLiteral("later list wins")));
    }

    void countOfTargetFilesIsAboveTheList()
    {
        auto window = windowWithResources(m_dir.path());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QWidget *count = child<QWidget>(window.get(), QStringLiteral("labelTarFileCount"));
        const QWidget *list = child<QWidget>(window.get(), QStringLiteral("listWidgetTarCorpus"));
        // The bottom edge of the count label, in window coordinates, must sit at or above the top
        // of the list.
        QVERIFY(count->mapTo(window.get(), QPoint(0, count->height())).y() <= list->mapTo(window.get(), QPoint()).y());
        QFile help(QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(help.readAll())
                    .simplified()
                    .contains(
                        QStringLiteral("The number beside *Count*, above the list, shows how many texts are loaded.")));
    }

    void aboutBoxNamesTheLicenceOfTheProgram()
    {
        auto window = windowWithResources(m_dir.path());
        // The release year is set, so the About text has a year to show.
        window->setReleaseYear(QStringLiteral("2026"));
        child<QAction>(window.get(), QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(Dialogs::requests().size(), 1);
        const QString about = Dialogs::requests().first().text;
        QFile licence(QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/license.md"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        const QString licenceText = QString::fromUtf8(licence.readAll()).simplified();
        // Each term must appear both in the About text and in the shipped licence, so the two name
        // the same licence.
        for (const QString &term : { QStringLiteral("free software"), QStringLiteral("GNU General Public License"),
                 QStringLiteral("version 3") })
            QVERIFY2(about.contains(term) && licenceText.contains(term), qPrintable(term));
        QVERIFY(!about.contains(QStringLiteral("All rights reserved")));
    }

    // The guide quotes the program's own message for missing WordNet data, and
    // the licence page carries WordNet's notice.
    void simplerWordsGuideAndNotice()
    {
        QFile help(QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/help.md"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString guide = QString::fromUtf8(help.readAll()).simplified();
        // Only the guide is simplified, so the match assumes that missingMessage() holds no runs
        // of whitespace. The message must appear in double quotes.
        QVERIFY(guide.contains(QLatin1Char('"') + WordNetDatabase::missingMessage() + QLatin1Char('"')));
        QVERIFY(guide.contains(QStringLiteral("tallymere-cli easier")));
        QFile licence(QStringLiteral(TALLYMERE_HELP_DIR) + QStringLiteral("/license.md"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        const QString notice = QString::fromUtf8(licence.readAll()).simplified();
        // The notice is compared after simplify, so the way its lines wrap in the file does not
        // matter.
        for (const QString &term : { QStringLiteral("WordNet 3.0 Copyright 2006 by Princeton University."),
                 QStringLiteral("Title to copyright in this software, database and"),
                 QStringLiteral("THIS SOFTWARE AND DATABASE IS PROVIDED \"AS IS\"") })
            QVERIFY2(notice.contains(term), qPrintable(term));
    }

    void aboutBoxNamesTheBuildOfThePlatform()
    {
        auto window = windowWithResources(m_dir.path());
        // The date, year and description are fixed, so the About HTML can be compared piece by
        // piece.
        window->setReleaseDate(QStringLiteral("April 20, 2026"));
        window->setReleaseYear(QStringLiteral("2026"));
        window->setInitialDescription(QStringLiteral("This application generates a lexical profile of target texts."));
        // APP_BUILD_WIN is a writable global. The Linux text must still show build 1, while the
        // Windows text follows this value.
        Version::APP_BUILD_WIN = 2;
        const QString linux = window->about_text(Platform::Linux, QStringLiteral("x86_64"));
        QVERIFY2(linux.startsWith(QStringLiteral("<h4>") + QApplication::applicationName()), qPrintable(linux));
        // The heading closes with the build number, and the release date follows in its own
        // paragraph.
        QVERIFY(linux.contains(QStringLiteral(", build 1)</h4><p>Released on April 20, 2026</p>")));
        // The credits of the built-in CEFR lists, with the licence of the C1/C2 source.
        QVERIFY(linux.contains(QStringLiteral("The CEFR-J Wordlist Version 1.5, compiled by Yukio Tono")));
        QVERIFY(linux.contains(QStringLiteral("Octanove Vocabulary Profile C1/C2 1.0 by Octanove Labs, under the "
                                              "Creative Commons Attribution-ShareAlike 4.0")));
        QVERIFY(linux.contains(QStringLiteral("2026 Brackenfold")));
        // The initial description is the last paragraph of the About text.
        QVERIFY(linux.endsWith(QStringLiteral("<p>This application generates a lexical profile of target texts.</p>")));
        // The Windows text reads the build number at call time: it shows 2 here and 5 after the
        // change below.
        QVERIFY(window->about_text(Platform::Windows, QStringLiteral("x86_64")).contains(QStringLiteral(", build 2)")));
        Version::APP_BUILD_WIN = 5;
        QVERIFY(window->about_text(Platform::Windows, QStringLiteral("x86_64")).contains(QStringLiteral(", build 5)")));
        // Set back to 2, so that 5 does not carry into the rest of the test.
        Version::APP_BUILD_WIN = 2;

        // The menu entry shows one information dialog, titled About followed by the application
        // name.
        child<QAction>(window.get(), QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("information"));
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("About ") + QApplication::applicationName());
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, calling init
// before each one.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
