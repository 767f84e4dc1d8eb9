// The statement view drawn off screen: the example workbook at two zooms and a consolidated
// selection (PNGs beside the test binary), and the mouse on tabs and rows.
#include <cstdlib>

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "../support/drawntext.h"
#include "../support/viewedits.h"
#include "model/items.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

namespace {

const QColor kAccent(200, 0, 0);
const QColor kDarkFill(205, 205, 205);
const QColor kMiddleFill(230, 230, 230);

// The first row (from the top) holding colour inside columns left..right.
int FirstRowWith(const QImage &image, const QColor &colour, int left = 0, int right = -1)
{
    if (right < 0)
        right = image.width() - 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = left; x <= right; ++x) {
            // Antialiased text keeps the hue, not the exact value.
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 60
                && std::abs(pixel.green() - colour.green()) < 60
                && std::abs(pixel.blue() - colour.blue()) < 60)
                return y;
        }
    }
    return -1;
}

QImage Render(CFlowmereStdView &view, const QString &name)
{
    view.resize(1100, 700);
    const QImage image = view.grab().toImage();
    image.save(QStringLiteral(VIEW_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
    return image;
}

} // namespace

class RenderTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void example_data();
    void example();
    void consolidatedRowsTakeOnlyTheRightButton();
    void draggingATabMovesTheScenario();
    void draggingARowMovesTheItem();
    void keyboard_data();
    void keyboard();
    void downAndUpWalkVisibleRowsAcrossSections();
    void scrollBarsOnlyWithSomethingToScroll();
    void aColumnScrolledUnderTheFrozenColumnsIsLeftOut();
};

void RenderTest::example_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("consolidated");
    QTest::newRow("zoom100") << 100 << false;
    QTest::newRow("zoom50") << 50 << false;
    QTest::newRow("consolidated") << 100 << true;
}

void RenderTest::example()
{
    QFETCH(int, zoom);
    QFETCH(bool, consolidated);
    Storage::Document document =
        Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs");
    CFlowmereStdView view(&document);
    view.setZoom(zoom);
    if (consolidated) {
        view.SetSelectedScenario(document.root->ScenarioCount() > 1 ? -1 : 0);
        view.SetSelectedCompany(-1);
    }
    const QImage image = Render(view, QString::fromLatin1(QTest::currentDataTag()));

    // The caption line is accent-coloured and at the very top.
    const int caption = FirstRowWith(image, kAccent);
    QVERIFY(caption >= 0);
    QVERIFY(caption < 30 * zoom / 100);

    // The scenario panel is dark, the company panel below it middle grey.
    const View::TabRows &tabs = view.tabRows();
    QVERIFY(!tabs.scenarios.empty());
    const QPoint inScenarioPanel(tabs.scenarioPanel.right() - 20, tabs.scenarioPanel.center().y());
    const QPoint inCompanyPanel(tabs.companyPanel.right() - 20, tabs.companyPanel.center().y());
    QCOMPARE(image.pixelColor(inScenarioPanel), kDarkFill);
    QCOMPARE(image.pixelColor(inCompanyPanel), kMiddleFill);
    // Zoom 50 halves the tabs (give or take rounding and the font's own metrics).
    const int tabHeight = tabs.scenarios.front().rect.height();
    QVERIFY(zoom == 100 ? tabHeight > 22 : tabHeight < 22);

    // The statement is drawn below the tabs: its headings in accent, its rows laid out.
    const int yearsBottom = tabs.years.front().rect.bottom() + 1;
    const QImage below = image.copy(0, yearsBottom, image.width(), image.height() - yearsBottom);
    QVERIFY(FirstRowWith(below, kAccent) >= 0);
    QVERIFY(!view.rows().lineTop.empty());
    QVERIFY(view.rows().lineTop.front() > tabs.years.front().rect.bottom());
}

