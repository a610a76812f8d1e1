#include "raster_rows.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How near a shape's edge, in dots, a row counts as one it may begin or
// end in: a renderer decides an edge's row by the dot's centre or by
// rounding, and a transform's arithmetic is off by far less than this. (The
// painter's lines keep their edges an eighth of a dot inside the dots.)
constexpr double kEdgeRows = 1.0 / 16;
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
    // The fill that draws it again as the painter did, or -1.
    int fill = -1;
};

bool sameTransform(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() && a.m22() == b.m22()
        && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

// Keeps the rows each shape reaches, in the raster's dots; draws nothing.
class BoundsEngine : public QPaintEngine
{
public:
    explicit BoundsEngine(const QTransform &base) : QPaintEngine(QPaintEngine::AllFeatures), m_base(base) {}

    std::vector<Shape> shapes;
    std::vector<RasterRows::Fill> fills;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRectF *rects, int count) override { addRects(std::vector<QRectF>(rects, rects + count)); }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            addFigure(QRectF(rects[i]), true);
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
    QTransform m_base;
    QTransform toDevice() const { return painter()->combinedTransform(); }

    void addRects(std::vector<QRectF> rects)
    {
        const QTransform m = toDevice();
        const bool rectilinear = (m.m12() == 0 && m.m21() == 0) || (m.m11() == 0 && m.m22() == 0);
        const bool solid = state->pen().style() == Qt::NoPen && state->brush().style() == Qt::SolidPattern
            && m.type() <= QTransform::TxRotate && rectilinear
            && (!state->isClipEnabled() || state->clipOperation() == Qt::NoClip);
        if (!solid) {
            for (const QRectF &rect : rects)
                addFigure(rect, true);
            return;
        }
        // Drawn again as it was only where nothing of the painter's state
        // but its brush and the raster's transform shapes it.
        const bool again = sameTransform(m, m_base) && state->compositionMode() == QPainter::CompositionMode_SourceOver
            && state->opacity() == 1 && !(state->renderHints() & QPainter::Antialiasing);
        RasterRows::Fill fill;
        fill.top = std::numeric_limits<double>::infinity();
        fill.bottom = -fill.top;
        for (const QRectF &rect : rects) {
            const QRectF on = m.mapRect(rect.normalized());
            shapes.push_back({on.top(), on.bottom(), true, again ? int(fills.size()) : -1});
            fill.top = std::min(fill.top, on.top());
            fill.bottom = std::max(fill.bottom, on.bottom());
        }
        if (again) {
            fill.brush = state->brush();
            fill.rects = std::move(rects);
            fills.push_back(std::move(fill));
        }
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
        shapes.push_back({on.top() - spill, on.bottom() + spill, false, -1});
    }
};

// Takes a QImage's measures, so that text is laid out as on the raster's
// bands; and its own size.
class BoundsDevice : public QPaintDevice
{
public:
    BoundsDevice(int width, int height, const QTransform &base)
        : m_width(width), m_height(height), m_like(1, 1, QImage::Format_Grayscale8), m_engine(base)
    {
    }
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

RasterRows::RasterRows(unsigned width, unsigned height, unsigned bandRows, const QTransform &toRaster,
                       const std::function<void(QPainter &)> &paint)
    : m_paint(paint), m_bandRows(std::max(1u, bandRows))
{
    source.resize(height);
    const unsigned bands = (height + m_bandRows - 1) / m_bandRows;
    m_needsPainter.assign(bands, false);
    // Rows some shape may begin, end or draw a figure in: +1 where such a
    // span of rows starts, -1 after it ends.
    std::vector<int> marks(size_t(height) + 1, 0), touches(size_t(height) + 1, 0);
    // The whole rows from `from` to `to`, both included, those on the raster.
    auto rowsOf = [&](double from, double to, size_t *a, size_t *b) {
        if (!(from <= to) || to < 0 || from >= double(height))
            return false;
        *a = size_t(std::max(0.0, from));
        *b = size_t(std::min(double(height) - 1, to));
        return true;
    };
    auto mark = [&](std::vector<int> &in, double from, double to) {
        size_t a, b;
        if (rowsOf(std::floor(from), std::floor(to), &a, &b)) {
            ++in[a];
            --in[b + 1];
        }
    };
    const QTransform base = toRaster * QTransform::fromTranslate(0, -0.0);
    BoundsDevice device{int(width), int(height), base};
    {
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setTransform(base);
        paint(painter);
    }
    BoundsEngine &engine = device.engine();
    m_fills = std::move(engine.fills);
    for (const Shape &shape : engine.shapes) {
        if (!std::isfinite(shape.top) || !std::isfinite(shape.bottom)) {
            mark(marks, 0, height);
            mark(touches, 0, height);
            m_needsPainter.assign(bands, true);
            continue;
        }
        if (shape.box) {
            // Rows an edge lies in or near; those between hold it whole.
            mark(marks, std::ceil(shape.top - 1 - kEdgeRows), shape.top + kEdgeRows);
            mark(marks, std::ceil(shape.bottom - 1 - kEdgeRows), shape.bottom + kEdgeRows);
            mark(touches, std::ceil(shape.top - 1 - kEdgeRows), shape.bottom + kEdgeRows);
        } else {
            mark(marks, std::floor(shape.top), std::ceil(shape.bottom));
            mark(touches, std::floor(shape.top), std::ceil(shape.bottom));
        }
        // The bands it may reach, by a row either way.
        size_t a, b;
        if (shape.fill < 0 && rowsOf(std::floor(shape.top) - 1, std::ceil(shape.bottom) + 1, &a, &b)) {
            for (size_t band = a / m_bandRows; band <= b / m_bandRows; ++band)
                m_needsPainter[band] = true;
        }
    }
    untouched.resize(height);
    int depth = 0, reach = 0;
    bool lastMarked = true;
    for (unsigned y = 0; y < height; ++y) {
        depth += marks[y];
        reach += touches[y];
        untouched[y] = reach == 0;
        const bool marked = depth > 0;
        if (marked || lastMarked || y == 0) {
            source[y] = y;
            ++painted;
        } else {
            source[y] = source[y - 1];
        }
        lastMarked = marked;
    }
}

void RasterRows::paintBand(QPainter &painter, unsigned top) const
{
    const size_t band = top / m_bandRows;
    if (band >= m_needsPainter.size() || m_needsPainter[band]) {
        m_paint(painter);
        return;
    }
    // The fills that may reach the band, by a row either way.
    const double from = double(top) - 1, to = double(top) + m_bandRows + 1;
    painter.setPen(Qt::NoPen);
    for (const Fill &fill : m_fills) {
        if (fill.bottom < from || fill.top > to)
            continue;
        painter.setBrush(fill.brush);
        painter.drawRects(fill.rects.data(), int(fill.rects.size()));
    }
}
