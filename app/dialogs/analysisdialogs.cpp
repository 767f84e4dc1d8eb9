/*
 * Builds the analysis dialogs on a workbook: they pass the chosen scenario, company and months to
 * the Analysis functions and show the answers as labels, charts or a table. The workbook is only
 * read here; Goal Seek hands its solution to the caller's callback to be applied. Sensitivity and
 * Bridge calculate once at the end of their constructors and again on request, while Goal Seek
 * waits for Solve. Several combo boxes run parallel to a vector, so their indexes lead back to the
 * month or item and both must be filled in the same order.
 */
#include "analysisdialogs.h"

#include "analysis/balances.h"
#include "analysis/bridge.h"
#include "analysis/sensitivity.h"
#include "app/widgets/analysischarts.h"
#include "app/widgets/cnumberedit.h"
#include "app/widgets/screenroom.h"
#include "model/kinds.h"
#include "model/workbook.h"
#include "statement/format.h"
#include "view/analysispages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString MonthText(Analysis::CalendarMonth month)
{
    return QString::fromStdString(Statement::CalendarMonthText(month));
}

// Formats an amount in cents by the workbook's own display settings. Zero is written out here and
// does not go through FormatAmount; the other amounts are trimmed so that they fit inside a
// sentence.
QString Amount(const Database::CPERT &root, int64_t amount)
{
    const bool cents = root.showCents != 0;
    if (amount == 0)
        return cents ? QStringLiteral("0.00") : QStringLiteral("0");
    return QString::fromStdString(Statement::FormatAmount(amount, cents, root.showBrackets != 0))
        .trimmed();
}

QString ShortfallText(const Database::CPERT &root, const Analysis::Shortfall &shortfall)
{
    // The amount and month are used only when there is a shortfall.
    if (!shortfall.Any())
        return QCoreApplication::translate("AnalysisDialogs", "none");
    return QCoreApplication::translate("AnalysisDialogs", "%1 in %2")
        .arg(Amount(root, shortfall.amount), MonthText(shortfall.month));
}

// Gives an empty text when no lowest balance was found, which leaves the label blank.
QString LowestText(const Database::CPERT &root, const Statement::LowestBalance &lowest)
{
    if (!lowest.found)
        return QString();
    return QCoreApplication::translate("AnalysisDialogs", "%1 in %2")
        .arg(Amount(root, lowest.amount), MonthText(lowest.month));
}

QString CompanyTitle(const Database::CPERT &root, int scenario, int company)
{
    const Database::CTabView &tab = root.GetTabView(0);
    // Both names go into one arg() call, so a name that itself contains "%2" is not taken for a
    // placeholder.
    return QStringLiteral("%1 / %2").arg(
        QString::fromStdU16String(tab.GetScenario(scenario).GetName()),
        QString::fromStdU16String(tab.GetScenario(scenario).GetCompany(company).GetName()));
}

// The entries keep the order of months, so the current index of the list is also the index into
// that vector.
QComboBox *MonthList(const std::vector<Analysis::CalendarMonth> &months, const char *name,
                     QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (const Analysis::CalendarMonth &month : months)
        list->addItem(MonthText(month));
    return list;
}

QPushButton *PrintButton(QDialogButtonBox *buttons)
{
    // The action role only reports the click; unlike an accept or reject role it does not close
    // the dialog.
    QPushButton *print = buttons->addButton(
        QCoreApplication::translate("AnalysisDialogs", "&Print..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("print"));
    return print;
}

} // namespace

// Lists the months of the company's years in order, one for each position in use. The dialogs
// index this list by combo box row, so its order must match what they show.
std::vector<Analysis::CalendarMonth> CompanyMonths(const Database::CCompany &company)
{
    std::vector<Analysis::CalendarMonth> months;
    for (const Database::CYear *year : company.years) {
        // A position may pass 11 when a year runs over the turn of the calendar year. With
        // positions 3 to 14, p % 12 gives 3 to 11 and then 0 to 2, twelve months in all, and
        // CalendarYearOf supplies the calendar year for each.
        for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p)
            months.push_back({year->CalendarYearOf(p), p % 12});
    }
    return months;
}