void RenderTest::consolidatedRowsTakeOnlyTheRightButton()
{
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 1, 3, 1});
    CFlowmereStdView view(&document);
    view.SetSelectedCompany(-1);
    Render(view, QStringLiteral("consolidated-company"));
    const QRect income = view.rows().slots[0][0];
    QVERIFY(!income.isEmpty());

    QTest::mouseClick(&view, Qt::LeftButton, {}, income.center());
    QCOMPARE(view.selection().focus, -1);
    QTest::mouseClick(&view, Qt::RightButton, {}, income.center());
    QCOMPARE(view.selection().focus, 0);
    QCOMPARE(view.selection().focusRow, 0);

    // Double-clicks on a consolidated selection open nothing.
    QSignalSpy edits(&view, &CFlowmereStdView::editItemRequested);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, income.center());
    QCOMPARE(edits.count(), 0);
}

void RenderTest::draggingATabMovesTheScenario()
{
    Storage::Document document = Storage::SynthesizeWorkbook({3, 1, 1, 2, 1});
    const auto name = [&](int i) { return document.root->GetTabView(0).GetScenario(i).GetName(); };
    const std::u16string first = name(0);
    CFlowmereStdView view(&document);
    Render(view, QStringLiteral("drag"));
    const auto tabs = view.tabRows().scenarios; // -1, 0, 1, 2
    QCOMPARE(int(tabs.size()), 4);
    int edits = 0;
    ActAsFrame(view, document, edits);

    // 6 right and 6 up cancel out: no drag, nothing moves.
    const QPoint press = tabs[1].rect.center();
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press + QPoint(6, -6));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(6, -6));
    QCOMPARE(edits, 0);
    QCOMPARE(name(0), first);

    // Dropped just past the third tab's left edge: scenario 0 lands after scenario 1.
    const QPoint drop(tabs[2].rect.left() + (press.x() - tabs[1].rect.left()) + 5, press.y());
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press + QPoint(10, 0));
    QTest::mouseMove(&view, drop);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, drop);
    QCOMPARE(edits, 1);
    QCOMPARE(name(1), first);
    QCOMPARE(view.SelectedScenario(), 1);
}

void RenderTest::draggingARowMovesTheItem()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 3, 1});
    Database::CYear &year = *document.root->GetTabView(0).GetScenario(0).GetCompany(0).years.At(0);
    const auto name = [&](int i) { return year.GetItem(Item::kExpense, i).GetName(); };
    const std::u16string first = name(0);
    const std::u16string last = name(2);
    CFlowmereStdView view(&document);
    Render(view, QStringLiteral("row-drag"));
    const std::vector<QRect> slots = view.rows().slots[Statement::kExpensesSection];
    QCOMPARE(int(slots.size()), 3);
    int edits = 0;
    // The first row dropped just below the last row's top lands after it; the view hears of
    // the move only once it is made.
    std::u16string lastWhenModified;
    ActAsFrame(view, document, edits, [&] { lastWhenModified = name(2); });
    // A row is dragged by its description; a drag over the figures selects cells.
    const auto onName = [](const QRect &slot) {
        return QPoint(slot.left() + 5, slot.center().y());
    };
    const auto drag = [&view](QPoint from, int dy) {
        QTest::mousePress(&view, Qt::LeftButton, {}, from);
        QTest::mouseMove(&view, from + QPoint(0, dy / 2));
        QTest::mouseMove(&view, from + QPoint(0, dy));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(0, dy));
    };

    // Less than 5 pixels is no drag; onto its own place or just below its predecessor asks
    // for no move at all.
    drag(onName(slots[1]), 4);
    drag(onName(slots[1]), 6);
    drag(onName(slots[1]), -6);
    QCOMPARE(edits, 0);
    QCOMPARE(name(0), first);
    QCOMPARE(view.selection().focusRow, 1);

    // The first row dropped just below the last row's top lands after it, and stays focused.
    drag(onName(slots[0]), slots[2].top() - slots[0].top() + 2);
    QCOMPARE(edits, 1);
    QCOMPARE(name(2), first);
    QVERIFY(lastWhenModified == first);
    QCOMPARE(view.selection().focus, int(Statement::kExpensesSection));
    QCOMPARE(view.selection().focusRow, 2);
    QCOMPARE(view.SelectedItemIndex(), 2);

    // Dropped above every row of its kind: to the front.
    Render(view, QStringLiteral("row-drag"));
    drag(onName(slots[1]), -(slots[1].top() - slots[0].top()) - 4);
    QCOMPARE(name(0), last);
    QCOMPARE(view.selection().focusRow, 0);
}

