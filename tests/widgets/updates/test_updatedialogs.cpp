/*
 * Tests UpdateDialog and NoUpdateDialog built directly from manifest maps, with Dialogs in answer
 * mode so that message boxes are recorded. ExternalBrowser's opener is replaced by a lambda that
 * records each URL in m_opened and reports success. The cases cover UpdateDialog::format_size,
 * which rows and buttons appear, and the download and release-notes buttons. They also check how
 * each closing button stores the start-up preference and the skipped version, while closing from
 * the title bar stores nothing.
 */
#include "config/Updates.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ExternalBrowser.h"
#include "widgets/updates/NoUpdateDialog.h"
#include "widgets/updates/UpdateDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
// The host given to every dialog; each manifest carries a single platform entry, keyed "linux",
// for it.
const PlatformKey::Host kLinux { Platform::Linux, QStringLiteral("x86_64"), QString() };

// Builds a 2.4.0 manifest around the given platform entry. With withNotes false it leaves out
// release_notes_url, which disables the release-notes button.
QVariantMap manifest(const QVariantMap &linuxEntry, bool withNotes = true)
{
    QVariantMap map { { QStringLiteral("version"), QStringLiteral("2.4.0") },
        { QStringLiteral("release_date"), QStringLiteral("May 2, 2026") },
        { QStringLiteral("platforms"), QVariantMap { { QStringLiteral("linux"), linuxEntry } } } };
    if (withNotes)
        map.insert(QStringLiteral("release_notes_url"), QStringLiteral("https://example.org/notes"));
    return map;
}
} // namespace

