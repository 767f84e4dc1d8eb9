/*
 * Lets the user pick a printer, a paper size and an orientation, starting from what a given
 * QPrinter holds. That printer is only read by the constructor; nothing is written until the
 * caller passes a printer to apply(). The paper list depends on the chosen printer, so
 * fillPaperSizes rebuilds it at the start and on each change of printer. Each paper entry carries
 * its page size id as item data, and that id is what apply() reads back.
 */
#include "app/dialogs/cprint_setup_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Dialog {

namespace {

// Without a printer (or one that does not say), the common sizes.
QList<QPageSize> CommonSizes()
{
    // This list is never empty, so the paper box has an entry to select even when no printer can
    // supply one.
    QList<QPageSize> sizes;
    for (const QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
          QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
        sizes << QPageSize(id);
    return sizes;
}

} // namespace

CPrint_Setup_dlg::CPrint_Setup_dlg(const QPrinter &printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(new QComboBox(this))
    , m_paper(new QComboBox(this))
    , m_portrait(new QRadioButton(QStringLiteral("Po&rtrait"), this))
    , m_landscape(new QRadioButton(QStringLiteral("&Landscape"), this))
{
    setWindowTitle(QStringLiteral("Print Setup"));
    m_printer->setObjectName(QStringLiteral("printer"));
    m_paper->setObjectName(QStringLiteral("paperSize"));
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape->setObjectName(QStringLiteral("landscape"));

    const QStringList printers = QPrinterInfo::availablePrinterNames();
    m_printer->addItems(printers);
    if (printers.isEmpty()) {
        // The entry is only a notice. Disabling the box also marks it as such: the code below and
        // apply() test isEnabled() before they take the text for a printer name.
        m_printer->addItem(QStringLiteral("(no printer installed)"));
        m_printer->setEnabled(false);
    } else {
        const int current = int(printers.indexOf(printer.printerName()));
        // When the printer in use is not among the installed ones, the system's default printer is
        // selected instead.
        m_printer->setCurrentIndex(
            current >= 0 ? current : int(printers.indexOf(QPrinterInfo::defaultPrinterName())));
    }
    const QPageLayout layout = printer.pageLayout();
    fillPaperSizes(m_printer->isEnabled() ? m_printer->currentText() : QString(),
                   layout.pageSize().id());
    connect(m_printer, &QComboBox::currentTextChanged, this, [this](const QString &name) {
        // The selected paper id is read and passed by value before fillPaperSizes clears the box,
        // so the choice survives a change of printer whenever the new one offers that size. The
        // connection is made after the first fill, so setting up the printer box does not trigger
        // it.
        fillPaperSizes(name, QPageSize::PageSizeId(m_paper->currentData().toInt()));
    });
    (layout.orientation() == QPageLayout::Portrait ? m_portrait : m_landscape)->setChecked(true);

    auto *printerGroup = new QGroupBox(QStringLiteral("Printer"), this);
    auto *printerLayout = new QFormLayout(printerGroup);
    printerLayout->addRow(QStringLiteral("&Name:"), m_printer);
    auto *paperGroup = new QGroupBox(QStringLiteral("Paper"), this);
    auto *paperLayout = new QFormLayout(paperGroup);
    paperLayout->addRow(QStringLiteral("Si&ze:"), m_paper);
    auto *orientationGroup = new QGroupBox(QStringLiteral("Orientation"), this);
    auto *orientationLayout = new QVBoxLayout(orientationGroup);
    // The layout moves both radio buttons into the group box, and sharing one parent is what makes
    // them exclude each other.
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);
    auto *lower = new QHBoxLayout;
    lower->addWidget(paperGroup, 1);
    lower->addWidget(orientationGroup);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(printerGroup);
    layoutBox->addLayout(lower);
    layoutBox->addWidget(buttons);
}

// Offers the sizes the named printer reports, or the common ones when the name is empty or the
// printer reports none, and then tries to select current again.
void CPrint_Setup_dlg::fillPaperSizes(const QString &printerName, QPageSize::PageSizeId current)
{
    QList<QPageSize> sizes;
    if (!printerName.isEmpty())
        sizes = QPrinterInfo::printerInfo(printerName).supportedPageSizes();
    if (sizes.isEmpty())
        sizes = CommonSizes();
    m_paper->clear();
    for (const QPageSize &size : sizes) {
        // Each id is listed once, under the first name found for it, because later lookups go by
        // the id alone.
        if (m_paper->findData(int(size.id())) < 0)
            m_paper->addItem(size.name(), int(size.id()));
    }
    // A size that is not offered gives way to the first entry. With the common sizes, Letter is
    // found at index 4, while A0 is missing and A3 at index 0 is selected.
    const int index = m_paper->findData(int(current));
    m_paper->setCurrentIndex(index >= 0 ? index : 0);
}

void CPrint_Setup_dlg::apply(QPrinter &printer) const
{
    // The printer is set before the paper, so that the settings below are made on the device that
    // will print.
    if (m_printer->isEnabled() && m_printer->currentText() != printer.printerName())
        printer.setPrinterName(m_printer->currentText());
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(m_paper->currentData().toInt())));
    printer.setPageOrientation(m_portrait->isChecked() ? QPageLayout::Portrait
                                                       : QPageLayout::Landscape);
    // This comes last because the unprintable border depends on the printer, paper and orientation
    // set above. The layout's own units go along with the numbers so that the two agree.
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

} // namespace Dialog
