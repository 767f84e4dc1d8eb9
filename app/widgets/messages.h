#pragma once

#include <QMessageBox>
#include <QString>

#include <string_view>

class QWidget;

// The two ways the program speaks to the user outside its windows, in one place: a modal
// message box, and the engine's texts (UTF-16 names and messages, UTF-8 literals) as Qt's.
namespace Ui {

/** Shows text in a modal message box over parent; the button pressed. */
QMessageBox::StandardButton ShowMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

/** Asks a question with Yes and No; true for Yes. */
inline bool AskYesNo(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                     const QString &question)
{
    return ShowMessage(parent, icon, title, question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

inline QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}
inline QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace Ui
