#pragma once

#include "model/edit/itemeditor.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class CNumberEdit;
class DocumentInterface;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Dialog {

// The Edit Item dialog: the monthly figures of one item in one scenario, company and year.
// It walks from item to item, year to year, company to company and scenario to scenario, saving
// the item shown before each step; every save is one step of the document's undo history.
class CEdit_Item : public QDialog
{
    Q_OBJECT
public:
    // followTabs moves the main view's tabs along with the dialog (scenario, company, year).
    CEdit_Item(DocumentInterface &document, const Edit::ItemPlace &place,
               std::function<void(int scenario, int company, int year)> followTabs,
               QWidget *parent = nullptr);

    const Edit::ItemPlace &place() const { return m_place; }
    // The symbol in the labels of amounts ("OD Limit ($)"); "$" until set.
    void setCurrencySymbol(const QString &symbol);
    bool changed() const { return m_changed; }

    // The dialog's commands, as its buttons run them; each returns whether it went ahead.
    bool save();
    bool saveAndClose();
    bool nextItem();
    bool previousItem();
    bool step(int scenarioBy, int companyBy, int yearBy);
    bool deleteItem();
    bool copyDown();
    bool copyToScenarios();
    bool copyPreviousYear();

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Database::CPERT *root() const; // changed only through an EditTransaction
    void load();
    void showFields();
    // Validates every field and reads them; false (the user told) when one is not a number.
    bool readFields();
    void showNames();
    std::vector<int> YearMonthsShown() const;
    void percentToggled(int month, bool set);
    void setCopyButtons(bool enabled);
    void markChanged() { m_changed = true; }
    // Saves, then goes to the item or year the move gives.
    bool navigate(const std::function<bool()> &move);

    DocumentInterface &m_document;
    Edit::ItemPlace m_place;
    std::function<void(int, int, int)> m_followTabs;
    Edit::ItemFields m_fields;
    bool m_changed = false;
    int m_focusRow = -1; // the remembered month field; -1 none
    int m_focusMonth = -1;

    QLineEdit *m_name;
    QComboBox *m_itemType;
    QLabel *m_taxLabel;
    QComboBox *m_taxCode;
    QCheckBox *m_hide;
    QLabel *m_openingLabel;
    CNumberEdit *m_opening;
    QLabel *m_scenario;
    QLabel *m_company;
    QLabel *m_year;
    QGridLayout *m_grid;
    std::array<QLabel *, 4> m_rowLabels{};
    QString m_currency = QStringLiteral("$");
    QLabel *m_percentLabel;
    std::array<QLabel *, 12> m_monthLabels{};
    std::array<std::array<CNumberEdit *, 12>, 4> m_values{};
    std::array<QCheckBox *, 12> m_percent{};
    std::vector<int> m_itemTypeKinds; // the kind of each entry of the item type choice

    QPushButton *m_saveClose;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_delete;
    QPushButton *m_previousItem;
    QPushButton *m_nextItem;
    QPushButton *m_previousYear;
    QPushButton *m_nextYear;
    QPushButton *m_previousCompany;
    QPushButton *m_nextCompany;
    QPushButton *m_previousScenario;
    QPushButton *m_nextScenario;
    QPushButton *m_copyDown;
    QPushButton *m_copyToScenarios;
    QPushButton *m_copyPreviousYear;
};

} // namespace Dialog