void RenderTest::keyboard_data()
{
    // Keys from a fresh view (nothing focused; scenario, company and year 0 of 2 each), "+" a
    // key with Shift held; then the focus and the selected scenario, company and year.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("year");
    QTest::newRow("tab to scenarios") << "Tab" << -2 << 0 << 0 << 0;
    QTest::newRow("tab to years") << "Tab Tab Tab" << -4 << 0 << 0 << 0;
    QTest::newRow("tab into rows") << "Tab Tab Tab Tab" << 0 << 0 << 0 << 0;
    QTest::newRow("tab around again") << "Tab Tab Tab Tab Tab" << -2 << 0 << 0 << 0;
    QTest::newRow("backtab to years") << "Backtab" << -4 << 0 << 0 << 0;
    QTest::newRow("shift tab to companies") << "+Tab +Tab" << -3 << 0 << 0 << 0;
    QTest::newRow("backtab into rows") << "Backtab Backtab Backtab Backtab" << 0 << 0 << 0 << 0;
    QTest::newRow("left to consolidated scenario") << "Tab Left Left" << -2 << -1 << 0 << 0;
    QTest::newRow("right to last company") << "Tab Tab Right Right Right" << -3 << 0 << 1 << 0;
    QTest::newRow("right up to graphs") << "Tab Tab Tab Right Right Right" << -4 << 0 << 0 << 2;
    QTest::newRow("left stops at first year") << "Tab Tab Tab Left" << -4 << 0 << 0 << 0;
    QTest::newRow("escape") << "Tab Escape" << -1 << 0 << 0 << 0;
    QTest::newRow("arrows without focus scroll") << "Left Right Up" << -1 << 0 << 0 << 0;
}

void RenderTest::keyboard()
{
    QFETCH(QString, keys);
    QFETCH(int, focus);
    QFETCH(int, scenario);
    QFETCH(int, company);
    QFETCH(int, year);
    Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 2, 2, 1});
    CFlowmereStdView view(&document);
    Render(view, QStringLiteral("keyboard"));
    const QMap<QString, Qt::Key> named = {
        {QStringLiteral("Tab"), Qt::Key_Tab},   {QStringLiteral("Backtab"), Qt::Key_Backtab},
        {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up},     {QStringLiteral("Escape"), Qt::Key_Escape},
    };
    for (QString key : keys.split(u' ')) {
        const bool shift = key.startsWith(u'+');
        if (shift) {
            key.remove(0, 1);
            QTest::keyPress(&view, Qt::Key_Shift);
        }
        QVERIFY2(named.contains(key), qPrintable(key));
        QTest::keyClick(&view, named.value(key));
        if (shift)
            QTest::keyRelease(&view, Qt::Key_Shift);
        view.grab(); // each key acts on what the last paint laid out
    }
    QCOMPARE(view.selection().focus, focus);
    QCOMPARE(view.SelectedScenario(), scenario);
    QCOMPARE(view.SelectedCompany(), company);
    QCOMPARE(view.SelectedYear(), year);
    if (focus == 0)
        QCOMPARE(view.selection().focusRow, 0);
}

