// What the screen keeps from one paint to the next (text layouts, the scroll bars' drawings, the
// page with its tabs) must draw exactly what drawing afresh draws, and never go stale.
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include "model/workbook.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/keptscrollbar.h"
#include "view/textcache.h"

namespace {

QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage Grab(QWidget &widget)
{
    QImage image = Blank(widget.size());
    widget.render(&image);
    return image;
}

} // namespace

class KeptDrawingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keptTextsDrawAsDrawTextOnEveryPainter();
    void keptScrollBarDrawsAsAScrollBarDoes();
    void keptPageFollowsTheTabs();
};

// A window's painter says left to right and an image's automatic; the kept layouts serve both,
// alternately, and each draws what drawText draws.
void KeptDrawingTest::keptTextsDrawAsDrawTextOnEveryPainter()
{
    struct Case
    {
        QString text;
        int flags;
    };
    const Case cases[] = {
        {QStringLiteral("1,234,567"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("(12,345.67)"), Qt::AlignRight | Qt::AlignTop},
        {QStringLiteral("-"), Qt::AlignHCenter | Qt::AlignVCenter},
        {QStringLiteral("Net Cash Flow"), Qt::AlignLeft | Qt::AlignTop},
        {QStringLiteral("Total"), Qt::AlignHCenter | Qt::AlignBottom},
        // Too wide for its rectangle: clipped as drawText clips it.
        {QStringLiteral("A description far too long for its cell"), Qt::AlignLeft | Qt::AlignTop},
    };
    const QRect rect(4, 3, 120, 22);
    View::TextCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
            for (const Case &c : cases) {
                QImage kept = Blank(QSize(130, 30));
                QImage drawn = kept;
                {
                    QPainter painter(&kept);
                    painter.setLayoutDirection(direction);
                    cache.Draw(painter, rect, c.flags, c.text);
                }
                {
                    QPainter painter(&drawn);
                    painter.setLayoutDirection(direction);
                    painter.drawText(rect, c.flags, c.text);
                }
                QVERIFY2(kept == drawn, qPrintable(c.text));
            }
        }
    }
}

// The same bar drawn by Qt and kept, through changes of position, range, size and state.
void KeptDrawingTest::keptScrollBarDrawsAsAScrollBarDoes()
{
    View::KeptScrollBar kept(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    struct Step
    {
        int maximum;
        int value;
        int pageStep;
        QSize size;
        bool enabled;
    };
    const Step steps[] = {
        {1000, 0, 100, {17, 400}, true},     {1000, 0, 100, {17, 400}, true}, // kept
        {1000, 350, 100, {17, 400}, true},   {1000, 1000, 100, {17, 400}, true},
        {5000, 1000, 400, {17, 400}, true},  {5000, 1000, 400, {17, 250}, true},
        {5000, 1000, 400, {17, 250}, false}, {5000, 1000, 400, {17, 250}, true},
    };
    for (const Step &step : steps) {
        for (QScrollBar *bar : {static_cast<QScrollBar *>(&kept), &plain}) {
            bar->setRange(0, step.maximum);
            bar->setPageStep(step.pageStep);
            bar->setValue(step.value);
            bar->resize(step.size);
            bar->setEnabled(step.enabled);
        }
        QCOMPARE(Grab(kept), Grab(plain));
    }
}

// After other tabs, focus and sizes, the view draws what a view showing the same for the first
// time draws.
void KeptDrawingTest::keptPageFollowsTheTabs()
{
    Storage::Document document = Storage::SynthesizeWorkbook({3, 3, 2, 3, 1});
    CFlowmereStdView used(&document);
    used.resize(1000, 600);
    Grab(used);
    used.SetSelectedCompany(2);
    Grab(used);
    used.resize(900, 640);
    Grab(used);
    used.SetSelectedScenario(1);
    used.SetSelectedYear(1);
    used.resize(1000, 600);
    Grab(used);
    document.root->GetTabView(0).GetScenario(1).name = u"Renamed";
    Grab(used);
    // Last, the focus alone: the selected scenario's tab takes the focus colours.
    used.setFocus();
    QTest::keyClick(&used, Qt::Key_Tab);

    CFlowmereStdView fresh(&document);
    fresh.resize(1000, 600);
    fresh.SetSelectedScenario(1);
    fresh.SetSelectedCompany(2);
    fresh.SetSelectedYear(1);
    fresh.setFocus();
    QTest::keyClick(&fresh, Qt::Key_Tab);
    QCOMPARE(used.selection().focus, fresh.selection().focus);
    QCOMPARE(Grab(used), Grab(fresh));
}

QTEST_MAIN(KeptDrawingTest)
#include "keptdrawing_test.moc"
