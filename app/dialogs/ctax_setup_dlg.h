#pragma once

#include "model/edit/taxsetupedit.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace Database {
class CPERT;
}

class DocumentInterface;

namespace Dialog {

// "Tax Setup": the workbook's tax types, each company's return period and the tax codes.
// Add, Remove, Move Up and Move Down change the workbook at once; the name, the period and
// the codes are edited as copies and reach the workbook only through Save. Every change the
// dialog makes to the workbook is an edit of the document of its own, named like its button;
// closing with
// "&Save && Close" always leaves at least one step recorded.
class CTax_Setup_Dlg : public QDialog
{
    Q_OBJECT
public:
    // document has a workbook.
    explicit CTax_Setup_Dlg(DocumentInterface &document, QWidget *parent = nullptr);

    int selectedTaxType() const { return m_tax; }
    bool hasChanges() const { return m_changed; }

    void addTaxType(); // "Add"
    void removeTaxType(); // "Remove"
    void moveTaxType(int step); // "Move Up" (-1), "Move Down" (+1)
    void addRate(); // "&Add Rate"
    void editRate(); // "&Edit Rate", or a double click on a code
    void removeRate(); // "&Remove Rate"
    void save(); // "Sa&ve"
    void refresh(); // also "Rever&t"
    void accept() override; // "&Save && Close"

private:
    // Asks "Do You Wish To Save Changes?" when there are edits; Yes saves them.
    void offerToSave();
    void setChanged();
    void chooseCompany(int choice);
    void chooseTaxType(int row);
    void showSettings(const Edit::TaxSettings &settings);
    Edit::TaxSettings readSettings() const;
    void enableEditing(bool on);
    // The workbook as it is now: a change taken back reloads it.
    const Database::CPERT &root() const;

    DocumentInterface &m_document;
    int m_tax = 0;
    int m_company = 0; // 0: "All Companies", k: company k - 1
    bool m_changed = false;
    bool m_recorded = false; // a step has been recorded (and so the document marked modified)
    bool m_filling = false; // the program, not the user, is setting the fields
    Edit::TaxCodeCopies m_codes;

    QListWidget *m_taxTypes;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_moveUp;
    QPushButton *m_moveDown;
    QComboBox *m_companies;
    QLineEdit *m_name;
    QComboBox *m_periodStart;
    QComboBox *m_periodLength;
    QComboBox *m_paymentDelay;
    QCheckBox *m_compound;
    QListWidget *m_rates;
    QPushButton *m_addRate;
    QPushButton *m_editRate;
    QPushButton *m_removeRate;
    QPushButton *m_revert;
    QPushButton *m_save;
};

} // namespace Dialog
