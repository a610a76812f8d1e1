/*
 * Reduces pages, drawn from a PDF by pdftoppm or read from a CUPS raster, to one bit a dot, and
 * compares such a page with the lines of a ruling plan. Both readers fill a DotRaster and give a
 * reason as text when they fail. The turnedBack methods undo a quarter turn, giving a raster whose
 * width and height are swapped. checkRuling takes any DotRaster, together with the position where
 * the plan's corner should lie on it.
 */
#include "raster_check.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cups/raster.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

// Rows are padded to whole 64-bit words, so a width of 65 takes two. The bits past the width must
// stay 0: operator== compares them too, and checkRuling would index its column counts beyond their
// end.
DotRaster::DotRaster(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_wordsPerRow((width + 63) / 64)
    , m_bits(size_t(m_wordsPerRow) * height, 0)
{
}

void DotRaster::setGreyRow(int y, const uchar *grey)
{
    for (int x = 0; x < m_width; ++x) {
        if (grey[x] < 128)
            setDark(x, y);
    }
}

DotRaster DotRaster::fromImage(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    DotRaster dots(grey.width(), grey.height());
    for (int y = 0; y < grey.height(); ++y)
        dots.setGreyRow(y, grey.constScanLine(y));
    return dots;
}

DotRaster DotRaster::turnedBackToLandscape() const
{
    DotRaster landscape(m_height, m_width);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // The paper's bottom left dot (0, m_height - 1) lands at (0, 0), and going up the
            // paper becomes going right.
            if (dark(x, y))
                landscape.setDark(m_height - 1 - y, x);
        }
    }
    return landscape;
}

DotRaster DotRaster::turnedBackFromMinus90() const
{
    DotRaster landscape(m_height, m_width);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // Here the paper's top right dot (m_width - 1, 0) lands at (0, 0), and going down the
            // paper becomes going right.
            if (dark(x, y))
                landscape.setDark(y, m_width - 1 - x);
        }
    }
    return landscape;
}

namespace {

// A PGM (P5) file of 8-bit greys, read a row at a time into dots: poppler's
// one-bit mode fills every dot a shape touches, its grey mode only those
// whose centre it covers, as printers do.
DotRaster readPgm(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no page written");
        return {};
    }
    // Header: "P5", width, height, maximum, each after whitespace, then one whitespace.
    QList<QByteArray> fields;
    char c = 0;
    while (fields.size() < 4 && file.getChar(&c)) {
        if (QChar(c).isSpace()) {
            continue;
        }
        QByteArray field(1, c);
        // This also consumes the one whitespace after the field. After the fourth field the file
        // therefore stands at the first grey, and the outer loop stops before it could skip greys
        // whose value happens to be a space or newline.
        while (file.getChar(&c) && !QChar(c).isSpace())
            field += c;
        fields << field;
    }
    if (fields.size() < 4 || fields[0] != "P5" || fields[3] != "255") {
        *error = QStringLiteral("not an 8-bit PGM page");
        return {};
    }
    const int width = fields[1].toInt(), height = fields[2].toInt();
    DotRaster raster(width, height);
    QByteArray row(width, 0);
    for (int y = 0; y < height; ++y) {
        if (file.read(row.data(), width) != width) {
            *error = QStringLiteral("PGM page cut short");
            return {};
        }
        raster.setGreyRow(y, reinterpret_cast<const uchar *>(row.constData()));
    }
    return raster;
}

} // namespace

DotRaster rasterisePdf(const QString &pdfPath, int dpi, QString *error, int page)
{
    QString ignored;
    // readPgm writes its reason without a null test, so it needs a string even when the caller
    // wants none.
    QString &why = error ? *error : ignored;
    QTemporaryDir dir;
    QProcess pdftoppm;
    const QString number = QString::number(page);
    // The same number for -f and -l draws one page, and -singlefile keeps the page number out of
    // the name, so the result is page.pgm whatever page was asked for.
    pdftoppm.start(QStringLiteral(PDFTOPPM),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
                    QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
                    number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), pdfPath,
                    dir.filePath(QStringLiteral("page"))});
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0) {
        why = QStringLiteral("pdftoppm failed: ") + QString::fromLocal8Bit(pdftoppm.readAllStandardError());
        return {};
    }
    return readPgm(dir.filePath(QStringLiteral("page.pgm")), &why);
}

