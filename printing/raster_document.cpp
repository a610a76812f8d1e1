#include "raster_document.h"

#include "printing/cups_library.h"
#include "printing/printer_description.h"
#include "printing/raster_rows.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct RasterWords {
    Q_DECLARE_TR_FUNCTIONS(RasterDocument)
};

constexpr double kPointsPerInch = 72;
// The rows of greys the sheet is painted into at a time. A page at 2400
// DPI would be half a gigabyte of greys at once; and Qt fills a shape
// taller than about 96 rows on several threads, whose hand-overs cost more
// than the fill of a one-dot line (seconds a page on a busy machine).
constexpr unsigned kBandRows = 64;

// What black and no ink are in a colour space, channel by channel: 1 is
// the channel's full value, 0 none.
struct Inks {
    std::vector<int> black;
    std::vector<int> white;
};

bool inksOf(cups_cspace_t space, Inks *inks)
{
    switch (space) {
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW:
        *inks = {{0}, {1}};
        return true;
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
    case CUPS_CSPACE_ADOBERGB:
        *inks = {{0, 0, 0}, {1, 1, 1}};
        return true;
    case CUPS_CSPACE_RGBA: // the alpha channel opaque either way
        *inks = {{0, 0, 0, 1}, {1, 1, 1, 1}};
        return true;
    case CUPS_CSPACE_RGBW:
        *inks = {{0, 0, 0, 0}, {1, 1, 1, 1}};
        return true;
    case CUPS_CSPACE_K:
        *inks = {{1}, {0}};
        return true;
    case CUPS_CSPACE_CMY:
    case CUPS_CSPACE_YMC:
        *inks = {{1, 1, 1}, {0, 0, 0}};
        return true;
    // Black from the black ink alone, as the filters write it.
    case CUPS_CSPACE_CMYK:
    case CUPS_CSPACE_YMCK:
    case CUPS_CSPACE_GMCK:
        *inks = {{0, 0, 0, 1}, {0, 0, 0, 0}};
        return true;
    case CUPS_CSPACE_KCMY:
        *inks = {{1, 0, 0, 0}, {0, 0, 0, 0}};
        return true;
    case CUPS_CSPACE_KCMYcm:
        *inks = {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
        return true;
    default: // CIE, ICC and device spaces, and inks with no black (gold, silver, white)
        return false;
    }
}

// Where each colour's value lies in a row, in bits.
struct Layout {
    unsigned colours = 0;
    unsigned bits = 0;
    unsigned planes = 1;        // rows per raster line: one per colour when planar
    size_t bitOffset(unsigned x, unsigned colour, const cups_page_header2_t &h) const
    {
        switch (h.cupsColorOrder) {
        case CUPS_ORDER_BANDED:
            return size_t(colour) * (size_t(h.cupsBytesPerLine) / colours) * 8 + size_t(x) * bits;
        case CUPS_ORDER_PLANAR:
            return size_t(x) * bits;
        default: { // chunky: the colours of a dot side by side, any padding first
            const size_t pad = h.cupsBitsPerPixel - colours * bits;
            return size_t(x) * h.cupsBitsPerPixel + pad + size_t(colour) * bits;
        }
        }
    }
};

QString layoutOf(const cups_page_header2_t &h, const Inks &inks, Layout *layout)
{
    const unsigned colours = unsigned(inks.black.size());
    const unsigned bits = h.cupsBitsPerColor;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
        return RasterWords::tr("%1 bits per colour").arg(bits);
    if (h.cupsNumColors != 0 && h.cupsNumColors != colours)
        return RasterWords::tr("%1 colours in a space of %2").arg(h.cupsNumColors).arg(colours);
    const size_t bandBytes = (size_t(h.cupsWidth) * bits + 7) / 8;
    bool fits = false;
    switch (h.cupsColorOrder) {
    case CUPS_ORDER_CHUNKED:
        fits = h.cupsBitsPerPixel >= colours * bits && h.cupsBitsPerPixel % bits == 0
            && h.cupsBytesPerLine == (size_t(h.cupsWidth) * h.cupsBitsPerPixel + 7) / 8;
        break;
    case CUPS_ORDER_BANDED:
        fits = h.cupsBytesPerLine == colours * bandBytes;
        break;
    case CUPS_ORDER_PLANAR:
        fits = h.cupsBytesPerLine == bandBytes;
        break;
    default:
        return RasterWords::tr("an unknown colour order");
    }
    if (!fits)
        return RasterWords::tr("a line of %1 bytes that does not fit its dots").arg(h.cupsBytesPerLine);
    layout->colours = colours;
    layout->bits = bits;
    layout->planes = h.cupsColorOrder == CUPS_ORDER_PLANAR ? colours : 1;
    return {};
}

void setField(uchar *row, size_t bitOffset, unsigned bits, unsigned value)
{
    if (bits == 16) {
        // Host order: the writer swaps for the stream where it must.
        const quint16 v = quint16(value);
        std::memcpy(row + bitOffset / 8, &v, sizeof v);
        return;
    }
    if (bits == 8) {
        row[bitOffset / 8] = uchar(value);
        return;
    }
    const unsigned shift = 8 - unsigned(bitOffset % 8) - bits;
    const unsigned mask = ((1u << bits) - 1) << shift;
    uchar &byte = row[bitOffset / 8];
    byte = uchar((byte & ~mask) | ((value << shift) & mask));
}

} // namespace

