#pragma once

#include <QObject>

class QWidget;

// Shift+F1's "What's This?" leaves Qt's hover state behind: the explanation bubble is a popup
// that takes the mouse, so the button clicked for it (often "?" itself) never hears the mouse
// leave and stays drawn raised. Whenever the mode ends or a popup goes away, the widgets of the
// window that still believe the mouse is over them, while it is not, are told it has left.
class HoverReset : public QObject
{
public:
    explicit HoverReset(QWidget *window);
    ~HoverReset() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();

    QWidget *m_window;
    bool m_queued = false;
};
