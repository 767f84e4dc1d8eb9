// Every kind of edit goes through the document's edit transaction: a command, a dialog, a drag,
// a toolbar list (the import is in the import test). Each is one step named like what the user
// did, undone and redone to the byte; one cancelled or refused leaves the document as it was.
#include "app/document/edittransaction.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/fonttoolbar.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// A shown frame with the example open and not yet edited. Tests take a snapshot with bytes(), make
// one edit, and hand the snapshot to one of the two checks below.
struct Desk : FrameDesk
{
    Desk()
    {
        frame.resize(1400, 900);
        frame.show();
        frame.openDocument(Example);
        frame.updateCommands();
    }
    QString undoText()
    {
        // Refreshed first, so that the text read belongs to the latest step.
        frame.updateCommands();
        return frame.undoAction()->text();
    }
    // The step just made is named name; undo brings back before, redo after, both to the byte.
    void undoesAndRedoes(const QString &name, const std::vector<uint8_t> &before)
    {
        // The state after the edit is taken on entry, so call this straight after the edit. The
        // snapshot must be of the unmodified document, because undo is expected to clear the
        // modified flag as well. On return the edit is in place again, redone.
        const std::vector<uint8_t> after = bytes();
        QVERIFY(after != before);
        QVERIFY(document.isModified());
        QCOMPARE(undoText(), QStringLiteral("&Undo ") + name);
        frame.undoAction()->trigger();
        QVERIFY(bytes() == before);
        QVERIFY(!document.isModified());
        frame.updateCommands();
        QCOMPARE(frame.redoAction()->text(), QStringLiteral("&Redo ") + name);
        frame.redoAction()->trigger();
        QVERIFY(bytes() == after);
        QVERIFY(document.isModified());
    }
    // Nothing happened: the same bytes, not modified, nothing to undo.
    void unchanged(const std::vector<uint8_t> &before)
    {
        QVERIFY(bytes() == before);
        QVERIFY(!document.isModified());
        // Holds only while the desk has no recorded step at all, so this check comes before the
        // first successful edit of a test.
        QVERIFY(!document.canUndo());
    }
};

// Compares the whole text, ampersand included: "&OK" finds the button, "OK" would not. Gives null
// when nothing matches.
QAbstractButton *ButtonWithText(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Sends a move half way and another at the end, so the view sees the pointer travel with the
// button down. A drag by 8 pixels moves to +4, then +8, and is released there.
void Drag(QWidget &view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + (to - from) / 2);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
}

} // namespace

