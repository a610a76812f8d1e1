/*
 * Drives the laser panel beside the preview with real mouse and key events and compares its labels
 * with figures worked out beforehand. Each test calls preview(), which builds a main window from
 * m_printer, picks a grating and resolution and opens the modal preview; it gives null if a window
 * or the focus does not arrive in time, so the tests check the result before using it. After that,
 * keys go to whichever widget has the focus, so each step depends on the focus and values left by
 * the one before. init() resets the printer between tests, and cleanup() closes the preview the
 * tests leave open.
 */
#include "app/application.h"
#include "app/laser_check_panel.h"
#include "app/main_window.h"
#include "app/preview_dialog.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

// The laser check beside the preview, driven from the keyboard. The figures
// were worked out apart from the program, in python3:
// L * math.tan(math.asin(m * lam / d)) and m * lam / math.sin(math.atan(x / L)).
class TestLaserCheck : public QObject
{
    Q_OBJECT

    SelectedPrinter m_printer;
    // Declared before m_form, so that the window, which is built from both, is destroyed before
    // the printer and the catalog.
    PrinterCatalog m_printers;
    std::unique_ptr<MainWindow> m_form;

    // Opens the preview for `lpi` at `dpi` with the Preview button.
    PreviewDialog *preview(int lpi, const QString &dpi)
    {
        // The window is built here and not in init(), so that a test can change m_printer first,
        // as the test sheet one does.
        m_form = std::make_unique<MainWindow>(m_printer, m_printers);
        m_form->showCentred();
        m_form->activateWindow();
        // Shortcuts and focus need an active window. A timeout is passed on as null, since QVERIFY
        // returns without a value and cannot stand in a function that returns a pointer.
        if (!QTest::qWaitForWindowActive(m_form.get()))
            return nullptr;
        QTest::mouseClick(m_form->findChild<QRadioButton *>(QString("lpi%1Rad").arg(lpi)), Qt::LeftButton);
        auto *edit = m_form->findChild<QWidget *>("dpiEdit");
        edit->setFocus(Qt::TabFocusReason);
        // Focus given with the Tab reason selects what the field holds, so these digits replace
        // the starting resolution and do not join it.
        QTest::keyClicks(edit, dpi);
        QTest::mouseClick(m_form->findChild<QToolButton *>("previewBtn"), Qt::LeftButton);
        PreviewDialog *dialog = nullptr;
        // The lambda assigns as it tests, so `dialog` holds the preview once the wait ends.
        if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<PreviewDialog *>(QApplication::activeModalWidget())); }))
            return nullptr;
        dialog->activateWindow();
        // An active dialog is not enough: the tests send keys to focused(), which must already be
        // a widget inside the preview.
        if (!QTest::qWaitForWindowActive(dialog) || !QTest::qWaitFor([&] { return dialog->isAncestorOf(focused()); }))
            return nullptr;
        return dialog;
    }

    static QWidget *focused() { return QApplication::focusWidget(); }

    // Types `text` over what the focused field holds.
    static void retype(const QString &text)
    {
        // The caller has to move the focus to the right field first; selecting everything makes
        // the typed text a replacement.
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focused(), text);
    }

