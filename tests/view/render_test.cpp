// The statement view drawn off screen: the example workbook at two zooms and a consolidated
// selection (PNGs beside the test binary), and the mouse on tabs and rows.
#include <cstdlib>

#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "model/workbook.h"
#include "statement/qt/cflowmerestdview.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"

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
    QSignalSpy modified(&view, &CFlowmereStdView::documentModified);

    // 6 right and 6 up cancel out: no drag, nothing moves.
    const QPoint press = tabs[1].rect.center();
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press + QPoint(6, -6));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, press + QPoint(6, -6));
    QCOMPARE(modified.count(), 0);
    QCOMPARE(name(0), first);

    // Dropped just past the third tab's left edge: scenario 0 lands after scenario 1.
    const QPoint drop(tabs[2].rect.left() + (press.x() - tabs[1].rect.left()) + 5, press.y());
    QTest::mousePress(&view, Qt::LeftButton, {}, press);
    QTest::mouseMove(&view, press + QPoint(10, 0));
    QTest::mouseMove(&view, drop);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, drop);
    QCOMPARE(modified.count(), 1);
    QCOMPARE(name(1), first);
    QCOMPARE(view.SelectedScenario(), 1);
}

QTEST_MAIN(RenderTest)
#include "render_test.moc"
