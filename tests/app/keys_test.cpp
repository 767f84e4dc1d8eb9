// The keyboard: every accelerator reaches its command alone, no menu letter is taken by one,
// and the menus open from the keyboard.
#include "framedesk.h"

#include <QApplication>
#include <QKeySequence>
#include <QMap>
#include <QShortcutEvent>
#include <QTest>

namespace {

// Adjacent string literals are joined at compile time, so FLOWMERE_SOURCE_DIR must expand to a
// quoted literal.
const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

// Shows the frame with the example document open and active, which the shortcut tests depend on:
// Qt matches a window's shortcuts against the active window.
struct Desk : FrameDesk
{
    Desk()
    {
        frame.show();
        frame.openDocument(Example);
        frame.activateWindow();
        // A timeout only warns and the test carries on, so a later failure to receive a key may
        // have its cause here.
        if (!QTest::qWaitForWindowActive(&frame))
            qWarning("the frame did not become active");
    }
    // Every action of the window that has a key, with its keys.
    QList<QAction *> keyed() const
    {
        QList<QAction *> actions;
        // findChildren searches the whole child tree, so actions owned by menus or other nested
        // children count too, while an action parented outside the frame is not seen.
        for (QAction *action : frame.findChildren<QAction *>()) {
            if (!action->shortcuts().isEmpty())
                actions << action;
        }
        return actions;
    }
};

// The mnemonic letter of a menu text ("Cashf&low" gives L), or 0.
QChar Mnemonic(const QString &text)
{
    // Stops one short of the end because a letter must follow the ampersand; a trailing "&"
    // therefore gives no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&'))
                return text[i + 1].toUpper();
            // A doubled ampersand is a literal one, so both characters are passed over. In "R&&D"
            // the second "&" would otherwise pair with D and be reported as a mnemonic.
            ++i;
        }
    }
    return {};
}

// Takes the shortcut events an action receives, so that a key can be checked without its
// command opening a dialog; remembers whether the key was ambiguous.
class ShortcutCatcher : public QObject
{
public:
    // Returning true ends delivery of the event, so the action never triggers. Other events pass
    // through untouched, which keeps the actions behaving normally.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        caught << qobject_cast<QAction *>(watched);
        // Once set, the flag stays set, so a later clear event cannot hide an earlier clash. Qt
        // marks the event ambiguous when more than one enabled shortcut matches the key.
        ambiguous = ambiguous || static_cast<QShortcutEvent *>(event)->isAmbiguous();
        return true;
    }
    QList<QAction *> caught;
    bool ambiguous = false;
};

// Sends only the first combination of the sequence, so the sequence must not be empty and a
// multi-step one would not be completed.
void Press(QWidget *window, const QKeySequence &keys)
{
    const QKeyCombination key = keys[0];
    QTest::keyClick(window, key.key(), key.keyboardModifiers());
}

} // namespace

