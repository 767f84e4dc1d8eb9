/*
 * Drives the main frame over a fake document and checks the questions it asks, the files it opens
 * and the state of its commands. Fixture builds the settings, document, recent list and frame
 * together; a test sets up the fake's fields, acts on the frame, then reads the fake back. Dialogs
 * run modally inside the frame's own calls, so a ModalScript must hold its answers before the call
 * that raises them.
 */
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/fonttoolbar.h"
#include "app/frame/recentfilelist.h"

#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

namespace {

// A frame on a fake document, as the program shows it.
struct Fixture
{
    // The closing test reads isVisible() afterwards, which tells something only if the frame was
    // shown first.
    Fixture() { frame.show(); }

    // Compares the whole text, mnemonic ampersand included, so "&Save" is found and "Save" is not.
    // Returns null when nothing matches; callers here use the result unchecked.
    QAction *action(const QString &text) const
    {
        const QList<QAction *> actions = frame.findChildren<QAction *>();
        for (QAction *candidate : actions) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // The order of these members matters: the frame takes references to the three above it, so it
    // is built last and destroyed first.
    TemporarySettings store;
    FakeDocument document;
    RecentFileList recent;
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

} // namespace

class FrameTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One row per way out of closing. The answer is 0 where no question is expected, and "saved"
    // lists the paths the fake must have been asked to save.
    void closingAsksToSaveAModifiedDocument_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("saved");
        const QStringList none;
        const QStringList plan{QStringLiteral("/books/Plan.cfs")};
        QTest::newRow("unmodified: no question") << false << true << 0 << false << true << none;
        QTest::newRow("cancel stays open")
            << true << true << int(QMessageBox::Cancel) << false << false << none;
        QTest::newRow("no closes unsaved")
            << true << true << int(QMessageBox::No) << false << true << none;
        QTest::newRow("yes saves and closes")
            << true << true << int(QMessageBox::Yes) << false << true << plan;
        // The path is expected in "saved" although the save fails: the attempt is made, and its
        // failure is what keeps the frame open.
        QTest::newRow("yes with a failing save stays open")
            << true << true << int(QMessageBox::Yes) << true << false << plan;
        QTest::newRow("yes on an untitled document asks for a name; cancelled stays open")
            << true << false << int(QMessageBox::Yes) << false << false << none;
    }
    // Queues one scripted answer per dialog the row should raise, in the order they appear, then
    // closes the frame.
    void closingAsksToSaveAModifiedDocument()
    {
        QFETCH(bool, modified);
        QFETCH(bool, titled);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        QFETCH(QStringList, saved);
        Fixture f;
        // An untitled document is simply one on which open() was never called.
        if (titled)
            f.document.open(QStringLiteral("/books/Plan.cfs"));
        // Set after open(), so that opening cannot disturb the flag the row asks for.
        f.document.modified = modified;
        if (saveFails)
            f.document.saveError = DocumentError{{}, QStringLiteral("disk full")};

        QString title, text, error;
        ModalScript script;
        if (modified)
            script.then(Press(QMessageBox::StandardButton(answer), &title, &text));
        if (saveFails)
            script.then(Press(QMessageBox::Ok, nullptr, &error));
        // Saving without a name needs a file dialog; rejecting it must count as not saved, so the
        // frame stays open.
        if (!titled && answer == QMessageBox::Yes) {
            script.then([](QWidget *dialog) {
                QVERIFY(qobject_cast<QFileDialog *>(dialog));
                static_cast<QDialog *>(dialog)->reject();
            });
        }

        QCOMPARE(f.frame.close(), closes);
        // Zero shows that the expected dialogs all came up; a question that was skipped would
        // leave its step behind.
        QCOMPARE(script.remaining(), 0);
        QCOMPARE(f.frame.isVisible(), !closes);
        QCOMPARE(f.document.saved, saved);
        if (modified) {
            QCOMPARE(title, QStringLiteral("Flowmere Standard"));
            QCOMPARE(text,
                     titled ? QStringLiteral("Save changes to Plan.cfs?")
                            : QStringLiteral("Save changes to Untitled?"));
        }
        if (saveFails)
            QCOMPARE(error, QStringLiteral("disk full"));
    }

