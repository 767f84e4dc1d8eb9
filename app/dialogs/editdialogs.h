#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class CNumberEdit;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;

// The small dialogs through which the editing commands collect their input. Each only gathers
// and checks values; the command that opened it changes the workbook.
namespace Dialog {

// Reads a whole number from edit within low..high; otherwise tells the user ("Enter an
// integer." or "Enter an integer between %1 and %2."), puts the focus back and returns nothing.
std::optional<int> ReadInteger(QWidget *dialog, QLineEdit *edit, int low, int high);

// Add Scenario (with copyFrom names) and Edit Scenario (without).
class CScenarioDlg : public QDialog
{
    Q_OBJECT
public:
    CScenarioDlg(const QString &name, int weighting, std::optional<QStringList> copyFrom,
                 QWidget *parent = nullptr);
    QString name() const;
    int weighting() const { return m_weightingValue; }
    int copyFrom() const; // 0 blank, k scenario k - 1

    void accept() override;

private:
    QLineEdit *m_name;
    QLineEdit *m_weighting;
    QComboBox *m_copyFrom = nullptr;
    int m_weightingValue = 0;
};

// Add Company (with copyFrom names) and Edit Company (without), with the company's
// consolidation share in percent.
class CCompanyDlg : public QDialog
{
    Q_OBJECT
public:
    // share: a fraction, 1.0 for the whole company.
    CCompanyDlg(const QString &name, std::optional<QStringList> copyFrom, double share = 1.0,
                QWidget *parent = nullptr);
    QString name() const;
    int copyFrom() const;
    // The share as a fraction, or nothing when the field still shows the share it was given.
    std::optional<double> share() const;

    void accept() override;

private:
    QLineEdit *m_name;
    QComboBox *m_copyFrom = nullptr;
    CNumberEdit *m_share;
    std::int64_t m_shownShare = 0; // hundredths of a percent
    std::int64_t m_shareValue = 0;
};

// Add Year (with the copy choice) and Edit Year: "Year".
class CYearDlg : public QDialog
{
    Q_OBJECT
public:
    CYearDlg(int year, int startMonth, int months, bool yearAndStartEnabled, bool withCopy,
             QWidget *parent = nullptr);
    int year() const { return m_yearValue; }
    int startMonth() const;
    int months() const { return m_monthsValue; }
    int copyMode() const; // 0 blank, 1 prior year

    void accept() override;

private:
    QLineEdit *m_year;
    QComboBox *m_startMonth;
    QLineEdit *m_months;
    QComboBox *m_copy = nullptr;
    int m_yearValue = 0;
    int m_monthsValue = 0;
};

// Add Item: stays open; every Insert with a name hands it and the chosen kind to insert.
class CAddItemDlg : public QDialog
{
    Q_OBJECT
public:
    CAddItemDlg(std::function<void(const QString &name, int kind)> insert,
                QWidget *parent = nullptr);
    void insert(); // the "I&nsert" button

private:
    QLineEdit *m_name;
    QButtonGroup *m_kinds;
    std::function<void(const QString &, int)> m_insert;
};

// The three All/Current scopes of Hide For and Unhide.
struct ScopeChoice
{
    bool allScenarios = false;
    bool allCompanies = false;
    bool allYears = false;
};

// Hide For: "&Hide" closes with the chosen scopes.
class CHideForDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CHideForDlg(QWidget *parent = nullptr);
    ScopeChoice scopes() const;

private:
    QButtonGroup *m_groups[3];
};

// Merge Item: the other items of the kind, "Merge with".
class CMergeItemDlg : public QDialog
{
    Q_OBJECT
public:
    CMergeItemDlg(const QStringList &names, QWidget *parent = nullptr);
    int selectedPosition() const; // -1 when none

private:
    QListWidget *m_list;
};

// Unhide: the hidden items of a year; each "&Unhide" asks unhide for the row and removes it
// when that succeeded. "E&xit" closes.
class CUnhideDlg : public QDialog
{
    Q_OBJECT
public:
    struct Row
    {
        QString item;
        QString type;
    };
    CUnhideDlg(const QList<Row> &rows, std::function<bool(int row, ScopeChoice scopes)> unhide,
               QWidget *parent = nullptr);
    void unhideSelected();
    QTreeWidget *list() const { return m_list; }

private:
    QTreeWidget *m_list;
    QButtonGroup *m_groups[3];
    std::function<bool(int, ScopeChoice)> m_unhide;
};

} // namespace Dialog
