// The help of the program: the user's guide behind F1 and Help Topics, and Shift+F1's
// "What's This?" on toolbar buttons and menu entries.
#include "app/dialogs/helpwindow.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "view/cflowmerestdview.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// The frame on a fake document, shown at a fixed size. The frame is the last member because it
// refers to the ones before it.
struct Fixture
{
    Fixture()
    {
        // Sized before it is shown, so the toolbars are laid out with this width when the tests
        // work out where to click.
        frame.resize(1000, 700);
        frame.show();
    }

    // Finds a toolbar by object name, then the button that shows the action with exactly this
    // text. Null when no action matches or its widget is not a tool button; the toolbar itself
    // must exist.
    QToolButton *button(const QString &bar, const QString &text) const
    {
        auto *toolBar = frame.findChild<QToolBar *>(bar);
        for (QAction *action : toolBar->actions()) {
            if (action->text() == text)
                return qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        }
        return nullptr;
    }

    TemporarySettings store;
    FakeDocument document;
    RecentFileList recent;
    CFlowmereStdFrame frame{*store.settings, document, recent};
};

// Looks among the application's top-level widgets, since the test holds no pointer to the guide. A
// closed guide may still exist, so only a visible one counts; null when there is none.
HelpWindow *ShownGuide()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *guide = qobject_cast<HelpWindow *>(widget); guide && guide->isVisible())
            return guide;
    }
    return nullptr;
}

// The "What's This?" bubble, while it is up.
QWidget *WhatsThisBubble()
{
    // QWhatsThat is private to Qt and has no public header, so the class is matched by name.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QWhatsThat") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Which widget was asked to explain itself, as QWhatsThis asks it.
class WhatsThisWatch : public QObject
{
public:
    // A filter on the application object sees events for its widgets before they get them, so one
    // watch covers buttons and menus alike. It lasts as long as this object.
    WhatsThisWatch() { qApp->installEventFilter(this); }
    ~WhatsThisWatch() override { qApp->removeEventFilter(this); }
    QStringList asked; // their whatsThis texts

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check comes first because the cast below relies on it: the filter also sees
        // objects that are not widgets.
        if (event->type() == QEvent::WhatsThis && watched->isWidgetType())
            asked << static_cast<QWidget *>(watched)->whatsThis();
        // False passes the event on. Swallowing it would keep the widget from answering, and no
        // bubble would appear.
        return false;
    }
};

// The centre of a widget in its window's coordinates, which is what a click sent to the QWindow
// needs. The window must be an ancestor of the widget.
QPoint CentreIn(QWidget *widget, QWidget *window)
{
    return widget->mapTo(window, widget->rect().center());
}

} // namespace

