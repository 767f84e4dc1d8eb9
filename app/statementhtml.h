#pragma once

#include <QString>

namespace Database {
class CPERT;
}

// The cash-flow statement as a rich-text table, for the client area until the statement view
// draws it itself. Recalculates the workbook first, as every drawing of it does, and shows
// scenario 0, company 0 and year 0 (the consolidated ones where there is no ordinary one).
QString StatementHtml(Database::CPERT &root);