private slots:
    void init()
    {
        m_printer = SelectedPrinter();
        m_printer.fileName = "unused.pdf"; // asks no printer
    }

    void cleanup()
    {
        // Runs after a failed check too, so a preview left open is rejected before the window
        // behind it is destroyed.
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
        m_form.reset();
    }

    // Goes from grating to spots, then from a measured spot back to period and wavelength. The
    // laser and wall distance set in one step stay in force for the next.
    void ordersAndTheInverseFromTheKeyboard()
    {
        PreviewDialog *dialog = preview(200, "600");
        QVERIFY(dialog);
        auto *panel = dialog->findChild<LaserCheckPanel *>("LaserCheckPanel");
        QVERIFY(panel && panel->isVisible());
        auto *orders = panel->findChild<QLabel *>("LaserOrdersLabel");
        auto *inverse = panel->findChild<QLabel *>("LaserInverseLabel");
        // One grating: no choice among gratings.
        QVERIFY(!panel->findChild<QComboBox *>("LaserGratingBox")->isVisible());
        // 200 LPI at 600 DPI is a line every 3 dots: 3 × 25400 / 600 = 127 µm, and 1000 / 127 =
        // 7.87 lines/mm.
        QCOMPARE(panel->findChild<QLabel *>("LaserPeriodLabel")->text(), QString("127 µm, 7.87 lines/mm"));
        // A red pointer 3 m away at start.
        QCOMPARE(orders->text(), QString("First order: 15.4 mm\nSecond order: 30.7 mm\nThird order: 46.1 mm"));

        // Green, with the laser's mnemonic and the arrow key.
        QTest::keyClick(dialog, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(focused()->objectName(), QString("LaserBox"));
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(panel->findChild<QSpinBox *>("WavelengthSpin")->value(), 532);
        // The wall 1 m away.
        QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);
        QCOMPARE(focused()->objectName(), QString("WallDistanceSpin"));
        retype("1");
        // The labels follow the typing, with no Enter and no change of focus. For the first order,
        // sin θ = 0.532 / 127 = 0.00419, which is 4.2 mm at 1 m.
        QCOMPARE(orders->text(), QString("First order: 4.2 mm\nSecond order: 8.4 mm\nThird order: 12.6 mm"));

        // Any wavelength typed: the laser is then "Other".
        QTest::keyClick(dialog, Qt::Key_L, Qt::AltModifier);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused()->objectName(), QString("WavelengthSpin"));
        retype("700");
        QCOMPARE(panel->findChild<QComboBox *>("LaserBox")->currentText(), QString("Other"));
        // 0.7 / 127 = 0.00551, so 5.5 mm at 1 m; the third order, 16.54 mm, is shown as 16.5.
        QCOMPARE(orders->text(), QString("First order: 5.5 mm\nSecond order: 11.0 mm\nThird order: 16.5 mm"));

        // Back to red at 3 m, and a first-order spot measured 15.4 mm out.
        QTest::keyClick(dialog, Qt::Key_L, Qt::AltModifier);
        // Home takes the first laser, the red one, which also puts 650 nm back in place of the
        // typed 700.
        QTest::keyClick(focused(), Qt::Key_Home);
        QTest::keyClick(dialog, Qt::Key_W, Qt::AltModifier);
        retype("3");
        QVERIFY2(inverse->text().startsWith("Measure the first-order spot"), qPrintable(inverse->text()));
        QTest::keyClick(dialog, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(focused()->objectName(), QString("MeasuredSpotSpin"));
        retype("15.4");
        // With θ = atan(15.4 / 3000), sin θ is 0.005133: 0.65 µm / 0.005133 gives the period, and
        // 127 µm × 0.005133 gives 652 nm.
        QCOMPARE(inverse->text(), QString("With 650 nm light, a period of 126.6 µm; with this grating, light of 652 nm."));
        // A PDF file has no printer whose scale could be measured.
        QVERIFY(!panel->findChild<QDoubleSpinBox *>("MeasuredRulerSpin")->isEnabled());
    }

    void everyStripOfTheTestSheet()
    {
        m_printer.sheet = SheetKind::TestSheet;
        PreviewDialog *dialog = preview(100, "1200");
        QVERIFY(dialog);
        auto *panel = dialog->findChild<LaserCheckPanel *>("LaserCheckPanel");
        QVERIFY2(dialog->findChild<QLabel *>("SummaryLabel")->text().contains(
                     "Below them, the finer gratings this resolution rules on whole dots: 300, 400, 600 LPI."),
                 qPrintable(dialog->findChild<QLabel *>("SummaryLabel")->text()));
        auto *gratings = panel->findChild<QComboBox *>("LaserGratingBox");
        QVERIFY(gratings->isVisible());
        QStringList names;
        for (int i = 0; i < gratings->count(); ++i)
            names << gratings->itemText(i);
        // At 1200 DPI these are 12, 8, 6, 4, 3 and 2 dots a line, in the order the box must list
        // them.
        QCOMPARE(names, QStringList({"100 LPI", "150 LPI", "200 LPI", "300 LPI", "400 LPI", "600 LPI"}));
        QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(focused(), gratings);
        QTest::keyClick(gratings, Qt::Key_End);
        // End picks 600 LPI, 2 dots at 1200 DPI: 2 × 25400 / 1200 = 42.3 µm. Red at 3 m then lands
        // three times as far out as with the 127 µm grating.
        QCOMPARE(panel->findChild<QLabel *>("LaserPeriodLabel")->text(), QString("42.3 µm, 23.62 lines/mm"));
        QCOMPARE(panel->findChild<QLabel *>("LaserOrdersLabel")->text(),
                 QString("First order: 46.1 mm\nSecond order: 92.2 mm\nThird order: 138.3 mm"));
    }
};

int main(int argc, char *argv[])
{
    // Created before the test object and so destroyed after it, since widgets need a living
    // application.
    Application app(argc, argv);
    TestLaserCheck test;
    // qExec returns the number of failed tests, so the exit status is zero when they pass.
    return QTest::qExec(&test, argc, argv);
}

#include "test_laser_check.moc"