QTransform sheetToRaster(const DevicePage &device, Orientation orientation, int sheetDpi)
{
    const DrawnPage drawn = drawnPage(device, orientation);
    const double unit = kPointsPerInch / sheetDpi;
    const QTransform sheetToPage = QTransform::fromScale(unit, unit) * QTransform::fromTranslate(drawn.origin.x(), drawn.origin.y());
    QTransform pageToPaper;
    if (orientation == Orientation::Landscape) {
        const double w = device.paper.width(), h = device.paper.height();
        // Plus90: paper (x, y) is page (h - y, x); Minus90: page (y, w - x).
        pageToPaper = device.turn == LandscapeTurn::Plus90 ? QTransform(0, -1, 1, 0, 0, h)
                                                            : QTransform(0, 1, -1, 0, w, 0);
    }
    const double sx = device.dpiX / kPointsPerInch, sy = device.dpiY / kPointsPerInch;
    const QTransform paperToRaster(sx, 0, 0, sy, -device.gridStart.x() * sx, -device.gridStart.y() * sy);
    return sheetToPage * pageToPaper * paperToRaster;
}

namespace {

// The sheet's dark dots, one bit each, a row of 64-bit words after
// another: only the rows painted, each raster row naming the one it holds.
struct DotMask {
    unsigned width = 0, height = 0, words = 0;
    std::unique_ptr<quint64[]> bits; // the painted rows
    std::vector<unsigned> row;   // for each raster row, its painted row
    const quint64 *dots(unsigned y) const { return bits.get() + size_t(row[y]) * words; }
};

// A row of greys to dots: dark where below the middle grey, every word
// of `out` written. Sixteen at a time where the processor compares them so.
void threshold(const uchar *grey, unsigned width, quint64 *out)
{
    unsigned x = 0;
#if defined(__SSE2__)
    for (; x + 64 <= width; x += 64) {
        quint64 word = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(grey + x + 16 * part));
            // A grey below 128 has its top bit clear.
            word |= quint64(~unsigned(_mm_movemask_epi8(v)) & 0xffffu) << (16 * part);
        }
        out[x / 64] = word;
    }
#endif
    for (; x < width; x += 64) {
        quint64 word = 0;
        for (unsigned i = 0; i < 64 && x + i < width; ++i) {
            if (grey[x + i] < 128)
                word |= quint64(1) << i;
        }
        out[x / 64] = word;
    }
}

