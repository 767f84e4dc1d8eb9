#pragma once

#include <QColor>

// The view's drawing colours, shared by the statement and the Graphs page.
namespace View {

inline const QColor kLightFill(245, 245, 245);
inline const QColor kMiddleFill(230, 230, 230);
inline const QColor kDarkFill(205, 205, 205);
inline const QColor kTabText(170, 170, 170);
inline const QColor kAccent(200, 0, 0);
inline const QColor kRowText(130, 130, 130);
inline const QColor kSubtotalText(100, 100, 255);
inline const QColor kBlack(0, 0, 0);
inline const QColor kWhite(255, 255, 255);
// Differences from a baseline: better or worse for the business.
inline const QColor kFavourable(0, 128, 0);
inline const QColor kUnfavourable(200, 0, 0);

} // namespace View
