#pragma once

#include "import/importpreview.h"

#include <ostream>

// How flowmere-cli import --dry-run prints what an import would do.
namespace Cli {

/** An aligned report: the changed figures, what is left out, and the check of the net. */
void WritePreviewText(std::ostream &out, const Import::ImportPreview &preview);
/** One JSON document: figures in cents, the report's amounts in ten-thousandths. */
void WritePreviewJson(std::ostream &out, const Import::ImportPreview &preview, int company,
                      int year, bool taxInclusive);

} // namespace Cli
