/*
 * Checks writeRasterDocument by producing the same page twice and comparing the bytes. Each data
 * row becomes a CUPS page header, a device description and a sheet, and one paint callback feeds
 * both the writer under test and plainDocument, the slow reference built here. The reference
 * paints the page in bands, reduces it to dark or light dots, then packs those dots into rows in
 * the header's colour space and order and passes them to libcups. If the bytes differ, linesOf
 * decodes both documents, so that the failure can name the first differing line.
 */
#include "grating/page_layout.h"
#include "grating/sheet.h"
#include "grating/sheet_painter.h"
#include "printing/raster_document.h"

#include <cups/raster.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstring>
#include <vector>

// Qt Test carries column values as QVariant, so these enums must be registered before addColumn
// and QFETCH can use them. The CUPS enums are not registered; they travel as int and are cast back
// in the test.
Q_DECLARE_METATYPE(Orientation)
Q_DECLARE_METATYPE(LandscapeTurn)
Q_DECLARE_METATYPE(RasterKind)

namespace {

constexpr QSizeF kLetter(612, 792);
// In points, 18 in from each edge of the sheet: 18 + 576 = 594 and 18 + 756 = 774, the same
// corners headerOf writes into cupsImagingBBox. Change both together.
const QRectF kPrintable(18, 18, 576, 756);

struct Format {
    cups_cspace_t space;
    unsigned bits;
    cups_order_t order;
};

// Must agree with the length of the vectors inksOf fills, because headerOf sizes lines from this
// count while plainDocument loops over those vectors. A space not listed here counts as four
// colours.
unsigned coloursOf(cups_cspace_t space)
{
    switch (space) {
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW:
    case CUPS_CSPACE_K:
        return 1;
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
        return 3;
    default: // CMYK, KCMY
        return 4;
    }
}

// A page header as a description's would be, the whole Letter sheet
// (`cut` dots short across, for a line that ends inside a byte).
cups_page_header2_t headerOf(Format f, unsigned dpiX, unsigned dpiY, unsigned cut)
{
    cups_page_header2_t h{};
    h.HWResolution[0] = dpiX;
    h.HWResolution[1] = dpiY;
    h.PageSize[0] = 612;
    h.PageSize[1] = 792;
    h.cupsPageSize[0] = 612;
    h.cupsPageSize[1] = 792;
    h.cupsImagingBBox[0] = 18;
    h.cupsImagingBBox[1] = 18;
    h.cupsImagingBBox[2] = 594;
    h.cupsImagingBBox[3] = 774;
    // Multiplying before dividing keeps the half: 612 * 300 / 72 is 2550, while 612 / 72 first
    // would give 8 and 2400 dots. At 600 dpi with a cut of 3 the line is 5097 dots, so at 1 bit
    // its last byte holds a single dot.
    h.cupsWidth = 612 * dpiX / 72 - cut;
    h.cupsHeight = 792 * dpiY / 72;
    const unsigned colours = coloursOf(f.space);
    h.cupsColorSpace = f.space;
    h.cupsColorOrder = f.order;
    h.cupsBitsPerColor = f.bits;
    h.cupsNumColors = colours;
    // Chunked pixels hold all their colours side by side; in the other orders a pixel's bits are
    // those of one colour.
    h.cupsBitsPerPixel = f.order == CUPS_ORDER_CHUNKED ? f.bits * colours : f.bits;
    // Bytes for one colour of a line, rounded up. 5095 dots at 1 bit take (5095 + 7) / 8 = 637
    // bytes, the last bit unused.
    const unsigned plane = (h.cupsWidth * f.bits + 7) / 8;
    // A banded line joins one such run per colour, so four colours of 637 bytes make 2548; a
    // planar line is a single run, and the colours follow as separate pages of lines.
    h.cupsBytesPerLine = f.order == CUPS_ORDER_CHUNKED ? (h.cupsWidth * h.cupsBitsPerPixel + 7) / 8
        : f.order == CUPS_ORDER_BANDED                 ? colours * plane
                                                       : plane;
    return h;
}

// Black and no ink, channel by channel, as CUPS's own filters write them.
void inksOf(cups_cspace_t space, std::vector<int> *black, std::vector<int> *white)
{
    switch (space) {
    case CUPS_CSPACE_W:
    case CUPS_CSPACE_SW:
        *black = {0}, *white = {1};
        break;
    case CUPS_CSPACE_K:
        *black = {1}, *white = {0};
        break;
    case CUPS_CSPACE_RGB:
    case CUPS_CSPACE_SRGB:
        *black = {0, 0, 0}, *white = {1, 1, 1};
        break;
    case CUPS_CSPACE_KCMY:
        *black = {1, 0, 0, 0}, *white = {0, 0, 0, 0};
        break;
    default: // CMYK
        *black = {0, 0, 0, 1}, *white = {0, 0, 0, 0};
        break;
    }
}

// Writes one colour value at a bit offset from the start of the row. The value must fit in `bits`,
// and a value narrower than a byte must not cross a byte boundary.
void setBits(uchar *row, size_t bit, unsigned bits, unsigned value)
{
    if (bits == 16) {
        // Stored in the machine's own byte order; any swap the format needs is left to libcups.
        const quint16 v = quint16(value);
        std::memcpy(row + bit / 8, &v, sizeof v);
    } else if (bits == 8) {
        row[bit / 8] = uchar(value);
    } else {
        // The leftmost dot takes the highest bits. Bit 10 at 1 bit deep falls in byte 1 with a
        // shift of 8 - 2 - 1 = 5; the mask clears only that place, leaving the neighbours alone.
        const unsigned shift = 8 - unsigned(bit % 8) - bits;
        row[bit / 8] = uchar((row[bit / 8] & ~(((1u << bits) - 1) << shift)) | (value << shift));
    }
}

// Write callback for cupsRasterOpenIO: the context is the QByteArray being filled, and returning
// the full length reports success.
ssize_t appendTo(void *context, unsigned char *buffer, size_t length)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(buffer), qsizetype(length));
    return ssize_t(length);
}