// The dialogs that close an update check.
class TestUpdateDialogs : public QObject
{
    Q_OBJECT

private:
    // URLs passed to the replacement opener, in call order.
    QList<QUrl> m_opened;

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        Updates::checkOnStartup = true;
        Updates::skippedVersion.clear();
        m_opened.clear();
        // Returning true reports the browser as opened, so the download path goes on to "Download
        // Started".
        ExternalBrowser::setOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }
    // An empty function restores the opener, so no later test sees this fixture's lambda.
    void cleanup() { ExternalBrowser::setOpener({}); }

    void sizes_data()
    {
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << QVariant(512) << "512 bytes";
        // 1536 / 1024 = 1.5, so "1.5 KB"; 1048576 is exactly 1024², so "1.0 MB".
        QTest::newRow("kilobytes") << QVariant(1536) << "1.5 KB";
        QTest::newRow("one megabyte") << QVariant(1048576) << "1.0 MB";
        // A size parsed from JSON arrives as a double and must format like an integer: 52428800 /
        // 1024² = "50.0 MB".
        QTest::newRow("as a JSON number") << QVariant(double(52428800)) << "50.0 MB";
        // 3221225472 is 3 × 1024³; gigabytes take two decimals, so "3.00 GB".
        QTest::newRow("gigabytes") << QVariant(qint64(3221225472)) << "3.00 GB";
        // A non-numeric size is shown as given.
        QTest::newRow("text") << QVariant(QStringLiteral("about 80 MB")) << "about 80 MB";
    }
    void sizes()
    {
        QFETCH(QVariant, size);
        QFETCH(QString, text);
        QCOMPARE(UpdateDialog::format_size(size), text);
    }

    void showsTheRowsThatExist()
    {
        UpdateDialog full(manifest({ { QStringLiteral("build"), 3 }, { QStringLiteral("size"), 512 },
                              { QStringLiteral("url"), QStringLiteral("https://example.org/t.flatpak") } }),
            QStringLiteral("2.3.0"), nullptr, kLinux);
        QCOMPARE(full.windowTitle(), QStringLiteral("Update Available"));
        QCOMPARE(child<QLabel>(&full, QStringLiteral("labelCurrentVersion"))->text(), QStringLiteral("2.3.0"));
        QCOMPARE(child<QLabel>(&full, QStringLiteral("labelNewVersion"))->text(), QStringLiteral("2.4.0"));
        QVERIFY(child<QLabel>(&full, QStringLiteral("labelNewVersion"))->font().bold());
        QCOMPARE(child<QLabel>(&full, QStringLiteral("labelNewBuild"))->text(), QStringLiteral("3"));
        QCOMPARE(child<QLabel>(&full, QStringLiteral("labelReleaseDate"))->text(), QStringLiteral("May 2, 2026"));
        QCOMPARE(child<QLabel>(&full, QStringLiteral("labelDownloadSize"))->text(), QStringLiteral("512 bytes"));
        QVERIFY(child<QPushButton>(&full, QStringLiteral("pushButtonReleaseNotes"))->isEnabled());
        QVERIFY(child<QPushButton>(&full, QStringLiteral("pushButtonDownload"))->isDefault());

        UpdateDialog bare(
            manifest({ { QStringLiteral("size"), QString() } }, false), QStringLiteral("2.3.0"), nullptr, kLinux);
        QVERIFY(!bare.findChild<QLabel *>(QStringLiteral("labelNewBuild")));
        QVERIFY(!bare.findChild<QLabel *>(QStringLiteral("labelDownloadSize")));
        QVERIFY(!child<QPushButton>(&bare, QStringLiteral("pushButtonReleaseNotes"))->isEnabled());
    }

    void downloadWithoutUrlStaysOpen()
    {
        UpdateDialog dialog(manifest({ { QStringLiteral("build"), 3 } }), QStringLiteral("2.3.0"), nullptr, kLinux);
        dialog.show();
        // Clearing the box before Download shows that even a failed download stores the start-up
        // preference, while the dialog stays open and no browser is called.
        child<QCheckBox>(&dialog, QStringLiteral("checkBoxCheckOnStartup"))->setChecked(false);
        child<QPushButton>(&dialog, QStringLiteral("pushButtonDownload"))->click();
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Download Error"));
        QCOMPARE(Dialogs::requests().first().text,
            QStringLiteral("Could not determine the download URL for your platform."));
        QVERIFY(dialog.isVisible());
        QVERIFY(!Updates::checkOnStartup);
        QVERIFY(m_opened.isEmpty());
    }

    void downloadOpensTheBrowser()
    {
        UpdateDialog dialog(manifest({ { QStringLiteral("url"), QStringLiteral("https://example.org/t.flatpak") } }),
            QStringLiteral("2.3.0"), nullptr, kLinux);
        child<QPushButton>(&dialog, QStringLiteral("pushButtonDownload"))->click();
        QCOMPARE(m_opened, QList<QUrl> { QUrl(QStringLiteral("https://example.org/t.flatpak")) });
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Download Started"));
        QCOMPARE(Dialogs::requests().first().text,
            QStringLiteral("Your browser has been opened to download the update.\n\n"
                           "Please install the new version after the download completes."));
        // A successful download accepts the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // After the dialog is accepted, the release-notes button still opens the manifest's notes
        // URL.
        child<QPushButton>(&dialog, QStringLiteral("pushButtonReleaseNotes"))->click();
        QCOMPARE(m_opened.last(), QUrl(QStringLiteral("https://example.org/notes")));
    }

    void buttonsStoreThePreferences_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("skipped");
        // Skip stores the manifest's version and accepts; Remind accepts without skipping; Close
        // rejects. Each of the three stores the unticked box.
        QTest::newRow("skip") << "pushButtonSkip" << int(QDialog::Accepted) << "2.4.0";
        QTest::newRow("remind") << "pushButtonRemind" << int(QDialog::Accepted) << "";
        QTest::newRow("close") << "pushButtonClose" << int(QDialog::Rejected) << "";
    }
    void buttonsStoreThePreferences()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        QFETCH(QString, skipped);
        UpdateDialog dialog(manifest({ { QStringLiteral("build"), 3 } }), QStringLiteral("2.3.0"), nullptr, kLinux);
        dialog.show();
        child<QCheckBox>(&dialog, QStringLiteral("checkBoxCheckOnStartup"))->setChecked(false);
        QVERIFY(Updates::checkOnStartup); // ticking alone stores nothing
        child<QPushButton>(&dialog, button)->click();
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!Updates::checkOnStartup);
        QCOMPARE(Updates::skippedVersion, skipped);
    }

    void closingByTheTitleBarStoresNothing()
    {
        UpdateDialog dialog(manifest({ { QStringLiteral("build"), 3 } }), QStringLiteral("2.3.0"), nullptr, kLinux);
        dialog.show();
        child<QCheckBox>(&dialog, QStringLiteral("checkBoxCheckOnStartup"))->setChecked(false);
        // close() leaves through the title-bar path, which skips the buttons' handlers, so the
        // unticked box is never stored.
        dialog.close();
        QVERIFY(Updates::checkOnStartup);
    }

    void noUpdateDialogNamesTheVersion()
    {
        // Built from the running version alone, which the label repeats after the fixed message.
        NoUpdateDialog dialog(QStringLiteral("2.3.0"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("No Updates Available"));
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("labelMessage"))->text(),
            QStringLiteral("You are running the latest version of Tallymere.\n\nCurrent version: 2.3.0"));
        dialog.show();
        child<QPushButton>(&dialog, QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestUpdateDialogs)
#include "test_updatedialogs.moc"
