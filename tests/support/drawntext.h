/*
 * Renders a widget into a device that has no pixels and collects the text it draws, in painting
 * order. QPainter gets the engine from paintEngine(), reports pen changes to updateState and hands
 * each run of text to drawTextItem, which adds an entry to the device's list. The device reports
 * 96 dpi and a pixel ratio of 1 whatever the screen is.
 */
#pragma once

// What a widget draws as text: a paint device whose engine keeps every text item with its
// position and pen colour and draws nothing else, so a test can read the screen as the user does.

#include <QColor>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextItem>
#include <QWidget>

#include <vector>

// One text item as the engine receives it; Qt may split a drawn string into several items, for
// example where the font changes.
struct DrawnText
{
    QString text;
    QPointF position; // the text's baseline origin
    QColor colour;
};

class DrawnTextRecorder : public QPaintDevice
{
public:
    explicit DrawnTextRecorder(QSize size)
        : m_size(size)
        , m_engine(this)
    { }

    // Everything the widget draws at its current size.
    static std::vector<DrawnText> Of(QWidget &widget)
    {
        DrawnTextRecorder device(widget.size());
        {
            // The inner scope ends the painter before the list is read and the device destroyed; a
            // QPainter must not outlive its device.
            QPainter painter(&device);
            widget.render(&painter);
        }
        // Returns a copy, because the list is a member of the device that goes away here.
        return device.m_texts;
    }

    static QStringList TextsOf(QWidget &widget)
    {
        QStringList texts;
        for (const DrawnText &t : Of(widget))
            texts << t.text;
        return texts;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    // What painters on the device drew so far.
    const std::vector<DrawnText> &texts() const { return m_texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // 25.4 mm per inch over 96 dots, in whole numbers: 960 pixels give 254 mm, and 100
            // give 26 after truncation.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt takes this ratio in fixed point, so the bare scale stands for 1.0 and agrees with
            // PdmDevicePixelRatio.
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // Claiming all features makes QPainter pass its drawing on as it is instead of emulating
        // what an engine lacks.
        explicit Engine(DrawnTextRecorder *device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        { }
        // Returning false would make QPainter refuse to start on the device.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState &state) override
        {
            // The pen is valid in the state only when its flag is set, so the last one is kept for
            // the texts that follow. Transform, clip and font changes are ignored, and positions
            // are stored as they are handed in.
            if (state.state() & DirtyPen)
                m_pen = state.pen();
        }
        void drawTextItem(const QPointF &position, const QTextItem &item) override
        {
            m_device->m_texts.push_back({item.text(), position, m_pen.color()});
        }
        // Shapes and images are of no interest.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        { }
        void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { }
        // Text that a widget turns into a path first ends up here and is not recorded.
        void drawPath(const QPainterPath &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPolygon(const QPoint *, int, PolygonDrawMode) override { }
        void drawRects(const QRectF *, int) override { }
        void drawRects(const QRect *, int) override { }
        void drawLines(const QLineF *, int) override { }
        void drawLines(const QLine *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawEllipse(const QRect &) override { }
        void drawPoints(const QPointF *, int) override { }
        void drawPoints(const QPoint *, int) override { }

    private:
        // Not owned: the engine is itself a member of this device.
        DrawnTextRecorder *m_device;
        QPen m_pen;
    };

    QSize m_size;
    // Mutable because paintEngine() is const but has to return a pointer through which the painter
    // changes the engine.
    mutable Engine m_engine;
    std::vector<DrawnText> m_texts;
};
