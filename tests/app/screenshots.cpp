// Draws the screenshots that software centres show: the example workbook's statement and its
// Graphs page in the program's window, off screen, at a fixed size.
//
// Usage: flowmere-screenshots OUTDIR EXAMPLE.cfs
#include "app/document/cflowmerestddoc.h"
#include "app/frame/cflowmerestdframe.h"
#include "app/frame/recentfilelist.h"
#include "model/workbook.h"
#include "storage/document.h"
#include "view/cflowmerestdview.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Save(QWidget &window, const QString &path)
{
    QApplication::processEvents();
    if (!window.grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: flowmere-screenshots OUTDIR EXAMPLE.cfs\n");
        return 2;
    }
    const QDir out(arguments[1]);
    // Settings and recovery copies of its own: the user's are neither read nor written.
    QTemporaryDir home;
    QSettings settings(home.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    CFlowmereStdDoc document(home.path() + QLatin1Char('/'));
    RecentFileList recent;
    CFlowmereStdFrame frame(settings, document, recent);
    frame.resize(1280, 800);
    frame.show();
    if (!frame.openDocument(arguments[2])) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(arguments[2]));
        return 1;
    }
    auto *view = frame.findChild<CFlowmereStdView *>();
    if (!view || !Save(frame, out.filePath(QStringLiteral("statement.png"))))
        return 1;
    // The tab after the last year is the Graphs page.
    view->SetSelectedYear(document.workbook()->root->YearCount());
    return Save(frame, out.filePath(QStringLiteral("graphs.png"))) ? 0 : 1;
}
