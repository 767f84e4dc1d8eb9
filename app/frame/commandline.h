#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Action {
        FileNew, // no argument
        FileOpen, // a data file
        FilePrint, // --print FILE
        FilePrintTo, // --print-to PRINTER FILE
        ExportPdf, // --pdf OUT.pdf [--scenario S --company C --year Y | --all] FILE
        ShowHelp,
        ShowVersion,
        Invalid, // error says why
    };
    Action action = Action::FileNew;
    QString file;
    QString printer;
    QString error;

    // ExportPdf only: where the PDF goes and which pages it holds. Without --all, one scenario,
    // company and year (the year count itself names the Graphs page), 0 where not given.
    QString pdf;
    bool all = false;
    int scenario = 0;
    int company = 0;
    int year = 0;
};

// arguments without the program's name.
CommandLine ParseCommandLine(const QStringList &arguments);
QString CommandLineUsage();
