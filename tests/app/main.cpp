/*
 * Runs the application's QtTest classes in one executable, either all of them or one picked on the
 * command line. A table maps each class name to a factory function; the loop creates one test
 * object at a time, hands it to QtTest with the remaining arguments and adds up the failures. The
 * process exit code tells success, failed tests and an unknown class name apart.
 */
#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <map>

// Declared by hand, so each signature must match the definition in its test's source file. A new
// test class needs both a declaration here and an entry in the table below.
QObject *MakeStartupTest();
QObject *MakePlacementTest();
QObject *MakeFontListsTest();
QObject *MakeDialogsTest();
QObject *MakeFrameTest();
QObject *MakeDocumentTest();
QObject *MakePrintingTest();
QObject *MakeExportTest();
QObject *MakeUpdateTest();
QObject *MakeHelpTest();
QObject *MakeCommandLineTest();
QObject *MakeEditTest();
QObject *MakeCompareTest();
QObject *MakeImportTest();
QObject *MakeListCtrlTest();
QObject *MakeNumberEditTest();
QObject *MakeTaxSetupTest();
QObject *MakeEditItemTest();
QObject *MakeCellEditTest();
QObject *MakeViewPaintTest();
QObject *MakeEditTransactionTest();
QObject *MakeKeysTest();
QObject *MakeThemeTest();
QObject *MakeAnalysisTest();
QObject *MakeTranslationTest();

// Runs the test class named by the first argument (all of them without one); the remaining
// arguments go to QtTest.
int main(int argc, char *argv[])
{
    // Nothing here may reach the user's own settings or data folder.
    QStandardPaths::setTestModeEnabled(true);
    // Created after test mode is switched on and before any test object, since widgets need a
    // QApplication. It outlives all the tests.
    QApplication application(argc, argv);
    // The map is sorted by name, so a full run starts with AnalysisTest whatever the order of the
    // entries here.
    const std::map<QString, std::function<QObject *()>> classes{
        {QStringLiteral("StartupTest"), MakeStartupTest},
        {QStringLiteral("PlacementTest"), MakePlacementTest},
        {QStringLiteral("FontListsTest"), MakeFontListsTest},
        {QStringLiteral("DialogsTest"), MakeDialogsTest},
        {QStringLiteral("FrameTest"), MakeFrameTest},
        {QStringLiteral("DocumentTest"), MakeDocumentTest},
        {QStringLiteral("PrintingTest"), MakePrintingTest},
        {QStringLiteral("ExportTest"), MakeExportTest},
        {QStringLiteral("UpdateTest"), MakeUpdateTest},
        {QStringLiteral("HelpTest"), MakeHelpTest},
        {QStringLiteral("CommandLineTest"), MakeCommandLineTest},
        {QStringLiteral("EditTest"), MakeEditTest},
        {QStringLiteral("CompareTest"), MakeCompareTest},
        {QStringLiteral("ImportTest"), MakeImportTest},
        {QStringLiteral("ListCtrlTest"), MakeListCtrlTest},
        {QStringLiteral("EditTransactionTest"), MakeEditTransactionTest},
        {QStringLiteral("NumberEditTest"), MakeNumberEditTest},
        {QStringLiteral("TaxSetupTest"), MakeTaxSetupTest},
        {QStringLiteral("EditItemTest"), MakeEditItemTest},
        {QStringLiteral("CellEditTest"), MakeCellEditTest},
        {QStringLiteral("ViewPaintTest"), MakeViewPaintTest},
        {QStringLiteral("KeysTest"), MakeKeysTest},
        {QStringLiteral("ThemeTest"), MakeThemeTest},
        {QStringLiteral("AnalysisTest"), MakeAnalysisTest},
        {QStringLiteral("TranslationTest"), MakeTranslationTest},
    };
    QStringList arguments = QApplication::arguments();
    QString only;
    // takeAt removes the class name because QtTest would read it as the name of a test function.
    // "KeysTest -v2" leaves the program name and "-v2", and the program name must stay first for
    // qExec.
    if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-')))
        only = arguments.takeAt(1);
    if (!only.isEmpty() && !classes.count(only)) {
        qCritical("no test class %s", qPrintable(only));
        return 2;
    }
    int failures = 0;
    for (const auto &[name, make] : classes) {
        if (!only.isEmpty() && name != only)
            continue;
        // Destroyed at the end of each pass, before the next class is created.
        std::unique_ptr<QObject> test(make());
        failures += QTest::qExec(test.get(), arguments);
    }
    // The sum is reduced to 0 or 1 because many systems keep only the low eight bits of an exit
    // code, where 256 failures would look like success.
    return failures == 0 ? 0 : 1;
}
