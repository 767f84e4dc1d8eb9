/*
 * Edits one item of one year in the workbook: its name, type, tax code and up to four rows of
 * monthly figures. load() copies the item at m_place into m_fields and arranges the widgets for
 * its kind; showFields() and readFields() carry m_fields to and from the controls. save() writes
 * m_fields through an EditTransaction, and moving to another item, year, company or scenario saves
 * first, then changes m_place and loads again. Copy Down and Copy Prev Year alter just the form
 * until a save, while Copy To Scenarios and Delete Item work on the document at once.
 */
#include "app/dialogs/cedit_item.h"

#include "app/document/documentinterface.h"
#include "app/document/edittransaction.h"
#include "app/widgets/cnumberedit.h"
#include "model/kinds.h"
#include "model/months.h"
#include "model/workbook.h"
#include "storage/document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace Dialog {

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// The labels of the value rows by kind; empty rows are not shown.
std::array<const char *, 4> RowTexts(int kind)
{
    switch (kind) {
    case Item::kIncome:
    case Item::kDirectCost:
    case Item::kExpense:
    case Item::kCapitalReceipt:
    case Item::kCapitalExpense:
    case Item::kCapitalPayment:
        return {"Value", nullptr, nullptr, nullptr};
    case Item::kTax:
        return {"Adjustment ($)", nullptr, nullptr, nullptr};
    case Item::kBank:
        // The position in the array is the row index r used for m_values and m_fields.rows, so the
        // order here decides which stored row a label describes. load() puts the currency symbol
        // in place of "$".
        return {"OD Limit ($)", "Interest Rate (%)", "OD Rate (%)", "Adjustment ($)"};
    case Item::kInvestment:
    case Item::kLoan:
        return {"Advance ($)", "Interest Rate (%)", "Payments ($)", "Adjustment ($)"};
    default:
        return {nullptr, nullptr, nullptr, nullptr};
    }
}