// Tests that change application-wide state, the "What's This?" mode and the open guide, rely on
// cleanup() to put it back for the next one.
class HelpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function, also after one that failed halfway. Without it
    // a mode left on would swallow the next test's first click, and a guide left open would be
    // found by ShownGuide().
    void cleanup()
    {
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        QWhatsThis::hideText();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<HelpWindow *>(widget))
                widget->close();
        }
    }

    void theGuideCoversWhatTheProgramDoes()
    {
        // The text is available without a frame or a window, so this test builds no Fixture.
        const QString guide = HelpWindow::GuideText();
        // With the multiline option ^ and $ match at each line. The space after the two marks
        // keeps deeper headings out: "### Tax" does not match.
        const QRegularExpression heading(QStringLiteral("^## (.+)$"),
                                         QRegularExpression::MultilineOption);
        QStringList chapters;
        for (auto match = heading.globalMatch(guide); match.hasNext();)
            chapters << match.next().captured(1);
        // Compares order as well as content, so adding, renaming or moving a chapter means
        // changing this list.
        QCOMPARE(
            chapters,
            (QStringList{u"Getting started"_s, u"The window and its tabs"_s,
                         u"Editing the forecast"_s, u"Updates"_s, u"Tax"_s, u"Importing actuals"_s,
                         u"Comparing with a budget or an earlier forecast"_s,
                         u"Answering the bank's questions: the Analysis menu"_s,
                         u"Exporting to a spreadsheet"_s, u"Printing and PDF"_s,
                         u"The command line"_s}));
        // The guide names the program's own commands as the menus do.
        for (const char *text : {"Export PDF...",
                                 "Print Setup",
                                 "Page Setup",
                                 "Printing Options",
                                 "Display Options",
                                 "Export To Excel",
                                 "Offset Year",
                                 "Tax Setup",
                                 "--pdf",
                                 "flowmere-cli",
                                 "Compare With...",
                                 "Stop Comparing",
                                 "Lowest bank balance",
                                 "Edit Item",
                                 "Copy To Scenarios",
                                 "Goal Seek...",
                                 "Undo Goal Seek",
                                 "Sensitivity...",
                                 "Bridge...",
                                 "Scenarios at a Glance...",
                                 "Funding Need..."})
            QVERIFY2(guide.contains(QString::fromLatin1(text)), text);
    }

    // Reaches the guide by key and then by menu, and expects the same window both times; the
    // pointer from the first showing must therefore stay valid after close().
    void f1AndHelpTopicsOpenTheGuide()
    {
        Fixture f;
        // Keys sent before the window is on screen could be lost.
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QTest::keyClick(&f.frame, Qt::Key_F1);
        HelpWindow *guide = ShownGuide();
        QVERIFY(guide);
        QCOMPARE(guide->windowTitle(), QStringLiteral("Flowmere Standard Help"));
        QVERIFY(guide->browser()->toPlainText().contains(QStringLiteral("Getting started")));
        // Plain F1 opens the guide; only Shift+F1 may start the "What's This?" mode.
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        guide->close();
        QVERIFY(!ShownGuide());

        QMenu *help = nullptr;
        for (QAction *entry : f.frame.menuBar()->actions()) {
            if (entry->text() == QStringLiteral("&Help"))
                help = entry->menu();
        }
        QVERIFY(help);
        // The entries are looked up by position, so this also fixes Help Topics as first in the
        // menu and About as second.
        QAction *topics = help->actions().value(0);
        QCOMPARE(topics->text(), QStringLiteral("&Help Topics"));
        QCOMPARE(topics->statusTip(), QStringLiteral("List Help topics"));
        QCOMPARE(help->actions().value(1)->text(), QStringLiteral("&About Flowmere Standard..."));
        topics->trigger();
        QCOMPARE(ShownGuide(), guide); // the same window again
    }

    // Walks the menus and toolbars instead of naming commands, so a new command without a text
    // fails here, with its name in the message.
    void everyButtonAndMenuEntryHasSomethingToSay()
    {
        Fixture f;
        for (QAction *entry : f.frame.menuBar()->actions()) {
            for (QAction *action : entry->menu()->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                QVERIFY2(!action->whatsThis().isEmpty(), qPrintable(action->text()));
                // Where there is a status tip, the explanation must be that same text; an entry
                // without a tip still needs one of its own.
                if (!action->statusTip().isEmpty())
                    QCOMPARE(action->whatsThis(), action->statusTip());
            }
        }
        for (QToolBar *bar : f.frame.findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                // The widget is asked, not the action: a control such as a combo box on a toolbar
                // has to carry the text itself.
                QWidget *widget = bar->widgetForAction(action);
                if (action->isSeparator() || !widget)
                    continue;
                const QString name = bar->windowTitle() + QLatin1Char(' ') + action->text();
                QVERIFY2(!widget->whatsThis().isEmpty(), qPrintable(name));
            }
        }
    }

    // Shows that in "What's This?" mode a click explains a command instead of running it, first on
    // a button, then in a menu.
    void shiftF1ExplainsAToolbarButtonAndAMenuEntry()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        // The native window exists only once the frame has been shown, so it is fetched after the
        // wait.
        QWindow *window = f.frame.windowHandle();
        WhatsThisWatch watch;

        // A toolbar button tells its prompt and does not run its command.
        QTest::keyClick(&f.frame, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QToolButton *about =
            f.button(QStringLiteral("FileToolBar"), QStringLiteral("&About Flowmere Standard..."));
        QVERIFY(about);
        ModalScript script; // an About box would be answered here
        script.then(Reject());
        // The click goes to the window, not straight to the button, so it takes the same path as a
        // real one, including the mode's handling of it.
        QTest::mouseClick(window, Qt::LeftButton, {}, CentreIn(about, &f.frame));
        QCOMPARE(watch.asked,
                 QStringList{
                     QStringLiteral("Display program information, version number and copyright")});
        QVERIFY(WhatsThisBubble());
        // The step must still be waiting: had the button run its command, the About box would have
        // used it up.
        QCOMPARE(script.remaining(), 1);
        QWhatsThis::hideText();
        // The bubble may go a little later than the call, so this waits for it before the second
        // half looks for a new one.
        QTRY_VERIFY(!WhatsThisBubble());

        // So does an entry of an open menu.
        QTest::keyClick(&f.frame, Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QMenu *file = f.frame.menuBar()->actions().constFirst()->menu();
        // popup() returns at once, whereas exec() would block here until the menu closed.
        file->popup(f.frame.mapToGlobal(QPoint(10, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QAction *print = nullptr;
        for (QAction *action : file->actions()) {
            if (action->text() == QStringLiteral("&Print..."))
                print = action;
        }
        bool printed = false;
        connect(print, &QAction::triggered, this, [&printed] { printed = true; });
        // Menu entries are not widgets, so the click aims at the middle of the entry's rectangle
        // inside the menu.
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
        QTRY_VERIFY(WhatsThisBubble());
        QVERIFY(!printed);
        // One explanation ends the mode.
        QVERIFY(!QWhatsThis::inWhatsThisMode());
    }

    // Replays a whole round with the mouse on the "?" button and then reads its checked, pressed
    // and hover states, any of which could leave it looking raised.
    void theContextHelpButtonIsNotLeftRaised()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        QWindow *window = f.frame.windowHandle();
        QToolButton *help = f.button(QStringLiteral("FileToolBar"), QStringLiteral("What's This?"));
        QVERIFY(help);
        // Both points are worked out before the first click, while the layout is settled.
        const QPoint onHelp = CentreIn(help, &f.frame);
        const QPoint away = CentreIn(f.frame.view(), &f.frame);

        // The "?" button, then "?" again for its own explanation, then away and a click to put
        // the explanation down.
        QTest::mouseMove(window, onHelp);
        QTest::mouseClick(window, Qt::LeftButton, {}, onHelp);
        QVERIFY(QWhatsThis::inWhatsThisMode());
        // In the mode already, so this click asks the button about itself and does not start the
        // mode again.
        QTest::mouseClick(window, Qt::LeftButton, {}, onHelp);
        QTRY_VERIFY(WhatsThisBubble());
        QTest::mouseMove(window, away);
        QTest::mouseClick(window, Qt::LeftButton, {}, away);
        QTRY_VERIFY(!WhatsThisBubble());
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        // One more move, at a new position and with the bubble gone, gives the hover state a
        // chance to settle before it is read.
        QTest::mouseMove(window, away + QPoint(5, 5));

        QVERIFY(!help->isChecked());
        QVERIFY(!help->isDown());
        QVERIFY(!help->underMouse()); // it would be drawn raised
    }
};

QObject *MakeHelpTest()
{
    // Has no parent, so the caller owns it.
    return new HelpTest;
}

#include "help_test.moc"
