#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

class QComboBox;
class QPrinter;
class QRadioButton;

namespace Dialog {

// Print Setup: the printer, the paper and its orientation for the rest of the session. The
// margins are not here: they belong to the document and its Page Setup.
class CPrint_Setup_dlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPrint_Setup_dlg(const QPrinter &printer, QWidget *parent = nullptr);

    // Gives printer the chosen printer, paper and orientation, keeping as its margins only the
    // border the printer cannot print on.
    void apply(QPrinter &printer) const;

private:
    void fillPaperSizes(const QString &printerName, QPageSize::PageSizeId current);

    QComboBox *m_printer;
    QComboBox *m_paper;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};

} // namespace Dialog
