// Print jobs read back page by page: each page is drawn on a device that records its texts, so
// a test sees which statement, strip and rows landed on which sheet.
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "model/workbook.h"
#include "statement/lowestbalance.h"
#include "statement/statement.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "view/cflowmerestdview.h"
#include "view/cprintjob.h"

#include "../support/drawntext.h"

using namespace Qt::StringLiterals;

namespace {

using View::CPrintJob;
using View::PrintSheets;
using View::SheetContent;

// Tests look for this colour to tell a selected tab or a column heading from the same words drawn
// elsewhere on the page.
const QColor kAccent(200, 0, 0);

using Page = std::vector<DrawnText>;

// Every page of a job on sheets of size pixels at 96 dpi, without margins.
std::vector<Page> PrintAll(CFlowmereStdView &view, QSize size)
{
    // One job serves all pages, numbered from 1, until PrintPage returns false. The limit of 500
    // keeps a job that never ends from hanging the test; a result of exactly 500 pages would mean
    // that the limit was reached.
    CPrintJob job(view);
    std::vector<Page> pages;
    for (int n = 1; n <= 500; ++n) {
        // A new recorder for each page keeps the pages' texts apart.
        DrawnTextRecorder device(size);
        QPainter painter(&device);
        if (!job.PrintPage(painter, SheetContent(device, {}), n))
            break;
        // The painter is ended before the texts are read, so the page is complete by then.
        painter.end();
        pages.push_back(device.texts());
    }
    return pages;
}

// The text must match in full. Without a colour, any drawing of it counts.
bool Has(const Page &page, const QString &text, std::optional<QColor> colour = std::nullopt)
{
    return std::any_of(page.begin(), page.end(), [&](const DrawnText &t) {
        return t.text == text && (!colour || t.colour == *colour);
    });
}

// The texts drawn at the left edge of the description column, top to bottom.
QStringList DescriptionColumn(const Page &page, qreal left)
{
    QStringList texts;
    // Texts stay in the order in which they were drawn; nothing is sorted here, so a page that
    // draws its rows out of order shows up in a comparison. The half pixel allows for fractional
    // positions.
    for (const DrawnText &t : page) {
        if (qAbs(t.position.x() - left) < 0.5)
            texts << t.text;
    }
    return texts;
}

// The heading's own x gives the column's left edge, so tests need not know the page geometry.
// Returns -1 if the page has no such heading.
qreal DescriptionLeft(const Page &page)
{
    for (const DrawnText &t : page) {
        if (t.text == QLatin1String("Description"))
            return t.position.x();
    }
    return -1;
}

// The tab labels of a scenario, company and year as the view writes them.
struct Labels
{
    QString scenario, company, year;
};

// Accepts the same indexes as the tabs: -1 for a consolidated scenario or company, and the year
// count for Graphs.
Labels LabelsOf(const Database::CPERT &root, int scenario, int company, int year)
{
    const Database::CScenario &s = root.GetTabView(0).GetScenario(scenario);
    Labels labels;
    labels.scenario =
        QStringLiteral("%1 (Wt = %2)").arg(QString::fromStdU16String(s.GetName())).arg(s.weighting);
    // Company names are read from the first scenario whichever one is asked for, and the year's
    // number below from the scenario's first company.
    labels.company =
        QString::fromStdU16String(root.GetTabView(0).GetScenario(0).GetCompany(company).GetName());
    labels.year = year < root.YearCount()
        ? QString::number(s.GetCompany(0).GetYear(year).yearNumber)
        : QStringLiteral("Graphs");
    return labels;
}

// Builds the expected statement straight from the model, without the view or the print job.
// Recalculate comes first because the statement is built from the model's computed figures.
Statement::CashFlowStatement StatementOf(Storage::Document &document, int scenario, int company,
                                         int year)
{
    document.root->Recalculate();
    const Database::CCompany &c =
        document.root->GetTabView(0).GetScenario(scenario).GetCompany(company);
    return Statement::BuildStatement(c.GetYear(year),
                                     Statement::ReadStatementOptions(*document.root, c));
}

using Triple = std::array<int, 3>; // scenario, company, year

} // namespace

