#pragma once

#include <QDialog>

namespace SplashScreens {

// The About box: the splash picture, closed by a left click or any key.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The line under the picture of a build without its own update check.
    static QString UpdatesNote();
    static constexpr int UpdatesNoteHeight = 28;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace SplashScreens
