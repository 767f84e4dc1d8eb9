/*
 * Runs a message box on the stack, so the call returns only once the box has closed, with its
 * button.
 */
#include "app/widgets/messages.h"

namespace Ui {

QMessageBox::StandardButton ShowMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace Ui