// Qt Test keeps the values of a data row as QVariants, which need these types declared. The macro
// has to stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(View::PrintSettings)
Q_DECLARE_METATYPE(Storage::SyntheticShape)
Q_DECLARE_METATYPE(Triple)
Q_DECLARE_METATYPE(QList<Triple>)

class PrintJobTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a workbook shape (scenarios, companies and years come first), the selection
    // before printing, the settings and the pages expected. The settings are, in order, all
    // scenarios, all companies, all years, cashflow and graphs.
    void pagesComeInScenarioCompanyYearOrder_data()
    {
        QTest::addColumn<Storage::SyntheticShape>("shape");
        QTest::addColumn<Triple>("selected");
        QTest::addColumn<View::PrintSettings>("settings");
        QTest::addColumn<QList<Triple>>("pages");
        const int graphs3 = 3; // the Graphs tab of a workbook of three years
        // All scenarios are printed although scenario 1 is selected. With a single company there
        // is no consolidated one, so the company stays 0.
        QTest::newRow("all scenarios: consolidated first")
            << Storage::SyntheticShape{2, 1, 1, 2, 1} << Triple{1, 0, 0}
            << View::PrintSettings{true, false, false, true, false}
            << QList<Triple>{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
        // Three scenarios and three companies, counting the consolidated ones, make nine pages.
        // The year is 1 on each, the Graphs tab of a workbook with one year.
        QTest::newRow("graphs only: one page a company and scenario")
            << Storage::SyntheticShape{2, 2, 1, 2, 1} << Triple{0, 0, 0}
            << View::PrintSettings{true, true, true, false, true}
            << QList<Triple>{{-1, -1, 1}, {-1, 0, 1}, {-1, 1, 1}, {0, -1, 1}, {0, 0, 1},
                             {0, 1, 1},   {1, -1, 1}, {1, 0, 1},  {1, 1, 1}};
        // The selected year 1 does not matter when all years are printed. The graphs cover the
        // years together, so they add one page at the end, not one a year.
        QTest::newRow("all years, then the Graphs page")
            << Storage::SyntheticShape{1, 1, 3, 2, 1} << Triple{0, 0, 1}
            << View::PrintSettings{false, false, true, true, true}
            << QList<Triple>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, graphs3}};
        // Only the selected year 2 is printed, followed by the Graphs page with index 3.
        QTest::newRow("current year and its graphs")
            << Storage::SyntheticShape{1, 1, 3, 2, 1} << Triple{0, 0, 2}
            << View::PrintSettings{false, false, false, true, true}
            << QList<Triple>{{0, 0, 2}, {0, 0, graphs3}};
        // Every scenario prints the company that was chosen, not the consolidated one.
        QTest::newRow("all scenarios, current company")
            << Storage::SyntheticShape{2, 3, 2, 2, 1} << Triple{0, 1, 1}
            << View::PrintSettings{true, false, false, true, false}
            << QList<Triple>{{-1, 1, 1}, {0, 1, 1}, {1, 1, 1}};
        // The selected scenario 1 stays fixed while the company runs from the consolidated -1 to
        // 1.
        QTest::newRow("all companies of the current scenario")
            << Storage::SyntheticShape{2, 2, 1, 2, 1} << Triple{1, 0, 0}
            << View::PrintSettings{false, true, false, true, false}
            << QList<Triple>{{1, -1, 0}, {1, 0, 0}, {1, 1, 0}};
    }

    void pagesComeInScenarioCompanyYearOrder()
    {
        QFETCH(Storage::SyntheticShape, shape);
        QFETCH(Triple, selected);
        QFETCH(View::PrintSettings, settings);
        QFETCH(QList<Triple>, pages);
        Storage::Document document = Storage::SynthesizeWorkbook(shape);
        CFlowmereStdView view(&document);
        view.SetSelectedScenario(selected[0]);
        view.SetSelectedCompany(selected[1]);
        view.SetSelectedYear(selected[2]);
        // printSettings() gives access to the view's own settings, so the job created later in
        // PrintAll finds these values there.
        view.printSettings() = settings;

        // Sheets large enough for a whole statement: one page each.
        const std::vector<Page> printed = PrintAll(view, QSize(3000, 4000));
        // A failed QCOMPARE leaves the test function, so the loop below never reads past the pages
        // that were printed.
        QCOMPARE(int(printed.size()), int(pages.size()));
        for (int i = 0; i < pages.size(); ++i) {
            const auto [scenario, company, year] = pages[i];
            const Labels labels = LabelsOf(*document.root, scenario, company, year);
            // The selected tab of each row has its label in the accent colour.
            QVERIFY2(Has(printed[size_t(i)], labels.scenario, kAccent),
                     qPrintable(labels.scenario));
            QVERIFY2(Has(printed[size_t(i)], labels.company, kAccent), qPrintable(labels.company));
            QVERIFY2(Has(printed[size_t(i)], labels.year, kAccent), qPrintable(labels.year));
        }
        // The view shows what it showed before the job.
        QCOMPARE(view.selection().scenario, selected[0]);
        QCOMPARE(view.selection().company, selected[1]);
        QCOMPARE(view.selection().year, selected[2]);
    }

    void nothingToPrintGivesNoPages_data()
    {
        QTest::addColumn<View::PrintSettings>("settings");
        QTest::addColumn<bool>("graphsTab");
        // Everything is chosen in breadth, but neither cashflow nor graphs is, so there is nothing
        // to draw.
        QTest::newRow("neither ticked")
            << View::PrintSettings{true, true, true, false, false} << false;
        // Only the current year's cashflow is asked for, and on the Graphs tab no year is current.
        QTest::newRow("cashflow of the current year on the Graphs tab")
            << View::PrintSettings{true, true, false, true, false} << true;
    }

    void nothingToPrintGivesNoPages()
    {
        QFETCH(View::PrintSettings, settings);
        QFETCH(bool, graphsTab);
        Storage::Document document = Storage::SynthesizeWorkbook({2, 2, 2, 2, 1});
        CFlowmereStdView view(&document);
        // The year count is one past the last year's index and so selects the Graphs tab.
        if (graphsTab)
            view.SetSelectedYear(document.root->YearCount());
        view.printSettings() = settings;
        CPrintJob job(view);
        QVERIFY(job.IsEmpty());
        QCOMPARE(job.maxPage(), 0);
        DrawnTextRecorder device(QSize(800, 600));
        QPainter painter(&device);
        // Asking for page 1 of an empty job must fail and also leave the sheet untouched, which
        // the empty list of texts below confirms.
        QVERIFY(!job.PrintPage(painter, SheetContent(device, {}), 1));
        painter.end();
        QVERIFY(device.texts().empty());
    }

    void aWideStatementContinuesOnStripsWithoutTaxCodes()
    {
        Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 2, 1});
        CFlowmereStdView view(&document);
        view.printSettings() = {false, false, false, true, false};
        // 3000 pixels hold all rows, so the statement breaks only across its width and each page
        // is one strip.
        const std::vector<Page> pages = PrintAll(view, QSize(700, 3000));
        QVERIFY(pages.size() >= 2);

        const QString tax = QStringLiteral("GST");
        QVERIFY(Has(pages.front(), tax, kAccent)); // the tax code column's heading
        const QStringList months{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                 u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
        // Counts, for each month, the pages on which its heading appears. A page adds at most 1,
        // so a total of 1 means that no month was lost or repeated between strips.
        QMap<QString, int> seen;
        for (size_t i = 0; i < pages.size(); ++i) {
            // The description column is repeated on every strip, so its heading and the first
            // section title are found on each page.
            QVERIFY(Has(pages[i], QStringLiteral("Description")));
            QVERIFY(Has(pages[i], QStringLiteral("INCOME")));
            if (i > 0)
                QVERIFY2(!Has(pages[i], tax, kAccent), "tax codes only on the first strip");
            for (const QString &month : months)
                seen[month] += Has(pages[i], month, kAccent) ? 1 : 0;
        }
        // Every month is headed on exactly one strip; the Total closes the last one.
        for (const QString &month : months)
            QCOMPARE(seen[month], 1);
        // The accent colour picks out the column heading, so a row label with the same word would
        // not count.
        QVERIFY(Has(pages.back(), QStringLiteral("Total"), kAccent));
        QVERIFY(!Has(pages.front(), QStringLiteral("Total"), kAccent));
    }

    void aLongStatementPutsEveryRowOnExactlyOneSheet_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("a few sheets") << 500;
        QTest::newRow("many sheets") << 320;
        // The tabs and headings fill the sheet: one row a sheet, and the job still ends.
        QTest::newRow("no room below the headings") << 150;
    }

    void aLongStatementPutsEveryRowOnExactlyOneSheet()
    {
        QFETCH(int, height);
        Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 1, 6, 2});
        document.root->Recalculate(); // the view prints what its owner computed
        CFlowmereStdView view(&document);
        view.printSettings() = {false, false, false, true, false};
        // The width of 3000 takes all columns on one strip, so pages follow one another only
        // downwards.
        const std::vector<Page> pages = PrintAll(view, QSize(3000, height));
        QVERIFY(pages.size() > 1);
        // PrintAll stops at 500 pages, so fewer than that shows that the job ended by itself.
        QVERIFY(pages.size() < 500);

        const Statement::CashFlowStatement statement = StatementOf(document, 0, 0, 0);
        // Labels in statement order, which is also the order expected on paper. Section titles are
        // kept separately to check the last row of each sheet.
        QStringList expected;
        QStringList titles;
        for (const auto &line : statement.lines) {
            expected << QString::fromStdU16String(line.label);
            if (line.kind == Statement::LineKind::SectionTitle)
                titles << expected.back();
        }
        // The lowest-balance line follows the bank block's last row.
        expected.insert(expected.indexOf(QStringLiteral("O/D Limit")) + 1,
                        QString::fromStdString(Statement::LowestBalanceText(
                            Statement::FindLowestBalance(*document.root, 0, 0),
                            document.root->showCents != 0, document.root->showBrackets != 0)));
        QStringList printed;
        for (size_t i = 0; i < pages.size(); ++i) {
            QStringList column = DescriptionColumn(pages[i], DescriptionLeft(pages[i]));
            // Each sheet repeats the heading, which is not a row of the statement and has to go
            // before the rows are joined. The check also fails if a sheet has no heading at all.
            QVERIFY(column.removeOne(QStringLiteral("Description")));
            // A section title never ends a sheet unless it is all the sheet holds.
            if (height >= 320 && i + 1 < pages.size() && column.size() > 1)
                QVERIFY2(!titles.contains(column.back()), qPrintable(column.back()));
            printed += column;
        }
        // Comparing the joined list as a whole catches a row that is missing, printed twice or out
        // of order, even where two rows share a label.
        QCOMPARE(printed, expected);
    }

    // A print preview may ask for pages in any order, while each page's place depends on where the
    // ones before it ended. Going back must therefore give the same page as a run from the start.
    void anEarlierPageIsLaidOutAgainFromTheStart()
    {
        Storage::Document document = Storage::SynthesizeWorkbook({2, 1, 1, 4, 3});
        CFlowmereStdView view(&document);
        view.printSettings() = {true, false, false, true, true};
        // Small in both directions, so the pages include both strips and further sheets.
        const QSize size(700, 400);
        const std::vector<Page> fresh = PrintAll(view, size);
        // The list below asks for page 4 and for the last page, which must be a later one.
        QVERIFY(fresh.size() > 4);

        // Only the words and their order are compared, not positions or colours.
        const auto texts = [](const Page &page) {
            QStringList list;
            for (const DrawnText &t : page)
                list << t.text;
            return list;
        };
        CPrintJob job(view);
        // The order goes back twice, from 4 to 2 and from 3 to 1, steps forward once, then jumps
        // to the last page, skipping those between.
        for (int n : {4, 2, 3, 1, int(fresh.size())}) {
            DrawnTextRecorder device(size);
            QPainter painter(&device);
            QVERIFY(job.PrintPage(painter, SheetContent(device, {}), n));
            painter.end();
            QCOMPARE(texts(device.texts()), texts(fresh[size_t(n - 1)]));
        }
        // By now the last page has been printed, so maxPage must equal the number of pages, and
        // the page after it must be refused.
        QCOMPARE(job.maxPage(), int(fresh.size()));
        DrawnTextRecorder device(size);
        QPainter painter(&device);
        QVERIFY(!job.PrintPage(painter, SheetContent(device, {}), int(fresh.size()) + 1));
    }

    void graphsOnlyClearsAllYears()
    {
        Storage::Document document = Storage::SynthesizeWorkbook({1, 1, 2, 2, 1});
        CFlowmereStdView view(&document);
        // All years is set together with graphs alone. The Graphs page does not depend on a year,
        // so two years still give one page, and printing clears the setting in the view itself,
        // where it stays cleared.
        view.printSettings() = {false, false, true, false, true};
        QCOMPARE(int(PrintAll(view, QSize(1000, 800)).size()), 1);
        QVERIFY(!view.printSettings().allYears);
    }

    void theContentStaysInsideThePrintersPrintableArea()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        // With page margins set, the printer's width and height are those of the area inside them,
        // and its origin is that area's corner, not the paper's.
        const QRect printable(0, 0, printer.width(), printer.height());

        // Margins of 0: the printable area's edge, never beyond it.
        QCOMPARE(SheetContent(printer, {}), printable);
        // 25 mm from the paper's edge is 25 mm less the printer's border inside the area: at
        // 1200 dpi, 1181 pixels less 467 for the 10 mm border (which Qt keeps as 28 points).
        QCOMPARE(printer.logicalDpiX(), 1200);
        const QRect content = SheetContent(printer, {25, 25, 25, 25});
        QCOMPARE(content.left(), 714);
        QCOMPARE(content.top(), 714);
        // Both right edges are inclusive in QRect, so their difference is the plain distance, with
        // no pixel to add.
        QCOMPARE(printable.right() - content.right(), 714);
        QCOMPARE(printable.bottom() - content.bottom(), 714);
    }

    void theExampleWorkbookPrintsToAPdfFile()
    {
        Storage::Document document =
            Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs");
        // Only the top and left margins are changed; the others stay as the file has them.
        document.root->marginTop = document.root->marginLeft = 15;
        CFlowmereStdView view(&document);
        view.printSettings() = {true, true, true, true, true};

        // The directory and the PDF in it are deleted when this object goes out of scope.
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setOutputFileName(dir.filePath(QStringLiteral("example.pdf")));
        // Prints to the file and returns the number of pages, which is checked below against the
        // file itself.
        const int pages = PrintSheets(view, printer);
        QVERIFY(pages > 0);

        QFile pdf(printer.outputFileName());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the search.
        const QString content = QString::fromLatin1(pdf.readAll());
        QVERIFY(content.startsWith(QLatin1String("%PDF")));
        // Each page is an object of type /Page. The last part of the pattern leaves out /Pages,
        // the type of the tree nodes that hold them. The count depends on these objects standing
        // uncompressed in the file.
        QCOMPARE(int(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")))),
                 pages);
    }
};

// The views are widgets, so the generated main has to create an application object before any test
// runs.
QTEST_MAIN(PrintJobTest)
#include "printjob_test.moc"