DotMask paintMask(const cups_page_header2_t &h, const QTransform &toRaster, const SheetPainter &paint)
{
    DotMask mask;
    mask.width = h.cupsWidth;
    mask.height = h.cupsHeight;
    mask.words = (mask.width + 63) / 64;
    // Rows between the painter's edges repeat the row above: only the
    // others are painted, in the same bands as every row would be.
    const RasterRows plan(mask.width, mask.height, kBandRows, toRaster, paint);
    mask.bits.reset(new quint64[size_t(mask.words) * plan.painted]); // every row written below
    mask.row.resize(mask.height);
    const int band = int(std::min(kBandRows, std::max(1u, mask.height)));
    QImage grey(int(mask.width), band, QImage::Format_Grayscale8);
    grey.fill(255);
    // The band's rows drawn on last time, whitened again before the next.
    std::vector<bool> drawn(size_t(band), false);
    unsigned next = 0; // the painted rows' count so far
    unsigned blank = ~0u; // the one painted row that stands for every untouched one
    for (unsigned top = 0; top < mask.height; top += unsigned(band)) {
        const unsigned rows = std::min(unsigned(band), mask.height - top);
        // The band painted down to its last row looked at: the rows below
        // it are the same in a shorter image.
        unsigned needed = 0;
        for (unsigned y = top; y < top + rows; ++y) {
            if (plan.source[y] == y && !plan.untouched[y])
                needed = y - top + 1;
        }
        if (needed > 0) {
            for (unsigned y = 0; y < needed; ++y) {
                if (drawn[y])
                    std::memset(grey.scanLine(int(y)), 255, mask.width);
                drawn[y] = !plan.untouched[top + y];
            }
            QImage part(grey.bits(), grey.width(), int(needed), grey.bytesPerLine(), QImage::Format_Grayscale8);
            QPainter painter(&part);
            // Whole dots: a dot is dark where the sheet covers its centre.
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setTransform(toRaster * QTransform::fromTranslate(0, -double(top)));
            plan.paintBand(painter, top);
        }
        for (unsigned y = top; y < top + rows; ++y) {
            if (plan.source[y] != y) {
                mask.row[y] = mask.row[plan.source[y]];
                continue;
            }
            if (plan.untouched[y] && blank != ~0u) {
                mask.row[y] = blank;
                continue;
            }
            mask.row[y] = next;
            quint64 *dots = mask.bits.get() + size_t(next) * mask.words;
            if (plan.untouched[y]) {
                std::fill(dots, dots + mask.words, 0);
                blank = next;
            } else {
                threshold(grey.constScanLine(int(y - top)), mask.width, dots);
            }
            ++next;
        }
    }
    return mask;
}

// The run-length form of a raster line as libcups's writer makes it for
// CUPS raster v2, PWG and Apple raster (a modified PackBits over whole
// pixels), byte for byte: the same document as writing every row through
// it, without comparing every row with the one before.
// (Where libcups swaps 16-bit values for PWG raster's byte order, these
// are all ones or all zeros, the same either way.)
struct LineCoder {
    size_t bytes = 0; // a line's
    unsigned bpp = 1; // bytes a pixel, the unit of a run

    static void put(std::vector<uchar> &out, const uchar *from, size_t n) { out.insert(out.end(), from, from + n); }

    std::vector<uchar> encode(const uchar *pixels) const
    {
        std::vector<uchar> out;
        out.reserve(bytes / 4 + 16);
        const uchar *end = pixels + bytes, *last = end - bpp;
        for (const uchar *p = pixels; p < end;) {
            const uchar *start = p;
            p += bpp;
            if (p == end) {
                out.push_back(0);
                put(out, start, bpp);
            } else if (!std::memcmp(start, p, bpp)) {
                unsigned count = 2;
                for (; count < 128 && p < last; ++count, p += bpp) {
                    if (std::memcmp(p, p + bpp, bpp))
                        break;
                }
                out.push_back(uchar(count - 1));
                put(out, p, bpp);
                p += bpp;
            } else {
                unsigned count = 1;
                for (; count < 128 && p < last; ++count, p += bpp) {
                    if (!std::memcmp(p, p + bpp, bpp))
                        break;
                }
                if (p >= last && count < 128) {
                    ++count;
                    p += bpp;
                }
                out.push_back(uchar(257 - count));
                put(out, start, size_t(count) * bpp);
            }
        }
        return out;
    }
};

ssize_t appendTo(void *context, unsigned char *buffer, size_t length)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(buffer), qsizetype(length));
    return ssize_t(length);
}

} // namespace

QString rasterHeaderProblem(const cups_page_header2_t &header)
{
    Inks inks;
    if (!inksOf(cups_cspace_t(header.cupsColorSpace), &inks))
        return RasterWords::tr("colour space %1 has no black this program can write").arg(header.cupsColorSpace);
    Layout layout;
    const QString problem = layoutOf(header, inks, &layout);
    if (!problem.isEmpty())
        return problem;
    if (header.cupsWidth == 0 || header.cupsHeight == 0 || header.HWResolution[0] == 0 || header.HWResolution[1] == 0)
        return RasterWords::tr("a page without dots");
    return {};
}

