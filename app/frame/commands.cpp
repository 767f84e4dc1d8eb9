/*
 * Turns one record of command texts into what an action or a widget displays. ApplyTexts fills an
 * existing action, MakeAction creates one and sends it through ApplyTexts, and ApplyPrompt handles
 * widgets; both Apply functions split the prompt with SplitPrompt.
 */
#include "app/frame/commands.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

struct Prompt
{
    QString status;
    QString tip;
};

Prompt SplitPrompt(const Command::Texts &texts)
{
    const QString prompt = QString::fromUtf8(texts.prompt);
    const qsizetype lineBreak = prompt.indexOf(QLatin1Char('\n'));
    // Without a line break the whole prompt serves twice: "Open this document" becomes status text
    // and tooltip alike.
    if (lineBreak < 0)
        return {prompt, prompt};
    return {prompt.left(lineBreak), prompt.mid(lineBreak + 1)};
}

} // namespace

void ApplyTexts(QAction *action, const Command::Texts &texts)
{
    const QString menu = QString::fromUtf8(texts.menu);
    const qsizetype tab = menu.indexOf(QLatin1Char('\t'));
    // The menu shows the shortcut of the action itself, so only the text before the tab is kept.
    if (!menu.isEmpty())
        action->setText(tab < 0 ? menu : menu.left(tab));
    // An empty key leaves the action's shortcut as it was; the pointer itself must not be null.
    if (*texts.key != '\0')
        action->setShortcut(QKeySequence(QString::fromUtf8(texts.key), QKeySequence::PortableText));
    const Prompt prompt = SplitPrompt(texts);
    action->setStatusTip(prompt.status);
    action->setToolTip(prompt.tip);
    action->setWhatsThis(prompt.status);
}

QAction *MakeAction(QObject *parent, const Command::Texts &texts)
{
    // The parent owns the action and deletes it.
    auto *action = new QAction(parent);
    ApplyTexts(action, texts);
    return action;
}

void ApplyPrompt(QWidget *widget, const Command::Texts &texts)
{
    const Prompt prompt = SplitPrompt(texts);
    widget->setStatusTip(prompt.status);
    widget->setToolTip(prompt.tip);
    widget->setWhatsThis(prompt.status);
}
