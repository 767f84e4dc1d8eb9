#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class CMyListCtrl;
class CNumberEdit;
class QComboBox;
class QLineEdit;

namespace Database {
class CTaxRate;
}

namespace Dialog {

// "Tax Rate": a tax code and its dated rates. Works on the code it is given (Edit Rate) or
// creates one (Add Rate); either only on OK.
class CTax_Rate_dlg : public QDialog
{
    Q_OBJECT
public:
    // code: the copy to edit, or null to create a new code.
    explicit CTax_Rate_dlg(Database::CTaxRate *code, QWidget *parent = nullptr);
    ~CTax_Rate_dlg() override;

    // The code made by OK when the dialog was opened without one.
    std::unique_ptr<Database::CTaxRate> takeCreated();

    void addRow(); // "Add"
    void removeRows(); // "Remove"
    void accept() override;

    struct Row
    {
        int32_t year = 1950;
        int32_t month = 0;
        int64_t rate = 0; // hundredths of a percent
    };
    const std::vector<Row> &rows() const { return m_rows; }

private:
    // Reads and checks the three fields in their tab order; tells the user of the first fault.
    bool readFields(Row &row);
    void showRows();

    Database::CTaxRate *m_code;
    std::unique_ptr<Database::CTaxRate> m_created;
    std::vector<Row> m_rows;
    QLineEdit *m_codeEdit;
    CNumberEdit *m_rate;
    QLineEdit *m_year;
    QComboBox *m_month;
    CMyListCtrl *m_list;
};

} // namespace Dialog