// Qt Test runs each private slot as a test. Each test builds its own Desk, so no undo step carries
// over from one to the next.
class EditTransactionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCommandIsOneNamedStep()
    {
        Desk d;
        const std::vector<uint8_t> before = d.bytes();
        const int years = d.root().YearCount();
        // Years count from 0 and the index after the last one is the Graphs tab: with 5 years, 4
        // is the last year and 5 the graphs.
        d.frame.view()->SetSelectedYear(years - 1);
        // A disabled QAction ignores trigger(), so the commands are brought up to date with the
        // new selection first.
        d.frame.updateCommands();
        ModalScript no;
        no.then(Press(QMessageBox::No));
        d.frame.commandAction(Edit::Command::RemoveYear)->trigger();
        d.unchanged(before);

        ModalScript yes;
        // The same desk is used again: after the No the document still equals the snapshot, so it
        // also serves as the state before this step.
        yes.then(Press(QMessageBox::Yes));
        d.frame.commandAction(Edit::Command::RemoveYear)->trigger();
        QCOMPARE(d.root().YearCount(), years - 1);
        d.undoesAndRedoes(QStringLiteral("Remove Year"), before);
    }

    void aDialogIsOneNamedStepAndACancelledOneNone()
    {
        Desk d;
        const std::vector<uint8_t> before = d.bytes();
        // Cancelled: Display Options changes nothing.
        ModalScript cancel;
        cancel.then(Reject());
        QVERIFY(!d.frame.displayOptions());
        d.unchanged(before);

        ModalScript ok;
        ok.then([](QWidget *dialog) {
            // Something has to change before OK, or the bytes would stay equal and the first check
            // of undoesAndRedoes() would fail.
            dialog->findChild<QAbstractButton *>(QStringLiteral("cents"))->click();
            ButtonWithText(dialog, QStringLiteral("&OK"))->click();
        });
        QVERIFY(d.frame.displayOptions());
        d.undoesAndRedoes(QStringLiteral("Display Options"), before);
    }

    void aDragIsNamedAfterWhatItMoves()
    {
        Desk d;
        CFlowmereStdView &view = *d.frame.view();
        // Paints the view before its tab rectangles are read and used as mouse positions.
        view.grab();
        const auto tabs = view.tabRows().scenarios; // -1, 0, 1
        // The row starts with the tab for -1, so tabs[1] is scenario 0 and tabs[2] is scenario 1;
        // the drag needs both.
        QVERIFY(tabs.size() >= 3);
        const std::vector<uint8_t> before = d.bytes();
        // Kept by name, since the move changes the scenario's index.
        const std::u16string first = d.root().GetTabView(0).GetScenario(0).name;
        // Onto its own place: no move asked for, nothing recorded.
        const QPoint press = tabs[1].rect.center();
        Drag(view, press, press + QPoint(8, 0));
        d.unchanged(before);

        // Just inside the right edge of scenario 1's tab, so the drop lands behind it and scenario
        // 0 becomes 1. The selection is expected to go along with it.
        const QPoint drop(tabs[2].rect.right() - 2, press.y());
        Drag(view, press, drop);
        QVERIFY(d.root().GetTabView(0).GetScenario(1).name == first);
        QCOMPARE(view.SelectedScenario(), 1);
        d.undoesAndRedoes(QStringLiteral("Move Scenario"), before);
    }

    void theGraphsPageAsksForItsEdits()
    {
        Desk d;
        CFlowmereStdView &view = *d.frame.view();
        view.SetSelectedYear(d.root().YearCount()); // the Graphs tab
        view.grab();
        const std::vector<uint8_t> before = d.bytes();
        QCheckBox *box = view.offsetYearBox();
        QVERIFY(box->isVisible());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(d.document.document().offsetYear, 1);
        d.undoesAndRedoes(QStringLiteral("Offset Year"), before);
        // undoesAndRedoes() left the edit redone, so it takes one more undo to see the box
        // cleared.
        d.frame.undoAction()->trigger();
        view.grab();
        QVERIFY(!box->isChecked()); // the box follows the document back

        // A legend entry toggles its line.
        const QRect entry = view.graphsPage().layout().entries[3];
        // Read before the click, so the test holds whether the example shows this line or not.
        // Entry 3 of the legend belongs to graphShown[3].
        const bool shown = d.document.document().graphShown[3];
        QTest::mouseClick(&view, Qt::LeftButton, {}, entry.center());
        QCOMPARE(d.document.document().graphShown[3], !shown);
        QCOMPARE(d.undoText(), QStringLiteral("&Undo Graph Line"));
    }

    void aToolbarListIsOneNamedStep_data()
    {
        // One row per list: the first column picks the combo box, the second is the name expected
        // after "&Undo ".
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("step");
        QTest::newRow("zoom") << QStringLiteral("zoom") << QStringLiteral("Zoom");
        QTest::newRow("size") << QStringLiteral("size") << QStringLiteral("Font Size");
        QTest::newRow("face") << QStringLiteral("face") << QStringLiteral("Font");
    }

    void aToolbarListIsOneNamedStep()
    {
        QFETCH(QString, list);
        QFETCH(QString, step);
        Desk d;
        const std::vector<uint8_t> before = d.bytes();
        FontToolBar &bar = *d.frame.fontToolBar();
        QComboBox *box = list == QStringLiteral("zoom") ? bar.zoomList()
            : list == QStringLiteral("size")            ? bar.sizeList()
                                                        : bar.faceList();
        // The list's last entry, or its first when that is shown.
        const int at = box->currentIndex() == box->count() - 1 ? 0 : box->count() - 1;
        // Setting the index from code does not emit activated(), which QComboBox keeps for a
        // choice by the user, so the test emits it itself. The index always differs from the
        // current one, given two entries or more: of 5 entries, 4 is chosen, or 0 when 4 is
        // current. Choosing the current entry again would leave no change to undo.
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
        d.undoesAndRedoes(step, before);
    }

    // Tries a refused outcome, an exception and a double commit on one desk. The first two must
    // leave no step behind, so the third is the first to be recorded.
    void anEditNotCommittedIsTakenBack()
    {
        Desk d;
        const std::vector<uint8_t> before = d.bytes();
        // Refused by the model after it changed the workbook half way.
        {
            EditTransaction edit(d.document, QStringLiteral("Add Year"));
            edit.root().GetTabView(0).GetScenario(0).name = u"Half way";
            Edit::Outcome refused;
            refused.status = Edit::Outcome::Status::Refused;
            // The outcome says that the workbook was touched, yet commit() must still return
            // false: the refused status decides.
            refused.modified = true;
            QVERIFY(!edit.commit(refused));
        }
        d.unchanged(before);
        // An exception out of the model operation.
        try {
            EditTransaction edit(d.document, QStringLiteral("Add Year"));
            edit.root().GetTabView(0).GetScenario(0).name = u"Thrown";
            // Unwinding destroys the transaction before the handler is entered, so the check after
            // it sees the document with the edit already ended.
            throw std::runtime_error("the model failed");
        } catch (const std::runtime_error &) { }
        d.unchanged(before);
        // A second commit records nothing more.
        EditTransaction edit(d.document, QStringLiteral("Edit Scenario"));
        edit.root().GetTabView(0).GetScenario(0).name = u"Once";
        QVERIFY(edit.commit(Edit::Scope::Everything()));
        QVERIFY(!edit.commit(Edit::Scope::Everything()));
        // Also shows that the second commit added no step: with two steps, a single undo would not
        // bring back the snapshot.
        d.undoesAndRedoes(QStringLiteral("Edit Scenario"), before);
    }
};

// The test class is defined in this source file alone, so other code gets it through this
// function, as a plain QObject without a parent.
QObject *MakeEditTransactionTest()
{
    return new EditTransactionTest;
}

#include "transaction_test.moc"
