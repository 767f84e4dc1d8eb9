/*
 * Lets the user choose how figures are shown, working on values rather than on the caller's
 * settings. The constructor copies the given DisplayOptions into check boxes and radio buttons,
 * and options() builds a new DisplayOptions from their state. Nothing is stored here, so the
 * caller reads options() after the dialog is accepted.
 */
#include "app/dialogs/cdisplay_options_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dialog {

CDisplay_Options_dlg::CDisplay_Options_dlg(const DisplayOptions &options, QWidget *parent)
    : QDialog(parent)
    , m_taxName(options.taxName)
{
    setWindowTitle(tr("Display Options"));

    auto *formatting = new QGroupBox(tr("Formatting"), this);
    m_brackets = new QCheckBox(tr("&Brackets"), formatting);
    m_cents = new QCheckBox(tr("&Cents"), formatting);
    m_percentage = new QCheckBox(tr("&Percentage Column"), formatting);
    auto *checks = new QVBoxLayout(formatting);
    for (QCheckBox *box : {m_brackets, m_cents, m_percentage})
        checks->addWidget(box);

    auto *figures = new QGroupBox(tr("Figures are"), this);
    const bool named = !options.taxName.isEmpty();
    m_inclusive = new QRadioButton(
        named ? tr("%1 Inclusive").arg(options.taxName) : tr("Tax &Inclusive"), figures);
    m_exclusive = new QRadioButton(
        named ? tr("%1 Exclusive").arg(options.taxName) : tr("Tax &Exclusive"), figures);
    // Both radio buttons have the group box as parent, which makes Qt treat them as exclusive:
    // checking one clears the other.
    auto *radios = new QVBoxLayout(figures);
    radios->addWidget(m_inclusive);
    radios->addWidget(m_exclusive);

    m_brackets->setObjectName(QStringLiteral("brackets"));
    m_cents->setObjectName(QStringLiteral("cents"));
    m_percentage->setObjectName(QStringLiteral("percentage"));
    m_inclusive->setObjectName(QStringLiteral("taxInclusive"));
    m_exclusive->setObjectName(QStringLiteral("taxExclusive"));

    m_brackets->setChecked(options.showBrackets);
    m_cents->setChecked(options.showCents);
    m_percentage->setChecked(options.showPercentage);
    (options.taxMode == 0 ? m_inclusive : m_exclusive)->setChecked(true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("C&ancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(formatting);
    layout->addWidget(figures);
    layout->addWidget(buttons);
    // The window manager cuts a title wider than the window ("Displa…ptions"); leave room
    // for it and the title bar's buttons.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // Text width plus six line heights: a title 100 pixels wide in a font 15 pixels high asks for
    // at least 190.
    setMinimumWidth(title.horizontalAdvance(windowTitle()) + 6 * title.height());
}

DisplayOptions CDisplay_Options_dlg::options() const
{
    DisplayOptions options;
    // Just 0 and 1 come back: any nonzero taxMode was shown as exclusive and returns as 1.
    options.taxMode = m_exclusive->isChecked() ? 1 : 0;
    options.showBrackets = m_brackets->isChecked();
    options.showCents = m_cents->isChecked();
    options.showPercentage = m_percentage->isChecked();
    // No control edits the name, so it is passed through; otherwise storing the result would blank
    // it.
    options.taxName = m_taxName;
    return options;
}

} // namespace Dialog
