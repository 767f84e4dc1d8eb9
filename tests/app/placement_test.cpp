/*
 * Tests how a window's place is stored, scaled to another screen and restored. The table-driven
 * test feeds RestorePlacement directly, the second test sends values through WritePlacement and
 * ReadPlacement, and the last one closes and reopens real frames. Those frames share one temporary
 * settings store, so each frame starts from what the one before it wrote on closing, and the order
 * of the steps matters.
 */
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/placement.h"
#include "app/frame/recentfilelist.h"

#include "testsupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolBar>

// A type used as a test data column has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(StoredPlacement)
Q_DECLARE_METATYPE(Placement)

namespace {

// Differs from every other rectangle in the table, so a result equal to it can only be the
// fallback.
const QRect DefaultRect(10, 20, 300, 200);

// Fills in the screen size and the rectangle but leaves the maximized flag at its default; rows
// that need it set it afterwards.
StoredPlacement Stored(int screenX, int screenY, const QRect &rect)
{
    StoredPlacement stored;
    stored.screenX = screenX;
    stored.screenY = screenY;
    stored.left = rect.left();
    stored.top = rect.top();
    stored.width = rect.width();
    stored.height = rect.height();
    return stored;
}

} // namespace

class PlacementTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedRectangleIsScaledToTheScreen_data()
    {
        QTest::addColumn<StoredPlacement>("stored");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QRect>("rect");
        const QRect window(100, 50, 800, 600);
        QTest::newRow("unchanged screen")
            << Stored(1920, 1080, window) << QSize(1920, 1080) << false << window;
        QTest::newRow("doubled screen") << Stored(1280, 800, window) << QSize(2560, 1600) << false
                                        << QRect(200, 100, 1600, 1200);
        // Each axis has its own whole factor: 2600 / 1280 gives 2 and 1000 / 800 gives 1, so x and
        // width double while y and height stay.
        QTest::newRow("wider only: integer factors 1 and 2")
            << Stored(1280, 800, window) << QSize(2600, 1000) << false << QRect(200, 50, 1600, 600);
        StoredPlacement maximized = Stored(1920, 1080, window);
        maximized.maximized = true;
        QTest::newRow("maximised") << maximized << QSize(1920, 1080) << true << DefaultRect;
        // 1280 / 1920 is 0 in whole numbers, which would shrink the window to nothing.
        QTest::newRow("smaller screen: factor 0 gives the default")
            << Stored(1920, 1080, window) << QSize(1280, 800) << false << DefaultRect;
        QTest::newRow("off the desktop gives the default")
            << Stored(1920, 1080, QRect(5000, 50, 800, 600)) << QSize(1920, 1080) << false
            << DefaultRect;
        // A stored width of 0 cannot serve as a divisor, so it has to be caught before the factor
        // is worked out.
        QTest::newRow("stored screen of 0 gives the default")
            << Stored(0, 1080, window) << QSize(1920, 1080) << false << DefaultRect;
        // The factor would be 1920, and 2000000000 times that is far beyond a 32-bit integer.
        QTest::newRow("absurd size gives the default") << Stored(1, 1, QRect(0, 0, 2000000000, 600))
                                                       << QSize(1920, 1080) << false << DefaultRect;
        // Resetting the optionals makes the screen size absent, which is a different case from a
        // stored 0: the rectangle is then used unscaled.
        StoredPlacement noScreen = Stored(0, 0, window);
        noScreen.screenX.reset();
        noScreen.screenY.reset();
        QTest::newRow("no stored screen: as the current one")
            << noScreen << QSize(1920, 1080) << false << window;
        QTest::newRow("nothing stored")
            << StoredPlacement{} << QSize(1920, 1080) << false << DefaultRect;
    }
    void storedRectangleIsScaledToTheScreen()
    {
        QFETCH(StoredPlacement, stored);
        QFETCH(QSize, screen);
        QFETCH(bool, maximized);
        QFETCH(QRect, rect);
        // The desktop is taken to be this one screen with its corner at the origin, so a left edge
        // of 5000 lies outside it.
        const Placement placement =
            RestorePlacement(stored, screen, QRect(QPoint(0, 0), screen), DefaultRect);
        QCOMPARE(placement.maximized, maximized);
        QCOMPARE(placement.rect, rect);
    }

    void closingWhileMaximisedStoresOnlyTheFlag()
    {
        TemporarySettings store;
        WritePlacement(*store.settings, false, QSize(1920, 1080), QRect(100, 50, 800, 600));
        // The odd screen and rectangle are decoys: had they been stored, the values read at the
        // end would be 640, 3 and 2.
        WritePlacement(*store.settings, true, QSize(640, 480), QRect(1, 2, 3, 4));
        const StoredPlacement maximized = ReadPlacement(*store.settings);
        QVERIFY(maximized.maximized);
        // The flag is cleared in the settings directly, because another WritePlacement call would
        // replace the rectangle under test.
        store.settings->setValue(QStringLiteral("clientStd/maximized"), 0);
        const StoredPlacement normal = ReadPlacement(*store.settings);
        QCOMPARE(normal.screenX, std::optional(1920));
        QCOMPARE(normal.width, std::optional(800));
        QCOMPARE(normal.top, std::optional(50));
    }

    // The whole way round: a frame closed at a place opens there again, and so does a maximised
    // one, with the toolbar layout.
    void frameReopensWhereItWasClosed()
    {
        TemporarySettings store;
        FakeDocument document;
        RecentFileList recent;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect where(screen.left() + 40, screen.top() + 30, screen.width() / 2,
                          screen.height() / 2);
        {
            // Each frame lives in its own block, so it is destroyed before the next one reads the
            // settings.
            CFlowmereStdFrame frame(*store.settings, document, recent);
            frame.show();
            frame.setGeometry(where);
            frame.findChild<QToolBar *>(QStringLiteral("ItemToolBar"))->hide();
            QVERIFY(frame.close());
        }
        {
            CFlowmereStdFrame frame(*store.settings, document, recent);
            // The geometry is compared before show(), so it must already have been restored by the
            // constructor. The toolbars are checked after it, since a child is never visible while
            // its window is hidden.
            QCOMPARE(frame.geometry(), where);
            QVERIFY(!frame.isMaximized());
            frame.show();
            QVERIFY(!frame.findChild<QToolBar *>(QStringLiteral("ItemToolBar"))->isVisible());
            QVERIFY(frame.findChild<QToolBar *>(QStringLiteral("CashflowToolBar"))->isVisible());
            frame.showMaximized();
            QVERIFY(frame.close());
        }
        QCOMPARE(store.settings->value(QStringLiteral("clientStd/maximized")).toInt(), 1);
        // The third frame gets no call to maximise it; the state can only come from the stored
        // flag.
        CFlowmereStdFrame frame(*store.settings, document, recent);
        frame.show();
        QVERIFY(frame.windowState() & Qt::WindowMaximized);
    }
};

// The new object has no parent, so the caller has to delete it.
QObject *MakePlacementTest()
{
    return new PlacementTest;
}

#include "placement_test.moc"