bool Ask(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Anything but Yes, such as closing the box, counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

QPushButton *Button(QWidget *parent, const char *text)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    // Buttons in a QDialog are auto-default, so the focused one would take over the Enter key.
    // Switching that off leaves Save & Close, set as default in the constructor, as the button
    // Enter presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Creates each widget once, with all 4 x 12 value fields, whatever the item's kind. load() later
// moves, shows and hides them, so going to another item needs no new widgets or connections.
CEdit_Item::CEdit_Item(DocumentInterface &document, const Edit::ItemPlace &place,
                       std::function<void(int, int, int)> followTabs, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
    , m_place(place)
    , m_followTabs(std::move(followTabs))
    , m_name(new QLineEdit(this))
    , m_itemType(new QComboBox(this))
    , m_taxLabel(new QLabel(this))
    , m_taxCode(new QComboBox(this))
    , m_hide(new QCheckBox(QStringLiteral("&Hide"), this))
    , m_openingLabel(new QLabel(QStringLiteral("Opening Balance"), this))
    , m_opening(new CNumberEdit(this))
    , m_scenario(new QLabel(this))
    , m_company(new QLabel(this))
    , m_year(new QLabel(this))
    , m_grid(new QGridLayout)
    , m_percentLabel(new QLabel(QStringLiteral("%"), this))
{
    setWindowTitle(QStringLiteral("Edit Item"));
    m_name->setObjectName(QStringLiteral("name"));
    m_itemType->setObjectName(QStringLiteral("itemType"));
    m_taxLabel->setObjectName(QStringLiteral("taxLabel"));
    m_taxCode->setObjectName(QStringLiteral("taxCode"));
    m_hide->setObjectName(QStringLiteral("hide"));
    m_openingLabel->setObjectName(QStringLiteral("openingLabel"));
    m_opening->setObjectName(QStringLiteral("opening"));
    m_scenario->setObjectName(QStringLiteral("scenario"));
    m_company->setObjectName(QStringLiteral("company"));
    m_year->setObjectName(QStringLiteral("year"));
    m_percentLabel->setObjectName(QStringLiteral("percentLabel"));
    m_percentLabel->setAlignment(Qt::AlignCenter);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    head->addWidget(m_name, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Item Type"), this), 0, 2);
    head->addWidget(m_itemType, 0, 3);
    head->addWidget(m_taxLabel, 1, 0);
    head->addWidget(m_taxCode, 1, 1);
    head->addWidget(m_hide, 1, 3);
    head->addWidget(m_openingLabel, 2, 0);
    head->addWidget(m_opening, 2, 1);
    auto *where = new QHBoxLayout;
    for (auto [caption, value] : {std::pair{"Scenario", m_scenario},
                                  std::pair{"Company", m_company}, std::pair{"Year", m_year}}) {
        where->addWidget(new QLabel(QString::fromUtf8(caption), this));
        where->addWidget(value);
        where->addSpacing(12);
    }
    where->addStretch();

    // Columns: month, row 0, its "%" box, rows 1 to 3.
    const int columns[4] = {1, 3, 4, 5};
    for (int r = 0; r < 4; ++r) {
        m_rowLabels[size_t(r)] = new QLabel(this);
        m_rowLabels[size_t(r)]->setObjectName(QStringLiteral("rowLabel%1").arg(r));
        m_grid->addWidget(m_rowLabels[size_t(r)], 0, columns[r]);
    }
    m_grid->addWidget(m_percentLabel, 0, 2);
    // Widgets are stored by calendar month m, not by their line on screen. Handlers can therefore
    // capture m for good, although load() moves the widgets when a year lists its months in
    // another order.
    for (int m = 0; m < 12; ++m) {
        auto *label = new QLabel(QString::fromUtf8(Database::kMonthNames[size_t(m)]), this);
        label->setObjectName(QStringLiteral("month%1").arg(m));
        m_monthLabels[size_t(m)] = label;
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("percent%1").arg(m));
        m_percent[size_t(m)] = box;
        // clicked comes from the user alone, while toggled would also fire when showFields() calls
        // setChecked(), and percentToggled() would then run during a mere refresh.
        connect(box, &QCheckBox::clicked, this, [this, m](bool set) { percentToggled(m, set); });
        for (int r = 0; r < 4; ++r) {
            auto *edit = new CNumberEdit(this);
            edit->setObjectName(QStringLiteral("value%1_%2").arg(r).arg(m));
            edit->SetExpressionsAllowed(true);
            // The filter lets eventFilter() note which field got the focus last, which the copy
            // commands need.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this, [this] { markChanged(); });
            connect(edit, &CNumberEdit::stepRequested, this, [this, r, m](int direction) {
                // Steps through the year's own month order, not the calendar. If the year lists
                // months 6 to 11 and then 0 to 5, month 11 is at position 5, and a direction of 1
                // leads to position 6, month 0. Beyond the first or last month the focus stays
                // where it is.
                const std::vector<int> months = YearMonthsShown();
                const auto at = std::find(months.begin(), months.end(), m);
                if (at == months.end())
                    return;
                const auto k = (at - months.begin()) + direction;
                if (k < 0 || k >= qsizetype(months.size()))
                    return;
                CNumberEdit *target = m_values[size_t(r)][size_t(months[size_t(k)])];
                target->setFocus(Qt::OtherFocusReason);
                target->selectAll();
            });
            m_values[size_t(r)][size_t(m)] = edit;
        }
    }
    m_name->installEventFilter(this);
    connect(m_name, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(m_opening, &QLineEdit::textEdited, this, [this] { markChanged(); });
    connect(m_hide, &QCheckBox::clicked, this, [this] {
        setCopyButtons(false);
        markChanged();
    });
    // activated, like textEdited on the name, reports the user's action and not a change made by
    // code, so filling the form in load() doesn't mark it as changed.
    connect(m_itemType, &QComboBox::activated, this, [this] { markChanged(); });
    connect(m_taxCode, &QComboBox::activated, this, [this] { markChanged(); });

    m_saveClose = Button(this, "&Save && Close");
    m_save = Button(this, "S&ave");
    m_cancel = Button(this, "&Cancel/Close");
    m_delete = Button(this, "&Delete Item");
    m_previousItem = Button(this, "Previous Item");
    m_nextItem = Button(this, "Next Item");
    m_previousYear = Button(this, "Previous Year");
    m_nextYear = Button(this, "Next Year");
    m_previousCompany = Button(this, "Previous Company");
    m_nextCompany = Button(this, "Next Company");
    m_previousScenario = Button(this, "Previous Scenario");
    m_nextScenario = Button(this, "Next Scenario");
    m_copyDown = Button(this, "Copy Down");
    m_copyToScenarios = Button(this, "Copy To Scenarios");
    m_copyPreviousYear = Button(this, "Copy Prev Year");
    m_saveClose->setDefault(true);
    connect(m_saveClose, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteItem(); });
    connect(m_previousItem, &QPushButton::clicked, this, [this] { previousItem(); });
    connect(m_nextItem, &QPushButton::clicked, this, [this] { nextItem(); });
    connect(m_previousYear, &QPushButton::clicked, this, [this] { step(0, 0, -1); });
    connect(m_nextYear, &QPushButton::clicked, this, [this] { step(0, 0, 1); });
    connect(m_previousCompany, &QPushButton::clicked, this, [this] { step(0, -1, 0); });
    connect(m_nextCompany, &QPushButton::clicked, this, [this] { step(0, 1, 0); });
    connect(m_previousScenario, &QPushButton::clicked, this, [this] { step(-1, 0, 0); });
    connect(m_nextScenario, &QPushButton::clicked, this, [this] { step(1, 0, 0); });
    connect(m_copyDown, &QPushButton::clicked, this, [this] { copyDown(); });
    connect(m_copyToScenarios, &QPushButton::clicked, this, [this] { copyToScenarios(); });
    connect(m_copyPreviousYear, &QPushButton::clicked, this, [this] { copyPreviousYear(); });
    // Typing a year's figures item after item without leaving the keyboard.
    for (QKeySequence keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // nextItem() saves before it moves, so both branches store the figures. On the last item
        // load() has disabled Next Item, and the shortcut then saves and stays.
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_nextItem->isEnabled())
                nextItem();
            else
                save();
        });
    }

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {m_saveClose, m_save, m_cancel, m_delete})
        buttons->addWidget(button);
    buttons->addSpacing(8);
    for (QPushButton *button :
         {m_previousItem, m_nextItem, m_previousYear, m_nextYear, m_previousCompany, m_nextCompany,
          m_previousScenario, m_nextScenario})
        buttons->addWidget(button);
    buttons->addSpacing(8);
    for (QPushButton *button : {m_copyDown, m_copyToScenarios, m_copyPreviousYear})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *figures = new QVBoxLayout;
    figures->addLayout(head);
    figures->addLayout(where);
    figures->addLayout(m_grid);
    figures->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addLayout(figures, 1);
    main->addLayout(buttons);

    if (const Database::CPERT *workbook = root()) {
        // The list is filled once, in the order of the workbook's rates, so a position in the box
        // is also the rate index kept in m_fields.taxCode. Sorting or filtering the entries would
        // break that match. Without a tax setup the list stays empty and load() hides it.
        if (const Database::CTaxSetup *tax = workbook->WorkbookTax()) {
            m_taxLabel->setText(Text(tax->name));
            for (int i = 0; i < tax->RateCount(); ++i)
                m_taxCode->addItem(Text(tax->GetRate(i)->code));
        }
    }
    load();
}