DeviceRaster readCupsRaster(const QString &path, QString *error)
{
    DeviceRaster device;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) {
        *error = QStringLiteral("cannot open ") + path;
        return device;
    }
    cups_raster_t *raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t header;
    std::vector<uchar> line;
    while (raster && cupsRasterReadHeader2(raster, &header)) {
        ++device.pages;
        line.resize(header.cupsBytesPerLine);
        const bool first = device.pages == 1;
        if (first) {
            device.pageHeader = header;
            device.dotsPerInch = int(header.HWResolution[0]);
            // Page sizes are in points, 72 to the inch: 612 points at 600 DPI are 5100 dots.
            device.paperWidthDots = int(header.PageSize[0] * device.dotsPerInch / 72);
            device.paperHeightDots = int(header.PageSize[1] * header.HWResolution[1] / 72);
            // A raster of the printable area only starts at its corner.
            if (int(header.cupsWidth) < device.paperWidthDots) {
                device.left = int(header.ImagingBoundingBox[0] * device.dotsPerInch / 72);
                // The bounding box is measured up from the bottom of the sheet, while rows count
                // down from the top. With a height of 792 and an upper edge of 774, 18 points
                // remain, which is 150 dots at 600 DPI.
                device.top = int((header.PageSize[1] - header.ImagingBoundingBox[3]) * header.HWResolution[1] / 72);
            }
            device.dots = DotRaster(int(header.cupsWidth), int(header.cupsHeight));
        }
        const unsigned bits = header.cupsBitsPerPixel;
        // K counts ink (1 or high is dark); the grey and RGB spaces count light.
        const bool inkCounts = header.cupsColorSpace == CUPS_CSPACE_K;
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            if (cupsRasterReadPixels(raster, line.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine) {
                *error = QStringLiteral("raster cut short at row %1").arg(y);
                break;
            }
            // The rows of later pages are still read, because the next header follows them in the
            // stream; only their dots are dropped.
            if (!first)
                continue;
            for (unsigned x = 0; x < header.cupsWidth; ++x) {
                bool dark;
                // The leftmost dot is the highest bit of its byte: x = 10 is bit 5 of byte 1. In
                // RGB all three channels must be below the middle, so pure red does not count as
                // dark.
                if (bits == 1)
                    dark = (line[x / 8] >> (7 - x % 8) & 1) == (inkCounts ? 1 : 0);
                else if (bits == 8)
                    dark = inkCounts ? line[x] >= 128 : line[x] < 128;
                else if (bits == 24 && header.cupsColorOrder == CUPS_ORDER_CHUNKED)
                    dark = line[3 * x] < 128 && line[3 * x + 1] < 128 && line[3 * x + 2] < 128;
                else
                    dark = false;
                if (dark)
                    device.dots.setDark(int(x), int(y));
            }
        }
    }
    if (raster)
        cupsRasterClose(raster);
    ::close(fd);
    // Text already in error is kept, so the caller must pass an empty string to get this reason.
    if (device.pages == 0 && error->isEmpty())
        *error = QStringLiteral("no page in the raster");
    return device;
}

QString checkRuling(const DotRaster &page, const ExpectedRuling &expected)
{
    const RulingPlan &plan = expected.plan;
    const int width = page.width();
    const int height = page.height();
    // The row after a line's last one, cut off at the page's end. The sum is made in 64 bits so
    // that a long line cannot overflow it.
    const int bottom = int(std::min<int64_t>(height, int64_t(expected.top) + plan.lineLength));

    // Which columns must be dark: every line that starts on the page.
    std::vector<bool> lineAt(width, false);
    int expectedColumns = 0;
    for (int32_t j = 0; j <= plan.lastLine; ++j) {
        const int64_t x = expected.left + lineX(plan, j);
        // Lines beside the page are left out, and lines that fall in the same column count once.
        if (x >= 0 && x < width && !lineAt[x]) {
            lineAt[x] = true;
            ++expectedColumns;
        }
    }

    // One pass over the rows, gathering each column's dark run.
    std::vector<int> dark(width, 0), firstDark(width, -1), lastDark(width, -1);
    for (int y = 0; y < height; ++y) {
        const quint64 *row = page.row(y);
        for (int word = 0; word < (width + 63) / 64; ++word) {
            // Each turn clears the lowest set bit, so a blank word costs a single test. Bit 3 of
            // word 1 is column 67, the same order setDark uses.
            for (quint64 bits = row[word]; bits; bits &= bits - 1) {
                const int x = word * 64 + __builtin_ctzll(bits);
                ++dark[x];
                if (firstDark[x] < 0)
                    firstDark[x] = y;
                lastDark[x] = y;
            }
        }
    }

    int seenColumns = 0;
    for (int x = 0; x < width; ++x) {
        if (!lineAt[x]) {
            if (dark[x])
                return QStringLiteral("column %1 has %2 dark dots (rows %3..%4) where no line belongs")
                    .arg(x).arg(dark[x]).arg(firstDark[x]).arg(lastDark[x]);
            continue;
        }
        ++seenColumns;
        // First row, last row and count together rule out gaps: a line over rows 10 to 19 with one
        // dot missing inside has the right ends but 9 dots instead of 10.
        if (firstDark[x] != expected.top || lastDark[x] != bottom - 1 || dark[x] != bottom - expected.top)
            return QStringLiteral("line at column %1 covers rows %2..%3 with %4 dark dots, expected rows %5..%6")
                .arg(x).arg(firstDark[x]).arg(lastDark[x]).arg(dark[x]).arg(expected.top).arg(bottom - 1);
    }
    if (seenColumns != expectedColumns)
        return QStringLiteral("%1 lines seen, %2 expected").arg(seenColumns).arg(expectedColumns);
    return {};
}
