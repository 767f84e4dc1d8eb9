/*
 * Checks the lists of face names, sizes and zooms in the font toolbar, first as plain functions
 * and then through the widget. Document settings are numbers or names that become list text, and
 * FindEntry turns that text into an index, starting from the current selection. The toolbar tests
 * then show settings and step the zoom, with signal spies telling a mere display, which must stay
 * silent, from a step, which must report its value.
 */
#include "app/frame/fonttoolbar.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

class FontListsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Sorting puts letters together whatever their case, capitals first among equals. Only exact
    // repeats are dropped: the second "A" goes, while "A" and "a" both stay.
    void familiesAreSortedAndEachListedOnce()
    {
        const QStringList families{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"),
                                   QStringLiteral("B"), QStringLiteral("A")};
        QCOMPARE(FontLists::FaceEntries(families),
                 (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"),
                              QStringLiteral("b")}));
    }

    // In each row, "current" is the index selected before the search and "found" the one expected
    // after it. Sizes are given at ten times the listed number, so 120 stands for the entry 12.
    void entryIsFoundForADocumentSetting_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("found");
        const QStringList sizes = FontLists::SizeEntries();
        const QStringList zooms = FontLists::ZoomEntries();
        const QStringList faces{QStringLiteral("Arial"), QStringLiteral("Arial Black"),
                                QStringLiteral("Courier New"), QStringLiteral("Times New Roman")};
        QTest::newRow("size 120 selects 12")
            << sizes << FontLists::SizeText(120) << 0 << int(sizes.indexOf(QStringLiteral("12")));
        // A size between two entries still finds one: 125 lands on the same entry as 120.
        QTest::newRow("size 125 selects 12")
            << sizes << FontLists::SizeText(125) << 0 << int(sizes.indexOf(QStringLiteral("12")));
        QTest::newRow("size 60 wraps round to 6") << sizes << FontLists::SizeText(60) << 3 << 0;
        // With no match the result is the index passed in, here 3, and not -1, so a caller can
        // select it without a check.
        QTest::newRow("size 90 matches nothing") << sizes << FontLists::SizeText(90) << 3 << 3;
        QTest::newRow("zoom 80 selects 80%")
            << zooms << FontLists::ZoomText(80) << 0 << int(zooms.indexOf(QStringLiteral("80%")));
        QTest::newRow("zoom 50 wraps round to the first")
            << zooms << FontLists::ZoomText(50) << 5 << 0;
        QTest::newRow("zoom 100 is not 10x")
            << zooms << FontLists::ZoomText(100) << 0 << int(zooms.indexOf(QStringLiteral("100%")));
        QTest::newRow("zoom 75 matches nothing") << zooms << FontLists::ZoomText(75) << 4 << 4;
        QTest::newRow("face ignoring case") << faces << QStringLiteral("times new roman") << 0 << 3;
        QTest::newRow("face by its beginning") << faces << QStringLiteral("cour") << 0 << 2;
        // Both "Arial" at 0 and "Arial Black" at 1 begin with the text, yet 1 is expected: for a
        // mere beginning, the wrapped search does not favour the first entry.
        QTest::newRow("beginning searched from the second entry")
            << faces << QStringLiteral("ARI") << 3 << 1;
        // Same start as the row above, but the text equals entry 0 as a whole, and that wins over
        // "Arial Black", which only begins with it.
        QTest::newRow("the exact first entry beats a longer one")
            << faces << QStringLiteral("Arial") << 3 << 0;
        QTest::newRow("unknown face keeps the selection")
            << faces << QStringLiteral("Garamond") << 2 << 2;
    }
    void entryIsFoundForADocumentSetting()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(int, current);
        QFETCH(int, found);
        QCOMPARE(FontLists::FindEntry(entries, text, current), found);
    }

    void toolbarShowsTheDocumentWithoutReportingAChoice()
    {
        FontToolBar bar({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
        // The spies are in place before any setting is shown. If showing one emitted these
        // signals, the document's own values would come back as choices of the user.
        QSignalSpy sizes(&bar, &FontToolBar::sizeChosen);
        QSignalSpy zooms(&bar, &FontToolBar::zoomChosen);
        QCOMPARE(bar.faceList()->currentText(), QStringLiteral("Times New Roman"));
        bar.showDocumentSettings(QStringLiteral("liberation serif"), 120, 80);
        QCOMPARE(bar.faceList()->currentText(), QStringLiteral("Liberation Serif"));
        QCOMPARE(bar.sizeList()->currentText(), QStringLiteral("12"));
        QCOMPARE(bar.zoomList()->currentText(), QStringLiteral("80%"));
        // A face the system does not list is shown all the same, in its sorted place; sizes
        // and zooms not in the lists keep the selection.
        bar.showDocumentSettings(QStringLiteral("Garamond"), 90, 75);
        QCOMPARE(bar.faceList()->currentText(), QStringLiteral("Garamond"));
        // Garamond sorts ahead of Liberation Serif, so it is inserted at 0 and the count grows
        // from 2 to 3.
        QCOMPARE(bar.faceList()->currentIndex(), 0);
        QCOMPARE(bar.faceList()->count(), 3);
        QCOMPARE(bar.sizeList()->currentText(), QStringLiteral("12"));
        QCOMPARE(bar.zoomList()->currentText(), QStringLiteral("80%"));
        // A different case finds the entry added before, so the count stays at 3 instead of
        // gaining a second Garamond.
        bar.showDocumentSettings(QStringLiteral("garamond"), 120, 80);
        QCOMPARE(bar.faceList()->count(), 3);
        QCOMPARE(sizes.count() + zooms.count(), 0);
        QSignalSpy faces(&bar, &FontToolBar::faceChosen);
        bar.showDocumentSettings(QString(), 120, 80);
        QCOMPARE(bar.faceList()->currentIndex(), -1); // the device's font: no name to show
        QCOMPARE(faces.count(), 0);
    }

    // A step moves one entry, from 100 to 90 or 110. At either end the selection stays put, but
    // the zoom is still reported once.
    void zoomStepsStopAtTheEndsAndApplyTheEntry_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("applied");
        QTest::newRow("down from 100%") << 100 << false << 90;
        QTest::newRow("up from 100%") << 100 << true << 110;
        QTest::newRow("down at 50%") << 50 << false << 50;
        QTest::newRow("up at 150%") << 150 << true << 150;
    }
    void zoomStepsStopAtTheEndsAndApplyTheEntry()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, applied);
        FontToolBar bar({});
        // Only the zoom matters here; the face list and name are empty, and the size is the same
        // for all rows.
        bar.showDocumentSettings({}, 100, from);
        QSignalSpy zooms(&bar, &FontToolBar::zoomChosen);
        bar.stepZoom(up);
        QCOMPARE(zooms.count(), 1);
        QCOMPARE(zooms.first().first().toInt(), applied);
        // For 90 the pattern gives "90%": the last percent sign has no digit after it, so arg
        // leaves it alone.
        QCOMPARE(bar.zoomList()->currentText(), QStringLiteral("%1%").arg(applied));
    }
};

// The returned test has no parent, so deleting it is up to the caller.
QObject *MakeFontListsTest()
{
    return new FontListsTest;
}

#include "fontlists_test.moc"
