/*
 * Stands in for a printer: sheets are painted onto a device that turns their rectangles into
 * lines, and each send that succeeds adds those lines to a list that can be read back. A target
 * paints in document() and records in send(), so document() must come first. Counters and recorded
 * documents sit in the printer under m_lock, shared by its targets. Name and resolution sit in
 * Facts under a lock of their own.
 */
#include "recording_printer.h"

#include "grating/print_error.h"
#include "grating/sheet_painter.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace {

// A paint device that keeps the rectangles painted on it as lines.
class LineReader : public QPaintDevice, public QPaintEngine
{
public:
    // Claiming every feature makes QPainter hand over shapes as drawn, without applying its
    // transform, so lines stay in the sheet's own coordinates.
    LineReader()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    std::vector<RecordingPrinter::Line> lines;

    // The reader is its own engine; the cast is needed because this override is const while
    // painting appends to `lines`.
    QPaintEngine *paintEngine() const override { return const_cast<LineReader *>(this); }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return User; }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    // The end lies one past the last dot: a 1 x 200 box at (5, 10) gives (5, 10) to (5, 210). A
    // 300 x 4 box there gives (5, 10) to (305, 10), its height dropped.
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRect &r = rects[i];
            // One dot wide: a line down the page; else one across it.
            if (r.width() == 1)
                lines.push_back({r.left(), r.top(), r.left(), r.top() + r.height()});
            else
                lines.push_back({r.left(), r.top(), r.left() + r.width(), r.top()});
        }
    }
    // Rounds to whole dots first, so that the test for a width of exactly 1 works on integers.
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRect r = rects[i].toRect();
            drawRects(&r, 1);
        }
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 30;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 1;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

} // namespace

class RecordingTarget : public PrintTarget
{
public:
    explicit RecordingTarget(RecordingPrinter &printer)
        : m_printer(printer)
    {
    }

    CupsQueueInfo describe() override
    {
        {
            // Held only for the count, so this lock is released before describe() takes the one in
            // Facts.
            std::lock_guard<std::mutex> hold(m_printer.m_lock);
            ++m_printer.m_describes;
        }
        return m_printer.describe();
    }
    PrintDocument document(const PrintRequest &, const Sheet &sheet, const CupsQueueInfo &, int pages) override
    {
        {
            std::lock_guard<std::mutex> hold(m_printer.m_lock);
            ++m_printer.m_made;
        }
        // Kept in the target, since the returned document carries no bytes from which send() could
        // recover the lines.
        m_document = RecordingPrinter::read(sheet);
        return {QByteArray(), QByteArrayLiteral("application/x-recorded-sheet"), pages};
    }
    void send(const PrintDocument &, const PrintRequest &, const CupsQueueInfo &) override
    {
        // Runs before the lock is taken, so the callback may call sends() or clear() without
        // deadlocking; sends() does not yet count this one.
        if (m_printer.onSend)
            m_printer.onSend();
        std::lock_guard<std::mutex> hold(m_printer.m_lock);
        // A failed send is counted but not recorded: with failAtSend 2, the second send throws,
        // leaving two sends and one document, and a third is recorded again.
        if (++m_printer.m_sends == m_printer.failAtSend)
            throw PrintError("The printer stopped responding.");
        m_printer.m_documents.push_back(m_document);
    }

private:
    RecordingPrinter &m_printer;
    RecordingPrinter::Document m_document;
};

RecordingPrinter::Document RecordingPrinter::read(const Sheet &sheet)
{
    LineReader reader;
    {
        // The inner scope ends the painter before the lines are moved out and its device is
        // destroyed.
        QPainter painter(&reader);
        paintSheet(painter, sheet);
    }
    return {sheet.dotsPerInch, std::move(reader.lines)};
}

std::vector<RecordingPrinter::Document> RecordingPrinter::documents() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_documents;
}

int RecordingPrinter::sends() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sends;
}

int RecordingPrinter::describes() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_describes;
}

int RecordingPrinter::documentsMade() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_made;
}

void RecordingPrinter::clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_documents.clear();
    // Zeroing m_sends also restarts the count towards failAtSend, which itself stays set, as do
    // onSend and the facts.
    m_sends = m_describes = m_made = 0;
}

// What it says of itself, shared with the questions of its catalogs.
struct RecordingPrinter::Facts {
    std::mutex lock;
    QString name = QStringLiteral("recorder");
    PrinterResolution resolution;

    CupsQueueInfo describe()
    {
        CupsQueueInfo info;
        info.answered = info.exists = true;
        std::lock_guard<std::mutex> hold(lock);
        info.queue = name;
        info.resolution = resolution;
        return info;
    }
};

RecordingPrinter::RecordingPrinter()
    : m_facts(std::make_shared<Facts>())
{
}

RecordingPrinter::~RecordingPrinter() = default;

void RecordingPrinter::setReportedResolution(const PrinterResolution &resolution)
{
    std::lock_guard<std::mutex> hold(m_facts->lock);
    m_facts->resolution = resolution;
}

void RecordingPrinter::setName(const QString &name)
{
    std::lock_guard<std::mutex> hold(m_facts->lock);
    m_facts->name = name;
}

CupsQueueInfo RecordingPrinter::describe() const
{
    return m_facts->describe();
}

std::unique_ptr<PrinterCatalog> RecordingPrinter::catalog() const
{
    // The lambdas hold the facts, not the printer, so they work after it is gone. They read at
    // call time, so a later setName() shows, and any queue name asked for gets the same answer.
    const std::shared_ptr<Facts> facts = m_facts;
    return std::make_unique<PrinterCatalog>(
        [facts] {
            CupsQueueList list;
            list.answered = true;
            list.queues.push_back({facts->describe().queue, QString(), true});
            return list;
        },
        [facts](const QString &) { return facts->describe(); });
}

PrinterCatalog::Describer RecordingPrinter::describer() const
{
    const std::shared_ptr<Facts> facts = m_facts;
    return [facts](const QString &) { return facts->describe(); };
}

std::unique_ptr<PrintTarget> RecordingPrinter::target()
{
    return std::make_unique<RecordingTarget>(*this);
}

std::function<std::unique_ptr<PrintTarget>(const PrintRequest &)> RecordingPrinter::targets()
{
    // Captures the printer itself, which must therefore outlive this function and the targets it
    // makes.
    return [this](const PrintRequest &) -> std::unique_ptr<PrintTarget> { return target(); };
}