bool pwgHeader(const cups_page_header2_t &described, cups_page_header2_t *pwg)
{
    if (!cupsRaster().loaded)
        return false;
    const char *type = nullptr;
    const unsigned bits = described.cupsBitsPerColor;
    switch (described.cupsColorSpace) {
    case CUPS_CSPACE_K:
        type = bits == 1 ? "black_1" : bits == 8 ? "black_8" : bits == 16 ? "black_16" : nullptr;
        break;
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW:
        type = bits == 8 ? "sgray_8" : bits == 16 ? "sgray_16" : nullptr;
        break;
    case CUPS_CSPACE_SRGB:
        type = bits == 8 ? "srgb_8" : bits == 16 ? "srgb_16" : nullptr;
        break;
    case CUPS_CSPACE_RGB:
        type = bits == 8 ? "rgb_8" : bits == 16 ? "rgb_16" : nullptr;
        break;
    case CUPS_CSPACE_ADOBERGB:
        type = bits == 8 ? "adobe-rgb_8" : bits == 16 ? "adobe-rgb_16" : nullptr;
        break;
    case CUPS_CSPACE_CMYK:
        type = bits == 8 ? "cmyk_8" : bits == 16 ? "cmyk_16" : nullptr;
        break;
    default:
        break;
    }
    if (!type)
        return false;
    // The paper in hundredths of millimetres, as PWG names its media.
    auto hundredths = [](double points) { return int(std::lround(points * 2540 / kPointsPerInch)); };
    const double width = described.cupsPageSize[0] > 0 ? described.cupsPageSize[0] : described.PageSize[0];
    const double height = described.cupsPageSize[1] > 0 ? described.cupsPageSize[1] : described.PageSize[1];
    pwg_media_t *media = cupsRaster().pwgMediaForSize(hundredths(width), hundredths(height));
    if (!media)
        return false;
    *pwg = cups_page_header2_t{};
    if (!cupsRaster().cupsRasterInitPWGHeader(pwg, media, type, int(described.HWResolution[0]),
                                              int(described.HWResolution[1]), "one-sided", nullptr))
        return false;
    // What the description chose besides, as the filters pass it on; and
    // as they do, no printable or image box (the whole sheet is the page)
    // and white as the alternate primary.
    std::memcpy(pwg->MediaType, described.MediaType, sizeof pwg->MediaType);
    pwg->MediaPosition = described.MediaPosition;
    pwg->NumCopies = 1;
    std::fill(std::begin(pwg->ImagingBoundingBox), std::end(pwg->ImagingBoundingBox), 0u);
    std::fill(std::begin(pwg->Margins), std::end(pwg->Margins), 0u);
    std::fill(std::begin(pwg->cupsImagingBBox), std::end(pwg->cupsImagingBBox), 0.0f);
    for (int box = 3; box <= 6; ++box) // ImageBoxLeft, Top, Right, Bottom
        pwg->cupsInteger[box] = 0;
    pwg->cupsInteger[7] = 0xffffff; // AlternatePrimary
    return true;
}

