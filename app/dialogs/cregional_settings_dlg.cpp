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

constexpr const char *RegionNames[CRegional_Settings_dlg::RegionCount] = {
    "New Zealand",
    "Australia",
    "United Kingdom",
    "Alberta, Northwest Teritories, Nunavut, Yukon Teritory",
    "New Brunswick, Newfoundland, Labrador, Nova Scotia",
    "British Columbia, Manitoba, Saskatchewan",
    "Ontario",
    "Price Edward Island",
    "Quebec",
    "Blank",
};

constexpr int FirstCanadian = 3;
constexpr int LastCanadian = 8;

} // namespace

CRegional_Settings_dlg::CRegional_Settings_dlg(int initialRegion, QWidget *parent)
    : QDialog(parent)
    , m_initial(initialRegion)
    , m_regions(new QButtonGroup(this))
{
    setWindowTitle(QStringLiteral("Regional Settings"));

    auto *group = new QGroupBox(QStringLiteral("Please Select Your Region"), this);
    auto *list = new QVBoxLayout(group);
    for (int region = 0; region < RegionCount; ++region) {
        if (region == FirstCanadian)
            list->addWidget(new QLabel(QStringLiteral("Canada:"), group));
        auto *button = new QRadioButton(QString::fromUtf8(RegionNames[region]), group);
        button->setObjectName(QStringLiteral("region%1").arg(region));
        m_regions->addButton(button, region);
        if (region >= FirstCanadian && region <= LastCanadian) {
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
    return m_regions->checkedId();
}

int CRegional_Settings_dlg::choose(int initialRegion, QWidget *parent)
{
    CRegional_Settings_dlg dialog(initialRegion, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedRegion() : initialRegion;
}

} // namespace Dialog
