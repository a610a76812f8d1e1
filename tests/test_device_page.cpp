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

Q_DECLARE_METATYPE(TLpiChoice)
Q_DECLARE_METATYPE(TOrientation)

namespace {

constexpr double kHair = 1e-6;

// Where line 0 belongs on a raster, worked out from its header alone: on
// the first dot wholly inside the printable box, counted on the page as
// drawn (turned back from the paper for landscape).
QPoint firstWholeDot(const cups_page_header2_t &h, TOrientation orientation, TLandscapeTurn turn, const float *printable)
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
    if (orientation == TOrientation::Portrait)
        return QPoint(ceilDot(left), ceilDot(top));
    if (turn == TLandscapeTurn::Plus90) // page x runs up the paper, page y across it
        return QPoint(int(h.cupsHeight) - lastDotEnd(bottom), ceilDot(left));
    return QPoint(ceilDot(top), int(h.cupsWidth) - lastDotEnd(right));
}

QString describe(const TDevicePage &p)
{
    return QStringLiteral("%1x%2 dpi, paper %3x%4 pt, printable %5,%6 %7x%8 pt, grid from %9,%10, raster %11x%12, %13")
        .arg(p.DpiX).arg(p.DpiY).arg(p.Paper.width()).arg(p.Paper.height())
        .arg(p.Printable.x()).arg(p.Printable.y()).arg(p.Printable.width()).arg(p.Printable.height())
        .arg(p.GridStart.x()).arg(p.GridStart.y()).arg(p.RasterDots.width()).arg(p.RasterDots.height())
        .arg(p.Turn == TLandscapeTurn::Plus90 ? "Plus90" : "Minus90");
}

} // namespace

// Real drivers' printer descriptions (hpcups, Gutenprint, a driverless
// printer's, one of ours turning landscape the other way): the page
// computed for a job equals the header of the raster CUPS's filters make
// for it, and the grating on that raster is exact, or Print asks first.
class TestDevicePage : public QObject
{
    Q_OBJECT

