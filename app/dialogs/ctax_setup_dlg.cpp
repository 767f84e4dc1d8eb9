/*
 * Edits the workbook's tax types and, for one tax type and one company choice at a time, the
 * settings and tax codes. refresh() loads the widgets and m_codes from the workbook according to
 * m_tax and m_company. Field and rate edits stay in the widgets and m_codes and are flagged by
 * setChanged(); save() writes them back within an EditTransaction. Adding, removing and moving a
 * tax type run their own transaction and then refresh. Choosing another tax type or company calls
 * offerToSave() before the index changes, because save() writes to whatever m_tax and m_company
 * name.
 */
#include "app/dialogs/ctax_setup_dlg.h"

#include "app/dialogs/ctax_rate_dlg.h"
#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "model/months.h"
#include "model/workbook.h"
#include "storage/document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Dialog {

namespace {

// The combo box lists 0 to 12, so an entry's index is the delay itself and needs no conversion.
constexpr int kLongestDelay = 12;

QString Text(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

bool AskYesNo(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

QPushButton *Button(QWidget *parent, const QString &text, const QString &name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QComboBox *List(QWidget *parent, const QString &name, const QStringList &entries)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(entries);
    return combo;
}

} // namespace

CTax_Setup_Dlg::CTax_Setup_Dlg(DocumentInterface &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_taxTypes(new QListWidget(this))
    , m_add(Button(this, QStringLiteral("Add"), QStringLiteral("add")))
    , m_remove(Button(this, QStringLiteral("Remove"), QStringLiteral("remove")))
    , m_moveUp(Button(this, QStringLiteral("Move Up"), QStringLiteral("moveUp")))
    , m_moveDown(Button(this, QStringLiteral("Move Down"), QStringLiteral("moveDown")))
    , m_companies(new QComboBox(this))
    , m_name(new QLineEdit(this))
    , m_compound(new QCheckBox(QStringLiteral("Compound"), this))
    , m_rates(new QListWidget(this))
    , m_addRate(Button(this, QStringLiteral("&Add Rate"), QStringLiteral("addRate")))
    , m_editRate(Button(this, QStringLiteral("&Edit Rate"), QStringLiteral("editRate")))
    , m_removeRate(Button(this, QStringLiteral("&Remove Rate"), QStringLiteral("removeRate")))
    , m_revert(Button(this, QStringLiteral("Rever&t"), QStringLiteral("revert")))
    , m_save(Button(this, QStringLiteral("Sa&ve"), QStringLiteral("save")))
{
    setWindowTitle(QStringLiteral("Tax Setup"));
    m_taxTypes->setObjectName(QStringLiteral("taxTypes"));
    m_companies->setObjectName(QStringLiteral("company"));
    m_name->setObjectName(QStringLiteral("name"));
    m_rates->setObjectName(QStringLiteral("rates"));
    m_compound->setObjectName(QStringLiteral("compound"));
    m_compound->setVisible(false); // not offered in this edition; its value is carried through

    QStringList months;
    for (const char *month : Database::kMonthNames)
        months << QString::fromLatin1(month);
    m_periodStart = List(this, QStringLiteral("periodStart"), months);
    QStringList lengths;
    // Entries follow the order of kTaxPeriodLengths, so readSettings can turn an index back into a
    // length through the same table.
    for (int32_t length : Edit::kTaxPeriodLengths)
        lengths << QString::number(length);
    m_periodLength = List(this, QStringLiteral("periodLength"), lengths);
    QStringList delays;
    for (int delay = 0; delay <= kLongestDelay; ++delay)
        delays << QString::number(delay);
    m_paymentDelay = List(this, QStringLiteral("paymentDelay"), delays);

    m_companies->addItem(QStringLiteral("All Companies"));
    // Company names come from the first scenario of the first tab view; without one, only All
    // Companies is offered. Company c lands at entry c + 1, hence the m_company - 1 in the Edit
    // calls, where All Companies becomes -1.
    if (root().tabViews.Count() > 0 && root().GetTabView(0).ScenarioCount() > 0) {
        const Database::CScenario &scenario = root().GetTabView(0).GetScenario(0);
        for (int c = 0; c < scenario.CompanyCount(); ++c)
            m_companies->addItem(Text(scenario.GetCompany(c).name));
    }
    m_companies->setCurrentIndex(0);

    auto *saveAndClose =
        Button(this, QStringLiteral("&Save && Close"), QStringLiteral("saveAndClose"));
    auto *close = Button(this, QStringLiteral("&Cancel/Close"), QStringLiteral("cancelClose"));
    saveAndClose->setDefault(true);

    // Tax types on the left, the selected one's settings on the right.
    auto *typeButtons = new QVBoxLayout;
    for (QPushButton *button : {m_add, m_remove, m_moveUp, m_moveDown})
        typeButtons->addWidget(button);
    typeButtons->addStretch();
    auto *types = new QGridLayout;
    types->addWidget(new QLabel(QStringLiteral("Select Tax Type"), this), 0, 0);
    types->addWidget(m_taxTypes, 1, 0);
    types->addLayout(typeButtons, 1, 1);

    auto *taxBox = new QGroupBox(QStringLiteral("Tax Setup"), this);
    auto *taxForm = new QFormLayout(taxBox);
    taxForm->addRow(QStringLiteral("Company"), m_companies);
    taxForm->addRow(QStringLiteral("Name:"), m_name);
    taxForm->addRow(m_compound);
    auto *periodBox = new QGroupBox(QStringLiteral("Period Setup"), this);
    auto *periodForm = new QFormLayout(periodBox);
    periodForm->addRow(QStringLiteral("Period Start:"), m_periodStart);
    periodForm->addRow(QStringLiteral("Period Length:"), m_periodLength);
    periodForm->addRow(QStringLiteral("Payment Delay:"), m_paymentDelay);
    auto *ratesBox = new QGroupBox(QStringLiteral("Rates"), this);
    auto *ratesLayout = new QHBoxLayout(ratesBox);
    auto *rateButtons = new QVBoxLayout;
    for (QPushButton *button : {m_addRate, m_editRate, m_removeRate})
        rateButtons->addWidget(button);
    rateButtons->addStretch();
    ratesLayout->addWidget(m_rates);
    ratesLayout->addLayout(rateButtons);
    auto *settings = new QVBoxLayout;
    settings->addWidget(taxBox);
    settings->addWidget(periodBox);
    settings->addWidget(ratesBox);

    auto *top = new QHBoxLayout;
    top->addLayout(types);
    top->addLayout(settings, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_revert);
    bottom->addStretch();
    for (QPushButton *button : {m_save, saveAndClose, close})
        bottom->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(m_add, &QPushButton::clicked, this, &CTax_Setup_Dlg::addTaxType);
    connect(m_remove, &QPushButton::clicked, this, &CTax_Setup_Dlg::removeTaxType);
    connect(m_moveUp, &QPushButton::clicked, this, [this] { moveTaxType(-1); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { moveTaxType(+1); });
    // Unlike the edit signals connected below, currentRowChanged is also sent when the program
    // changes the row, as refresh() does; chooseTaxType ignores it while m_filling is set.
    connect(m_taxTypes, &QListWidget::currentRowChanged, this, &CTax_Setup_Dlg::chooseTaxType);
    connect(m_companies, &QComboBox::activated, this, &CTax_Setup_Dlg::chooseCompany);
    connect(m_name, &QLineEdit::textEdited, this, &CTax_Setup_Dlg::setChanged);
    connect(m_compound, &QCheckBox::clicked, this, &CTax_Setup_Dlg::setChanged);
    for (QComboBox *combo : {m_periodStart, m_periodLength, m_paymentDelay})
        connect(combo, &QComboBox::activated, this, &CTax_Setup_Dlg::setChanged);
    connect(m_addRate, &QPushButton::clicked, this, &CTax_Setup_Dlg::addRate);
    connect(m_editRate, &QPushButton::clicked, this, &CTax_Setup_Dlg::editRate);
    connect(m_rates, &QListWidget::itemDoubleClicked, this, &CTax_Setup_Dlg::editRate);
    connect(m_removeRate, &QPushButton::clicked, this, &CTax_Setup_Dlg::removeRate);
    connect(m_revert, &QPushButton::clicked, this, &CTax_Setup_Dlg::refresh);
    // save() does not redraw, so refresh() is needed to show a changed name in the tax type list.
    connect(m_save, &QPushButton::clicked, this, [this] {
        save();
        refresh();
    });
    connect(saveAndClose, &QPushButton::clicked, this, &CTax_Setup_Dlg::accept);
    // Closing this way asks nothing and drops unsaved field and rate edits, but steps already
    // recorded in the document stay.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    refresh();
}

// Add and the two move buttons are left out because refresh() sets them from the number and
// position of the tax types; Save and Revert follow the edits instead.
void CTax_Setup_Dlg::enableEditing(bool on)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_companies, m_name, m_periodStart, m_periodLength, m_paymentDelay, m_compound,
             m_rates, m_addRate, m_editRate, m_removeRate, m_remove})
        widget->setEnabled(on);
}

// Reloads everything from the workbook and throws away unsaved edits, which is why it also serves
// as Revert. Callers that want to keep them must save first.
void CTax_Setup_Dlg::refresh()
{
    // Clearing and refilling the list sends row changes; without this flag chooseTaxType would
    // take them for the user's and set m_tax to -1.
    m_filling = true;
    const std::vector<std::u16string> names = Edit::TaxTypeNames(root());
    m_taxTypes->clear();
    for (const std::u16string &name : names)
        m_taxTypes->addItem(Text(name));
    // One tax type per workbook.
    m_add->setEnabled(names.empty());
    // m_tax is -1 after a removal, and 0 in a new dialog even when the workbook has no tax type;
    // in both cases no row is selected and the settings stay blank.
    const bool valid = m_tax >= 0 && m_tax < int(names.size());
    m_taxTypes->setCurrentRow(valid ? m_tax : -1);
    m_revert->setEnabled(false);
    m_save->setEnabled(false);
    m_changed = false;

    const std::optional<Edit::TaxSettings> shown =
        valid ? Edit::ShownTaxSettings(root(), m_tax, m_company - 1) : std::nullopt;
    enableEditing(shown.has_value());
    m_moveUp->setEnabled(shown && m_tax > 0);
    m_moveDown->setEnabled(shown && m_tax + 1 < int(names.size()));
    m_rates->clear();
    if (!shown) {
        // Nothing of a tax type that is not there stays on show.
        m_codes = {};
        showSettings({});
        m_filling = false;
        return;
    }
    showSettings(*shown);
    // Copies, so rate edits leave the workbook alone until save(). List row i and m_codes entry i
    // are the same code, and the methods that add, edit or remove a rate must change both
    // together.
    m_codes = Edit::TaxCodeCopies(root(), m_tax, m_company - 1);
    for (int entry = 0; entry < m_codes.Count(); ++entry)
        m_rates->addItem(Text(m_codes.At(entry).code));
    m_rates->setCurrentRow(m_codes.Count() > 0 ? 0 : -1);
    m_filling = false;
}

// A stored start or delay outside the offered choices gives an empty combo box, not a wrong entry:
// a payment delay of 15 selects -1.
void CTax_Setup_Dlg::showSettings(const Edit::TaxSettings &settings)
{
    m_name->setText(Text(settings.name));
    m_periodStart->setCurrentIndex(
        settings.periodStart >= 0 && settings.periodStart < 12 ? settings.periodStart : -1);
    m_periodLength->setCurrentIndex(Edit::TaxPeriodLengthIndex(settings.periodLength));
    m_paymentDelay->setCurrentIndex(
        settings.paymentDelay >= 0 && settings.paymentDelay <= kLongestDelay ? settings.paymentDelay
                                                                             : -1);
    m_compound->setChecked(settings.compound);
}

// The reverse of showSettings. An empty combo box is read as -1, and for the length this is tested
// first because -1 cannot index the table.
Edit::TaxSettings CTax_Setup_Dlg::readSettings() const
{
    const int length = m_periodLength->currentIndex();
    return {m_name->text().toStdU16String(), m_periodStart->currentIndex(),
            length >= 0 ? Edit::kTaxPeriodLengths[size_t(length)] : -1,
            m_paymentDelay->currentIndex(), m_compound->isChecked()};
}

void CTax_Setup_Dlg::setChanged()
{
    if (m_filling)
        return;
    m_changed = true;
    m_revert->setEnabled(true);
    m_save->setEnabled(true);
}

// The flag is cleared whatever the answer. After No the fields still hold the rejected edits, so
// each caller goes on to refresh(), which overwrites them.
void CTax_Setup_Dlg::offerToSave()
{
    if (m_changed && AskYesNo(this, QStringLiteral("Do You Wish To Save Changes?")))
        save();
    m_changed = false;
}

// The combo box also reports a choice of the entry already shown; returning early then keeps
// unsaved edits on screen.
void CTax_Setup_Dlg::chooseCompany(int choice)
{
    if (choice == m_company)
        return;
    offerToSave(); // for the company the edits were made for
    m_company = choice;
    refresh();
}

void CTax_Setup_Dlg::chooseTaxType(int row)
{
    if (m_filling || row == m_tax)
        return;
    offerToSave();
    m_tax = row;
    refresh();
}

void CTax_Setup_Dlg::addTaxType()
{
    // Comes before the transaction is opened because save() opens one of its own, and the two are
    // separate steps.
    offerToSave();
    EditTransaction edit(m_document, QStringLiteral("Add Tax Type"));
    const Edit::Outcome outcome = Edit::AddTaxType(edit.root());
    m_recorded |= edit.commit(outcome);
    // The new tax type is expected at the end of the list: with one entry now, m_tax becomes 0.
    if (outcome.Done())
        m_tax = int(Edit::TaxTypeNames(root()).size()) - 1;
    refresh();
}

void CTax_Setup_Dlg::removeTaxType()
{
    // No leaves the workbook as it is, so there is no step to record (nor to mark modified).
    if (AskYesNo(this, QStringLiteral("Are You Sure You Wish To Remove The Selected Tax Type?"))) {
        EditTransaction edit(m_document, QStringLiteral("Remove Tax Type"));
        const Edit::Outcome outcome = Edit::RemoveTaxType(edit.root(), m_tax);
        m_recorded |= edit.commit(outcome);
        // The indexes after the removed one no longer fit, so nothing is selected until the user
        // picks a row.
        if (outcome.Done())
            m_tax = -1;
    }
    refresh();
}

void CTax_Setup_Dlg::moveTaxType(int step)
{
    offerToSave();
    EditTransaction edit(m_document, QStringLiteral("Move Tax Type"));
    const Edit::Outcome outcome = Edit::MoveTaxType(edit.root(), m_tax, step);
    m_recorded |= edit.commit(outcome);
    // Follows the moved type, so it stays selected: moving row 1 up leaves m_tax at 0.
    if (outcome.Done())
        m_tax += step;
    refresh();
}

void CTax_Setup_Dlg::addRate()
{
    CTax_Rate_dlg dialog(nullptr, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<Database::CTaxRate> created = dialog.takeCreated();
    if (!created)
        return;
    // Appended to the list and to m_codes alike, so the new code has the same index in both.
    // Cancel has returned before this with nothing changed.
    m_rates->addItem(Text(created->code));
    m_codes.Append(std::move(created));
    m_rates->setCurrentRow(m_rates->count() - 1);
    setChanged();
}

// The dialog works directly on the copy in m_codes and changes it only on OK, so Cancel needs no
// undoing and the workbook is not involved. With no current row the index is -1 and nothing
// happens.
void CTax_Setup_Dlg::editRate()
{
    const int entry = m_rates->currentRow();
    if (entry < 0 || entry >= m_codes.Count())
        return;
    CTax_Rate_dlg dialog(&m_codes.At(entry), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_rates->item(entry)->setText(Text(m_codes.At(entry).code));
    setChanged();
}

void CTax_Setup_Dlg::removeRate()
{
    const int entry = m_rates->currentRow();
    if (entry < 0 || entry >= m_codes.Count())
        return;
    m_codes.Remove(entry);
    delete m_rates->takeItem(entry);
    setChanged();
}

// Writes the fields and m_codes to the tax type and company they were loaded for. With no tax type
// selected there is nothing to write, but a step is still committed.
void CTax_Setup_Dlg::save()
{
    const Edit::TaxSettings settings = readSettings();
    m_changed = false;
    m_revert->setEnabled(false);
    m_save->setEnabled(false);
    EditTransaction edit(m_document, QStringLiteral("Tax Setup"));
    if (m_tax >= 0 && m_tax < int(Edit::TaxTypeNames(root()).size())) {
        const Edit::Outcome outcome =
            Edit::SaveTaxSetup(edit.root(), m_tax, m_company - 1, settings, m_codes);
        if (!outcome.Done()) {
            edit.commit(outcome); // taken back
            return;
        }
    }
    // Saving always makes a step, so that Save && Close leaves the document modified.
    m_recorded |= edit.commit(Edit::Scope::Everything());
    // What was saved is now what the workbook holds.
    if (m_tax >= 0 && m_tax < int(Edit::TaxTypeNames(root()).size()))
        m_codes = Edit::TaxCodeCopies(root(), m_tax, m_company - 1);
}

// After Save with no later edit, m_changed is false and m_recorded true, so no second step is
// made; in a dialog left untouched both are false and save() is called.
void CTax_Setup_Dlg::accept()
{
    // With nothing new since the last step the write-back would change nothing, and a second
    // step would hold only what the redraws recalculated meanwhile.
    if (m_changed || !m_recorded)
        save();
    m_codes = {};
    QDialog::accept();
}

// Looked up on each call; a reference kept across a commit could point into a workbook that has
// been replaced.
const Database::CPERT &CTax_Setup_Dlg::root() const
{
    return *m_document.workbook()->root;
}

} // namespace Dialog
