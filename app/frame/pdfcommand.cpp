/*
 * Prints a workbook to PDF from the command line. It loads the file, recalculates it, sets up a
 * view with the chosen tabs or with everything, and hands that view with a page layout to
 * WritePdf. Each failure goes through Fail, which reports it and supplies the exit status.
 */
#include "app/frame/pdfcommand.h"

#include "app/frame/cmainframe.h"
#include "app/frame/commandline.h"
#include "model/workbook.h"
#include "storage/datafile.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"
#include "view/pdfexport.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <cstdio>
#include <exception>

namespace {

int Fail(const QString &file, const QString &message)
{
    // Both values go into one arg call, so a "%2" inside a file name is not taken for a place
    // marker.
    const QString line = QStringLiteral("flowmere: %1: %2\n").arg(file, message);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return 1;
}

// What the view's tabs offer: the consolidated entry only with two or more.
bool HasTab(int index, int count)
{
    // With three entries -1 to 2 are valid, with one only 0, and with none no index passes.
    return index >= (count > 1 ? -1 : 0) && index < count;
}

} // namespace

int RunPdfCommand(const CommandLine &line)
{
    const QString file = QDir::toNativeSeparators(line.file);
    Storage::Document document;
    try {
        document = Storage::LoadDocumentFile(
            Storage::ToPath(QFileInfo(line.file).absoluteFilePath().toStdU16String()));
    } catch (const std::exception &e) {
        return Fail(file, QString::fromUtf8(e.what()));
    }
    const Database::CPERT &root = *document.root;
    if (root.TabViewCount() == 0 || root.ScenarioCount() == 0)
        return Fail(file, QStringLiteral("the workbook has no scenario to print"));
    // A file holds the figures typed; the view prints the derived ones too.
    document.root->Recalculate();

    // The view works on document, which is declared earlier and therefore outlives it.
    CFlowmereStdView view(&document);
    View::PrintSettings &settings = view.printSettings();
    if (line.all) {
        // Switches on all five settings; the scenario, company and year of the command line are
        // not looked at.
        settings = {true, true, true, true, true};
    } else {
        if (!HasTab(line.scenario, root.ScenarioCount()))
            return Fail(file, QStringLiteral("there is no scenario %1").arg(line.scenario));
        if (!HasTab(line.company, root.CompanyCount()))
            return Fail(file, QStringLiteral("there is no company %1").arg(line.company));
        // Zero and the count itself are both valid: with three years, 0 to 3 pass.
        if (line.year < 0 || line.year > root.YearCount())
            return Fail(file, QStringLiteral("there is no year %1").arg(line.year));
        // Select first: StatementShown and GraphsShown are asked below for the tab these calls
        // choose.
        view.SetSelectedScenario(line.scenario);
        view.SetSelectedCompany(line.company);
        view.SetSelectedYear(line.year);
        // As Printing Options proposes for that tab: its statement, or its Graphs page.
        settings.cashflow = view.StatementShown();
        settings.graphs = view.GraphsShown();
    }

    QPrinter printer(QPrinter::HighResolution);
    // Must run before pageLayout is read. The printer serves here just as the source of that
    // layout.
    CMainFrame::SetUpPrinter(printer);
    const View::PdfResult result = View::WritePdf(view, printer.pageLayout(), line.pdf);
    if (!result.error.isEmpty())
        return Fail(file, result.error);
    return 0;
}