const Database::CPERT *CEdit_Item::root() const
{
    // Looked up on each call instead of being kept in a member, so the methods see the document's
    // present root, also after an edit. Null when there is no workbook or it has no root; callers
    // must check.
    const Storage::Document *workbook = m_document.workbook();
    return workbook && workbook->root ? workbook->root.get() : nullptr;
}

std::vector<int> CEdit_Item::YearMonthsShown() const
{
    const Database::CPERT *workbook = root();
    const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
    // Calendar month indexes in the order the year runs; empty when m_place leads to no year.
    return year ? Edit::YearMonths(*year) : std::vector<int>{};
}

void CEdit_Item::setCurrencySymbol(const QString &symbol)
{
    // Swaps the symbol together with its brackets, so from "$" to "£" the label "OD Limit ($)"
    // becomes "OD Limit (£)", while "Interest Rate (%)" stays. m_currency must still hold the old
    // symbol during the loop, and is updated after it for the next load().
    const QString was = QLatin1Char('(') + m_currency + QLatin1Char(')');
    const QString now = QLatin1Char('(') + symbol + QLatin1Char(')');
    for (QLabel *label : m_rowLabels)
        label->setText(label->text().replace(was, now));
    m_currency = symbol;
}

void CEdit_Item::showNames()
{
    const Database::CPERT *workbook = root();
    const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
    if (!year)
        return;
    const Database::CScenario &scenario = workbook->GetTabView(0).GetScenario(m_place.scenario);
    m_scenario->setText(Text(scenario.name));
    m_company->setText(Text(scenario.GetCompany(m_place.company).name));
    m_year->setText(QString::number(year->yearNumber));
}

