// A click on a tab of the statement view repaints it once: a second paint would double the
// time a large workbook takes to answer the click.
#include "app/frame/cflowmerestdframe.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"

#include "framedesk.h"

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A synthetic workbook with several scenarios, companies and years, open in the frame.
struct Desk : FrameDesk
{
    Desk()
    {
        path = data.path() + QStringLiteral("/tabs.cfs");
        const std::vector<uint8_t> bytes =
            Storage::StoreDocument(Storage::SynthesizeWorkbook({3, 3, 3, 12, 7}));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        file.close();
        frame.resize(1000, 700);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            qWarning("the frame was not shown");
        if (!frame.openDocument(path))
            qWarning("the fixture did not open");
        settle();
    }
    CFlowmereStdView *view() { return frame.view(); }
    // Lets every pending update, layout and paint happen.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QTest::qWait(20);
    }

    QString path;
};

// The centre of the tab of row (0 scenarios, 1 companies, 2 years) with element index.
std::optional<QPoint> TabCentre(const CFlowmereStdView &view, int row, int index)
{
    const View::TabRows &tabs = view.tabRows();
    const std::vector<View::Tab> *rows[3] = {&tabs.scenarios, &tabs.companies, &tabs.years};
    for (const View::Tab &tab : *rows[row]) {
        if (tab.index == index)
            return tab.rect.center();
    }
    return std::nullopt;
}

} // namespace

class ViewPaintTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aTabClickPaintsOnce()
    {
        Desk desk;
        CFlowmereStdView *view = desk.view();
        QVERIFY(view);
        QVERIFY(view->StatementShown());
        const QLabel *lowest = desk.frame.findChild<QLabel *>(QStringLiteral("LowestBalance"));
        QVERIFY(lowest);
        PaintCounter paints(view);

        // Each click changes the selection, and with it the statement and its lowest balance;
        // the year clicks also lay the columns out anew, and a consolidated company drops the
        // tax code column, which changes the horizontal bar's range.
        struct Click
        {
            const char *name;
            int row;
            int index;
        };
        const Click clicks[] = {
            {"company 1", 1, 1},
            {"scenario 2", 0, 2},
            {"year 2", 2, 2},
            {"company 2", 1, 2},
            {"year 0", 2, 0},
            {"consolidated company", 1, -1},
            {"consolidated scenario", 0, -1},
            {"year 1", 2, 1},
            {"company 0", 1, 0},
            {"Graphs", 2, 3},
            {"year 0 after Graphs", 2, 0},
        };
        for (const Click &click : clicks) {
            const auto centre = TabCentre(*view, click.row, click.index);
            QVERIFY2(centre, click.name);
            paints.count = 0;
            QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *centre);
            Desk::settle();
            const int selected[3] = {view->SelectedScenario(), view->SelectedCompany(),
                                     view->SelectedYear()};
            QVERIFY2(selected[click.row] == click.index, click.name);
            QVERIFY2(!lowest->text().isEmpty(), click.name);
            QVERIFY2(paints.count == 1,
                     qPrintable(QStringLiteral("%1: %2 paints")
                                    .arg(QString::fromLatin1(click.name))
                                    .arg(paints.count)));
        }
    }

    // Scrolled down, a click on another company keeps the position: the bars are not
    // placed again, so nothing but the one paint follows.
    void aTabClickWhileScrolledPaintsOnce()
    {
        Desk desk;
        CFlowmereStdView *view = desk.view();
        QVERIFY(view);
        QScrollBar *bar = view->verticalBar();
        QVERIFY(bar->isVisible());
        bar->setValue(bar->maximum() / 2);
        Desk::settle();
        PaintCounter paints(view);
        const auto centre = TabCentre(*view, 1, 2);
        QVERIFY(centre);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, *centre);
        Desk::settle();
        QCOMPARE(view->SelectedCompany(), 2);
        QCOMPARE(paints.count, 1);
    }
};

QObject *MakeViewPaintTest()
{
    return new ViewPaintTest;
}

#include "viewpaint_test.moc"
