/*
 * Builds the input forms for scenarios, companies, years and items and turns what the user enters
 * into values for the caller. In the forms with number fields, OK leads to an accept() override
 * that checks the numbers, stores them and only then closes, so their getters reflect the input
 * only after an accepted dialog. Names and list choices are read straight from the widgets and are
 * not checked. Add Item and Unhide stay open instead and pass each request to a callback given to
 * the constructor.
 */
#include "app/dialogs/editdialogs.h"

#include <cmath>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/widgets/cnumberedit.h"
#include "app/widgets/messages.h"
#include "model/months.h"
#include "view/monthtexts.h"

namespace Dialog {

namespace {

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QCoreApplication::translate("EditDialogs", "&OK"),
                       QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("EditDialogs", "&Cancel"),
                       QDialogButtonBox::RejectRole);
    // accept() is virtual, so this connection reaches a dialog's own override and its checks run
    // before anything closes. A dialog without an override simply closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLineEdit *Edit(QDialog *dialog, const QString &objectName, const QString &text)
{
    auto *edit = new QLineEdit(text, dialog);
    edit->setObjectName(objectName);
    return edit;
}

// Entry 0 is preselected, and callers put "Blank" there, so an untouched list means that nothing
// is copied.
QComboBox *CopyFromList(QDialog *dialog, const QStringList &entries)
{
    auto *list = new QComboBox(dialog);
    list->setObjectName(QStringLiteral("copyFrom"));
    list->addItems(entries);
    list->setCurrentIndex(0);
    return list;
}

// A group with "All" (id 0) and "Current" (id 1), "Current" set.
QGroupBox *ScopeGroup(QDialog *dialog, const QString &title, const QString &name,
                      QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, dialog);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    // The group belongs to the box and is handed back through the reference, since the caller
    // needs it later to read the choice.
    group = new QButtonGroup(box);
    // The texts are only marked for translation here, because the English form is needed again for
    // the object names: "years" gives "yearsAll" and "yearsCurrent".
    const char *const texts[] = {QT_TRANSLATE_NOOP("EditDialogs", "All"),
                                 QT_TRANSLATE_NOOP("EditDialogs", "Current")};
    for (int id = 0; id < 2; ++id) {
        auto *button = new QRadioButton(QCoreApplication::translate("EditDialogs", texts[id]), box);
        // The object name stays English whatever the language: tests and settings find it.
        button->setObjectName(name + QString::fromLatin1(texts[id]));
        // The explicit ids are what ReadScopes compares with, so their order must stay as it is: 0
        // for All, 1 for Current.
        group->addButton(button, id);
        layout->addWidget(button);
    }
    group->button(1)->setChecked(true);
    return box;
}

// The groups must come as scenarios, companies, years, the order of the fields in ScopeChoice,
// which is filled by position.
ScopeChoice ReadScopes(QButtonGroup *const (&groups)[3])
{
    return {groups[0]->checkedId() == 0, groups[1]->checkedId() == 0, groups[2]->checkedId() == 0};
}

} // namespace

