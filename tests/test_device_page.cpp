#include "app/printer_setup_dialog.h"
#include "cups_queue.h"
#include "grating/grating_summary.h"
#include "grating/print_error.h"
#include "printing/cups_printer_info.h"
#include "printing/printer_catalog.h"
#include "print_now.h"
#include "printing/printer_description.h"
#include "raster_check.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cmath>

Q_DECLARE_METATYPE(LpiChoice)
Q_DECLARE_METATYPE(Orientation)

namespace {

constexpr double kHair = 1e-6;

// Where line 0 belongs on a raster, worked out from its header alone: on
// the first dot wholly inside the printable box, counted on the page as
// drawn (turned back from the paper for landscape).
QPoint firstWholeDot(const cups_page_header2_t &h, Orientation orientation, LandscapeTurn turn, const float *printable)
{
    const double dpiX = h.HWResolution[0], dpiY = h.HWResolution[1];
    const float *box = h.cupsImagingBBox; // left, bottom, right, top, in points from the paper's bottom
    const double paperH = h.PageSize[1]; // PWG raster leaves the exact size out
    const bool boxOnly = h.cupsWidth + 1 < std::lround(h.PageSize[0] * dpiX / 72);
    // A header without a printable box (PWG raster) leaves the description's.
    if (box[2] <= box[0])
        box = printable;
    // The box's edges in dots of the raster's own grid.
    const double left = boxOnly ? 0 : box[0] * dpiX / 72;
    const double top = boxOnly ? 0 : (paperH - box[3]) * dpiY / 72;
    const double right = boxOnly ? (box[2] - box[0]) * dpiX / 72 : box[2] * dpiX / 72;
    const double bottom = boxOnly ? (box[3] - box[1]) * dpiY / 72 : (paperH - box[1]) * dpiY / 72;
    auto ceilDot = [](double edge) { return int(std::ceil(edge - kHair)); };
    auto lastDotEnd = [](double edge) { return int(std::floor(edge + kHair)); };
    if (orientation == Orientation::Portrait)
        return QPoint(ceilDot(left), ceilDot(top));
    if (turn == LandscapeTurn::Plus90) // page x runs up the paper, page y across it
        return QPoint(int(h.cupsHeight) - lastDotEnd(bottom), ceilDot(left));
    return QPoint(ceilDot(top), int(h.cupsWidth) - lastDotEnd(right));
}

QString describe(const DevicePage &p)
{
    return QStringLiteral("%1x%2 dpi, paper %3x%4 pt, printable %5,%6 %7x%8 pt, grid from %9,%10, raster %11x%12, %13")
        .arg(p.dpiX).arg(p.dpiY).arg(p.paper.width()).arg(p.paper.height())
        .arg(p.printable.x()).arg(p.printable.y()).arg(p.printable.width()).arg(p.printable.height())
        .arg(p.gridStart.x()).arg(p.gridStart.y()).arg(p.rasterDots.width()).arg(p.rasterDots.height())
        .arg(p.turn == LandscapeTurn::Plus90 ? "Plus90" : "Minus90");
}

} // namespace

// Real drivers' printer descriptions (hpcups, Gutenprint, a driverless
// printer's, one of ours turning landscape the other way): the page
// computed for a job equals the header of the raster CUPS's filters make
// for it, and the grating on that raster is exact, or Print asks first.
class TestDevicePage : public QObject
{
    Q_OBJECT