void RenderTest::downAndUpWalkVisibleRowsAcrossSections()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 3, 1});
    Database::CYear &year = *document.root->GetTabView(0).GetScenario(0).GetCompany(0).years.At(0);
    year.GetItem(Item::kExpense, 1).SetHidden(true);
    CFlowmereStdView view(&document);
    view.resize(1100, 300); // short: stepping must scroll
    view.grab();
    const QRect expense0 = view.rows().slots[Statement::kExpensesSection][0];
    QTest::mouseClick(&view, Qt::LeftButton, {}, expense0.center());
    QCOMPARE(view.SelectedItemKind(), int(Item::kExpense));
    const auto step = [&view](Qt::Key key) {
        QTest::keyClick(&view, key);
        view.grab();
        return std::pair{view.selection().focus, view.selection().focusRow};
    };

    // The hidden second expense is skipped; the row comes near the top of the statement.
    QCOMPARE(step(Qt::Key_Down), std::pair(int(Statement::kExpensesSection), 2));
    const int scrolled = view.verticalBar()->value();
    QVERIFY(scrolled > 0);
    // Past the last expense into the next section shown below it.
    const auto next = step(Qt::Key_Down);
    QVERIFY(next.first != int(Statement::kExpensesSection));
    QVERIFY(view.verticalBar()->value() > scrolled);
    QCOMPARE(step(Qt::Key_Up), std::pair(int(Statement::kExpensesSection), 2));
    QCOMPARE(step(Qt::Key_Up), std::pair(int(Statement::kExpensesSection), 0));

    // The tax block is never a stop: walking down from the top never lands on it.
    view.ResetScroll();
    view.grab();
    const QRect first = view.rows().slots[0][0];
    const QPoint onName(first.left() + 5, first.center().y()); // the line, not a cell
    QTest::mouseClick(&view, Qt::LeftButton, {}, onName);
    for (int i = 0; i < 60; ++i)
        QVERIFY(step(Qt::Key_Down).first != int(Statement::kTaxSection));

    // Page Down scrolls by the visible height; Shift+Down scrolls instead of moving the focus.
    view.ResetScroll();
    view.grab();
    QTest::keyClick(&view, Qt::Key_PageDown);
    const int page = view.verticalBar()->value();
    QVERIFY(page > 0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, onName);
    QTest::keyPress(&view, Qt::Key_Shift);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyRelease(&view, Qt::Key_Shift);
    QCOMPARE(view.selection().focusRow, 0);
}

void RenderTest::scrollBarsOnlyWithSomethingToScroll()
{
    Storage::Document document =
        Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs");
    CFlowmereStdView view(&document);
    // A maximised window on a large screen holds the whole statement.
    view.resize(2600, 1800);
    view.grab();
    QVERIFY(!view.horizontalBar()->isVisibleTo(&view));
    QVERIFY(!view.verticalBar()->isVisibleTo(&view));
    view.resize(700, 400);
    view.grab();
    QVERIFY(view.horizontalBar()->isVisibleTo(&view));
    QVERIFY(view.verticalBar()->isVisibleTo(&view));
    view.resize(2600, 400);
    view.grab();
    QVERIFY(!view.horizontalBar()->isVisibleTo(&view));
    QVERIFY(view.verticalBar()->isVisibleTo(&view));
}

void RenderTest::aColumnScrolledUnderTheFrozenColumnsIsLeftOut()
{
    Storage::Document document =
        Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs");
    CFlowmereStdView view(&document);
    view.resize(800, 600);
    view.grab();
    QScrollBar *bar = view.horizontalBar();
    QVERIFY(bar->maximum() > 0);
    // The bar runs under the month columns, from where the first of them starts.
    const int monthsLeft = bar->x();
    const int statementTop = view.tabRows().years.front().rect.bottom();
    static const QRegularExpression kMonthText(
        QStringLiteral("^(\\(?-?[0-9,]+(\\.[0-9]+)?\\)?|-\\s*|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|"
                       "Oct|Nov|Dec|Total|%)$"));
    for (const int scroll :
         {bar->singleStep(), 3 * bar->singleStep(), bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(scroll);
        int columnTexts = 0;
        for (const DrawnText &t : DrawnTextRecorder::Of(view)) {
            if (t.position.y() <= statementTop || !kMonthText.match(t.text).hasMatch())
                continue;
            ++columnTexts;
            QVERIFY2(t.position.x() >= monthsLeft,
                     qPrintable(QStringLiteral("\"%1\" at %2, scrolled %3")
                                    .arg(t.text)
                                    .arg(t.position.x())
                                    .arg(scroll)));
        }
        QVERIFY(columnTexts > 0);
    }
}

QTEST_MAIN(RenderTest)
#include "render_test.moc"