// Prints one landscape page with the title on top and lets paint fill the rest. It uses a printer
// of its own, so nothing chosen here carries over to the next call. A cancelled dialog prints
// nothing.
void PrintChart(QWidget *parent, const QString &title,
                const std::function<void(QPainter &, const QRect &)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Declared after the printer, so it is destroyed first and finishes the page while the printer
    // still exists.
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The painter's origin is already the corner of the printable area, so only the size of the
    // page rectangle is used, not its offset.
    const QRect area(0, 0, page.width(), page.height());
    painter.drawText(QRect(area.left(), area.top(), area.width(), painter.fontMetrics().height()),
                     Qt::AlignLeft, title);
    // The drawing starts two text lines down: with a line height of 100 pixels the title takes the
    // first 100 and the chart begins at 200. The metrics come from the painter, so they are in
    // printer pixels like the area.
    paint(painter, area.adjusted(0, painter.fontMetrics().height() * 2, 0, 0));
}

// Works out its figures once and has nothing to recalculate. The lowest balance and both funding
// needs come from the same list of month balances, so they agree with each other.
FundingNeedDialog::FundingNeedDialog(const Database::CPERT &root, int scenario, int company,
                                     QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("AnalysisDialogs", "Funding Need"));
    const Database::CCompany *found = Analysis::FindCompany(root, scenario, company);
    // A company that is not found is treated as one without any month balances.
    const auto balances =
        found ? Analysis::CompanyBalances(root, *found) : std::vector<Statement::MonthBalance>{};
    const Analysis::FundingNeed need = Analysis::FindFundingNeed(balances);
    auto *form = new QFormLayout;
    auto *lowest = new QLabel(LowestText(root, Statement::FindLowestBalance(balances)), this);
    lowest->setObjectName(QStringLiteral("lowest"));
    auto *belowZero = new QLabel(ShortfallText(root, need.belowZero), this);
    belowZero->setObjectName(QStringLiteral("belowZero"));
    auto *beyondLimit = new QLabel(ShortfallText(root, need.beyondLimit), this);
    beyondLimit->setObjectName(QStringLiteral("beyondLimit"));
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Lowest bank balance:"), lowest);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Needed to stay above zero:"),
                 belowZero);
    form->addRow(QCoreApplication::translate("AnalysisDialogs",
                                             "Needed to stay within the overdraft limit:"),
                 beyondLimit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CompanyTitle(root, scenario, company), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Fills the choices first and connects the signals afterwards, so filling the lists does not set
// off the handlers. The closing updateControls() call then sets the first enabled state, with both
// Apply buttons off because there is no result yet.
GoalSeekDialog::GoalSeekDialog(const Database::CPERT &root, int scenario, int company, Apply apply,
                               QWidget *parent)
    : QDialog(parent)
    , m_root(root)
    , m_scenario(scenario)
    , m_company(company)
    , m_apply(std::move(apply))
{
    setWindowTitle(QCoreApplication::translate("AnalysisDialogs", "Goal Seek"));
    const Database::CCompany &target = root.GetTabView(0).GetScenario(scenario).GetCompany(company);
    m_months = CompanyMonths(target);

    m_floor = new QComboBox(this);
    m_floor->setObjectName(QStringLiteral("floor"));
    // updateControls() and request() go by the position of these entries: 0 is the limit, 1 is
    // zero and 2 is the typed amount. A change of order must be made there too.
    m_floor->addItems({QCoreApplication::translate("AnalysisDialogs", "The overdraft limit"),
                       QCoreApplication::translate("AnalysisDialogs", "Zero"),
                       QCoreApplication::translate("AnalysisDialogs", "An amount")});
    m_amount = new CNumberEdit(this);
    m_amount->setObjectName(QStringLiteral("amount"));
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("from"));
    // This extra first row shifts the months by one: row 1 is m_months[0].
    m_from->addItem(QCoreApplication::translate("AnalysisDialogs", "All months"));
    for (const Analysis::CalendarMonth &month : m_months)
        m_from->addItem(
            QCoreApplication::translate("AnalysisDialogs", "From %1").arg(MonthText(month)));
    m_lever = new QComboBox(this);
    m_lever->setObjectName(QStringLiteral("lever"));
    // The positions matter here as well: 0 is one item, 1 the income section and 2 the receipt.
    m_lever->addItems(
        {QCoreApplication::translate("AnalysisDialogs", "One item"),
         QCoreApplication::translate("AnalysisDialogs", "The whole income section"),
         QCoreApplication::translate("AnalysisDialogs", "A one-off capital receipt")});
    m_item = new QComboBox(this);
    m_item->setObjectName(QStringLiteral("item"));
    // The items are listed from the first year only. Without any year the pointer is null, the
    // loop does not run and the item list stays empty.
    const Database::CYear *first = target.years.At(0);
    for (int kind = Item::kIncome; first && kind <= Item::kCapitalPayment; ++kind) {
        for (int i = 0; i < first->ItemCount(kind); ++i) {
            // Added in step with the combo box row, so the row number finds the kind and the index
            // within that kind.
            m_items.emplace_back(kind, i);
            m_item->addItem(QStringLiteral("%1: %2").arg(
                QString::fromStdU16String(Item::kKindNames[size_t(kind)]),
                QString::fromStdU16String(first->items[size_t(kind)].At(i)->GetName())));
        }
    }
    // Unlike the From list this one has no extra row, so its row number is the index into
    // m_months.
    m_receiptMonth = MonthList(m_months, "receiptMonth", this);

    auto *form = new QFormLayout;
    form->addRow(
        QCoreApplication::translate("AnalysisDialogs", "Keep the closing balance at or above:"),
        m_floor);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Amount:"), m_amount);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Months:"), m_from);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "By changing:"), m_lever);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Item:"), m_item);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Receipt in:"), m_receiptMonth);

    m_answer = new QLabel(this);
    m_answer->setObjectName(QStringLiteral("answer"));
    m_answer->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *solveButton = buttons->addButton(
        QCoreApplication::translate("AnalysisDialogs", "&Solve"), QDialogButtonBox::ActionRole);
    solveButton->setObjectName(QStringLiteral("solve"));
    // Enter starts the search instead of closing the dialog.
    solveButton->setDefault(true);
    m_applyButton = buttons->addButton(QCoreApplication::translate("AnalysisDialogs", "&Apply"),
                                       QDialogButtonBox::ActionRole);
    m_applyButton->setObjectName(QStringLiteral("apply"));
    m_applyNewButton = buttons->addButton(
        QCoreApplication::translate("AnalysisDialogs", "Apply as a &New Scenario"),
        QDialogButtonBox::ActionRole);
    m_applyNewButton->setObjectName(QStringLiteral("applyNew"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(solveButton, &QPushButton::clicked, this, [this] { solve(); });
    for (auto [button, asNew] :
         {std::pair{m_applyButton, false}, std::pair{m_applyNewButton, true}}) {
        // The init-capture gives each button its own copy of the flag; the loop variables are gone
        // by the time of the click.
        connect(button, &QPushButton::clicked, this, [this, asNew = asNew] {
            // The same condition that enables the buttons, tested again here before the optionals
            // are read.
            if (!m_solved || !m_result || !m_result->met || m_result->change == 0)
                return;
            // Passes the request the result was solved for, not one read afresh from the controls,
            // so the change and its lever belong together. The dialog closes afterwards.
            m_apply(*m_solved, *m_result, asNew);
            accept();
        });
    }
    // A result holds only for the choices it was solved with. Each new choice therefore drops it
    // along with its text, and updateControls() turns the Apply buttons off until the next Solve.
    for (QComboBox *list : {m_floor, m_lever, m_from, m_item, m_receiptMonth})
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            m_result.reset();
            m_answer->clear();
            updateControls();
        });
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        m_result.reset();
        updateControls();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CompanyTitle(root, scenario, company), this));
    layout->addLayout(form);
    layout->addWidget(m_answer);
    layout->addWidget(buttons);
    updateControls();
}

