#pragma once

#include "analysis/goalseek.h"
#include "compare/comparison.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TornadoChart;
class WaterfallChart;

namespace Database {
class CCompany;
class CPERT;
} // namespace Database

// The dialogs of the Analysis menu. Each reads a recalculated workbook it is given and never
// changes it; Goal Seek hands its answer to the frame, which applies it as one step.

// The calendar months of a company, for the month lists of the dialogs.
std::vector<Analysis::CalendarMonth> CompanyMonths(const Database::CCompany &company);

// Print... of a chart dialog: the printer dialog, then the chart on one page.
void PrintChart(QWidget *parent, const QString &title,
                const std::function<void(class QPainter &, const QRect &)> &paint);

class FundingNeedDialog : public QDialog
{
public:
    FundingNeedDialog(const Database::CPERT &root, int scenario, int company, QWidget *parent);
};

class GoalSeekDialog : public QDialog
{
public:
    // apply(request, result, asNewScenario) makes the change; the dialog closes after it.
    using Apply = std::function<void(const Analysis::GoalSeekRequest &,
                                     const Analysis::GoalSeekResult &, bool asNewScenario)>;
    GoalSeekDialog(const Database::CPERT &root, int scenario, int company, Apply apply,
                   QWidget *parent);
    // Runs the goal seek on the dialog's choices and shows the answer ("Solve").
    void solve();
    const std::optional<Analysis::GoalSeekResult> &result() const { return m_result; }

private:
    std::optional<Analysis::GoalSeekRequest> request() const;
    void updateControls();

    const Database::CPERT &m_root;
    int m_scenario;
    int m_company;
    Apply m_apply;
    std::vector<Analysis::CalendarMonth> m_months;
    std::vector<std::pair<int, int>> m_items; // kind, index of each entry of the item list
    QComboBox *m_floor;
    QLineEdit *m_amount;
    QComboBox *m_from;
    QComboBox *m_lever;
    QComboBox *m_item;
    QComboBox *m_receiptMonth;
    QLabel *m_answer;
    QPushButton *m_applyButton;
    QPushButton *m_applyNewButton;
    std::optional<Analysis::GoalSeekRequest> m_solved;
    std::optional<Analysis::GoalSeekResult> m_result;
};

class SensitivityDialog : public QDialog
{
public:
    SensitivityDialog(const Database::CPERT &root, int scenario, int company, QWidget *parent);
    void calculate();
    const TornadoChart &chart() const { return *m_chart; }

private:
    const Database::CPERT &m_root;
    int m_scenario;
    int m_company;
    std::vector<Analysis::CalendarMonth> m_months;
    QDoubleSpinBox *m_percent;
    QComboBox *m_from;
    QLabel *m_error;
    TornadoChart *m_chart;
};

class BridgeDialog : public QDialog
{
public:
    BridgeDialog(const Database::CPERT &current, const Database::CPERT &baseline,
                 const Compare::Selection &selection, QWidget *parent);
    void calculate();
    const WaterfallChart &chart() const { return *m_chart; }

private:
    const Database::CPERT &m_current;
    const Database::CPERT &m_baseline;
    Compare::Selection m_selection;
    std::vector<int> m_monthNumbers; // calendar month of each entry of the month list
    QComboBox *m_month;
    QLabel *m_error;
    WaterfallChart *m_chart;
};

class ScenariosDialog : public QDialog
{
public:
    ScenariosDialog(const Database::CPERT &root, int company, QWidget *parent);
    const QTableWidget &table() const { return *m_table; }

private:
    QTableWidget *m_table;
};