    CupsQueue m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.isRunning(), "the private scheduler is not running");
    }

    void rasterAsComputed_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<LpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<QStringList>("queueDefaults"); // options the queue sets for every job
        QTest::addColumn<QSize>("deviceDpi");           // what the raster must come at; empty: Print asks
        const auto P = Orientation::Portrait, L = Orientation::Landscape;
        // hpcups sets the resolution through OutputMode; the bottom edge is
        // 116.67 dots, and landscape pages start there.
        QTest::addRow("hpcups 4000, 600 landscape") << "hp-lj4000" << LpiChoice::Lpi100 << 600 << L << QStringList()
                                                    << QSize(600, 600);
        QTest::addRow("hpcups 5200, 300 draft") << "hp-lj5200" << LpiChoice::Lpi150 << 300 << P << QStringList()
                                                << QSize(300, 300);
        QTest::addRow("hpcups 4000, queue defaults that move the page")
            << "hp-lj4000" << LpiChoice::Lpi200 << 600 << P
            << QStringList{"number-up-default=2", "mirror-default=true", "orientation-requested-default=4",
                           "page-border-default=single"}
            << QSize(600, 600);
        // Gutenprint's quality preset overrides its Resolution option.
        QTest::addRow("gutenprint 4000, 600 landscape") << "gp-lj4000" << LpiChoice::Lpi200 << 600 << L
                                                        << QStringList() << QSize(600, 600);
        // 720 x 360: across portrait lines 720, across landscape ones the finer mode.
        QTest::addRow("gutenprint R1800, 720 portrait") << "gp-r1800" << LpiChoice::Lpi200 << 720 << P
                                                        << QStringList() << QSize(720, 360);
        QTest::addRow("gutenprint R1800, 720 landscape") << "gp-r1800" << LpiChoice::Lpi150 << 720 << L
                                                         << QStringList() << QSize(720, 720);
        QTest::addRow("gutenprint R1800, 600 asks") << "gp-r1800" << LpiChoice::Lpi100 << 600 << P << QStringList()
                                                    << QSize();
        QTest::addRow("Minus90, unequal margins") << "minus90" << LpiChoice::Lpi100 << 600 << L << QStringList()
                                                  << QSize(600, 600);
        // cupsPrintQuality: Draft is 300, Normal 600; the queue's own
        // print-quality default must not win over the job's.
        QTest::addRow("driverless, 300 draft landscape") << "driverless" << LpiChoice::Lpi150 << 300 << L
                                                         << QStringList() << QSize(300, 300);
        QTest::addRow("driverless, queue default draft") << "driverless" << LpiChoice::Lpi200 << 600 << P
                                                         << QStringList{"print-quality-default=3"} << QSize(600, 600);
    }

    void rasterAsComputed()
    {
        QFETCH(QString, queue);
        QFETCH(LpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(Orientation, orientation);
        QFETCH(QStringList, queueDefaults);
        QFETCH(QSize, deviceDpi);
        for (const QString &option : queueDefaults)
            QVERIFY(CupsQueue::admin("lpadmin", {"-p", queue, "-o", option}));
        auto restore = qScopeGuard([&] {
            for (const QString &option : queueDefaults)
                CupsQueue::admin("lpadmin", {"-p", queue, "-R", option.section('=', 0, 0)});
        });

        SelectedPrinter printer;
        printer.queue = queue;
        printer.orientation = orientation;
        CupsPrinterInfo printers;
        const CupsQueueInfo &info = printers.info(queue);
        // What the window knows of the printer before it prints.
        PrinterCatalog catalog;
        catalog.describeQueue(queue);
        QTRY_VERIFY(catalog.known(queue).resolution == info.resolution);
        QVERIFY2(!info.deviceOn(Paper::Letter).modes.isEmpty(), "no device page computed for the queue");
        const ResolutionMismatch question = checkPrinterResolution(lpi, dpi, catalog.known(queue).resolution, orientation);
        if (deviceDpi.isEmpty()) {
            QVERIFY2(question.applies, "printed without asking");
            return;
        }
        QVERIFY2(!question.applies, qPrintable(question.effect));
        const DeviceMode *mode = info.deviceOn(Paper::Letter).find(dpi, orientation);
        QVERIFY(mode);
        const DevicePage computed = orientation == Orientation::Portrait ? mode->portrait : mode->landscape;

        const int before = int(m_cups.documents(QStringLiteral("*")).size());
        printNow(printer, lpi, dpi, 1);
        QVERIFY(m_cups.waitUntilIdle());
        const QStringList documents = m_cups.documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const DeviceRaster device = readCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.pages, 1);

        // The page computed is the one the filters made.
        DevicePage made = devicePageFromHeader(device.pageHeader, computed.turn == LandscapeTurn::Minus90 ? -90 : 90);
        // A PWG raster's header carries no printable area: the description's stands.
        if (made.printable.isEmpty())
            made.printable = computed.printable;
        QCOMPARE(describe(made), describe(computed));
        QCOMPARE(made, computed);
        QCOMPARE(QSize(made.dpiX, made.dpiY), deviceDpi);

        // Every line one device dot, the exact step, line 0 on the first
        // whole dot inside the printable area.
        const DotRaster page = orientation == Orientation::Portrait ? device.dots
            : computed.turn == LandscapeTurn::Plus90               ? device.dots.turnedBackToLandscape()
                                                                    : device.dots.turnedBackFromMinus90();
        const QRectF &p = computed.printable;
        const float box[4] = {float(p.left()), float(computed.paper.height() - p.bottom()), float(p.right()),
                              float(computed.paper.height() - p.top())};
        const QPoint origin = firstWholeDot(device.pageHeader, orientation, computed.turn, box);
        ExpectedRuling expected{makeRulingPlan(lpi, dpi, orientation), origin.x(), origin.y()};
        // The lines' length is drawn at the resolution across them.
        expected.plan.lineLength = int(int64_t(expected.plan.lineLength) * computed.alongDpi(orientation) / dpi);
        const QString mismatch = checkRuling(page, expected);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Printer setup shows the resolutions the driver really gets, both
    // numbers where its dots are not square.
    void setupShowsTheRealResolutions_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("shown");
        QTest::addRow("hpcups") << "hp-lj4000" << "600 DPI (it can also print at 300 DPI)";
        QTest::addRow("gutenprint presets") << "gp-lj4000" << "300 DPI (it can also print at 150 or 600 DPI)";
        QTest::addRow("not square") << "gp-r1800"
                                    << "720 × 360 DPI (it can also print at 360 × 180, 360, 720, 1440 × 720, 1440, "
                                       "2880 or 5760 × 2880 DPI)";
        QTest::addRow("driverless") << "driverless" << "600 DPI (it can also print at 300 DPI)";
    }

    void setupShowsTheRealResolutions()
    {
        QFETCH(QString, queue);
        QFETCH(QString, shown);
        SelectedPrinter printer;
        PrinterCatalog printers;
        PrinterSetupDialog dialog(printers);
        QString words;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(dialog.isVisible());
            auto *combo = dialog.findChild<QComboBox *>("PrinterCombo");
            QTRY_VERIFY(combo->findData(queue) >= 0);
            combo->setCurrentIndex(combo->findData(queue));
            auto *label = dialog.findChild<QLineEdit *>("ResolutionLabel");
            QTRY_VERIFY(!label->text().contains(QChar(0x2026)));
            words = label->text();
            dialog.reject();
        });
        dialog.execute(printer);
        QCOMPARE(words, shown);
    }
};

QTEST_MAIN(TestDevicePage)
#include "test_device_page.moc"