void CEdit_Item::load()
{
    // Rebuilds the form for m_place and drops whatever was typed but not saved, so navigate()
    // calls it after save(). When the place leads to no year it returns early and the controls
    // keep their former content.
    const Database::CPERT *workbook = root();
    const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
    if (!year)
        return;
    showNames();
    const int kind = m_place.item.kind;
    m_fields = Edit::LoadItemFields(*workbook, m_place);

    // m_itemTypeKinds runs parallel to the entries of the box, which is how save() turns the
    // chosen index back into a kind. Ordinary kinds can be changed into one another; tax, bank,
    // investment and loan items offer just their own kind. Other kinds get an empty list and the
    // index -1.
    m_itemType->clear();
    m_itemTypeKinds.clear();
    if (Edit::IsOrdinaryKind(kind))
        m_itemTypeKinds.assign(Edit::kOrdinaryKinds.begin(), Edit::kOrdinaryKinds.end());
    else if (kind >= Item::kTax && kind <= Item::kLoan)
        m_itemTypeKinds = {kind};
    for (int each : m_itemTypeKinds)
        m_itemType->addItem(Text(Item::kKindNames[size_t(each)]));
    const auto selected = std::find(m_itemTypeKinds.begin(), m_itemTypeKinds.end(), kind);
    m_itemType->setCurrentIndex(
        selected == m_itemTypeKinds.end() ? -1 : int(selected - m_itemTypeKinds.begin()));

    const bool account = kind == Item::kBank || kind == Item::kInvestment || kind == Item::kLoan;
    // An opening balance can be entered in the first year alone, and just for the account kinds.
    m_openingLabel->setVisible(m_place.year == 0 && account);
    m_opening->setVisible(m_place.year == 0 && account);
    // The range tests here and for m_hide rely on the kinds from kIncome to kCapitalPayment being
    // numbered without a gap. A new kind placed between them would get a tax code and a Hide box
    // too.
    const bool taxCode = kind >= Item::kIncome && kind <= Item::kCapitalPayment
        && workbook->WorkbookTax() != nullptr;
    m_taxLabel->setVisible(taxCode);
    m_taxCode->setVisible(taxCode);
    m_hide->setVisible((kind >= Item::kIncome && kind <= Item::kCapitalPayment)
                       || kind == Item::kInvestment || kind == Item::kLoan);
    m_name->setEnabled(kind != Item::kTax && kind != -1);

    const std::array<const char *, 4> rows = RowTexts(kind);
    const bool percentages = Edit::HasPercentages(kind);
    for (size_t r = 0; r < 4; ++r) {
        m_rowLabels[r]->setText(rows[r] ? QString::fromUtf8(rows[r]).replace(u'$', m_currency)
                                        : QString());
        m_rowLabels[r]->setVisible(rows[r] != nullptr);
    }
    m_percentLabel->setVisible(percentages);

    // The year's months on the first lines in their order; the others hidden below them.
    const std::vector<int> months = Edit::YearMonths(*year);
    // Each of the twelve months gets a line, since the hidden widgets need a grid cell as well.
    // For a year with months 3, 4 and 5 the lines are 3, 4, 5, 0, 1, 2, 6 and so on: month 3 goes
    // to grid row 1, and month 0 to row 4, hidden. Grid row 0 holds the headings.
    std::vector<int> lines = months;
    for (int m = 0; m < 12; ++m) {
        if (std::find(months.begin(), months.end(), m) == months.end())
            lines.push_back(m);
    }
    const int columns[4] = {1, 3, 4, 5};
    for (size_t line = 0; line < lines.size(); ++line) {
        const size_t m = size_t(lines[line]);
        const bool inYear = line < months.size();
        const int gridRow = int(line) + 1;
        // The widgets are already in the grid from the previous load, so each one is taken out
        // before it gets its new cell.
        m_grid->removeWidget(m_monthLabels[m]);
        m_grid->addWidget(m_monthLabels[m], gridRow, 0);
        m_monthLabels[m]->setVisible(inYear);
        m_grid->removeWidget(m_percent[m]);
        m_grid->addWidget(m_percent[m], gridRow, 2, Qt::AlignCenter);
        m_percent[m]->setVisible(inYear && percentages);
        for (size_t r = 0; r < 4; ++r) {
            m_grid->removeWidget(m_values[r][m]);
            m_grid->addWidget(m_values[r][m], gridRow, columns[r]);
            m_values[r][m]->setVisible(inYear && rows[r] != nullptr);
        }
    }
    // Tab goes down the year's months, row by row.
    QWidget *previous = m_opening;
    // A value row r is a column on screen. The chain starts at the opening balance, runs down one
    // column through the year's months and then goes on at the top of the next; months outside the
    // year are left out.
    for (size_t r = 0; r < 4; ++r) {
        for (int m : months) {
            setTabOrder(previous, m_values[r][size_t(m)]);
            previous = m_values[r][size_t(m)];
        }
    }

    m_delete->setEnabled(kind != Item::kTax && kind != Item::kBank && kind != -1);
    // These conditions match the bounds in step(): with three scenarios, index 2 is the last, 2 <
    // 2 is false and Next Scenario is disabled.
    m_previousScenario->setEnabled(m_place.scenario > 0);
    m_nextScenario->setEnabled(m_place.scenario < workbook->ScenarioCount() - 1);
    m_previousCompany->setEnabled(m_place.company > 0);
    m_nextCompany->setEnabled(m_place.company < workbook->CompanyCount() - 1);
    m_previousYear->setEnabled(m_place.year > 0);
    m_nextYear->setEnabled(m_place.year < workbook->YearCount() - 1);
    m_nextItem->setEnabled(Edit::NextItem(*year, m_place.item).has_value());
    m_previousItem->setEnabled(Edit::PreviousItem(*year, m_place.item).has_value());
    m_copyPreviousYear->setEnabled(m_place.year > 0);
    setCopyButtons(false);

    m_changed = false;
    // No value field is chosen until one gets the focus; the copy commands refuse to run while
    // m_focusRow is negative.
    m_focusRow = -1;
    m_focusMonth = -1;
    showFields();
}

