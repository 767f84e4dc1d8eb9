#pragma once

#include <QString>
#include <QStringList>

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Action {
        FileNew, // no argument
        FileOpen, // a data file
        FilePrint, // --print FILE
        FilePrintTo, // --print-to PRINTER FILE
        ShowHelp,
        ShowVersion,
        Invalid, // error says why
    };
    Action action = Action::FileNew;
    QString file;
    QString printer;
    QString error;
};

// arguments without the program's name.
CommandLine ParseCommandLine(const QStringList &arguments);
QString CommandLineUsage();
