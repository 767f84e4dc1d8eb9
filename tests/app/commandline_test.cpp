// The desktop program started as a process without a display: --help, --version and --pdf.
#include "app/frame/cmainframe.h"

#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "view/graphspage.h"

#include "pdfsupport.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Example = QStringLiteral(FLOWMERE_SOURCE_DIR "/examples/example.cfs");

struct Run
{
    int status = -1; // -1: crashed or did not end
    QString out;
    QString err;
};

// The program as a script on a server runs it: no display of any kind, and a home of its own.
Run RunProgram(const QStringList &arguments)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FLOWMERE_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// The example with one line on its Graphs page, in a colour nothing else on the page has.
const QColor LineColour(20, 160, 220);

QString ExampleWithOneLine(const QTemporaryDir &dir)
{
    Storage::Document document = Storage::LoadDocumentFile(Example.toStdString());
    document.graphShown.fill(false);
    document.graphShown[13] = true; // "Bank A/C"
    document.graphColour[13] = LineColour.red() | LineColour.green() << 8 | LineColour.blue() << 16;
    const QString path = dir.filePath(QStringLiteral("one-line.cfs"));
    Storage::SaveDocumentFile(document, path.toStdString());
    return path;
}

// The line of a statement page with the column headings.
QString HeadingLine(const QString &page)
{
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("Description")))
            return line;
    }
    return {};
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("says");
        QTest::newRow("--help") << QStringLiteral("--help")
                                << QStringLiteral("flowmere --pdf OUT.pdf [--scenario S");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("usage: flowmere");
        QTest::newRow("--version")
            << QStringLiteral("--version") << QStringLiteral("Flowmere Standard");
    }
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, says);
        const Run run = RunProgram({option});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(says), qPrintable(run.out));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    }

    void theExampleAsAPdfHoldsEveryPage()
    {
        // The paper is the default printer's; the pages below are counted on A4.
        QPrinter paper(QPrinter::HighResolution);
        CMainFrame::SetUpPrinter(paper);
        if (paper.pageLayout().pageSize().id() != QPageSize::A4)
            QSKIP("the default paper here is not A4");

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pack.pdf"));
        const Run run =
            RunProgram({QStringLiteral("--pdf"), pdf, QStringLiteral("--all"), Example});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // The consolidated scenario and the two scenarios, one company each: each of the two
        // years' statements on four sheets (two down, then the same two for the months that
        // did not fit across), then the company's Graphs page.
        QCOMPARE(PdfPages(pdf), 3 * (2 * 4 + 1));
        const QStringList pages = PdfPageTexts(pdf);
        QCOMPARE(pages.size(), 27);
        for (int scenario = 0; scenario < 3; ++scenario) {
            const int first = scenario * 9;
            // Down the first strip: the first section, then the bank block.
            QVERIFY(pages[first].contains(QStringLiteral("INCOME")));
            QVERIFY(pages[first + 1].contains(QStringLiteral("Closing Bank Balance")));
            // Across: the year's last months, without the first strip's.
            const QString headings = HeadingLine(pages[first + 2]);
            QVERIFY2(headings.contains(QStringLiteral("Mar"))
                         && headings.contains(QStringLiteral("Total"))
                         && !headings.contains(QStringLiteral("Apr")),
                     qPrintable(headings));
            // The Graphs page: its legend and its time axis, no statement.
            const QString &graphs = pages[first + 8];
            QVERIFY2(graphs.contains(QStringLiteral("Gross Surplus"))
                         && graphs.contains(
                             QRegularExpression(QStringLiteral("\\b[A-Z][a-z]{2} 2[678]\\b")))
                         && !graphs.contains(QStringLiteral("INCOME")),
                     qPrintable(graphs));
        }
        // The chart's lines are there to see, not only its dots.
        const QImage graphsPage = RenderPdfPage(pdf, 9, 300);
        const QColor income = View::GraphColour(Storage::kDefaultGraphColours[0]);
        const int longest = LongestRun(graphsPage, income);
        QVERIFY2(longest > 300, qPrintable(QString::number(longest)));
        // Nothing but the PDF was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("pack.pdf")});
    }

    void theGraphsPageOfAPdfHasVisibleLines()
    {
        QTemporaryDir dir;
        const QString workbook = ExampleWithOneLine(dir);
        const QString pdf = dir.filePath(QStringLiteral("graphs.pdf"));
        // The year after the last one is the Graphs tab.
        const Run run = RunProgram({QStringLiteral("--pdf"), pdf, QStringLiteral("--year"),
                                    QStringLiteral("2"), workbook});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(PdfPages(pdf), 1);
        const QImage page = RenderPdfPage(pdf, 1, 300);
        QVERIFY(!page.isNull());
        page.save(
            QDir(QStringLiteral(FLOWMERE_BINARY_DIR)).filePath(QStringLiteral("graphs-pdf.png")));
        // The dots alone would make runs of a few columns; the line joins them across the chart.
        const int longest = LongestRun(page, LineColour);
        QVERIFY2(longest > 300, qPrintable(QString::number(longest)));
    }

    void aPageWithoutMarginsKeepsThePrintersBorder()
    {
        // A new workbook's margins are 0; with no printer the border is a quarter of an inch.
        QTemporaryDir dir;
        Storage::Document document = Storage::LoadDocumentFile(Example.toStdString());
        Database::CPERT &root = *document.root;
        root.marginLeft = root.marginTop = root.marginRight = root.marginBottom = 0;
        const QString workbook = dir.filePath(QStringLiteral("edge.cfs"));
        Storage::SaveDocumentFile(document, workbook.toStdString());
        const QString pdf = dir.filePath(QStringLiteral("edge.pdf"));
        const Run run = RunProgram({QStringLiteral("--pdf"), pdf, workbook});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        constexpr int dpi = 150;
        const QImage page = RenderPdfPage(pdf, 1, dpi).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());
        // The ink's bounding box, from the paper's edges.
        int left = page.width(), top = page.height(), right = -1, bottom = -1;
        for (int y = 0; y < page.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(line[x]) < 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY(right >= 0);
        const double mm = 25.4 / dpi;
        QVERIFY2(left * mm >= 6.0, qPrintable(QString::number(left * mm)));
        QVERIFY2(top * mm >= 6.0, qPrintable(QString::number(top * mm)));
        QVERIFY2((page.width() - 1 - right) * mm >= 6.0,
                 qPrintable(QString::number((page.width() - 1 - right) * mm)));
        QVERIFY2((page.height() - 1 - bottom) * mm >= 6.0,
                 qPrintable(QString::number((page.height() - 1 - bottom) * mm)));
    }

    void aPdfThatCannotBeMadeLeavesNoFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString example = Example;
        QTest::newRow("no such data file")
            << QStringList{} << QStringLiteral("missing.cfs") << 1 << QStringLiteral("missing.cfs");
        QTest::newRow("not a data file")
            << QStringList{} << QStringLiteral("notes.cfs") << 1 << QStringLiteral("notes.cfs");
        QTest::newRow("no such scenario")
            << QStringList{QStringLiteral("--scenario"), QStringLiteral("7")} << example << 1
            << QStringLiteral("there is no scenario 7");
        QTest::newRow("no such company")
            << QStringList{QStringLiteral("--company"), QStringLiteral("-1")} << example << 1
            << QStringLiteral("there is no company -1");
        QTest::newRow("a year beyond the Graphs tab")
            << QStringList{QStringLiteral("--year"), QStringLiteral("3")} << example << 1
            << QStringLiteral("there is no year 3");
        QTest::newRow("--all with a year")
            << QStringList{QStringLiteral("--all"), QStringLiteral("--year"), QStringLiteral("1")}
            << example << 2 << QStringLiteral("--all prints everything");
        QTest::newRow("a year that is not a number")
            << QStringList{QStringLiteral("--year"), QStringLiteral("last")} << example << 2
            << QStringLiteral("--year needs a number");
        QTest::newRow("no data file") << QStringList{QStringLiteral("--all")} << QString() << 2
                                      << QStringLiteral("--pdf needs a data file");
    }
    void aPdfThatCannotBeMadeLeavesNoFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, dataFile);
        QFETCH(int, status);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile notes(dir.filePath(QStringLiteral("notes.cfs")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("shopping list\n");
        notes.close();
        // What stood at the output before stays as it was.
        const QString pdf = dir.filePath(QStringLiteral("pack.pdf"));
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old pack");
        old.close();

        QStringList arguments{QStringLiteral("--pdf"), pdf};
        arguments << options;
        if (!dataFile.isEmpty())
            arguments << (QDir::isAbsolutePath(dataFile) ? dataFile : dir.filePath(dataFile));
        const Run run = RunProgram(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.startsWith(QStringLiteral("flowmere: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old pack"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("notes.cfs"), QStringLiteral("pack.pdf")}));
    }

    void aPdfIntoAMissingFolderIsRefused()
    {
        QTemporaryDir dir;
        const Run run = RunProgram(
            {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("no/such/pack.pdf")), Example});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("Cannot write")), qPrintable(run.err));
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

QObject *MakeCommandLineTest()
{
    return new CommandLineTest;
}

#include "commandline_test.moc"
