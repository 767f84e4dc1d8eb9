// The Graphs page drawn off screen (PNGs beside the test binary): legend, palette and chart of
// the example workbook, the paper form, and the mouse on legend, palette and "Offset Year".
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "../support/drawntext.h"
#include "../support/viewedits.h"
#include "model/workbook.h"
#include "statement/format.h"
#include "statement/graphseries.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/graphspage.h"

namespace {

using Statement::kGraphLineCount;

const QColor kAccent(200, 0, 0);
const QColor kTabText(170, 170, 170);
// A colour no other part of the page uses.
const QColor kIncomeColour(10, 180, 90);

QImage Render(CFlowmereStdView &view, const QString &name)
{
    view.resize(1100, 700);
    const QImage image = view.grab().toImage();
    image.save(QStringLiteral(VIEW_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
    return image;
}

// A view on the Graphs page of document.
// The view draws what the document computed: its owner recalculates.
void ShowGraphs(CFlowmereStdView &view, Storage::Document &document)
{
    document.root->RecalculateChanges();
    view.SetSelectedYear(document.root->YearCount());
}

bool ContainsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

const DrawnText *FindText(const std::vector<DrawnText> &texts, const QString &text)
{
    for (const DrawnText &t : texts) {
        if (t.text.trimmed() == text.trimmed())
            return &t;
    }
    return nullptr;
}

QImage WhiteImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The time axis labels ("Jan 99") in the order they stand from left to right.
QStringList TimeLabels(std::vector<DrawnText> texts)
{
    static const QRegularExpression kLabel(QStringLiteral("^[A-Z][a-z]{2} \\d{2}$"));
    std::stable_sort(texts.begin(), texts.end(), [](const DrawnText &a, const DrawnText &b) {
        return a.position.x() < b.position.x();
    });
    QStringList labels;
    for (const DrawnText &t : texts) {
        if (kLabel.match(t.text).hasMatch())
            labels << t.text;
    }
    return labels;
}

// A label one year on: "Dec 99" becomes "Dec 00".
QString YearLater(const QString &label)
{
    return label.left(4)
        + QStringLiteral("%1").arg((label.mid(4).toInt() + 1) % 100, 2, 10, QChar(u'0'));
}

// A move with no button held (QTest would move the system cursor instead).
void Hover(QWidget &widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

QString Amount(int64_t value)
{
    return QString::fromStdString(Statement::FormatAmount(value, true, true));
}

} // namespace

class GraphsPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void palette_data();
    void palette();
    void exampleWorkbook();
    void noLineShownDrawsNoChart();
    void paperShowsOnlyTheShownLines();
    void legendAndPaletteTakeTheMouse();
    void offsetYearBoxTogglesTheLabels();
};

void GraphsPageTest::palette_data()
{
    // A palette of 60 x 30: six hue segments of 10 columns, the pure hue on row 15.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("magenta at the left") << 0 << 15 << QColor(255, 0, 255);
    QTest::newRow("half way to red") << 5 << 15 << QColor(255, 0, 128);
    QTest::newRow("red starts segment 1") << 10 << 15 << QColor(255, 0, 0);
    QTest::newRow("segment 2 fades red out") << 25 << 15 << QColor(128, 255, 0);
    QTest::newRow("last column") << 59 << 15 << QColor(229, 0, 255);
    QTest::newRow("white at the top") << 10 << 0 << QColor(255, 255, 255);
    QTest::newRow("near black at the bottom") << 10 << 29 << QColor(17, 0, 0);
    QTest::newRow("green lightened") << 30 << 5 << QColor(170, 255, 170);
}

void GraphsPageTest::palette()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QColor, colour);
    QCOMPARE(View::PaletteColour(column, row, 60, 30), colour);
    // The document keeps red in the lowest byte.
    QCOMPARE(View::GraphColour(View::GraphColourValue(colour)), colour);
}