    TCupsQueue m_cups;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_cups.IsRunning(), "the private scheduler is not running");
    }

    void rasterAsComputed_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<TLpiChoice>("lpi");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<TOrientation>("orientation");
        QTest::addColumn<QStringList>("queueDefaults"); // options the queue sets for every job
        QTest::addColumn<QSize>("deviceDpi");           // what the raster must come at; empty: Print asks
        const auto P = TOrientation::Portrait, L = TOrientation::Landscape;
        // hpcups sets the resolution through OutputMode; the bottom edge is
        // 116.67 dots, and landscape pages start there.
        QTest::addRow("hpcups 4000, 600 landscape") << "hp-lj4000" << TLpiChoice::Lpi100 << 600 << L << QStringList()
                                                    << QSize(600, 600);
        QTest::addRow("hpcups 5200, 300 draft") << "hp-lj5200" << TLpiChoice::Lpi150 << 300 << P << QStringList()
                                                << QSize(300, 300);
        QTest::addRow("hpcups 4000, queue defaults that move the page")
            << "hp-lj4000" << TLpiChoice::Lpi200 << 600 << P
            << QStringList{"number-up-default=2", "mirror-default=true", "orientation-requested-default=4",
                           "page-border-default=single"}
            << QSize(600, 600);
        // Gutenprint's quality preset overrides its Resolution option.
        QTest::addRow("gutenprint 4000, 600 landscape") << "gp-lj4000" << TLpiChoice::Lpi200 << 600 << L
                                                        << QStringList() << QSize(600, 600);
        // 720 x 360: across portrait lines 720, across landscape ones the finer mode.
        QTest::addRow("gutenprint R1800, 720 portrait") << "gp-r1800" << TLpiChoice::Lpi200 << 720 << P
                                                        << QStringList() << QSize(720, 360);
        QTest::addRow("gutenprint R1800, 720 landscape") << "gp-r1800" << TLpiChoice::Lpi150 << 720 << L
                                                         << QStringList() << QSize(720, 720);
        QTest::addRow("gutenprint R1800, 600 asks") << "gp-r1800" << TLpiChoice::Lpi100 << 600 << P << QStringList()
                                                    << QSize();
        QTest::addRow("Minus90, unequal margins") << "minus90" << TLpiChoice::Lpi100 << 600 << L << QStringList()
                                                  << QSize(600, 600);
        // cupsPrintQuality: Draft is 300, Normal 600; the queue's own
        // print-quality default must not win over the job's.
        QTest::addRow("driverless, 300 draft landscape") << "driverless" << TLpiChoice::Lpi150 << 300 << L
                                                         << QStringList() << QSize(300, 300);
        QTest::addRow("driverless, queue default draft") << "driverless" << TLpiChoice::Lpi200 << 600 << P
                                                         << QStringList{"print-quality-default=3"} << QSize(600, 600);
    }

    void rasterAsComputed()
    {
        QFETCH(QString, queue);
        QFETCH(TLpiChoice, lpi);
        QFETCH(int, dpi);
        QFETCH(TOrientation, orientation);
        QFETCH(QStringList, queueDefaults);
        QFETCH(QSize, deviceDpi);
        for (const QString &option : queueDefaults)
            QVERIFY(TCupsQueue::Admin("lpadmin", {"-p", queue, "-o", option}));
        auto restore = qScopeGuard([&] {
            for (const QString &option : queueDefaults)
                TCupsQueue::Admin("lpadmin", {"-p", queue, "-R", option.section('=', 0, 0)});
        });

        TSelectedPrinter printer;
        printer.Queue = queue;
        printer.Orientation = orientation;
        TCupsPrinterInfo printers;
        const TCupsQueueInfo &info = printers.Info(queue);
        // What the window knows of the printer before it prints.
        PrinterCatalog catalog;
        catalog.describeQueue(queue);
        QTRY_VERIFY(catalog.known(queue).Resolution == info.Resolution);
        QVERIFY2(!info.DeviceOn(TPaper::Letter).Modes.isEmpty(), "no device page computed for the queue");
        const TResolutionMismatch question = CheckPrinterResolution(lpi, dpi, catalog.known(queue).Resolution, orientation);
        if (deviceDpi.isEmpty()) {
            QVERIFY2(question.Applies, "printed without asking");
            return;
        }
        QVERIFY2(!question.Applies, qPrintable(question.Effect));
        const TDeviceMode *mode = info.DeviceOn(TPaper::Letter).Find(dpi, orientation);
        QVERIFY(mode);
        const TDevicePage computed = orientation == TOrientation::Portrait ? mode->Portrait : mode->Landscape;

        const int before = int(m_cups.Documents(QStringLiteral("*")).size());
        printNow(printer, lpi, dpi, 1);
        QVERIFY(m_cups.WaitUntilIdle());
        const QStringList documents = m_cups.Documents(QStringLiteral("ras")).mid(before);
        QCOMPARE(documents.size(), 1);
        QString error;
        const TDeviceRaster device = ReadCupsRaster(documents.first(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(device.Pages, 1);

        // The page computed is the one the filters made.
        TDevicePage made = DevicePageFromHeader(device.Header, computed.Turn == TLandscapeTurn::Minus90 ? -90 : 90);
        // A PWG raster's header carries no printable area: the description's stands.
        if (made.Printable.isEmpty())
            made.Printable = computed.Printable;
        QCOMPARE(describe(made), describe(computed));
        QCOMPARE(made, computed);
        QCOMPARE(QSize(made.DpiX, made.DpiY), deviceDpi);

        // Every line one device dot, the exact step, line 0 on the first
        // whole dot inside the printable area.
        const TDotRaster page = orientation == TOrientation::Portrait ? device.Dots
            : computed.Turn == TLandscapeTurn::Plus90               ? device.Dots.TurnedBackToLandscape()
                                                                    : device.Dots.TurnedBackFromMinus90();
        const QRectF &p = computed.Printable;
        const float box[4] = {float(p.left()), float(computed.Paper.height() - p.bottom()), float(p.right()),
                              float(computed.Paper.height() - p.top())};
        const QPoint origin = firstWholeDot(device.Header, orientation, computed.Turn, box);
        TExpectedRuling expected{MakeRulingPlan(lpi, dpi, orientation), origin.x(), origin.y()};
        // The lines' length is drawn at the resolution across them.
        expected.Plan.LineLength = int(int64_t(expected.Plan.LineLength) * computed.AlongDpi(orientation) / dpi);
        const QString mismatch = CheckRuling(page, expected);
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
        TSelectedPrinter printer;
        PrinterCatalog printers;
        TPrinterSetupDialog dialog(printers);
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
        dialog.Execute(printer);
        QCOMPARE(words, shown);
    }
};

QTEST_MAIN(TestDevicePage)
#include "test_device_page.moc"