void CEdit_Item::showFields()
{
    m_name->setText(Text(m_fields.name));
    m_hide->setChecked(m_fields.hidden);
    // A tax code beyond the end of the list leaves the box without a selection.
    m_taxCode->setCurrentIndex(m_fields.taxCode < m_taxCode->count() ? m_fields.taxCode : -1);
    m_opening->SetValue(m_fields.opening);
    // Hidden fields are filled too, because readFields() goes through all of them again.
    for (size_t r = 0; r < 4; ++r) {
        for (size_t m = 0; m < 12; ++m)
            m_values[r][m]->SetValue(m_fields.rows[r][m]);
    }
    for (size_t m = 0; m < 12; ++m)
        m_percent[m]->setChecked(m_fields.percent[m]);
}

bool CEdit_Item::readFields()
{
    // Works on a copy and assigns m_fields at the very end, so a field that fails its check leaves
    // m_fields as it was.
    Edit::ItemFields fields = m_fields;
    auto read = [this](CNumberEdit *edit, int64_t &into) {
        // isVisibleTo(this) asks whether the field would show along with the dialog. isVisible()
        // would be false for all of them before the dialog is on screen, and their checks would be
        // skipped.
        if (edit->isVisibleTo(this))
            return edit->Validate(this) && edit->Value(into);
        // A field not shown holds what was set into it.
        int64_t value = 0;
        // A hidden field can't stop the save, since the user could not correct it: if it gives no
        // value, the one from m_fields stays.
        if (edit->Value(value))
            into = value;
        return true;
    };
    if (!read(m_opening, fields.opening))
        return false;
    for (size_t r = 0; r < 4; ++r) {
        for (size_t m = 0; m < 12; ++m) {
            if (!read(m_values[r][m], fields.rows[r][m]))
                return false;
        }
    }
    fields.name = m_name->text().toStdU16String();
    fields.hidden = m_hide->isChecked();
    fields.taxCode = m_taxCode->currentIndex();
    for (size_t m = 0; m < 12; ++m)
        fields.percent[m] = m_percent[m]->isChecked();
    m_fields = fields;
    return true;
}

