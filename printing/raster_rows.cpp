#include "raster_rows.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// How near a shape's edge, in dots, a row counts as one it may begin or
// end in: a renderer decides an edge's row by the dot's centre or by
// rounding, and a transform's arithmetic is a little off; a whole dot
// either way covers both.
constexpr double kEdgeRows = 1;
// Room around a shape whose dots are not just its box (text, strokes,
// curves): its glyphs or pen may reach past the box it gives.
constexpr double kSpill = 2;

// What a row can hold of one shape.
struct Shape {
    double top = 0, bottom = 0; // in the raster's rows
    // A solid box with straight sides along the rows: every row it spans
    // from edge to edge holds the same dots of it. Otherwise each of its
    // rows may differ.
    bool box = false;
};

// Keeps the rows each shape reaches, in the raster's dots; draws nothing.
class BoundsEngine : public QPaintEngine
{
public:
    BoundsEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    std::vector<Shape> shapes;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            addRect(rects[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            addRect(QRectF(rects[i]));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            addFigure(QRectF(lines[i].p1(), lines[i].p2()).normalized(), true);
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            addFigure(QRectF(QPointF(lines[i].p1()), QPointF(lines[i].p2())).normalized(), true);
    }
    void drawEllipse(const QRectF &r) override { addFigure(r, true); }
    void drawEllipse(const QRect &r) override { addFigure(QRectF(r), true); }
    void drawPath(const QPainterPath &path) override { addFigure(path.controlPointRect(), true); }
    void drawPoints(const QPointF *points, int count) override { addFigure(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true); }
    void drawPoints(const QPoint *points, int count) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        addFigure(polygon.boundingRect(), true);
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        addFigure(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), true);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        addFigure(polygon.boundingRect(), true);
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { addFigure(r, false); }
    void drawTiledPixmap(const QRectF &r, const QPixmap &, const QPointF &) override { addFigure(r, false); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        addFigure(r, false);
    }
    void drawTextItem(const QPointF &p, const QTextItem &text) override
    {
        // Glyphs may stand out of their advance and their line by about
        // their height (italics, accents, a renderer's hinting).
        const double height = text.ascent() + text.descent();
        addFigure(QRectF(p.x() - height, p.y() - text.ascent() - height, text.width() + 2 * height, 3 * height),
                  true);
    }

private:
    QTransform toDevice() const { return painter()->combinedTransform(); }

    void addRect(const QRectF &rect)
    {
        const QTransform m = toDevice();
        const bool rectilinear = (m.m12() == 0 && m.m21() == 0) || (m.m11() == 0 && m.m22() == 0);
        const bool solid = state->pen().style() == Qt::NoPen && state->brush().style() == Qt::SolidPattern
            && m.type() <= QTransform::TxRotate && rectilinear
            && (!state->isClipEnabled() || state->clipOperation() == Qt::NoClip);
        if (!solid) {
            addFigure(rect, true);
            return;
        }
        const QRectF on = m.mapRect(rect.normalized());
        shapes.push_back({on.top(), on.bottom(), true});
    }

    void addFigure(const QRectF &bounds, bool pen)
    {
        QRectF r = bounds;
        double spill = kSpill;
        if (pen && state->pen().style() != Qt::NoPen) {
            const double width = std::max(1.0, state->pen().widthF());
            if (state->pen().isCosmetic())
                spill += width;
            else
                r.adjust(-width, -width, width, width);
        }
        const QRectF on = toDevice().mapRect(r);
        shapes.push_back({on.top() - spill, on.bottom() + spill, false});
    }
};

// Takes a QImage's measures, so that text is laid out as on the raster's
// bands; and its own size.
class BoundsDevice : public QPaintDevice
{
public:
    BoundsDevice(int width, int height) : m_width(width), m_height(height), m_like(1, 1, QImage::Format_Grayscale8) {}
    ~BoundsDevice() override = default;
    QPaintEngine *paintEngine() const override { return &m_engine; }
    BoundsEngine &engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return qRound(m_width * 25.4 / m_like.physicalDpiX());
        case PdmHeightMM:
            return qRound(m_height * 25.4 / m_like.physicalDpiY());
        case PdmNumColors:
            return m_like.colorCount();
        case PdmDepth:
            return m_like.depth();
        case PdmDpiX:
            return m_like.logicalDpiX();
        case PdmDpiY:
            return m_like.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like.physicalDpiY();
        case PdmDevicePixelRatio:
            return int(m_like.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return int(m_like.devicePixelRatio() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width, m_height;
    QImage m_like;
    mutable BoundsEngine m_engine;
};

} // namespace

RasterRows planRasterRows(unsigned width, unsigned height, const QTransform &toRaster,
                          const std::function<void(QPainter &)> &paint)
{
    RasterRows rows;
    rows.source.resize(height);
    // Rows some shape may begin, end or draw a figure in: +1 where such a
    // span of rows starts, -1 after it ends.
    std::vector<int> marks(size_t(height) + 1, 0);
    auto mark = [&](double from, double to) {
        // Anything beyond the raster by more than a row stays there.
        const double first = std::max(-1.0, std::floor(from)), last = std::min(double(height), std::ceil(to));
        if (!(first <= last) || last < 0 || first >= height)
            return;
        const size_t a = size_t(std::max(0.0, first)), b = size_t(std::min(double(height) - 1, last));
        ++marks[a];
        --marks[b + 1];
    };
    BoundsDevice device{int(width), int(height)};
    {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setTransform(toRaster * QTransform::fromTranslate(0, -0.0));
        paint(painter);
    }
    for (const Shape &shape : device.engine().shapes) {
        if (!std::isfinite(shape.top) || !std::isfinite(shape.bottom)) {
            mark(0, height);
            continue;
        }
        if (shape.box) {
            // Rows touching either edge; those between hold it whole.
            mark(shape.top - 1 - kEdgeRows, shape.top + kEdgeRows);
            mark(shape.bottom - 1 - kEdgeRows, shape.bottom + kEdgeRows);
        } else {
            mark(shape.top - 1, shape.bottom + 1);
        }
    }
    int depth = 0;
    bool lastMarked = true;
    for (unsigned y = 0; y < height; ++y) {
        depth += marks[y];
        const bool marked = depth > 0;
        if (marked || lastMarked || y == 0) {
            rows.source[y] = y;
            ++rows.painted;
        } else {
            rows.source[y] = rows.source[y - 1];
        }
        lastMarked = marked;
    }
    return rows;
}
