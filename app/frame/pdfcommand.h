#pragma once

struct CommandLine;

// flowmere --pdf: writes the pages Print would print of a data file to a PDF, without a window.
// Returns the exit status; failures are told on standard error as "flowmere: FILE: MESSAGE".
int RunPdfCommand(const CommandLine &line);
