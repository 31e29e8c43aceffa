#include "config/Settings.h"
#include "easier/WordNetDatabase.h"
#include "widgets/profiler/FileProfiler.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Under "Non-List Words": lists neutral, ignored green, out of lists orange.
const LevelColorPairs nonListColours { { 0, QStringLiteral("black") }, { 1, QStringLiteral("navy") },
    { 2, QStringLiteral("green") }, { 3, QStringLiteral("orange") } };

void selectWord(QTextEdit *edit, const QString &word)
{
    edit->setTextCursor(
        edit->document()->find(word, 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively));
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

QListWidgetItem *itemStartingWith(const QListWidget *list, const QString &start)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(start))
            return list->item(i);
    }
    return nullptr;
}
} // namespace

// The "Simpler words" list of the file profiler's word pane, on the made-up
// lexical database of tests/data/wordnet: what it offers for the selected word
// and the replacement of the word in the text.
class TestSimplerWords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<StoreConnection> m_con;
    std::unique_ptr<FileProfiler> m_view;
    QTextEdit *m_edit = nullptr;
    QListWidget *m_list = nullptr;

    void profileText(const QString &text)
    {
        m_edit->setPlainText(text);
        m_view->create_file_profile();
        QTRY_VERIFY(!m_view->storeBusy());
    }

private Q_SLOTS:
    void init()
    {
        WidgetFixture::configure(m_dir);
        Settings::LEVEL_LISTS = { TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/list1.txt"),
                                      "check\nanimal\tanimals\nexamine\nlook\nat\ntomcat\nblack\n"),
            TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/list2.txt"), "inspect\nprobe\n") };
        Settings::WORDNET_FOLDER = TestSupport::dataPath(QStringLiteral("wordnet"));
        m_con = WidgetFixture::openStore();
        WidgetFixture::buildTables(*m_con, nonListColours);
        m_view = std::make_unique<FileProfiler>(*m_con);
        m_view->resize(900, 600);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_edit = child<QTextEdit>(m_view.get(), QStringLiteral("textEdit"));
        m_list = child<QListWidget>(m_view.get(), QStringLiteral("listWidgetSimplerWords"));
    }
    void cleanup()
    {
        m_view.reset();
        m_con.reset();
    }

    void offersWordsWithinTheKnownLists()
    {
        profileText(QStringLiteral("Dogs scrutinized the mice and the animals."));
        selectWord(m_edit, QStringLiteral("scrutinized"));
        QTRY_COMPARE(texts(m_list),
            QStringList(
                { QStringLiteral("inspect (2)"), QStringLiteral("probe (2)"), QStringLiteral("check (1), more general"),
                    QStringLiteral("examine (1), more general"), QStringLiteral("look at (1), more general") }));
        QCOMPARE(m_list->item(0)->foreground().color(), QColor(QStringLiteral("navy")));
        QCOMPARE(m_list->item(2)->foreground().color(), QColor(QStringLiteral("black")));
        // A known word and an ignored one ask for nothing.
        selectWord(m_edit, QStringLiteral("animals"));
        QCOMPARE(m_list->count(), 0);
        selectWord(m_edit, QStringLiteral("the"));
        QCOMPARE(m_list->count(), 0);
        // Off the lists, with nothing known to offer: the list says so, and
        // the message is no word to put in the text.
        selectWord(m_edit, QStringLiteral("mice"));
        QTRY_COMPARE(texts(m_list), QStringList { QStringLiteral("No simpler words in the known levels") });
        QVERIFY(!(m_list->item(0)->flags() & Qt::ItemIsSelectable));
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(0)).center());
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Dogs scrutinized the mice and the animals."));
        // A known word after it empties the list again.
        selectWord(m_edit, QStringLiteral("animals"));
        QCOMPARE(m_list->count(), 0);
    }

    void doubleClickReplacesKeepingCapitalAndInflection()
    {
        profileText(QStringLiteral("Dogs scrutinized the mice."));
        selectWord(m_edit, QStringLiteral("Dogs"));
        QTRY_VERIFY(m_list->count() > 0);
        QListWidgetItem *animal = itemStartingWith(m_list, QStringLiteral("animal (1)"));
        QVERIFY(animal);
        const QPoint centre = m_list->visualItemRect(animal).center();
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Animals scrutinized the mice."));
        // Profiled again: the new word takes its list's colour.
        QTRY_VERIFY(!m_view->storeBusy());
        QCOMPARE(
            WidgetFixture::colourOf(m_edit->document(), QStringLiteral("Animals")), QColor(QStringLiteral("black")));

        // One undo takes the whole replacement back, and the text is profiled again.
        m_edit->setFocus();
        QTest::keyClick(m_edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Dogs scrutinized the mice."));
        QTRY_VERIFY(!m_view->storeBusy());
        QCOMPARE(WidgetFixture::colourOf(m_edit->document(), QStringLiteral("Dogs")), QColor(QStringLiteral("orange")));
    }

    void enterReplacesACollocation()
    {
        profileText(QStringLiteral("They SCRUTINIZED it."));
        selectWord(m_edit, QStringLiteral("SCRUTINIZED"));
        QTRY_VERIFY(m_list->count() > 0);
        QListWidgetItem *lookAt = itemStartingWith(m_list, QStringLiteral("look at"));
        QVERIFY(lookAt);
        m_list->setFocus();
        m_list->setCurrentItem(lookAt);
        QTest::keyClick(m_list, Qt::Key_Return);
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("They LOOKED AT it."));
        QTRY_VERIFY(!m_view->storeBusy());
        QCOMPARE(
            WidgetFixture::colourOf(m_edit->document(), QStringLiteral("LOOKED")), QColor(QStringLiteral("orange")));
    }

    void withoutTheDatabase()
    {
        Settings::WORDNET_FOLDER = m_dir.filePath(QStringLiteral("nowhere"));
        profileText(QStringLiteral("Dogs scrutinized the mice."));
        selectWord(m_edit, QStringLiteral("scrutinized"));
        QCOMPARE(m_list->count(), 1);
        QVERIFY(m_list->item(0)->text().startsWith(WordNetDatabase::missingMessage()));
        // The message is no word to put in the text.
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(0)).center());
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Dogs scrutinized the mice."));
    }

    // A capitalised word where no sentence begins is taken for a name; the
    // same word opening a sentence is looked up.
    void namesGetNoSimplerWords()
    {
        profileText(QStringLiteral("Tom came. We met Tom."));
        m_edit->setTextCursor(m_edit->document()->find(QStringLiteral("Tom"), 10));
        QCOMPARE(texts(m_list), QStringList { QStringLiteral("Names get no simpler words.") });
        // Not a word to put in the text either.
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, m_list->visualItemRect(m_list->item(0)).center());
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Tom came. We met Tom."));
        // At the start of a sentence "Tom" is looked up; its disparaging sense gives nothing.
        selectWord(m_edit, QStringLiteral("Tom"));
        QTRY_COMPARE(texts(m_list), QStringList { QStringLiteral("tomcat (1)") });
    }
};

QTEST_MAIN(TestSimplerWords)
#include "test_simplerwords.moc"