void GraphsPageTest::exampleWorkbook()
{
    Storage::Document document =
        Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs");
    document.graphShown[Statement::kGraphIncome] = true;
    document.graphShown[Statement::kGraphGrossSurplus] = true;
    document.graphShown[Statement::kGraphBank] = true;
    document.graphColour[Statement::kGraphIncome] = View::GraphColourValue(kIncomeColour);
    CFlowmereStdView view(&document);
    ShowGraphs(view, document);
    const QImage image = Render(view, QStringLiteral("graphs"));
    const View::GraphsPageLayout &layout = view.graphsPage().layout();

    // Legend, palette, swatch and check box stack down the left; the chart lies to the right.
    QCOMPARE(layout.shownCount, 3);
    QVERIFY(!layout.palette.isEmpty());
    QCOMPARE(layout.palette.width() % 6, 0);
    QVERIFY(layout.palette.top() > layout.entries[kGraphLineCount - 1].bottom());
    QVERIFY(layout.mouseSwatch.top() > layout.palette.bottom());
    QVERIFY(layout.checkBox.top() > layout.mouseSwatch.bottom());
    QVERIFY(!layout.plot.isEmpty());
    QVERIFY(layout.plot.left() > layout.palette.right());
    QVERIFY(view.offsetYearBox()->isVisibleTo(&view));
    QCOMPARE(view.offsetYearBox()->geometry(), layout.checkBox);
    QCOMPARE(view.offsetYearBox()->size(), QSize(95, 20));
    QCOMPARE(view.offsetYearBox()->text(), QStringLiteral("Offset Year"));
    QVERIFY(!view.horizontalBar()->isVisibleTo(&view));
    QVERIFY(!view.verticalBar()->isVisibleTo(&view));

    // The palette on screen is the rule's, column by column.
    const int w = layout.palette.width();
    const int h = layout.palette.height();
    for (const QPoint p : {QPoint(0, h / 2), QPoint(w / 6, h / 2), QPoint(w / 2 + 3, h / 4),
                           QPoint(w - 1, h - 1), QPoint(w / 3, 0)}) {
        QCOMPARE(image.pixelColor(layout.palette.topLeft() + p),
                 View::PaletteColour(p.x(), p.y(), w, h));
    }
    QCOMPARE(image.pixelColor(layout.palette.left() + w / 6, layout.palette.top() + h / 2),
             QColor(255, 0, 0));

    // The income line is drawn in its colour inside the chart (dots reach a little beyond),
    // and its legend swatch too.
    QVERIFY(ContainsColour(image, layout.plot.adjusted(-5, -5, 5, 5), kIncomeColour));
    QVERIFY(ContainsColour(image, layout.entries[0], kIncomeColour));

    // Labels: every legend entry (shown ones in accent), the value axis' ends, the time axis.
    const std::vector<DrawnText> texts = DrawnTextRecorder::Of(view);
    const QStringList legend = {
        QStringLiteral("Income"),
        QStringLiteral("Direct Costs"),
        QStringLiteral("Gross Surplus"),
        QStringLiteral("Net Surplus Before Interest"),
        QStringLiteral("Net Movement Before GST"),
        QStringLiteral("GST"),
        QStringLiteral("Net Cash Movement"),
        QStringLiteral("Bank A/C"),
        QStringLiteral("Total Investments"),
        QStringLiteral("Total Loans"),
    };
    for (const QString &label : legend)
        QVERIFY2(FindText(texts, label), qPrintable(label));
    QCOMPARE(FindText(texts, QStringLiteral("Income"))->colour, kAccent);
    QCOMPARE(FindText(texts, QStringLiteral("Direct Costs"))->colour, kTabText);

    Database::CPERT &root = *document.root;
    root.Recalculate();
    const Statement::GraphSeries series = Statement::BuildGraphSeries(root, 0, 0, false);
    const Statement::GraphScale scale = Statement::MakeGraphScale(series, document.graphShown);
    QVERIFY2(FindText(texts, Amount(scale.max)), qPrintable(Amount(scale.max)));
    QVERIFY2(FindText(texts, Amount(scale.TickValue(1))), qPrintable(Amount(scale.TickValue(1))));
    QStringList expected;
    for (int i = 0; i <= series.Divisions(); ++i)
        expected << QString::fromStdString(Statement::TimeLabel(series, i));
    const QStringList drawn = TimeLabels(texts);
    QVERIFY(drawn.size() >= 2);
    for (const QString &label : drawn)
        QVERIFY2(expected.contains(label), qPrintable(label));
    // In order, one label interval apart.
    const qsizetype interval = expected.indexOf(drawn[1]) - expected.indexOf(drawn[0]);
    QVERIFY(interval >= 1);
    QCOMPARE(expected.indexOf(drawn.back()) - expected.indexOf(drawn[0]),
             interval * (drawn.size() - 1));
}

