#pragma once

#include "app/document/documentinterface.h"

#include <QDialog>

#include <array>
#include <optional>

class QGridLayout;
class QLineEdit;

namespace Dialog {

// The paper margins of the document in whole millimetres, each in an edit field with up and
// down buttons. OK is refused while a field does not hold a whole number.
class CPage_Setup_dlg : public QDialog
{
    Q_OBJECT
public:
    explicit CPage_Setup_dlg(const PageMargins &margins, QWidget *parent = nullptr);

    // As the fields hold them; only meaningful after the dialog was accepted.
    PageMargins margins() const { return m_margins; }

    // A field's text as a whole number; none when it holds anything else.
    static std::optional<int> ParseWholeNumber(const QString &text);

    void accept() override;

private:
    enum Field { Top, Left, Right, Bottom };
    QLineEdit *addField(QGridLayout *grid, int row, const QString &label, const QString &name,
                        int value);

    std::array<QLineEdit *, 4> m_fields{};
    PageMargins m_margins;
};

} // namespace Dialog
