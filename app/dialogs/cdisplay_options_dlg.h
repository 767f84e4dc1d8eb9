#pragma once

#include "app/dialogs/displayoptions.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace Dialog {

// How the statement shows figures: brackets, cents, the percentage column, and whether figures
// include or exclude tax. It edits a copy; the caller stores the result on OK.
class CDisplay_Options_dlg : public QDialog
{
    Q_OBJECT
public:
    explicit CDisplay_Options_dlg(const DisplayOptions &options, QWidget *parent = nullptr);

    DisplayOptions options() const; // as the controls show them

private:
    QString m_taxName;
    QCheckBox *m_brackets;
    QCheckBox *m_cents;
    QCheckBox *m_percentage;
    QRadioButton *m_inclusive;
    QRadioButton *m_exclusive;
};

} // namespace Dialog