// The document the plain way: every band of 64 rows painted, every dot
// looked at, every row built and handed to libcups's writer.
QByteArray plainDocument(const cups_page_header2_t &h, RasterKind kind, const QTransform &toRaster,
                         const std::function<void(QPainter &)> &paint)
{
    std::vector<int> black, white;
    inksOf(cups_cspace_t(h.cupsColorSpace), &black, &white);
    const unsigned colours = unsigned(black.size()), bits = h.cupsBitsPerColor;
    const unsigned planes = h.cupsColorOrder == CUPS_ORDER_PLANAR ? colours : 1;
    const unsigned full = bits == 16 ? 0xffff : (1u << bits) - 1;
    // Bit offset of one colour of one dot within its row. Banded rows skip the runs of earlier
    // colours; chunked pixels put any spare bits before the first colour. For 8-bit RGB, x = 2 and
    // colour 1 give 2 * 24 + 0 + 8 = 56, which is byte 7.
    auto bitOf = [&](unsigned x, unsigned colour) -> size_t {
        if (h.cupsColorOrder == CUPS_ORDER_BANDED)
            return size_t(colour) * (h.cupsBytesPerLine / colours) * 8 + size_t(x) * bits;
        if (h.cupsColorOrder == CUPS_ORDER_PLANAR)
            return size_t(x) * bits;
        return size_t(x) * h.cupsBitsPerPixel + (h.cupsBitsPerPixel - colours * bits) + size_t(colour) * bits;
    };
    // The whole page is kept as dots because planar order walks it again for every colour.
    std::vector<std::vector<bool>> dark(h.cupsHeight, std::vector<bool>(h.cupsWidth));
    QImage grey(int(h.cupsWidth), 64, QImage::Format_Grayscale8);
    for (unsigned top = 0; top < h.cupsHeight; top += 64) {
        grey.fill(255);
        {
            QPainter painter(&grey);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            // Qt applies the left factor first, so the sheet is mapped to raster dots and then
            // moved up by the band's start: raster row 70 lands on row 6 of the band beginning at
            // 64.
            painter.setTransform(toRaster * QTransform::fromTranslate(0, -double(top)));
            paint(painter);
        }
        // The last band may be short: of 3300 rows, the one starting at 3264 uses only 36.
        for (unsigned y = top; y < std::min(top + 64, h.cupsHeight); ++y) {
            for (unsigned x = 0; x < h.cupsWidth; ++x)
                dark[y][x] = grey.constScanLine(int(y - top))[x] < 128;
        }
    }
    QByteArray document;
    cups_raster_t *raster = cupsRasterOpenIO(appendTo, &document,
                                             kind == RasterKind::Pwg     ? CUPS_RASTER_WRITE_PWG
                                                 : kind == RasterKind::Apple ? CUPS_RASTER_WRITE_APPLE
                                                                             : CUPS_RASTER_WRITE_COMPRESSED);
    // The comparison covers the header too, so for CUPS raster the integer box and margins are
    // filled from the floating-point box. The caller's header stays as it was.
    cups_page_header2_t written = h;
    if (kind == RasterKind::Cups) {
        for (int i = 0; i < 4; ++i)
            written.ImagingBoundingBox[i] = unsigned(std::lround(h.cupsImagingBBox[i]));
        written.Margins[0] = written.ImagingBoundingBox[0];
        written.Margins[1] = written.ImagingBoundingBox[1];
    }
    // An empty result signals failure, which the test checks before comparing.
    if (!raster || !cupsRasterWriteHeader2(raster, &written))
        return {};
    std::vector<uchar> row(h.cupsBytesPerLine);
    for (unsigned plane = 0; plane < planes; ++plane) {
        for (unsigned y = 0; y < h.cupsHeight; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (unsigned x = 0; x < h.cupsWidth; ++x) {
                for (unsigned colour = 0; colour < colours; ++colour) {
                    // Planar rows carry only the current plane's colour; otherwise there is one
                    // pass and every colour goes into the same row.
                    if (planes > 1 && colour != plane)
                        continue;
                    const int ink = dark[y][x] ? black[colour] : white[colour];
                    setBits(row.data(), bitOf(x, colour), bits, ink ? full : 0);
                }
            }
            cupsRasterWritePixels(raster, row.data(), unsigned(row.size()));
        }
    }
    // The raster holds the address of `document` as its callback context, so it is closed before
    // the bytes are handed back.
    cupsRasterClose(raster);
    return document;
}

