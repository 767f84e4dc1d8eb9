/*
 * Lets the user edit a tax code and its list of dated rates. The constructor copies the code's
 * rates into m_rows, which Add and Remove change and showRows redraws. The code object itself is
 * untouched until accept() writes the text and the rows into it, or into a new one that the caller
 * fetches with takeCreated(). Add and OK both go through readFields, so neither proceeds while a
 * field is invalid.
 */
#include "app/dialogs/ctax_rate_dlg.h"

#include "app/widgets/cmylistctrl.h"
#include "app/widgets/cnumberedit.h"
#include "app/widgets/messages.h"
#include "model/ctaxsetup.h"
#include "model/months.h"
#include "view/monthtexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Dialog {

using Ui::Text;

namespace {

constexpr int kCodeLength = 3;
// In percent, while Row::rate counts hundredths: 99.99 here corresponds to a stored 9999.
constexpr double kHighestRate = 99.99;
constexpr int kFirstYear = 1950;
constexpr int kLastYear = 3000;

// Always returns false, so a check can report its fault and fail in one return statement. Focus
// and selection let the user type over the rejected entry.
bool Refuse(QWidget *dialog, QLineEdit *field, const QString &message)
{
    Ui::ShowMessage(dialog, QMessageBox::Warning, QStringLiteral("Flowmere"), message);
    field->setFocus();
    field->selectAll();
    return false;
}

QPushButton *Button(QWidget *parent, const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press Add or
    // Remove instead of OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CTax_Rate_dlg::CTax_Rate_dlg(Database::CTaxRate *code, QWidget *parent)
    : QDialog(parent)
    , m_code(code)
    , m_codeEdit(new QLineEdit(this))
    , m_rate(new CNumberEdit(this))
    , m_year(new QLineEdit(QString::number(kFirstYear), this))
    , m_month(new QComboBox(this))
    , m_list(new CMyListCtrl(this))
{
    setWindowTitle(tr("Tax Rate"));
    m_codeEdit->setObjectName(QStringLiteral("code"));
    m_codeEdit->setMaxLength(kCodeLength);
    m_rate->setObjectName(QStringLiteral("rate"));
    m_rate->SetValue(0);
    m_year->setObjectName(QStringLiteral("fromYear"));
    m_month->setObjectName(QStringLiteral("fromMonth"));
    for (int month = 0; month < 12; ++month)
        m_month->addItem(View::MonthAbbreviation(month));
    m_month->setCurrentIndex(0);
    m_list->setObjectName(QStringLiteral("rateRows"));
    m_list->setMultiSelection(true);
    m_list->insertColumn(tr("Month"));
    // Wide enough for a whole year and rate in the user's font, so 2010 and 2011 differ.
    const QFontMetrics metrics = m_list->fontMetrics();
    const int inset = 20;
    m_list->insertColumn(tr("Year"), Qt::AlignLeft,
                         std::max(40, metrics.horizontalAdvance(QStringLiteral("00000")) + inset));
    m_list->insertColumn(
        tr("Rate"), Qt::AlignLeft,
        std::max(50, metrics.horizontalAdvance(QStringLiteral("100.00%")) + inset));

    // Rows are shown in their stored order here; sorting happens only when a row is added.
    if (m_code) {
        m_codeEdit->setText(Text(m_code->code));
        for (const auto &sub : m_code->subRates)
            m_rows.push_back({sub->fromYear, sub->fromMonth, sub->rate});
    }
    showRows();

    auto *add = Button(this, tr("Add"), QStringLiteral("add"));
    auto *remove = Button(this, tr("Remove"), QStringLiteral("remove"));
    connect(add, &QPushButton::clicked, this, &CTax_Rate_dlg::addRow);
    connect(remove, &QPushButton::clicked, this, &CTax_Rate_dlg::removeRows);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("Code"), this), 0, 0);
    fields->addWidget(m_codeEdit, 0, 1);
    fields->addWidget(new QLabel(tr("Rate"), this), 1, 0);
    fields->addWidget(m_rate, 1, 1);
    fields->addWidget(new QLabel(tr("From"), this), 2, 0);
    auto *from = new QHBoxLayout;
    from->addWidget(m_month);
    from->addWidget(m_year);
    fields->addLayout(from, 2, 1);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    fields->addLayout(rowButtons, 3, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ok"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CTax_Rate_dlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(300, 320);
}

CTax_Rate_dlg::~CTax_Rate_dlg() = default;

// Hands over ownership, so a second call gives null. The result is also null after Cancel and when
// an existing code was edited.
std::unique_ptr<Database::CTaxRate> CTax_Rate_dlg::takeCreated()
{
    return std::move(m_created);
}

// Writes row only when every check has passed; on false it is unchanged.
bool CTax_Rate_dlg::readFields(Row &row)
{
    if (m_codeEdit->text().size() > kCodeLength) {
        return Refuse(this, m_codeEdit, tr("Enter no more than %1 characters.").arg(kCodeLength));
    }
    if (!m_rate->Validate(this, 0, kHighestRate))
        return false;
    int64_t rate = 0;
    m_rate->Value(rate);
    bool whole = false;
    // An empty field or "2010.5" leaves whole false; surrounding spaces are accepted.
    const int year = m_year->text().trimmed().toInt(&whole);
    if (!whole)
        return Refuse(this, m_year, tr("Enter an integer."));
    if (year < kFirstYear || year > kLastYear) {
        return Refuse(this, m_year,
                      tr("Enter a number between %1 and %2.").arg(kFirstYear).arg(kLastYear));
    }
    // A combo box with no selection reports -1, which becomes 0, the first month.
    row = {year, std::max(m_month->currentIndex(), 0), rate};
    return true;
}

// Rebuilds the list from m_rows, so list row i is m_rows[i]; removeRows depends on that match.
void CTax_Rate_dlg::showRows()
{
    m_list->clearRows();
    for (const Row &row : m_rows) {
        // A rate of 1750 is shown as 17.50. The remainder keeps a stored month of 12 or more
        // within the twelve names.
        m_list->addRow({View::MonthAbbreviation(row.month % 12), QString::number(row.year),
                        QString::number(double(row.rate) / 100, 'f', 2)});
    }
}

void CTax_Rate_dlg::addRow()
{
    Row row;
    if (!readFields(row))
        return;
    m_rows.push_back(row);
    // Dates ascending; rows of the same month keep the order they were added in.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) {
        // April 2010 sorts before January 2011, since the month counts only within one year.
        return a.year != b.year ? a.year < b.year : a.month < b.month;
    });
    showRows();
}

void CTax_Rate_dlg::removeRows()
{
    const QList<int> selected = m_list->selectedRows();
    // Goes from the last selected row to the first, so an erase does not shift those still to
    // come: for rows 1 and 3, erasing 1 first would move 3 to 2. This needs selectedRows() in
    // ascending order.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row)
        m_rows.erase(m_rows.begin() + *row);
    showRows();
}

// The rate and date fields must be valid here too, but their row is not kept: a typed rate enters
// the code only through Add.
void CTax_Rate_dlg::accept()
{
    Row ignored;
    if (!readFields(ignored))
        return;
    Database::CTaxRate *target = m_code;
    if (!target) {
        m_created = std::make_unique<Database::CTaxRate>();
        target = m_created.get();
    }
    target->code = m_codeEdit->text().toStdU16String();
    target->subRates.Clear();
    for (const Row &row : m_rows) {
        auto sub = std::make_unique<Database::CTaxSubRate>();
        sub->fromYear = row.year;
        sub->fromMonth = row.month;
        sub->rate = row.rate;
        target->subRates.Append(std::move(sub));
    }
    QDialog::accept();
}

} // namespace Dialog