// Enables only the inputs that the chosen floor and lever use, and the Apply buttons only for a
// met goal with a change other than zero. It reads m_result, so it has to run after each change to
// that member.
void GoalSeekDialog::updateControls()
{
    m_amount->setEnabled(m_floor->currentIndex() == 2);
    m_item->setEnabled(m_lever->currentIndex() == 0 && !m_items.empty());
    m_receiptMonth->setEnabled(m_lever->currentIndex() == 2);
    const bool applicable = m_result && m_result->met && m_result->change != 0;
    m_applyButton->setEnabled(applicable);
    m_applyNewButton->setEnabled(applicable);
}

// Reads the controls into a request. Gives nothing when the amount cannot be read, or when the
// chosen lever needs an item or month and none is selected; solve() then shows a message instead
// of searching.
std::optional<Analysis::GoalSeekRequest> GoalSeekDialog::request() const
{
    Analysis::GoalSeekRequest r;
    r.scenario = m_scenario;
    r.company = m_company;
    switch (m_floor->currentIndex()) {
    case 0:
        r.floor = {Analysis::Floor::Type::Limit, 0};
        break;
    case 1:
        r.floor = {Analysis::Floor::Type::Zero, 0};
        break;
    default: {
        int64_t cents = 0;
        // The cast holds because the constructor creates m_amount as a CNumberEdit. The text is
        // read only for the typed floor, so a half-entered amount does not disturb the other two.
        if (!static_cast<CNumberEdit *>(m_amount)->Value(cents))
            return std::nullopt;
        r.floor = {Analysis::Floor::Type::Amount, cents};
    }
    }
    // Row 0 leaves the start open, meaning all months; row 3 gives m_months[2].
    if (m_from->currentIndex() > 0)
        r.from = m_months[size_t(m_from->currentIndex() - 1)];
    switch (m_lever->currentIndex()) {
    case 0:
        if (m_item->currentIndex() < 0)
            return std::nullopt;
        r.lever = {Analysis::Lever::Type::Item,
                   m_items[size_t(m_item->currentIndex())].first,
                   m_items[size_t(m_item->currentIndex())].second,
                   {}};
        break;
    case 1:
        r.lever = {Analysis::Lever::Type::Income, 0, 0, {}};
        break;
    default:
        if (m_receiptMonth->currentIndex() < 0)
            return std::nullopt;
        r.lever = {Analysis::Lever::Type::Receipt, 0, 0,
                   m_months[size_t(m_receiptMonth->currentIndex())]};
    }
    return r;
}

