#pragma once

#include <QWidget>

#include <functional>

class QPainter;
class QTimer;

namespace SplashScreens {

inline constexpr int Width = 520;
inline constexpr int Height = 253;

// The picture shared by the splash window and the About box, with the version and our notice.
void PaintSplash(QPainter &painter);

// The start-up picture. With a ready test it closes itself as soon as the test passes, checked
// every millisecond; input does not close it.
class CSplashWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CSplashWnd(QWidget *owner = nullptr, std::function<bool()> ready = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<bool()> m_ready;
    QTimer *m_timer = nullptr;
};

} // namespace SplashScreens