    void openingShowsTheDocumentsErrorAndKeepsTheRecentList()
    {
        Fixture f;
        // The fake looks errors up by file name without the folder: "New.cfs" here answers for
        // "/books/New.cfs" below.
        f.document.openErrors.insert(QStringLiteral("New.cfs"),
                                     {QStringLiteral("File Format Not Supported"),
                                      QStringLiteral("This file format is not supported. Please "
                                                     "update to the lastest version.")});
        QVERIFY(f.frame.openDocument(QStringLiteral("/books/Plan.cfs")));
        QCOMPARE(f.recent.files(), QStringList{QStringLiteral("/books/Plan.cfs")});
        QCOMPARE(f.frame.windowTitle(), QStringLiteral("Plan.cfs[*] - Flowmere Standard"));
        // Nothing has changed since opening, so there is nothing to save.
        QVERIFY(!f.action(QStringLiteral("&Save"))->isEnabled());

        QString title, text;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, &title, &text));
        QVERIFY(!f.frame.openDocument(QStringLiteral("/books/New.cfs")));
        QCOMPARE(title, QStringLiteral("File Format Not Supported"));
        QCOMPARE(text,
                 QStringLiteral("This file format is not supported. Please update to the "
                                "lastest version."));
        // The failed file must neither join the list nor push out the one that opened.
        QCOMPARE(f.recent.files(), QStringList{QStringLiteral("/books/Plan.cfs")});
    }

    void aRecentFileThatIsGoneLeavesTheList()
    {
        Fixture f;
        f.recent.add(QStringLiteral("/books/Kept.cfs"));
        // Added last, so it heads the list and gets the "&1" entry triggered below.
        f.recent.add(QStringLiteral("/no/such/folder/Gone.cfs"));
        f.document.openErrors.insert(QStringLiteral("Gone.cfs"), {{}, QStringLiteral("gone")});
        f.document.openErrors.insert(QStringLiteral("Kept.cfs"), {{}, QStringLiteral("locked")});
        // Emits the signal that opening the first menu would emit, without popping it up, so the
        // frame's preparation of the menu has run before the entry is looked up.
        QMetaObject::invokeMethod(f.frame.menuBar()->actions().first()->menu(), "aboutToShow");
        ModalScript script;
        script.then(Press(QMessageBox::Ok));
        f.action(QStringLiteral("&1 /no/such/folder/Gone.cfs"))->trigger();
        QCOMPARE(f.recent.files(), QStringList{QStringLiteral("/books/Kept.cfs")});
    }

    void choosingAZoomMarksTheDocumentModified()
    {
        Fixture f;
        // Set before opening, so that the zoom list has to pick up the document's own value
        // instead of a default.
        f.document.zoomPercent = 130;
        QVERIFY(f.frame.openDocument(QStringLiteral("/books/Plan.cfs")));
        QComboBox *zoom = f.frame.fontToolBar()->zoomList();
        QCOMPARE(zoom->currentText(), QStringLiteral("130%"));
        // Down on a closed combo box moves to the next entry as a user's choice, here from 130 to
        // 140.
        QTest::keyClick(zoom, Qt::Key_Down);
        QCOMPARE(f.document.zoomPercent, 140);
        QVERIFY(f.document.modified);
        QVERIFY(f.frame.isWindowModified());
        QVERIFY(f.action(QStringLiteral("&Save"))->isEnabled());
    }

    void droppedDataFileIsOpened()
    {
        {
            // First the refusal: a drag that carries only a .txt file must not be accepted.
            Fixture other;
            other.frame.setAcceptDrops(true);
            QMimeData text;
            text.setUrls({QUrl::fromLocalFile(QStringLiteral("/books/notes.txt"))});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&other.frame, &enter);
            QVERIFY(!enter.isAccepted());
        }
        Fixture f;
        f.frame.setAcceptDrops(true); // as start-up does
        QMimeData data;
        // One suitable file among others is enough, and its extension matches in capitals too; the
        // text file is passed over, so "opened" ends up with Plan.CFS alone.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/books/notes.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/books/Plan.CFS"))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&f.frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.frame, &drop);
        // Polls while running the event loop, so the check also holds if the frame opens the file
        // only after the drop event has returned.
        QTRY_COMPARE(f.document.opened, QStringList{QStringLiteral("Plan.CFS")});
    }
};

QObject *MakeFrameTest()
{
    // Created without a parent, so it belongs to the caller.
    return new FrameTest;
}

#include "frame_test.moc"