// Takes bytes off the front of the context array, so reading uses it up; once it is empty, 0 tells
// libcups the data has ended.
ssize_t readFrom(void *context, unsigned char *buffer, size_t length)
{
    auto *rest = static_cast<QByteArray *>(context);
    const size_t n = std::min(length, size_t(rest->size()));
    std::memcpy(buffer, rest->constData(), n);
    rest->remove(0, qsizetype(n));
    return ssize_t(n);
}

// The lines of a document, as libcups reads them.
std::vector<QByteArray> linesOf(QByteArray document)
{
    std::vector<QByteArray> lines;
    cups_raster_t *raster = cupsRasterOpenIO(readFrom, &document, CUPS_RASTER_READ);
    cups_page_header2_t h;
    if (raster && cupsRasterReadHeader2(raster, &h)) {
        // Planar data has a full set of lines per colour: 3300 rows in four colours are 13200
        // lines.
        const unsigned rows = h.cupsHeight * (h.cupsColorOrder == CUPS_ORDER_PLANAR ? h.cupsNumColors : 1);
        QByteArray line(qsizetype(h.cupsBytesPerLine), 0);
        for (unsigned y = 0; y < rows && cupsRasterReadPixels(raster, reinterpret_cast<uchar *>(line.data()),
                                                              h.cupsBytesPerLine); ++y)
            lines.push_back(line);
    }
    if (raster)
        cupsRasterClose(raster);
    return lines;
}

} // namespace

