#pragma once

#include "storage/document.h"

namespace Tools {

/**
 * The example workbook shipped in examples/: Harbourside Café, a small New Zealand café with
 * catering, two forecast years from April 2026, GST, an equipment loan and an overdraft, in an
 * "Expected" and a "Cautious" scenario. Always the same bytes.
 */
Storage::Document ExampleWorkbook();

} // namespace Tools
