/*
 * Collects what a print job should cover and hands it back as a new PrintSettings value. The
 * constructor sets the controls from the settings and flags it is given, and settings() reads the
 * controls back, so the widgets are the only state in between. The three ranges share one helper
 * that builds an All/Current pair in its own box. Page Setup is reached through a callback and
 * leaves this dialog open.
 */
#include "app/dialogs/cprinting_options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dialog {

CPrinting_Options_dlg::CPrinting_Options_dlg(const View::PrintSettings &settings,
                                             bool statementShown, bool graphsShown,
                                             std::function<void()> pageSetup, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Printing Options"));
    // This layout has no parent until it joins the dialog's layout at the end, so the group boxes
    // put into it are given the dialog as their parent directly.
    auto *ranges = new QHBoxLayout;
    m_scenarios =
        addRange(ranges, tr("Scenarios"), QStringLiteral("scenarios"), settings.allScenarios);
    m_companies =
        addRange(ranges, tr("Companies"), QStringLiteral("companies"), settings.allCompanies);
    m_years = addRange(ranges, tr("Years"), QStringLiteral("years"), settings.allYears);

    auto *print = new QGroupBox(tr("Print"), this);
    m_cashflow = new QCheckBox(tr("Cashflow"), print);
    m_graphs = new QCheckBox(tr("Graphs"), print);
    m_cashflow->setObjectName(QStringLiteral("cashflow"));
    m_graphs->setObjectName(QStringLiteral("graphs"));
    // These two ticks follow what the view is showing now; the cashflow and graphs values in the
    // settings passed in are not used.
    m_cashflow->setChecked(statementShown);
    m_graphs->setChecked(graphsShown);
    auto *checks = new QVBoxLayout(print);
    checks->addWidget(m_cashflow);
    checks->addWidget(m_graphs);
    ranges->addWidget(print);

    // Off unless asked for, and kept by the view from one job to the next.
    auto *analysis = new QGroupBox(tr("Analysis pages"), this);
    m_scenarioPages = new QCheckBox(tr("Scenarios at a glance"), analysis);
    m_sensitivityPages = new QCheckBox(tr("Sensitivity"), analysis);
    m_scenarioPages->setObjectName(QStringLiteral("scenarioPages"));
    m_sensitivityPages->setObjectName(QStringLiteral("sensitivityPages"));
    m_scenarioPages->setChecked(settings.scenarios);
    m_sensitivityPages->setChecked(settings.sensitivity);
    auto *analysisChecks = new QVBoxLayout(analysis);
    analysisChecks->addWidget(m_scenarioPages);
    analysisChecks->addWidget(m_sensitivityPages);
    ranges->addWidget(analysis);

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    // The action role triggers neither accepted nor rejected, so pressing this button does not end
    // the dialog.
    QPushButton *setup = buttons->addButton(tr("Page Setup"), QDialogButtonBox::ActionRole);
    setup->setObjectName(QStringLiteral("pageSetup"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The callback is moved into the lambda and lives as long as the connection, so it can run on
    // each click after the constructor has returned. An empty std::function throws when called,
    // hence the test.
    connect(setup, &QPushButton::clicked, this, [pageSetup = std::move(pageSetup)] {
        if (pageSetup)
            pageSetup();
    });

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(ranges);
    layout->addWidget(buttons);
}

// Adds a titled box with an All and a Current button to the layout, ticks one of them and returns
// both. The name becomes the start of their object names: "years" gives "yearsAll" and
// "yearsCurrent".
CPrinting_Options_dlg::Range CPrinting_Options_dlg::addRange(QBoxLayout *layout,
                                                             const QString &title,
                                                             const QString &name, bool all)
{
    auto *group = new QGroupBox(title, this);
    // The group box has to be the parent: radio buttons exclude each other among siblings, so with
    // the dialog as parent the three ranges would share a single choice.
    Range range{new QRadioButton(tr("All"), group), new QRadioButton(tr("Current"), group)};
    range.all->setObjectName(name + QStringLiteral("All"));
    range.current->setObjectName(name + QStringLiteral("Current"));
    (all ? range.all : range.current)->setChecked(true);
    auto *radios = new QVBoxLayout(group);
    radios->addWidget(range.all);
    radios->addWidget(range.current);
    layout->addWidget(group);
    return range;
}

// Can be called at any time, as it only reads the controls. The result starts from a default
// PrintSettings and not from the one given to the constructor, so a member added to that struct
// must also be copied here, or its earlier value is lost.
View::PrintSettings CPrinting_Options_dlg::settings() const
{
    View::PrintSettings settings;
    // Reading All is enough for each range: one button of the pair is ticked from the start and
    // they exclude each other, so false means Current.
    settings.allScenarios = m_scenarios.all->isChecked();
    settings.allCompanies = m_companies.all->isChecked();
    settings.allYears = m_years.all->isChecked();
    // The two ticks are independent, so the result can name either, both or neither.
    settings.cashflow = m_cashflow->isChecked();
    settings.graphs = m_graphs->isChecked();
    settings.scenarios = m_scenarioPages->isChecked();
    settings.sensitivity = m_sensitivityPages->isChecked();
    return settings;
}

} // namespace Dialog
