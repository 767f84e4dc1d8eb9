#pragma once

#include <QWidget>

class QTextBrowser;

// The user's guide in a window of its own, beside the program's main window. The guide is
// built into the program, so it is always the one that matches it.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // The guide's text as written (Markdown).
    static QString GuideText();

private:
    QTextBrowser *m_browser;
};