void GraphsPageTest::noLineShownDrawsNoChart()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 2, 2, 1});
    CFlowmereStdView view(&document);
    ShowGraphs(view, document);
    Render(view, QStringLiteral("graphs-none"));
    const View::GraphsPageLayout &layout = view.graphsPage().layout();
    QCOMPARE(layout.shownCount, 0);
    QVERIFY(layout.plot.isEmpty());
    QVERIFY(!layout.palette.isEmpty());
    QVERIFY(view.offsetYearBox()->isVisibleTo(&view));
    QVERIFY(TimeLabels(DrawnTextRecorder::Of(view)).isEmpty());

    // Another year tab puts the check box away again.
    view.SetSelectedYear(0);
    view.grab();
    QVERIFY(!view.offsetYearBox()->isVisibleTo(&view));
}

void GraphsPageTest::paperShowsOnlyTheShownLines()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 2, 1});
    document.root->Recalculate();
    const Statement::GraphSeries series = Statement::BuildGraphSeries(*document.root, 0, 0, false);
    View::GraphsPageInput input;
    input.series = &series;
    input.colours = document.graphColour;
    input.paper = true;

    QImage image(900, 600, QImage::Format_RGB32);
    const auto draw = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        const View::Sizes sizes = View::MakeSizes(100, image.logicalDpiX(), image.logicalDpiY(),
                                                  painter.fontMetrics().height());
        return View::DrawGraphsPage(painter, image.rect().adjusted(10, 10, -10, -10), sizes, input);
    };

    // Nothing shown: an empty page area.
    View::GraphsPageLayout layout = draw();
    QVERIFY(layout.plot.isEmpty());
    QCOMPARE(image, WhiteImage(image.size()));
    for (const QRect &entry : layout.entries)
        QVERIFY(entry.isEmpty());

    // Two lines: two entries one under the other, the chart, and no palette or check box.
    input.shown[Statement::kGraphIncome] = true;
    input.shown[Statement::kGraphLoans] = true;
    layout = draw();
    image.save(QStringLiteral(VIEW_OUTPUT_DIR "/graphs-paper.png"));
    QCOMPARE(layout.shownCount, 2);
    QVERIFY(!layout.entries[Statement::kGraphIncome].isEmpty());
    QVERIFY(layout.entries[Statement::kGraphDirectCosts].isEmpty());
    QVERIFY(layout.entries[Statement::kGraphLoans].top()
            > layout.entries[Statement::kGraphIncome].bottom());
    QVERIFY(layout.entries[Statement::kGraphLoans].top()
            < layout.entries[Statement::kGraphIncome].bottom() + 20);
    QVERIFY(layout.palette.isEmpty());
    QVERIFY(layout.checkBox.isEmpty());
    QVERIFY(!layout.plot.isEmpty());
    QVERIFY(ContainsColour(image, layout.plot.adjusted(-5, -5, 5, 5),
                           View::GraphColour(input.colours[Statement::kGraphIncome])));
}

