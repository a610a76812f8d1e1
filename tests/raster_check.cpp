#include "raster_check.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {
constexpr int kDarkBelow = 128;
}

QImage RasterisePdf(const QString &pdfPath, int dpi, QString *error)
{
    QTemporaryDir dir;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral(PDFTOPPM),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
                    QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                    pdfPath, dir.filePath(QStringLiteral("page"))});
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftoppm failed: ") + QString::fromLocal8Bit(pdftoppm.readAllStandardError());
        return {};
    }
    // A Letter page at 1200 DPI is 135 million pixels, past Qt's default limit.
    QImageReader::setAllocationLimit(1024);
    QImage page(dir.filePath(QStringLiteral("page.pgm")));
    if (page.isNull() && error)
        *error = QStringLiteral("pdftoppm wrote no readable page");
    return page.convertToFormat(QImage::Format_Grayscale8);
}

QString CheckRuling(const QImage &page, const TExpectedRuling &expected)
{
    const TRulingPlan &plan = expected.Plan;
    const int width = page.width();
    const int height = page.height();
    const int bottom = int(std::min<int64_t>(height, int64_t(expected.Top) + plan.LineLength));

    // Which columns must be dark: every line that starts on the page.
    std::vector<bool> lineAt(width, false);
    int expectedColumns = 0;
    for (int32_t j = 0; j <= plan.LastLine; ++j) {
        const int64_t x = expected.Left + LineX(plan, j);
        if (x >= 0 && x < width && !lineAt[x]) {
            lineAt[x] = true;
            ++expectedColumns;
        }
    }

    // One pass over the rows, gathering each column's dark run.
    std::vector<int> dark(width, 0), firstDark(width, -1), lastDark(width, -1);
    for (int y = 0; y < height; ++y) {
        const uchar *row = page.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[x] < kDarkBelow) {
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
                return QStringLiteral("column %1 has %2 dark pixels (rows %3..%4) where no line belongs")
                    .arg(x).arg(dark[x]).arg(firstDark[x]).arg(lastDark[x]);
            continue;
        }
        ++seenColumns;
        if (firstDark[x] != expected.Top || lastDark[x] != bottom - 1 || dark[x] != bottom - expected.Top)
            return QStringLiteral("line at column %1 covers rows %2..%3 with %4 dark pixels, expected rows %5..%6")
                .arg(x).arg(firstDark[x]).arg(lastDark[x]).arg(dark[x]).arg(expected.Top).arg(bottom - 1);
    }
    if (seenColumns != expectedColumns)
        return QStringLiteral("%1 lines seen, %2 expected").arg(seenColumns).arg(expectedColumns);
    return {};
}

QString CheckRuling(const QImage &page, const TRulingPlan &plan, const QPageLayout &layout, int dpi)
{
    const QRect printable = layout.paintRectPixels(dpi);
    return CheckRuling(page, {plan, printable.left(), printable.top()});
}
