#pragma once

#include <QLabel>

// A one-line label that, when narrower than its text, shows the text cut with "…" rather than
// clipped mid-letter; text() and the tooltip keep it whole.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
