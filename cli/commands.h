#pragma once

#include "cli.h"

#include <string>
#include <vector>

// One function per command: arguments after the command name, the streams; returns the exit
// code or raises UsageError / CommandError.
namespace Cli {

int RunNew(const std::vector<std::string> &args, Streams io);
int RunResave(const std::vector<std::string> &args, Streams io);
int RunSynth(const std::vector<std::string> &args, Streams io);
int RunDump(const std::vector<std::string> &args, Streams io);
/** statement IN.cfs [...]: the cash-flow statement of one scenario, company and year. */
int RunStatement(const std::vector<std::string> &args, Streams io);
/** compare CURRENT.cfs BASELINE.cfs [...]: one statement against a baseline workbook's. */
int RunCompare(const std::vector<std::string> &args, Streams io);
/** import IN.cfs [...]: posts one month of an accounting package's export. */
int RunImport(const std::vector<std::string> &args, Streams io);
/** export IN.cfs OUT.xlsx: the spreadsheet of every sheet of the workbook. */
int RunExport(const std::vector<std::string> &args, Streams io);
/** edit IN.cfs OPERATION... [-o OUT.cfs]: the program's editing commands, all or nothing. */
int RunEdit(const std::vector<std::string> &args, Streams io);

/** solve IN.cfs [...]: the smallest change of a lever that keeps the bank at a floor. */
int RunSolve(const std::vector<std::string> &args, Streams io);
/** sensitivity IN.cfs [...]: every item moved down and up by a percentage. */
int RunSensitivity(const std::vector<std::string> &args, Streams io);

} // namespace Cli