// Runs the search and words its answer. The request is kept in m_solved for the Apply buttons, and
// the early exits also refresh the controls.
void GoalSeekDialog::solve()
{
    // Cleared before anything can fail, so neither an incomplete request nor an exception leaves
    // an earlier result to apply.
    m_result.reset();
    m_solved = request();
    if (!m_solved) {
        m_answer->setText(QCoreApplication::translate("AnalysisDialogs", "Enter a number."));
        updateControls();
        return;
    }
    try {
        // If GoalSeek throws, the assignment does not happen and m_result stays empty.
        m_result = Analysis::GoalSeek(m_root, *m_solved);
    } catch (const std::exception &error) {
        m_answer->setText(QString::fromUtf8(error.what()));
        updateControls();
        return;
    }
    const Analysis::GoalSeekResult &r = *m_result;
    QString text;
    if (!r.met) {
        text = QString::fromUtf8(Analysis::kNoChangeText);
        // The shared text is shown as a sentence of its own here, so its first letter is raised.
        text[0] = text[0].toUpper();
    } else if (r.change == 0) {
        text = QCoreApplication::translate(
            "AnalysisDialogs", "No change is needed: the balance stays at or above the floor.");
    } else {
        // A percentage lever counts in hundredths of a percent: 1250 becomes "+12.50 %" and -500
        // becomes "-5.00 %", where the minus comes from the number itself. Otherwise the change is
        // an amount in cents.
        const QString change = m_solved->lever.InPercent()
            ? QStringLiteral("%1%2 %").arg(r.change > 0 ? QStringLiteral("+") : QString(),
                                           QString::number(double(r.change) / 100.0, 'f', 2))
            : Amount(m_root, r.change);
        // All three texts go into a single arg() call, so the percent sign within the change is
        // not read as part of a placeholder.
        text =
            QCoreApplication::translate(
                "AnalysisDialogs", "Smallest change: %1. New lowest bank balance: %2 (now %3).")
                .arg(change, LowestText(m_root, r.lowestAfter), LowestText(m_root, r.lowestBefore));
    }
    m_answer->setText(text);
    updateControls();
}

