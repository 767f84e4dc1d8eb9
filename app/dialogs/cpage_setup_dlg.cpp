/*
 * Builds a dialog with four margin fields and turns their text into a PageMargins value. The
 * fields are plain text edits, so both the arrow buttons and OK read them through
 * ParseWholeNumber. The arrows do nothing when that fails, while accept() reports the problem and
 * keeps the dialog open. The margins given to the constructor stay in place until all four fields
 * have been read, so a cancelled dialog still returns them.
 */
#include "app/dialogs/cpage_setup_dlg.h"
#include "app/widgets/messages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace Dialog {

namespace {

// The range the up and down buttons step through; typing may go beyond it.
constexpr int kStepMaximum = 999;

// Holding the button down repeats its click, and refusing the focus leaves the cursor in the edit
// field while stepping.
QToolButton *ArrowButton(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CPage_Setup_dlg::CPage_Setup_dlg(const PageMargins &margins, QWidget *parent)
    : QDialog(parent)
    , m_margins(margins)
{
    setWindowTitle(tr("Page Setup"));
    auto *group = new QGroupBox(tr("Margins (mm)"), this);
    auto *grid = new QGridLayout(group);
    // The Field value is the index by which accept() finds the edit again; the row only decides
    // where it is shown.
    m_fields[Top] = addField(grid, 0, tr("Top"), QStringLiteral("top"), margins.top);
    m_fields[Left] = addField(grid, 1, tr("Left"), QStringLiteral("left"), margins.left);
    m_fields[Right] = addField(grid, 2, tr("Right"), QStringLiteral("right"), margins.right);
    m_fields[Bottom] = addField(grid, 3, tr("Bottom"), QStringLiteral("bottom"), margins.bottom);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // accept is virtual, so this connection reaches the override below and its check of the
    // fields.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

QLineEdit *CPage_Setup_dlg::addField(QGridLayout *grid, int row, const QString &label,
                                     const QString &name, int value)
{
    // The grid was created on the group box, so parentWidget() is that box, and it owns everything
    // made here.
    auto *edit = new QLineEdit(QString::number(value), grid->parentWidget());
    edit->setObjectName(name);
    auto *caption = new QLabel(label, grid->parentWidget());
    caption->setBuddy(edit);
    QToolButton *up = ArrowButton(Qt::UpArrow, grid->parentWidget());
    QToolButton *down = ArrowButton(Qt::DownArrow, grid->parentWidget());
    up->setObjectName(name + QStringLiteral("Up"));
    down->setObjectName(name + QStringLiteral("Down"));
    // The buttons step a whole number; anything else in the field stays for OK to refuse.
    const auto step = [edit](int by) {
        // The result is clamped, not the text: 999 stays at 999 on a step up, a typed 1500 drops
        // to 999 on either arrow, and a typed -5 goes to 0.
        if (const auto number = ParseWholeNumber(edit->text()))
            edit->setText(QString::number(std::clamp(*number + by, 0, kStepMaximum)));
    };
    connect(up, &QToolButton::clicked, edit, [step] { step(+1); });
    connect(down, &QToolButton::clicked, edit, [step] { step(-1); });
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addLayout(arrows, row, 2);
    return edit;
}

std::optional<int> CPage_Setup_dlg::ParseWholeNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are ignored, while an empty field or 12.5 fails. Parsing into 64
    // bits means that 3000000000 is read in full and then refused by the range check, rather than
    // cut down to an int.
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

void CPage_Setup_dlg::accept()
{
    // Gathered here first, so that a bad field further down cannot leave m_margins half updated.
    std::array<int, 4> values{};
    for (int field : {Top, Left, Right, Bottom}) {
        QLineEdit *edit = m_fields[size_t(field)];
        const auto number = ParseWholeNumber(edit->text());
        if (!number) {
            Ui::ShowMessage(this, QMessageBox::Warning, QStringLiteral("Flowmere Standard"),
                            tr("Enter an integer."));
            edit->setFocus();
            edit->selectAll();
            // Leaving without QDialog::accept() keeps the dialog open at the first bad field, its
            // text selected for retyping.
            return;
        }
        values[size_t(field)] = *number;
    }
    // The braces fill PageMargins by position, and Bottom stands before Right here, unlike in
    // Field. Changing the order of the struct's members or of this list alone would put values in
    // the wrong margins.
    m_margins = {values[Top], values[Left], values[Bottom], values[Right]};
    QDialog::accept();
}

} // namespace Dialog
