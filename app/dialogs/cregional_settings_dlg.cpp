/*
 * Asks for a region with one radio button per table entry and returns the number of the chosen
 * one. That number, not the place in the list, is the button's id in the group, so the table can
 * be reordered for display without changing what callers receive. Callers can use choose(), which
 * runs the dialog and falls back to the number they passed in.
 */
#include "app/dialogs/cregional_settings_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dialog {

namespace {

// One radio button of the list. The index is the value given to callers and differs from the
// position: Ontario is the ninth entry but has index 6. The indexes 0 to 12 each occur once, and a
// repeated one would make two buttons share an id.
struct Region
{
    int index;
    const char *text;
    bool canadian;
};

// In the order shown: the Canadian regions under "Canada:" in the order of their names, the
// region without tax last.
constexpr Region Regions[CRegional_Settings_dlg::RegionCount] = {
    {0, "New Zealand", false},
    {1, "Australia", false},
    {2, "United Kingdom", false},
    {3, "Alberta, Northwest Territories, Nunavut, Yukon", true},
    {5, "British Columbia", true},
    {11, "Manitoba", true},
    {4, "New Brunswick, Newfoundland and Labrador", true},
    {10, "Nova Scotia", true},
    {6, "Ontario", true},
    {7, "Prince Edward Island", true},
    {8, "Quebec", true},
    {12, "Saskatchewan", true},
    {9, "Blank", false},
};

} // namespace

CRegional_Settings_dlg::CRegional_Settings_dlg(int initialRegion, QWidget *parent)
    : QDialog(parent)
    , m_initial(initialRegion)
    , m_regions(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Regional Settings"));

    auto *group = new QGroupBox(QStringLiteral("Please Select Your Region"), this);
    auto *list = new QVBoxLayout(group);
    bool canadaShown = false;
    for (const Region &region : Regions) {
        // The heading goes in once, before the first Canadian entry, so these entries have to stay
        // together in the table to appear under it.
        if (region.canadian && !canadaShown) {
            list->addWidget(new QLabel(QStringLiteral("Canada:"), group));
            canadaShown = true;
        }
        auto *button = new QRadioButton(QString::fromUtf8(region.text), group);
        button->setObjectName(QStringLiteral("region%1").arg(region.index));
        m_regions->addButton(button, region.index);
        if (region.canadian) {
            auto *indented = new QHBoxLayout;
            indented->addSpacing(20);
            indented->addWidget(button);
            list->addLayout(indented);
        } else {
            list->addWidget(button);
        }
    }
    // A region outside the list (a hand-edited setting) gets the tax setup of the first one.
    const int shown = initialRegion >= 0 && initialRegion < RegionCount ? initialRegion : 0;
    // The lookup is by id and gives null for an unknown one, so each number that passes the range
    // check above needs an entry in the table.
    m_regions->button(shown)->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int CRegional_Settings_dlg::selectedRegion() const
{
    // The constructor ticks a button and the group is exclusive, so there is a checked id even if
    // the user touches nothing.
    return m_regions->checkedId();
}

int CRegional_Settings_dlg::choose(int initialRegion, QWidget *parent)
{
    CRegional_Settings_dlg dialog(initialRegion, parent);
    // There is no Cancel button, but closing the window or pressing Escape rejects the dialog and
    // returns the caller's number as it was, even one outside the list. Given 40, the dialog shows
    // New Zealand: OK returns 0, and closing returns 40.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedRegion() : initialRegion;
}

} // namespace Dialog