// The program paints only the rows of a raster that can differ and repeats
// the rest; its documents are, byte for byte, those of painting every band
// and writing every row through libcups: words in the middle of otherwise
// repeated rows, rulers, turned pages, every colour order, 16-bit values
// swapped for PWG raster, Apple raster's lines of two rows.
class TestRasterRows : public QObject
{
    Q_OBJECT

private slots:
    void sameDocumentAsEveryRowPainted_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("order");
        QTest::addColumn<RasterKind>("kind");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("cut");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<LandscapeTurn>("turn");
        QTest::addColumn<bool>("wholeTestSheet"); // else a grating with words in its middle
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        const auto plus = LandscapeTurn::Plus90, minus = LandscapeTurn::Minus90;
        const int chunky = CUPS_ORDER_CHUNKED, banded = CUPS_ORDER_BANDED, planar = CUPS_ORDER_PLANAR;
        QTest::addRow("K 1-bit 600, test sheet") << int(CUPS_CSPACE_K) << 1 << chunky << RasterKind::Cups << 600
                                                 << 600 << 0 << P << plus << true;
        QTest::addRow("K 1-bit 600 landscape +90, test sheet") << int(CUPS_CSPACE_K) << 1 << chunky << RasterKind::Cups
                                                               << 600 << 600 << 3 << L << plus << true;
        QTest::addRow("W 8-bit 300 landscape -90, words") << int(CUPS_CSPACE_W) << 8 << chunky << RasterKind::Cups
                                                          << 300 << 300 << 0 << L << minus << false;
        QTest::addRow("RGB 8-bit 300 x 600, words") << int(CUPS_CSPACE_RGB) << 8 << chunky << RasterKind::Cups << 300
                                                    << 600 << 1 << P << plus << false;
        QTest::addRow("CMYK 8-bit planar 300, test sheet") << int(CUPS_CSPACE_CMYK) << 8 << planar << RasterKind::Cups
                                                           << 300 << 300 << 0 << P << plus << true;
        QTest::addRow("KCMY 1-bit banded 600 x 300 landscape -90, words")
            << int(CUPS_CSPACE_KCMY) << 1 << banded << RasterKind::Cups << 600 << 300 << 5 << L << minus << false;
        QTest::addRow("PWG black 16-bit 300, words") << int(CUPS_CSPACE_K) << 16 << chunky << RasterKind::Pwg << 300
                                                     << 300 << 0 << P << plus << false;
        QTest::addRow("Apple grey 600 x 300 landscape +90, test sheet")
            << int(CUPS_CSPACE_SW) << 8 << chunky << RasterKind::Apple << 600 << 300 << 0 << L << plus << true;
    }

    void sameDocumentAsEveryRowPainted()
    {
        QFETCH(int, space);
        QFETCH(int, bits);
        QFETCH(int, order);
        QFETCH(RasterKind, kind);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(int, cut);
        QFETCH(Orientation, orientation);
        QFETCH(LandscapeTurn, turn);
        QFETCH(bool, wholeTestSheet);

        cups_page_header2_t header =
            headerOf({cups_cspace_t(space), unsigned(bits), cups_order_t(order)}, unsigned(dpiX), unsigned(dpiY),
                     unsigned(cut));
        // pwgHeader writes its result over `header`, hence the temporary copy as input. This comes
        // before the device is described, so that rasterDots takes the converted size.
        if (kind != RasterKind::Cups)
            QVERIFY(pwgHeader(cups_page_header2_t(header), &header));
        DevicePage device;
        device.dpiX = dpiX;
        device.dpiY = dpiY;
        device.paper = kLetter;
        device.printable = kPrintable;
        device.rasterDots = QSize(int(header.cupsWidth), int(header.cupsHeight));
        device.turn = turn;
        // This one resolution goes into the layout, the sheet, the writer and sheetToRaster, so
        // all of them count in the same dots.
        const int dpi = device.acrossDpi(orientation);
        const QSize printable = gratingPageLayout(device, orientation).paintRectPixels(dpi).size();
        Sheet sheet;
        if (wholeTestSheet) {
            sheet = testSheet(dpi, orientation, Paper::Letter, printable);
        } else {
            sheet = gratingSheet(makeRulingPlan(LpiChoice::Lpi150, dpi, orientation, Paper::Letter), dpi);
            SheetLabel words;
            // The middle third across, starting halfway down, so there are rows without words both
            // above and below. At 300 dpi the box is 100 dots high and the text 50.
            words.box = QRect(printable.width() / 3, printable.height() / 2, printable.width() / 3, dpi / 3);
            words.textHeight = dpi / 6;
            words.text = QStringLiteral("Words amid the lines, 0123456789");
            sheet.labels.push_back(words);
        }
        const auto paint = [&](QPainter &painter) { paintSheet(painter, sheet); };

        const QByteArray ours = writeRasterDocument(header, kind, device, orientation, dpi, paint);
        const QByteArray plain = plainDocument(header, kind, sheetToRaster(device, orientation, dpi), paint);
        QVERIFY(!plain.isEmpty());
        if (ours != plain) {
            const std::vector<QByteArray> a = linesOf(ours), b = linesOf(plain);
            // Equal counts are needed before the loop, which indexes `b` by the length of `a`.
            QCOMPARE(a.size(), b.size());
            for (size_t y = 0; y < a.size(); ++y)
                QVERIFY2(a[y] == b[y], qPrintable(QStringLiteral("line %1 differs").arg(y)));
            // Reached when every decoded line matches, so the difference lies in the header or in
            // how the lines were encoded.
            QFAIL("the same lines, coded differently");
        }
    }
};

// Supplies main() with the application object Qt needs for drawing text. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRasterRows)
#include "test_raster_rows.moc"