// Shows at once how far the lowest and last balances move at 10 percent over all months; later
// changes to the inputs take effect only on Calculate.
SensitivityDialog::SensitivityDialog(const Database::CPERT &root, int scenario, int company,
                                     QWidget *parent)
    : QDialog(parent)
    , m_root(root)
    , m_scenario(scenario)
    , m_company(company)
{
    setWindowTitle(QCoreApplication::translate("AnalysisDialogs", "Sensitivity"));
    m_months = CompanyMonths(root.GetTabView(0).GetScenario(scenario).GetCompany(company));
    m_percent = new QDoubleSpinBox(this);
    m_percent->setObjectName(QStringLiteral("percent"));
    // With this range and two decimals the request lies between 1 and 10000 hundredths of a
    // percent, so it is not zero.
    m_percent->setRange(0.01, 100);
    m_percent->setDecimals(2);
    m_percent->setValue(10);
    m_percent->setSuffix(QStringLiteral(" %"));
    m_from = new QComboBox(this);
    m_from->setObjectName(QStringLiteral("from"));
    m_from->addItem(QCoreApplication::translate("AnalysisDialogs", "All months"));
    for (const Analysis::CalendarMonth &month : m_months)
        m_from->addItem(
            QCoreApplication::translate("AnalysisDialogs", "From %1").arg(MonthText(month)));
    m_error = new QLabel(this);
    m_chart = new TornadoChart(this);
    m_chart->setObjectName(QStringLiteral("tornado"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_chart);
    scroll->setWidgetResizable(true);

    auto *form = new QFormLayout;
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Move each item by:"), m_percent);
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Months:"), m_from);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *run = buttons->addButton(
        QCoreApplication::translate("AnalysisDialogs", "&Calculate"), QDialogButtonBox::ActionRole);
    run->setObjectName(QStringLiteral("calculate"));
    connect(run, &QPushButton::clicked, this, [this] { calculate(); });
    // Draws the chart as last calculated; inputs changed since then do not show on paper.
    connect(PrintButton(buttons), &QPushButton::clicked, this, [this] {
        PrintChart(this, windowTitle(),
                   [this](QPainter &p, const QRect &r) { m_chart->paint(p, r); });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(CompanyTitle(root, scenario, company), this));
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    // The wished size is cut down to the room that FitRoom reports.
    resize(QSize(820, 560).boundedTo(Ui::FitRoom(*this)));
    // Comes last because it reads the inputs and writes to the chart and the error label, which
    // must all exist by then.
    calculate();
}

void SensitivityDialog::calculate()
{
    Analysis::SensitivityRequest request;
    request.scenario = m_scenario;
    request.company = m_company;
    // Rounds instead of truncating, as the spin box holds a binary fraction: 0.29 * 100.0 comes
    // out just below 29 and would be cut to 28.
    request.percent = std::llround(m_percent->value() * 100.0);
    if (m_from->currentIndex() > 0)
        request.from = m_months[size_t(m_from->currentIndex() - 1)];
    try {
        m_chart->setSensitivity(Analysis::FindSensitivity(m_root, request), m_root.showCents != 0,
                                m_root.showBrackets != 0);
        m_error->clear();
    } catch (const std::exception &error) {
        m_error->setText(QString::fromUtf8(error.what()));
    }
}

// Explains the closing balance of one month of the selected year against the baseline. The months
// offered are those of the current workbook's year.
BridgeDialog::BridgeDialog(const Database::CPERT &current, const Database::CPERT &baseline,
                           const Compare::Selection &selection, QWidget *parent)
    : QDialog(parent)
    , m_current(current)
    , m_baseline(baseline)
    , m_selection(selection)
{
    setWindowTitle(QCoreApplication::translate("AnalysisDialogs", "Bridge"));
    const Database::CYear &year = current.GetTabView(0)
                                      .GetScenario(selection.scenario)
                                      .GetCompany(selection.company)
                                      .GetYear(selection.year);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("month"));
    for (int p = year.FirstPosition(); p <= year.LastPosition(); ++p) {
        // Only the month number is kept beside each row, since the year is already fixed by the
        // selection.
        m_monthNumbers.push_back(p % 12);
        m_month->addItem(MonthText({year.CalendarYearOf(p), p % 12}));
    }
    // Starts on the year's last month. The signal is connected further down, so this does not
    // calculate yet.
    m_month->setCurrentIndex(m_month->count() - 1);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_chart = new WaterfallChart(this);
    m_chart->setObjectName(QStringLiteral("waterfall"));
    auto *form = new QFormLayout;
    form->addRow(QCoreApplication::translate("AnalysisDialogs", "Closing bank balance of:"),
                 m_month);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(PrintButton(buttons), &QPushButton::clicked, this, [this] {
        PrintChart(this, windowTitle(),
                   [this](QPainter &p, const QRect &r) { m_chart->paint(p, r); });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // There is no Calculate button: picking another month redraws the chart right away.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { calculate(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QCoreApplication::translate("AnalysisDialogs",
                                    "%1: why the closing bank balance differs from the baseline's")
            .arg(CompanyTitle(current, selection.scenario, selection.company)),
        this));
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(m_chart, 1);
    layout->addWidget(buttons);
    resize(QSize(900, 520).boundedTo(Ui::FitRoom(*this)));
    calculate();
}

