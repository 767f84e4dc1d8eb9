/*
 * Turns one year of a workbook into an HTML fragment: a heading paragraph followed by a table. The
 * entry point recalculates, picks the year, builds the statement and passes it to the table
 * builder, which formats each line and wraps every text in a cell. Workbook text is escaped on its
 * way in, before any markup is put round it. A standard exception on the way becomes a paragraph
 * with its message instead of the table.
 */
#include "app/statementhtml.h"

#include "model/workbook.h"
#include "statement/format.h"
#include "statement/statement.h"

#include <QLocale>
#include <QStringList>

#include <exception>
#include <vector>

namespace {

using Statement::LineKind;
using Statement::StatementLine;

QString Html(std::u16string_view text)
{
    // The length is passed because a string view need not end in a null character.
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toHtmlEscaped();
}

QString Html(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// Inserts html as it stands, so the caller must have escaped any plain text in it; labels rely on
// this to bring their own &nbsp; indents.
QString Cell(const QString &html, bool right, bool bold = false, bool warning = false)
{
    QString content = bold ? QStringLiteral("<b>%1</b>").arg(html) : html;
    if (warning)
        content = QStringLiteral("<span style=\"color:#c00000\">%1</span>").arg(content);
    // Both markers are filled in one call, so a "%1" or "%2" inside the content is not taken for a
    // marker.
    return QStringLiteral("<td%1>%2</td>")
        .arg(right ? QStringLiteral(" align=\"right\"") : QString(), content);
}

// codeColumn may be true only when options.taxName holds a value, because the heading dereferences
// it.
QString Table(const Statement::CashFlowStatement &statement,
              const Statement::StatementOptions &options, const Database::CYear &year,
              bool codeColumn)
{
    // Calendar months from 0 to 11 in the order of the year: startMonth 10 with 4 months gives 10,
    // 11, 0, 1. The second "+ 12) % 12" keeps a negative sum in range, so -1 becomes 11.
    std::vector<size_t> months;
    for (int i = 0; i < year.monthCount; ++i)
        months.push_back(size_t(((year.startMonth + i) % 12 + 12) % 12));
    // Needed for the spacer row's colspan and must match the cells written below: 12 months with
    // code and percentage columns make 1 + 1 + 12 + 1 + 1 = 16.
    const int columns =
        1 + (codeColumn ? 1 : 0) + int(months.size()) + 1 + (options.percentage ? 1 : 0);

    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\"><tr>");
    html += Cell(QStringLiteral("Description"), false, true);
    if (codeColumn)
        html += Cell(Html(*options.taxName), false, true);
    // QLocale counts months from 1, hence the + 1; the C locale gives English names whatever the
    // user's language.
    for (size_t m : months)
        html += Cell(QLocale::c().monthName(int(m) + 1, QLocale::ShortFormat), true, true);
    html += Cell(QStringLiteral("Total"), true, true);
    if (options.percentage)
        html += Cell(QStringLiteral("%"), true, true);
    html += QStringLiteral("</tr>");

    bool first = true;
    for (const StatementLine &line : statement.lines) {
        // A blank row parts each section from the one above; the table's first line gets none.
        if (line.kind == LineKind::SectionTitle && !first)
            html += QStringLiteral("<tr><td colspan=\"%1\">&nbsp;</td></tr>").arg(columns);
        first = false;
        // Rows and block names stand under their section's title; titles and totals stand out.
        const bool nested = line.kind == LineKind::ItemRow || line.kind == LineKind::BlockTitle;
        const bool bold = line.kind != LineKind::ItemRow;
        const QString label =
            (nested ? QStringLiteral("&nbsp;&nbsp;&nbsp;") : QString()) + Html(line.label);
        html += QStringLiteral("<tr>") + Cell(label, false, bold);
        // Titles carry no figures, so their row ends after the label.
        if (line.IsTitle()) {
            html += QStringLiteral("</tr>");
            continue;
        }
        const Statement::LineTexts texts =
            Statement::FormatLine(line, options.cents, options.brackets, options.percentage);
        if (codeColumn)
            html += Cell(Html(line.taxCode), false);
        // Texts and warning flags are indexed by calendar month, not by column position, so a year
        // starting in April reads index 3 first.
        for (size_t m : months)
            html += Cell(Html(texts.monthly[m]), true, bold, line.warningMonths[m]);
        html += Cell(Html(texts.total), true, bold, line.warningTotal);
        if (options.percentage)
            html += Cell(Html(texts.percentage), true, bold);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace

QString StatementHtml(Database::CPERT &root)
{
    try {
        root.Recalculate();
        // A missing tab, scenario or company passes on as null, so the single check of year covers
        // the whole chain.
        const Database::CTabView *tab = root.tabViews.At(0);
        const Database::CScenario *scenario =
            tab ? tab->FindScenario(tab->ScenarioCount() > 0 ? 0 : -1) : nullptr;
        const Database::CCompany *company =
            scenario ? scenario->FindCompany(scenario->CompanyCount() > 0 ? 0 : -1) : nullptr;
        const Database::CYear *year = company ? company->years.At(0) : nullptr;
        if (!year)
            return QStringLiteral("<p>This workbook has no year to show.</p>");

        const Statement::StatementOptions options = Statement::ReadStatementOptions(root, *company);
        const Statement::CashFlowStatement statement = Statement::BuildStatement(*year, options);
        // Tax codes belong to one company's items: a consolidated statement has none.
        const bool consolidated =
            scenario == tab->FindScenario(-1) || company == scenario->FindCompany(-1);
        // All four texts go into one arg call, so a "%4" in a workbook name stays as it is.
        return QStringLiteral("<p><b>%1 / %2 / %3</b><br>%4</p>")
                   .arg(Html(scenario->GetName()), Html(company->GetName()), Html(year->GetName()),
                        Html(statement.caption))
            + Table(statement, options, *year, !consolidated && options.taxName.has_value());
    } catch (const std::exception &e) {
        return QStringLiteral("<p>The statement cannot be shown: %1</p>")
            .arg(QString::fromUtf8(e.what()).toHtmlEscaped());
    }
}
