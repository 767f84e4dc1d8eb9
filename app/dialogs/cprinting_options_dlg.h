#pragma once

#include "view/paperlayout.h"

#include <QDialog>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QRadioButton;

namespace Dialog {

// What the next print job covers: all or the current scenario, company and year, whether
// statements, Graphs pages or both go on paper, and which analysis pages follow each company.
// It edits a copy; the caller stores the result once the job is really going to start.
class CPrinting_Options_dlg : public QDialog
{
    Q_OBJECT
public:
    // The ranges start from the view's settings; "Cashflow" is ticked when the view shows a
    // statement year and "Graphs" when it shows the Graphs page. pageSetup runs the Page Setup
    // command of the document.
    CPrinting_Options_dlg(const View::PrintSettings &settings, bool statementShown,
                          bool graphsShown, std::function<void()> pageSetup,
                          QWidget *parent = nullptr);

    View::PrintSettings settings() const; // as the controls show them

private:
    struct Range
    {
        QRadioButton *all;
        QRadioButton *current;
    };
    Range addRange(QBoxLayout *layout, const QString &title, const QString &name, bool all);

    Range m_scenarios{};
    Range m_companies{};
    Range m_years{};
    QCheckBox *m_cashflow;
    QCheckBox *m_graphs;
    QCheckBox *m_scenarioPages;
    QCheckBox *m_sensitivityPages;
};

} // namespace Dialog