QByteArray writeRasterDocument(const cups_page_header2_t &header, RasterKind kind, const DevicePage &device,
                               Orientation orientation, int sheetDpi, const SheetPainter &paint, QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    why.clear();
    if (!cupsRaster().loaded) {
        why = RasterWords::tr("libcups's raster writer is missing");
        return {};
    }
    why = rasterHeaderProblem(header);
    if (!why.isEmpty())
        return {};
    if (sheetDpi <= 0) {
        why = RasterWords::tr("a sheet without a resolution");
        return {};
    }
    Inks inks;
    inksOf(cups_cspace_t(header.cupsColorSpace), &inks);
    Layout layout;
    layoutOf(header, inks, &layout);

    const DotMask mask = paintMask(header, sheetToRaster(device, orientation, sheetDpi), paint);

    // Each plane's row of no ink, copied for every row and then inked
    // only where the sheet has dots: pages are mostly blank.
    const unsigned full = layout.bits == 16 ? 0xffffu : (1u << layout.bits) - 1;
    const size_t bytes = header.cupsBytesPerLine;
    std::vector<std::vector<uchar>> blank(layout.planes, std::vector<uchar>(bytes, 0));
    for (unsigned plane = 0; plane < layout.planes; ++plane) {
        for (unsigned colour = 0; colour < layout.colours; ++colour) {
            if (layout.planes > 1 && colour != plane)
                continue;
            if (!inks.white[colour])
                continue;
            for (unsigned x = 0; x < header.cupsWidth; ++x)
                setField(blank[plane].data(), layout.bitOffset(x, colour, header), layout.bits, full);
        }
    }

    // The distinct rows of dots: a page of lines has few, repeated.
    std::vector<unsigned> rowKind(mask.height);
    std::vector<unsigned> firstOfKind;
    {
        const unsigned words = mask.words;
        // A row's words folded into one, and compared whole where two meet.
        auto hash = [words](const quint64 *row) {
            constexpr quint64 kMix = 0x9e3779b97f4a7c15ull;
            quint64 h[4] = {words, 1, 2, 3}; // four at a time, each its own chain
            unsigned i = 0;
            for (; i + 4 <= words; i += 4) {
                for (unsigned lane = 0; lane < 4; ++lane)
                    h[lane] = (h[lane] ^ row[i + lane]) * kMix;
            }
            for (; i < words; ++i)
                h[0] = (h[0] ^ row[i]) * kMix;
            const quint64 all = ((h[0] * kMix ^ h[1]) * kMix ^ h[2]) * kMix ^ h[3];
            return size_t(all ^ (all >> 29));
        };
        auto same = [words](const quint64 *a, const quint64 *b) {
            return std::memcmp(a, b, words * sizeof(quint64)) == 0;
        };
        std::unordered_map<const quint64 *, unsigned, decltype(hash), decltype(same)> seen(64, hash, same);
        std::vector<unsigned> kindOfPainted;
        for (unsigned y = 0; y < mask.height; ++y) {
            const unsigned painted = mask.row[y];
            if (painted < kindOfPainted.size()) {
                rowKind[y] = kindOfPainted[painted];
                continue;
            }
            const auto [at, added] = seen.emplace(mask.dots(y), unsigned(firstOfKind.size()));
            if (added)
                firstOfKind.push_back(y);
            kindOfPainted.push_back(at->second);
            rowKind[y] = at->second;
        }
    }

    // Every distinct line once, as bytes and then coded; a plane's line
    // can be the same as another kind's (a plane without black).
    LineCoder coder;
    coder.bytes = bytes;
    coder.bpp = std::max(1u, header.cupsColorOrder == CUPS_ORDER_CHUNKED ? (header.cupsBitsPerPixel + 7) / 8
                                                                           : (header.cupsBitsPerColor + 7) / 8);
    std::vector<std::vector<uchar>> coded;
    std::vector<unsigned> lineOf(size_t(layout.planes) * firstOfKind.size());
    {
        std::unordered_map<QByteArray, unsigned> lines;
        std::vector<uchar> row(bytes);
        for (unsigned plane = 0; plane < layout.planes; ++plane) {
            for (size_t k = 0; k < firstOfKind.size(); ++k) {
                std::memcpy(row.data(), blank[plane].data(), bytes);
                const quint64 *dots = mask.dots(firstOfKind[k]);
                for (unsigned word = 0; word < mask.words; ++word) {
                    for (quint64 bits = dots[word]; bits; bits &= bits - 1) {
                        const unsigned x = word * 64 + unsigned(__builtin_ctzll(bits));
                        for (unsigned colour = 0; colour < layout.colours; ++colour) {
                            if (layout.planes > 1 && colour != plane)
                                continue;
                            setField(row.data(), layout.bitOffset(x, colour, header), layout.bits,
                                     inks.black[colour] ? full : 0);
                        }
                    }
                }
                const QByteArray key(reinterpret_cast<const char *>(row.data()), qsizetype(bytes));
                const auto [at, added] = lines.emplace(key, unsigned(coded.size()));
                if (added)
                    coded.push_back(coder.encode(row.data()));
                lineOf[plane * firstOfKind.size() + k] = at->second;
            }
        }
    }

    QByteArray document;
    const cups_mode_t mode = kind == RasterKind::Pwg ? CUPS_RASTER_WRITE_PWG
        : kind == RasterKind::Apple                  ? CUPS_RASTER_WRITE_APPLE
                                                     : CUPS_RASTER_WRITE_COMPRESSED;
    cups_raster_t *raster = cupsRaster().cupsRasterOpenIO(appendTo, &document, mode);
    if (!raster) {
        why = RasterWords::tr("libcups could not start a raster");
        return {};
    }
    cups_page_header2_t written = header;
    if (kind == RasterKind::Cups) {
        // Ghostscript, which makes these drivers' rasters today, rounds the
        // printable box to the nearest point where libcups cuts it off.
        for (int i = 0; i < 4; ++i)
            written.ImagingBoundingBox[i] = unsigned(std::lround(std::max(0.0f, header.cupsImagingBBox[i])));
        if (header.cupsImagingBBox[2] > header.cupsImagingBBox[0]) {
            written.Margins[0] = written.ImagingBoundingBox[0];
            written.Margins[1] = written.ImagingBoundingBox[1];
        }
    }
    // libcups writes the stream's start and the page header; the lines
    // follow as its writer would code them.
    const bool ok = cupsRaster().cupsRasterWriteHeader2(raster, &written) != 0;
    cupsRaster().cupsRasterClose(raster);
    if (!ok) {
        why = RasterWords::tr("libcups's raster writer refused the page");
        return {};
    }
    // A line stands for `rowHeight` rows of the page (Apple raster of a
    // resolution finer across than down); a repeat count covers at most
    // 256 rows.
    const unsigned rowHeight = kind == RasterKind::Apple ? header.HWResolution[0] / header.HWResolution[1] : 1;
    const unsigned longest = (256 - rowHeight) / rowHeight + 1;
    size_t size = size_t(document.size());
    for (const std::vector<uchar> &line : coded)
        size += line.size() + 1;
    document.reserve(qsizetype(size));
    auto put = [&](unsigned line, unsigned repeats) {
        document.append(char(uchar(repeats * rowHeight - 1)));
        document.append(reinterpret_cast<const char *>(coded[line].data()), qsizetype(coded[line].size()));
    };
    unsigned current = 0, repeats = 0;
    for (unsigned plane = 0; plane < layout.planes; ++plane) {
        for (unsigned y = 0; y < mask.height; ++y) {
            const unsigned line = lineOf[plane * firstOfKind.size() + rowKind[y]];
            if (repeats > 0 && (line != current || repeats == longest)) {
                put(current, repeats);
                repeats = 0;
            }
            current = line;
            ++repeats;
        }
    }
    if (repeats > 0)
        put(current, repeats);
    return document;
}

