/*
 * Shows the user's guide, read from the program's resources, as formatted Markdown; if it cannot
 * be opened, a short notice takes its place.
 */
#include "app/dialogs/helpwindow.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

// Qt::Window keeps this a separate window even with a parent, which still owns it.
HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Flowmere Standard Help"));
    m_browser->setOpenExternalLinks(true);
    m_browser->setMarkdown(GuideText());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 680);
}

QString HelpWindow::GuideText()
{
    QFile guide(QStringLiteral(":/help/user-guide.md"));
    if (!guide.open(QIODevice::ReadOnly))
        return QStringLiteral("The user's guide is missing from this build.");
    return QString::fromUtf8(guide.readAll());
}