// Builds the bridge for the chosen month, with amounts shown by the current workbook's settings,
// not the baseline's.
void BridgeDialog::calculate()
{
    try {
        m_chart->setBridge(Analysis::BuildBridge(m_current, m_baseline, m_selection,
                                                 m_monthNumbers[size_t(m_month->currentIndex())]),
                           m_current.showCents != 0, m_current.showBrackets != 0);
        m_error->clear();
    } catch (const std::exception &error) {
        // Empties the chart, so the bars of the month chosen before do not stand beside the error.
        m_chart->setBridge({}, true, true);
        m_error->setText(QString::fromUtf8(error.what()));
    }
}

// Fills a read-only table with one row per entry of the glance list, once, when the dialog is
// made. Headers and cells both come from View, so their columns have to stay in the same order and
// fit the six created here.
ScenariosDialog::ScenariosDialog(const Database::CPERT &root, int company, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("AnalysisDialogs", "Scenarios at a Glance"));
    const auto glance = Analysis::ScenariosAtAGlance(root, company);
    m_table = new QTableWidget(int(glance.size()), 6, this);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setHorizontalHeaderLabels(View::ScenarioGlanceHeaders());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < int(glance.size()); ++r) {
        const QStringList cells = View::ScenarioGlanceCells(root, glance[size_t(r)]);
        // The table takes ownership of each item.
        for (int c = 0; c < int(cells.size()); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(PrintButton(buttons), &QPushButton::clicked, this, [this] {
        // Prints the table widget itself, drawn from the corner of the area below the title.
        PrintChart(this, windowTitle(),
                   [this](QPainter &p, const QRect &r) { m_table->render(&p, r.topLeft()); });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // The empty table stays in the layout; the label above it says why it has no rows.
    if (glance.empty())
        layout->addWidget(new QLabel(
            QCoreApplication::translate("AnalysisDialogs", "The workbook has only one scenario."),
            this));
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(QSize(860, 260).boundedTo(Ui::FitRoom(*this)));
}