RasterJobDocument makeRasterJobDocument(DriverInput input, const DeviceMode &mode, Orientation orientation,
                                        int sheetDpi, const SheetPainter &paint)
{
    RasterJobDocument document;
    if (input == DriverInput::Document)
        return document;
    const QByteArray &bytes = orientation == Orientation::Portrait ? mode.portraitHeader : mode.landscapeHeader;
    if (bytes.size() != qsizetype(sizeof(cups_page_header2_t))) {
        document.problem = RasterWords::tr("its description gives no page header");
        return document;
    }
    cups_page_header2_t header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    RasterKind kind = RasterKind::Cups;
    document.format = QByteArrayLiteral("application/vnd.cups-raster");
    if (input == DriverInput::PwgRaster || input == DriverInput::AppleRaster) {
        const bool apple = input == DriverInput::AppleRaster;
        kind = apple ? RasterKind::Apple : RasterKind::Pwg;
        document.format = apple ? QByteArrayLiteral("image/urf") : QByteArrayLiteral("image/pwg-raster");
        const cups_page_header2_t described = header;
        if (!pwgHeader(described, &header)) {
            document.problem = RasterWords::tr("its colour mode is none PWG raster names");
            return document;
        }
    }
    const DevicePage &device = orientation == Orientation::Portrait ? mode.portrait : mode.landscape;
    document.data = writeRasterDocument(header, kind, device, orientation, sheetDpi, paint, &document.problem);
    if (document.data.isEmpty())
        document.format.clear();
    return document;
}

QString rasterRefusal(const QString &printer, const QString &problem)
{
    return RasterWords::tr("The driver of the printer \"%1\" reads a raster this program cannot write (%2): through "
                           "CUPS's filters its lines could come out wider, moved or grey. Nothing was printed; choose "
                           "another printer, or print to a PDF file.")
        .arg(printer, problem);
}