// Both limits are allowed values. An accept() override that gets nothing back must return without
// closing, so that the user can correct the field.
std::optional<int> ReadInteger(QWidget *dialog, QLineEdit *edit, int low, int high)
{
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " gives 12. Empty text, "12.5" and numbers
    // too large for an int clear ok and lead to the first message.
    const int value = edit->text().trimmed().toInt(&ok);
    QString message;
    if (!ok)
        message = QCoreApplication::translate("EditDialogs", "Enter an integer.");
    else if (value < low || value > high)
        message = QCoreApplication::translate("EditDialogs", "Enter an integer between %1 and %2.")
                      .arg(low)
                      .arg(high);
    // An empty message stands for success; both failures share the steps below.
    if (message.isEmpty())
        return value;
    Ui::ShowMessage(dialog, QMessageBox::Warning, QStringLiteral("Flowmere"), message);
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

// Whether copyFrom is given decides between adding and editing. An empty list still means adding,
// with "Blank" as the only choice.
CScenarioDlg::CScenarioDlg(const QString &name, int weighting, std::optional<QStringList> copyFrom,
                           QWidget *parent)
    : QDialog(parent)
    , m_name(Edit(this, QStringLiteral("name"), name))
    , m_weighting(Edit(this, QStringLiteral("weighting"), QString::number(weighting)))
{
    setWindowTitle(copyFrom ? tr("Add Scenario") : tr("Edit Scenario"));
    auto *form = new QFormLayout(this);
    form->addRow(tr("Scenario Name"), m_name);
    form->addRow(tr("Weighting"), m_weighting);
    if (copyFrom) {
        // "Blank" in front shifts the names by one: the first name passed in gets index 1.
        m_copyFrom = CopyFromList(this, QStringList{tr("Blank")} + *copyFrom);
        form->addRow(tr("Copy From"), m_copyFrom);
    }
    form->addRow(OkCancel(this));
}

QString CScenarioDlg::name() const
{
    return m_name->text();
}

// Editing has no list and gives 0, the same as choosing "Blank".
int CScenarioDlg::copyFrom() const
{
    return m_copyFrom ? m_copyFrom->currentIndex() : 0;
}

// On a bad weighting the dialog stays open and weighting() keeps its former value, 0 at first.
void CScenarioDlg::accept()
{
    const auto weighting = ReadInteger(this, m_weighting, 0, 100);
    if (!weighting)
        return;
    m_weightingValue = *weighting;
    QDialog::accept();
}

// The share is held in hundredths of a percent: 0.5 becomes 5000, shown as 50 %, and 0.33333 is
// rounded to 3333. Both members start equal, so share() reports no change until another value is
// accepted. m_shownShare must stay declared before m_shareValue, which is initialized from it.
CCompanyDlg::CCompanyDlg(const QString &name, std::optional<QStringList> copyFrom, double share,
                         QWidget *parent)
    : QDialog(parent)
    , m_name(Edit(this, QStringLiteral("name"), name))
    , m_share(new CNumberEdit(this))
    , m_shownShare(std::llround(share * 10000.0))
    , m_shareValue(m_shownShare)
{
    setWindowTitle(copyFrom ? tr("Add Company") : tr("Edit Company"));
    auto *form = new QFormLayout(this);
    form->addRow(tr("Company Name"), m_name);
    if (copyFrom) {
        m_copyFrom = CopyFromList(this, QStringList{tr("Blank")} + *copyFrom);
        form->addRow(tr("Copy From"), m_copyFrom);
    }
    // What consolidation multiplies the company's figures by, which nothing else shows.
    m_share->setObjectName(QStringLiteral("share"));
    m_share->SetValue(m_shownShare);
    m_share->setWhatsThis(QStringLiteral("The part of this company's figures that the "
                                         "consolidated company takes, 0 to 100 %"));
    form->addRow(tr("Share (%)"), m_share);
    form->addRow(OkCancel(this));
}

void CCompanyDlg::accept()
{
    std::int64_t hundredths = 0;
    // Both calls must succeed before the share is stored; otherwise the dialog stays open with the
    // old value.
    if (!m_share->Validate(this, 0, 100) || !m_share->Value(hundredths))
        return;
    m_shareValue = hundredths;
    QDialog::accept();
}

std::optional<double> CCompanyDlg::share() const
{
    // An unchanged field keeps the share as stored, which may hold more decimals than it shows.
    if (m_shareValue == m_shownShare)
        return std::nullopt;
    // Back from hundredths of a percent to a fraction: 2500 gives 0.25.
    return double(m_shareValue) / 10000.0;
}

QString CCompanyDlg::name() const
{
    return m_name->text();
}

// Numbered as in CScenarioDlg: 0 for "Blank" or no list, k for entry k - 1 of the names passed in.
int CCompanyDlg::copyFrom() const
{
    return m_copyFrom ? m_copyFrom->currentIndex() : 0;
}

CYearDlg::CYearDlg(int year, int startMonth, int months, bool yearAndStartEnabled, bool withCopy,
                   QWidget *parent)
    : QDialog(parent)
    , m_year(Edit(this, QStringLiteral("year"), QString::number(year)))
    , m_startMonth(new QComboBox(this))
    , m_months(Edit(this, QStringLiteral("months"), QString::number(months)))
{
    setWindowTitle(tr("Year"));
    m_startMonth->setObjectName(QStringLiteral("startMonth"));
    // Entries are added in month order, so the list index is the zero-based month that the
    // constructor takes and startMonth() returns.
    for (int month = 0; month < 12; ++month)
        m_startMonth->addItem(View::MonthAbbreviation(month));
    m_startMonth->setCurrentIndex(startMonth);
    // Disabled fields still show their values, and the getters still return them.
    m_year->setEnabled(yearAndStartEnabled);
    m_startMonth->setEnabled(yearAndStartEnabled);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Year"), m_year);
    form->addRow(tr("Start Month"), m_startMonth);
    form->addRow(tr("Number of Months"), m_months);
    if (withCopy) {
        // The order of these two entries fixes the numbers that copyMode() returns.
        m_copy = CopyFromList(this, {tr("Blank"), tr("Prior Year")});
        form->addRow(tr("Copy From"), m_copy);
    }
    form->addRow(OkCancel(this));
}

int CYearDlg::startMonth() const
{
    return m_startMonth->currentIndex();
}

int CYearDlg::copyMode() const
{
    return m_copy ? m_copy->currentIndex() : 0;
}

void CYearDlg::accept()
{
    // A disabled year field is checked too: a proposal beyond the range cannot be confirmed.
    const auto year = ReadInteger(this, m_year, 1950, 3000);
    if (!year)
        return;
    const auto months = ReadInteger(this, m_months, 1, 12);
    if (!months)
        return;
    // Stored only after both checks have passed, so a bad number of months does not leave a new
    // year behind.
    m_yearValue = *year;
    m_monthsValue = *months;
    QDialog::accept();
}

// The callback must hold a function, since insert() calls it without testing it.
CAddItemDlg::CAddItemDlg(std::function<void(const QString &name, int kind)> insert, QWidget *parent)
    : QDialog(parent)
    , m_name(Edit(this, QStringLiteral("name"), {}))
    , m_kinds(new QButtonGroup(this))
    , m_insert(std::move(insert))
{
    setWindowTitle(tr("Add Item"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(tr("Name"), m_name);
    layout->addLayout(form);
    auto *type = new QGroupBox(tr("Type"), this);
    auto *typeLayout = new QVBoxLayout(type);
    // The numbers are button ids and go to the callback unchanged. They have gaps, 3, 7 and 8
    // being absent, so they cannot be replaced by the position in this table.
    const std::pair<const char *, int> kinds[] = {
        {QT_TR_NOOP("&Income"), 0},          {QT_TR_NOOP("&Direct Cost"), 1},
        {QT_TR_NOOP("&Expense"), 2},         {QT_TR_NOOP("Capital &Receipt"), 4},
        {QT_TR_NOOP("Capital E&xpense"), 5}, {QT_TR_NOOP("Capital &Payment"), 6},
        {QT_TR_NOOP("In&vestment"), 9},      {QT_TR_NOOP("&Loan"), 10},
    };
    for (const auto &[text, kind] : kinds) {
        auto *button = new QRadioButton(tr(text), type);
        button->setObjectName(QStringLiteral("kind%1").arg(kind));
        m_kinds->addButton(button, kind);
        typeLayout->addWidget(button);
        // Clicking a type returns the focus to the name, so that typing can go on at once.
        connect(button, &QRadioButton::clicked, m_name, [this] { m_name->setFocus(); });
    }
    // One button of the exclusive group is checked from the start, so checkedId() gives a listed
    // kind and not -1.
    m_kinds->button(0)->setChecked(true);
    layout->addWidget(type);
    auto *buttons = new QDialogButtonBox(this);
    // The action role does not accept the dialog, which therefore stays open for the next item. As
    // the default button it also answers Enter in the name field.
    QPushButton *insertButton = buttons->addButton(tr("I&nsert"), QDialogButtonBox::ActionRole);
    insertButton->setObjectName(QStringLiteral("insert"));
    insertButton->setDefault(true);
    QPushButton *close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    connect(insertButton, &QPushButton::clicked, this, &CAddItemDlg::insert);
    // Closing always counts as a rejection, even after items were inserted, so the dialog's result
    // does not tell whether anything was added.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CAddItemDlg::insert()
{
    const QString name = m_name->text();
    // Only an empty name is ignored; the text is not trimmed, so a single space counts as a name.
    if (!name.isEmpty()) {
        m_insert(name, m_kinds->checkedId());
        // The name is cleared for the next item while the chosen kind stays.
        m_name->clear();
    }
    m_name->setFocus();
}

CHideForDlg::CHideForDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Hide For"));
    auto *layout = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    // The index into m_groups matters: ReadScopes expects scenarios at 0, companies at 1 and years
    // at 2.
    groups->addWidget(ScopeGroup(this, tr("Scenarios"), QStringLiteral("scenarios"), m_groups[0]));
    groups->addWidget(ScopeGroup(this, tr("Companies"), QStringLiteral("companies"), m_groups[1]));
    groups->addWidget(ScopeGroup(this, tr("Years"), QStringLiteral("years"), m_groups[2]));
    layout->addLayout(groups);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *hide = buttons->addButton(tr("&Hide"), QDialogButtonBox::AcceptRole);
    hide->setObjectName(QStringLiteral("hide"));
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the buttons as they stand; untouched, all three scopes are false, meaning the current one
// only.
ScopeChoice CHideForDlg::scopes() const
{
    return ReadScopes(m_groups);
}

CMergeItemDlg::CMergeItemDlg(const QStringList &names, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Merge Item"));
    m_list->setObjectName(QStringLiteral("list"));
    m_list->addItems(names);
    // Nothing is chosen in advance, and OK works without a selection, so the caller must be ready
    // for -1.
    m_list->setCurrentRow(-1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Merge with"), this));
    layout->addWidget(m_list);
    layout->addWidget(OkCancel(this));
}

// The position counts in the order of the names given to the constructor, as the list is not
// sorted.
int CMergeItemDlg::selectedPosition() const
{
    const auto selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.constFirst());
}

CUnhideDlg::CUnhideDlg(const QList<Row> &rows,
                       std::function<bool(int row, ScopeChoice scopes)> unhide, QWidget *parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
    , m_unhide(std::move(unhide))
{
    setWindowTitle(tr("Unhide"));
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Item"), tr("Type")});
    // Items keep the order of rows, which lets a list position serve as the row number for the
    // callback.
    for (const Row &row : rows)
        m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.item, row.type}));
    m_list->resizeColumnToContents(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    auto *groups = new QHBoxLayout;
    groups->addWidget(ScopeGroup(this, tr("Scenarios"), QStringLiteral("scenarios"), m_groups[0]));
    groups->addWidget(ScopeGroup(this, tr("Companies"), QStringLiteral("companies"), m_groups[1]));
    groups->addWidget(ScopeGroup(this, tr("Years"), QStringLiteral("years"), m_groups[2]));
    layout->addLayout(groups);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *unhideButton = buttons->addButton(tr("&Unhide"), QDialogButtonBox::ActionRole);
    unhideButton->setObjectName(QStringLiteral("unhide"));
    buttons->addButton(tr("E&xit"), QDialogButtonBox::RejectRole);
    connect(unhideButton, &QPushButton::clicked, this, &CUnhideDlg::unhideSelected);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The row passed on is the position in the list as it is now, not in the original rows. With A, B
// and C, unhiding B passes 1 and removes it, after which C is row 1, so the callback must count
// over the remaining items.
void CUnhideDlg::unhideSelected()
{
    const auto selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    const int row = m_list->indexOfTopLevelItem(selected.constFirst());
    // A refused request leaves the row in place. Taking an item out of the tree gives up the
    // tree's ownership, hence the delete.
    if (m_unhide(row, ReadScopes(m_groups)))
        delete m_list->takeTopLevelItem(row);
}

} // namespace Dialog