void CEdit_Item::setCopyButtons(bool enabled)
{
    m_copyDown->setEnabled(enabled);
    const Database::CPERT *workbook = root();
    // Needs a second scenario to copy to, besides a chosen value field.
    m_copyToScenarios->setEnabled(enabled && workbook && workbook->ScenarioCount() > 1);
}

bool CEdit_Item::eventFilter(QObject *watched, QEvent *event)
{
    // The last value field stays recorded when the focus goes to a button, so clicking Copy Down
    // still knows where to start. Only entering the name field clears it. The event is passed on
    // in every case, since the fields need it themselves.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_name) {
            setCopyButtons(false);
            m_focusRow = m_focusMonth = -1;
        }
        for (size_t r = 0; r < 4; ++r) {
            for (size_t m = 0; m < 12; ++m) {
                if (watched == m_values[r][m]) {
                    m_focusRow = int(r);
                    m_focusMonth = int(m);
                    setCopyButtons(true);
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CEdit_Item::save()
{
    showNames();
    setCopyButtons(false);
    // Reading comes before the transaction is opened, so a wrong entry ends the save with the
    // document untouched.
    if (!readFields())
        return false;
    EditTransaction edit(m_document, QStringLiteral("Edit Item"));
    if (!edit.isOpen())
        return false;
    const int index = m_itemType->currentIndex();
    // Without a selection in the type box the item keeps its kind.
    const int newKind = index >= 0 && index < int(m_itemTypeKinds.size())
        ? m_itemTypeKinds[size_t(index)]
        : m_place.item.kind;
    // Kept for comparison, because m_place is handed to SaveItemFields() and may refer to another
    // kind or index afterwards, for instance when the type was changed.
    const Edit::ItemRef before = m_place.item;
    // A refused save is taken back whole: the document stays as it was, modified flag too.
    const Edit::Outcome outcome = Edit::SaveItemFields(edit.root(), m_place, m_fields, newKind);
    edit.commit(outcome);
    if (!outcome.Done()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"),
                        QString::fromStdString(outcome.message), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    // A new place means that the type list, visible rows and button states must be worked out
    // again. load() clears m_changed, so its value is carried across the call.
    if (m_place.item != before) {
        const bool changed = m_changed;
        load();
        m_changed = changed;
    }
    return true;
}

bool CEdit_Item::saveAndClose()
{
    setCopyButtons(false);
    if (!save())
        return false;
    accept();
    return true;
}

// The order matters: save() works on the old m_place, move() then changes it, and load() replaces
// the form's content. If the save fails, nothing moves. A move that returns false must leave
// m_place alone, because the form still shows the old item.
bool CEdit_Item::navigate(const std::function<bool()> &move)
{
    if (!save())
        return false;
    if (!move())
        return false;
    load();
    return true;
}

bool CEdit_Item::nextItem()
{
    // The lambda runs after save(), so it looks up the workbook and the year afresh and starts
    // from the m_place the save left behind.
    return navigate([this] {
        const Database::CPERT *workbook = root();
        const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
        const auto next = year ? Edit::NextItem(*year, m_place.item) : std::nullopt;
        if (next)
            m_place.item = *next;
        return next.has_value();
    });
}

bool CEdit_Item::previousItem()
{
    return navigate([this] {
        const Database::CPERT *workbook = root();
        const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
        const auto previous = year ? Edit::PreviousItem(*year, m_place.item) : std::nullopt;
        if (previous)
            m_place.item = *previous;
        return previous.has_value();
    });
}

bool CEdit_Item::step(int scenarioBy, int companyBy, int yearBy)
{
    return navigate([=, this] {
        const Database::CPERT *workbook = root();
        if (!workbook)
            return false;
        // The target is tested as a copy, and m_place changes only when all three indexes are in
        // range: from year 0 a step of -1 gives -1 and is refused. The item's kind and index stay
        // the same, so the same item is shown in the new place.
        Edit::ItemPlace to = m_place;
        to.scenario += scenarioBy;
        to.company += companyBy;
        to.year += yearBy;
        if (to.scenario < 0 || to.scenario >= workbook->ScenarioCount() || to.company < 0
            || to.company >= workbook->CompanyCount() || to.year < 0
            || to.year >= workbook->YearCount())
            return false;
        m_place = to;
        // The callback is optional. It runs before navigate() calls load(), with m_place already
        // set.
        if (m_followTabs)
            m_followTabs(to.scenario, to.company, to.year);
        return true;
    });
}

bool CEdit_Item::deleteItem()
{
    setCopyButtons(false);
    // The button's state doubles as the rule for what may be deleted, so a direct call obeys it as
    // well: load() disables it for tax and bank items.
    if (!root() || !m_delete->isEnabled())
        return false;
    if (!Ask(this, QStringLiteral("Are you sure you want to delete this item?")))
        return false;
    EditTransaction edit(m_document, QStringLiteral("Delete Item"));
    const Edit::Outcome outcome =
        Edit::DeleteItem(edit.root(), m_place.item.kind, m_place.item.index);
    edit.commit(outcome);
    if (!outcome.Done()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"),
                        QString::fromUtf8(Edit::kFailedToDelete), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    // The deleted item's reference no longer fits, so the next item to show is picked from the
    // year as it is after the deletion. load() must follow, or the form would keep showing the
    // deleted item.
    if (const Database::CYear *year = Edit::YearAt(*root(), m_place))
        m_place.item = Edit::ItemAfterDelete(*year, m_place.item);
    load();
    return true;
}

bool CEdit_Item::copyDown()
{
    const Database::CPERT *workbook = root();
    const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
    // readFields() comes last in the test, so the fields aren't checked when there is nothing to
    // copy from. It is needed because CopyDown() works on m_fields, which must first hold what was
    // just typed.
    if (!year || m_focusRow < 0 || !readFields())
        return false;
    Edit::CopyDown(*year, m_place.item.kind, m_focusRow, m_focusMonth, m_fields);
    markChanged();
    showFields();
    setCopyButtons(false);
    return true;
}

bool CEdit_Item::copyToScenarios()
{
    if (!root() || m_focusRow < 0 || !readFields())
        return false;
    // Sends the form's present values, saved or not, to the other scenarios as an edit of its own,
    // apart from the "Edit Item" step that save() makes.
    EditTransaction edit(m_document, QStringLiteral("Copy To Scenarios"));
    edit.commit(Edit::CopyToScenarios(edit.root(), m_place, m_fields, m_focusRow, m_focusMonth));
    setCopyButtons(false);
    return true;
}

bool CEdit_Item::copyPreviousYear()
{
    const Database::CPERT *workbook = root();
    // The form is read first so that entries CopyPreviousYear() leaves alone survive the
    // showFields() below. When it returns false the controls are not refreshed.
    if (!workbook || !readFields() || !Edit::CopyPreviousYear(*workbook, m_place, m_fields))
        return false;
    showFields();
    markChanged();
    setCopyButtons(false);
    return true;
}

void CEdit_Item::percentToggled(int month, bool set)
{
    setCopyButtons(false);
    const Database::CPERT *workbook = root();
    const Database::CYear *year = workbook ? Edit::YearAt(*workbook, m_place) : nullptr;
    if (!year || !readFields()) {
        // The box has already switched when clicked arrives, so a refusal has to switch it back.
        // setChecked() sends no further clicked signal, so this doesn't call the method again.
        m_percent[size_t(month)]->setChecked(!set);
        return;
    }
    // readFields() has just stored the new state of the box, so the old one is put back for
    // TogglePercentage() to start from. Ticking month 3 reads percent[3] as true, resets it to
    // false and then asks for true, with that month's income total as the base.
    m_fields.percent[size_t(month)] = !set;
    Edit::TogglePercentage(m_fields, month, set, Edit::IncomeTotal(*year, month));
    markChanged();
    showFields();
    CNumberEdit *field = m_values[0][size_t(month)];
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void CEdit_Item::reject()
{
    // QDialog leads Escape and the window's close button here as well as Cancel, so each way out
    // asks about changes. saveAndClose() ends through accept() and is not asked.
    if (m_changed && !Ask(this, QStringLiteral("Are you sure you want to lose any changes?")))
        return;
    QDialog::reject();
}

} // namespace Dialog