// QtTest runs each _data slot first and then calls its test once per row, so every row builds a
// fresh Desk and no open menu or enabled action carries over.
class KeysTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noTwoActionsOrMenuLettersShareAKey()
    {
        Desk d;
        // Filled completely from the actions before the menu bar is looked at, so that the
        // Alt+letter checks below see every accelerator.
        QMap<QKeySequence, QString> owners;
        for (QAction *action : d.keyed()) {
            for (const QKeySequence &keys : action->shortcuts()) {
                QVERIFY2(!owners.contains(keys),
                         qPrintable(keys.toString() + QStringLiteral(": ") + owners.value(keys)
                                    + QStringLiteral(" and ") + action->text()));
                owners.insert(keys, action->text());
            }
        }
        QSet<QChar> barLetters;
        for (QAction *entry : d.frame.menuBar()->actions()) {
            const QChar letter = Mnemonic(entry->text());
            if (letter.isNull()) {
                // Only Edit goes without: all its letters are accelerators.
                QCOMPARE(entry->text(), QStringLiteral("Edit"));
                continue;
            }
            // A menu's letter acts as Alt plus that letter: "&File" gives F, so Alt+F must not be
            // among the owners.
            const QKeySequence alt(QStringLiteral("Alt+") + letter);
            QVERIFY2(!owners.contains(alt),
                     qPrintable(entry->text() + QStringLiteral(" and ") + owners.value(alt)));
            QVERIFY2(!barLetters.contains(letter), qPrintable(entry->text()));
            barLetters << letter;
            // Within a menu, each letter opens one entry.
            QSet<QChar> letters;
            for (QAction *action : entry->menu()->actions()) {
                const QChar inner = Mnemonic(action->text());
                // Hidden entries may share a letter with a visible one, and entries without a
                // mnemonic, such as separators, have nothing to compare.
                if (action->isVisible() && !inner.isNull()) {
                    QVERIFY2(!letters.contains(inner),
                             qPrintable(entry->text() + QStringLiteral(": ") + action->text()));
                    letters << inner;
                }
            }
        }
        // The set holds one letter for each menu except Edit, here F, V, L, M, P and N. Adding a
        // top-level menu means changing this count and the rows of the menu test below.
        QCOMPARE(barLetters.size(), 6);
    }

    void everyKeyReachesItsOwnCommandAlone_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("command");
        // The second column is compared with the action's exact text, including ampersands and
        // trailing spaces. An action with two keys has a row for each, as with Ctrl+Q and Ctrl+W.
        const char *table[][2] = {
            {"Ctrl+N", "&New"},
            {"Ctrl+O", "&Open..."},
            {"Ctrl+S", "&Save"},
            {"Ctrl+Shift+S", "Save &As..."},
            {"Ctrl+P", "&Print..."},
            {"Ctrl+Q", "E&xit"},
            {"Ctrl+W", "E&xit"},
            {"Ctrl+Z", "&Undo"},
            {"Ctrl+Shift+Z", "&Redo"},
            {"Ctrl+Y", "&Redo"},
            {"Alt+T", "&Tax Setup "},
            {"Alt+O", "Display &Options "},
            {"Alt+I", "&Import "},
            {"Alt+X", "Export To E&xcel "},
            {"Alt+S", "Add &Scenario "},
            {"Alt+Shift+S", "Edit Scenario "},
            {"Ctrl+Alt+Shift+S", "Remove Scenario "},
            {"Alt+C", "Add &Company "},
            {"Alt+Shift+C", "Edit Company "},
            {"Ctrl+Alt+Shift+C", "Remove Company "},
            {"Alt+Y", "Add &Year "},
            {"Alt+Shift+Y", "Edit Year "},
            {"Ctrl+Alt+Shift+Y", "Remove Year "},
            {"Alt+E", "&Edit Item "},
            {"F2", "&Edit Item "},
            {"Alt+A", "&Add Item "},
            {"Alt+D", "&Delete Item  "},
            {"Alt+H", "&Hide Item "},
            {"Alt+U", "&Unhide Item "},
            {"F1", ""},
            {"Shift+F1", "What's This?"},
        };
        // The key also serves as the row name, so a failure names the accelerator concerned.
        for (const auto &[keys, command] : table)
            QTest::newRow(keys) << QString::fromLatin1(keys) << QString::fromLatin1(command);
    }
    void everyKeyReachesItsOwnCommandAlone()
    {
        QFETCH(QString, keys);
        QFETCH(QString, command);
        Desk d;
        const QKeySequence sequence(keys);
        ShortcutCatcher catcher;
        QAction *owner = nullptr;
        for (QAction *action : d.keyed()) {
            // The filter goes on every action with a key, not just the expected owner, so that a
            // wrong command answering the key is caught as well.
            action->installEventFilter(&catcher);
            if (action->shortcuts().contains(sequence))
                owner = action;
        }
        QVERIFY2(owner, qPrintable(keys));
        QCOMPARE(owner->text(), command);
        // Enable rules aside (Save of an unchanged file): the key is what is under test.
        owner->setEnabled(true);
        Press(&d.frame, sequence);
        QVERIFY(!catcher.ambiguous);
        // Comparing the whole list fails if the key reached nothing, reached another action or was
        // delivered twice.
        QCOMPARE(catcher.caught, QList<QAction *>{owner});
    }

    void menuLettersAndF10OpenTheMenus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The columns are plain ints, so enum values are converted here and turned back when the
        // key is sent.
        const int alt = int(Qt::AltModifier);
        QTest::newRow("File") << "&File" << int(Qt::Key_F) << alt;
        QTest::newRow("View") << "&View" << int(Qt::Key_V) << alt;
        QTest::newRow("Cashflow") << "Cashf&low" << int(Qt::Key_L) << alt;
        QTest::newRow("Item") << "Ite&m" << int(Qt::Key_M) << alt;
        QTest::newRow("Help") << "Hel&p" << int(Qt::Key_P) << alt;
        QTest::newRow("Analysis") << "A&nalysis" << int(Qt::Key_N) << alt;
        // F10 names no menu, so the first one on the bar is expected to open.
        QTest::newRow("F10, the first") << "&File" << int(Qt::Key_F10) << 0;
    }
    void menuLettersAndF10OpenTheMenus()
    {
        QFETCH(QString, menu);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Desk d;
        QMenu *wanted = d.menu(menu);
        QVERIFY(wanted);
        QTest::keyClick(&d.frame, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Polls because the menu may become visible only after further events have been processed.
        QTRY_VERIFY(wanted->isVisible());
        QCOMPARE(d.frame.menuBar()->activeAction(), wanted->menuAction());
        // The first Escape closes the popup and the second takes the bar out of keyboard
        // navigation, so the Desk is not destroyed with a menu still active.
        QTest::keyClick(wanted, Qt::Key_Escape);
        QTest::keyClick(d.frame.menuBar(), Qt::Key_Escape);
    }
};

// The caller owns the returned object.
QObject *MakeKeysTest()
{
    return new KeysTest;
}

#include "keys_test.moc"