void GraphsPageTest::legendAndPaletteTakeTheMouse()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 2, 2, 1});
    CFlowmereStdView view(&document);
    ShowGraphs(view, document);
    Render(view, QStringLiteral("graphs-mouse"));
    int edits = 0;
    ActAsFrame(view, document, edits);
    const auto layout = [&view] { return view.graphsPage().layout(); };
    const QRect palette = layout().palette;
    const auto colourAt = [&palette](QPoint p) {
        return View::GraphColourValue(View::PaletteColour(
            p.x() - palette.left(), p.y() - palette.top(), palette.width(), palette.height()));
    };
    const int before = document.graphColour[3];

    // A legend click toggles the line, chooses it for colour editing and marks the document.
    const QPoint entry = layout().entries[3].center();
    QTest::mouseClick(&view, Qt::LeftButton, {}, entry);
    QVERIFY(document.graphShown[3]);
    QCOMPARE(view.graphsPage().chosen(), 3);
    QCOMPARE(edits, 1);
    view.grab();
    QVERIFY(!layout().plot.isEmpty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, entry);
    QVERIFY(!document.graphShown[3]);
    QCOMPARE(edits, 2);
    view.grab();

    // A press on the palette colours the chosen line; dragging with the button held follows.
    const QPoint a = palette.topLeft() + QPoint(palette.width() / 5, palette.height() / 2);
    const QPoint b = palette.topLeft() + QPoint(palette.width() * 4 / 5, palette.height() / 3);
    const QPoint c = palette.topLeft() + QPoint(palette.width() / 2, palette.height() * 3 / 4);
    // The line shows the colour under the mouse; the document takes it at the release.
    QTest::mousePress(&view, Qt::LeftButton, {}, a);
    QVERIFY(colourAt(a) != before);
    QCOMPARE(View::GraphColourValue(Render(view, QStringLiteral("graphs-mouse"))
                                        .pixelColor(layout().entries[3].topLeft() + QPoint(2, 2))),
             colourAt(a));
    QTest::mouseMove(&view, b);
    QCOMPARE(document.graphColour[3], before);
    QCOMPARE(edits, 2); // the press and drag is one change, asked for at its end
    QTest::mouseRelease(&view, Qt::LeftButton, {}, b);
    QCOMPARE(document.graphColour[3], colourAt(b));
    QCOMPARE(edits, 3);
    // Without the button the swatch follows the mouse, the line keeps its colour.
    Hover(view, c);
    QCOMPARE(document.graphColour[3], colourAt(b));
    QCOMPARE(View::GraphColourValue(*view.graphsPage().colourUnderMouse()), colourAt(c));
    QCOMPARE(edits, 3);
    const QImage image = Render(view, QStringLiteral("graphs-mouse"));
    QCOMPARE(View::GraphColourValue(image.pixelColor(layout().mouseSwatch.center())), colourAt(c));
    QCOMPARE(View::GraphColourValue(image.pixelColor(layout().entries[3].topLeft() + QPoint(2, 2))),
             colourAt(b));

    // A press on the palette that leaves the colour as it was changes nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, b);
    QCOMPARE(edits, 3);

    // A press on a legend entry dragged onto the palette only toggles the entry.
    QTest::mousePress(&view, Qt::LeftButton, {}, entry);
    QVERIFY(document.graphShown[3]);
    QCOMPARE(edits, 4);
    QTest::mouseMove(&view, a);
    QTest::mouseMove(&view, c);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, c);
    QCOMPARE(document.graphColour[3], colourAt(b));
    QCOMPARE(edits, 4);

    // A press elsewhere drops the choice; the palette then colours nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(view.width() - 30, view.height() - 30));
    QCOMPARE(view.graphsPage().chosen(), -1);
    QTest::mouseClick(&view, Qt::LeftButton, {}, c);
    QCOMPARE(document.graphColour[3], colourAt(b));
    QCOMPARE(edits, 4);
}

void GraphsPageTest::offsetYearBoxTogglesTheLabels()
{
    Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 2, 2, 1});
    document.graphShown[Statement::kGraphBank] = true;
    CFlowmereStdView view(&document);
    ShowGraphs(view, document);
    Render(view, QStringLiteral("graphs-offset"));
    // On screen, where the box repaints itself (and the page under it) in its own click.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int edits = 0;
    ActAsFrame(view, document, edits);
    const QStringList plain = TimeLabels(DrawnTextRecorder::Of(view));
    QVERIFY(plain.size() >= 2);

    // Click after click, the box, the document and the labels go together: with the offset
    // every label names the year after; unticked, they are back.
    QCheckBox *box = view.offsetYearBox();
    for (int click = 1; click <= 6; ++click) {
        QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, box->geometry().center());
        const bool ticked = click % 2 == 1;
        QCOMPARE(box->isChecked(), ticked);
        QCOMPARE(document.offsetYear, ticked ? 1 : 0);
        QCOMPARE(edits, click);
        const QStringList labels = TimeLabels(DrawnTextRecorder::Of(view));
        QCOMPARE(labels.size(), plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i)
            QCOMPARE(labels[i], ticked ? YearLater(plain[i]) : plain[i]);
    }

    // A document that changes underneath is followed without counting as an edit.
    document.offsetYear = 1;
    view.repaint();
    QVERIFY(box->isChecked());
    QCOMPARE(edits, 6);
}

QTEST_MAIN(GraphsPageTest)
#include "graphspage_test.moc"
