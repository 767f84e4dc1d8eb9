/*
 * Exercises the number field from three sides: text or cents set by code, keys typed by a user,
 * and the validation a dialog asks for. Tests of formatting use a bare field, while those of
 * typing and focus put it in a small window with a second field, because moving the focus away is
 * what triggers reformatting, calculation or refusal. Where a refusal shows a message box, its
 * answer is scripted before the step that opens it.
 */
#include "app/widgets/cnumberedit.h"

#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

namespace {

// A window with the field and a second field to take the focus away.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Starting in the field lets tests send keys to it straight away.
        field->setFocus();
    }
    // Types into the field and leaves it.
    void typeAndLeave(const QString &keys)
    {
        field->setFocus();
        // Replaces whatever the field held, so the keys are not added to an earlier text.
        field->selectAll();
        QTest::keyClicks(field, keys);
        // Moving the focus makes the field process what was typed; callers check the result of
        // that.
        other->setFocus();
    }

    // Must stay declared before the two fields, which are created with it as parent. As their
    // parent it also deletes them.
    QWidget window;
    CNumberEdit *field = new CNumberEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
};

} // namespace

// Each data row runs its test with a new field, so formatting and settings do not carry over
// between rows.
class NumberEditTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void settingTextShowsTheLeadingNumberFormatted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the example") << "1234567.5"
                                     << "1,234,567.50";
        // Commas are ignored wherever they stand and the dollar sign is skipped: "$1,2,34.5" reads
        // as 1234.5 and is then grouped afresh.
        QTest::newRow("separators and dollars typed") << "$1,2,34.5"
                                                      << "1,234.50";
        QTest::newRow("no comma after the minus") << "-123456"
                                                  << "-123,456.00";
        QTest::newRow("three digits") << "-123"
                                      << "-123.00";
        QTest::newRow("a stray text") << "abc"
                                      << "0.00";
        QTest::newRow("empty") << ""
                               << "0.00";
        // Reading stops at the second minus, so 12 is kept. Setting text is lenient in this way,
        // whereas validation of the same raw text fails further down.
        QTest::newRow("the leading part only") << "12-3"
                                               << "12.00";
        // Lies just above the half cent, so it rounds up whichever way an exact half would go.
        QTest::newRow("rounded to cents") << "0.125001"
                                          << "0.13";
        QTest::newRow("point first") << ".5"
                                     << "0.50";
        QTest::newRow("plus first") << "+7"
                                    << "7.00";
    }
    void settingTextShowsTheLeadingNumberFormatted()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        CNumberEdit field;
        field.setText(text);
        QCOMPARE(field.text(), shown);
    }

    void valuesAreShownToTheCentAndReadBack_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << qint64(123450) << "1,234.50";
        // The whole part is zero and has no sign of its own, so this row checks that the minus
        // survives.
        QTest::newRow("negative cents") << qint64(-5) << "-0.05";
        QTest::newRow("zero") << qint64(0) << "0.00";
        // The last two digits of the 64-bit count are the cents. A double has too few bits for all
        // nineteen digits, so this row shows up any loss of precision.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                                 << "92,233,720,368,547,758.07";
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                                  << "-92,233,720,368,547,758.08";
    }
    void valuesAreShownToTheCentAndReadBack()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        CNumberEdit field;
        field.SetValue(cents);
        QCOMPARE(field.text(), shown);
        // Only amounts under 2^50 cents in size are read back. The largest and smallest rows check
        // the display alone.
        if (cents > -(qint64(1) << 50) && cents < (qint64(1) << 50)) {
            // No row has the value 1, so a Value that succeeded without writing its result would
            // be noticed.
            std::int64_t back = 1;
            QVERIFY(field.Value(back));
            QCOMPARE(back, cents);
        }
    }

    void typingRefusesOtherCharactersAndLeavingReformats()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus();
        QTest::keyClicks(w.field, QStringLiteral("12a3b4.5x"));
        // The letters are dropped as they are typed, and no grouping or padding appears while the
        // field has the focus.
        QCOMPARE(w.field->text(), QStringLiteral("1234.5"));
        w.other->setFocus();
        QCOMPARE(w.field->text(), QStringLiteral("1,234.50"));
        std::int64_t cents = 0;
        QVERIFY(w.field->Value(cents));
        QCOMPARE(cents, std::int64_t(123450));

        // Clipboard shortcuts still work while Ctrl is held.
        w.field->setFocus();
        // Typing A is refused, but with Ctrl it must still reach the line edit and select
        // everything.
        QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w.field->selectedText(), QStringLiteral("1,234.50"));
    }

    void upAndDownAskTheDialogToMove()
    {
        Window w;
        QSignalSpy steps(w.field, &CNumberEdit::stepRequested);
        QTest::keyClick(w.field, Qt::Key_Up);
        QTest::keyClick(w.field, Qt::Key_Down);
        QCOMPARE(steps.count(), 2);
        // The argument is the direction: Up gives -1 for the previous field and Down gives 1 for
        // the next.
        QCOMPARE(steps[0][0].toInt(), -1);
        QCOMPARE(steps[1][0].toInt(), 1);
    }

    void textsThatAreNotNumbersFailValidation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing text") << "12-3";
        QTest::newRow("dollar sign kept for reading") << "$5";
        QTest::newRow("empty") << "";
        // More than 92,233,720,368,547,758.07, the largest amount whose cents fit in 64 bits, so
        // it must be rejected rather than wrap round.
        QTest::newRow("beyond the cent range") << "100000000000000000";
        QTest::newRow("far beyond") << "1e300";
    }
    void textsThatAreNotNumbersFailValidation()
    {
        QFETCH(QString, text);
        Window w;
        // Calls the base class to put the raw text in place; the field's own setText would format
        // it, turning "12-3" into "12.00" before it could be judged.
        w.field->QLineEdit::setText(text);
        // A marker value: a failed Value must leave the caller's variable as it was.
        std::int64_t cents = 42;
        QVERIFY(!w.field->Value(cents));
        QCOMPARE(cents, std::int64_t(42));
        QString message;
        ModalScript script;
        // Set up before Validate is called, because a modal box holds up the call that opens it
        // until it is answered.
        script.then(Press(QMessageBox::Ok, nullptr, &message));
        w.other->setFocus();
        w.field->QLineEdit::setText(text); // leaving reformatted it
        QVERIFY(!w.field->Validate(&w.window));
        QCOMPARE(message, QStringLiteral("Enter a number."));
        // The focus was on the other field, so this shows that a failed validation brings it back
        // to the one to correct.
        QCOMPARE(w.window.focusWidget(), static_cast<QWidget *>(w.field));
    }

    void validationChecksTheRange()
    {
        Window w;
        w.field->SetText(QStringLiteral("150"));
        QString message;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &message));
        // The limits are in whole units, not cents: 150 is over 100, while 99.5 below is within
        // them.
        QVERIFY(!w.field->Validate(&w.window, 0, 100));
        QCOMPARE(message, QStringLiteral("Enter a number between 0 and 100."));
        w.field->SetText(QStringLiteral("99.5"));
        QVERIFY(w.field->Validate(&w.window, 0, 100));
    }

    void calculationsAreWorkedOutOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("product") << "=1200*1.05"
                                 << "1,260.00";
        // A percentage after plus or minus is taken of the amount before it: 5% of 1200 is 60,
        // giving 1260. The percent sign makes this a calculation even without a leading "=".
        QTest::newRow("percent added") << "1200+5%"
                                       << "1,260.00";
        QTest::newRow("percent taken off") << "=1200-10%"
                                           << "1,080.00";
        QTest::newRow("brackets") << "(300+450)/2"
                                  << "375.00";
        QTest::newRow("precedence") << "=2+3*4"
                                    << "14.00";
        // In a product the percentage is a plain fraction: 0.05 times 200 is 10.
        QTest::newRow("percent of") << "=5%*200"
                                    << "10.00";
        QTest::newRow("negative") << "=-(1,000+500)"
                                  << "-1,500.00";
        // With neither "=", brackets nor a percent sign this is not a calculation, so the leading
        // number 1200 is kept and "+5" is dropped.
        QTest::newRow("plain typing keeps the plain rule") << "1200+5"
                                                           << "1,200.00";
    }
    void calculationsAreWorkedOutOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Has to come before typing, since the field otherwise refuses characters such as "=" and
        // "*".
        w.field->SetExpressionsAllowed(true);
        w.typeAndLeave(typed);
        QCOMPARE(w.field->text(), shown);
    }

    void aBrokenCalculationIsRefusedAndKeepsTheFocus()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->SetExpressionsAllowed(true);
        QString message;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &message));
        w.typeAndLeave(QStringLiteral("=1200*"));
        // Polls because the message may appear only after the focus change has returned.
        QTRY_COMPARE(message, QStringLiteral("Enter a number."));
        // The text stays as typed, so the user can finish the calculation instead of starting
        // again.
        QCOMPARE(w.field->text(), QStringLiteral("=1200*"));
        QCOMPARE(w.window.focusWidget(), static_cast<QWidget *>(w.field));
        std::int64_t cents = 0;
        QVERIFY(!w.field->Value(cents));
        // Evaluate reports failure through its result, both for a division by zero and for an
        // unclosed bracket.
        QVERIFY(!CNumberEdit::Evaluate(QStringLiteral("=1/0")));
        QVERIFY(!CNumberEdit::Evaluate(QStringLiteral("(1+2")));
    }

    void mistypedFiguresAreRefusedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("expressions");
        QTest::newRow("two points") << "10.5.5" << false;
        QTest::newRow("doubled separators") << "12,,3..4" << false;
        QTest::newRow("comma before the point") << "1,.5" << false;
        // Allowing calculations must not loosen the check on plain figures.
        QTest::newRow("in a calculation field too") << "10.5.5" << true;
    }
    void mistypedFiguresAreRefusedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, expressions);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->SetExpressionsAllowed(expressions);
        QString message;
        ModalScript script;
        script.then(Press(QMessageBox::Ok, nullptr, &message));
        w.typeAndLeave(typed);
        QTRY_COMPARE(message, QStringLiteral("Enter a number."));
        // Unlike "12-3" set by code, a mistyped figure is not cut down to its leading number; it
        // stays in full for correction.
        QCOMPARE(w.field->text(), typed);
        QCOMPARE(w.window.focusWidget(), static_cast<QWidget *>(w.field));
        std::int64_t cents = 0;
        QVERIFY(!w.field->Value(cents));
        // Well-formed separators still read as before.
        w.field->SetText(QStringLiteral("1,234.5"));
        QCOMPARE(w.field->text(), QStringLiteral("1,234.50"));
    }

    void withoutCalculationsTheirCharactersBeep()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.typeAndLeave(QStringLiteral("=12*2"));
        // "=" and "*" are refused key by key while the digits go in, so "=12*2" leaves 122, not
        // 24.
        QCOMPARE(w.field->text(), QStringLiteral("122.00"));
    }
};

// Called by the test program's main, which takes ownership of the object.
QObject *MakeNumberEditTest()
{
    return new NumberEditTest;
}

#include "numberedit_test.moc"
