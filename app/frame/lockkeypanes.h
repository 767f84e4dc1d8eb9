#pragma once

#include <QObject>

class QLabel;
class QStatusBar;

// The CAP, NUM and SCRL panes of the status bar. The lock states are read from the X server
// whenever a key is pressed or released; where the platform does not tell, the panes stay blank.
class LockKeyPanes : public QObject
{
    Q_OBJECT
public:
    explicit LockKeyPanes(QStatusBar *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    QLabel *m_caps;
    QLabel *m_num;
    QLabel *m_scroll;
};
