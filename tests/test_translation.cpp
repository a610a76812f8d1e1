/*
 * Runs the main window, printer setup, preview and laser check under a German locale and compares
 * their words, number formats and fit with what a German user should see. main sets the locale and
 * installs the translations before any test builds a window, and the tests rely on that order.
 * Each test then makes its own window or panel, and the program settings are cleared before each
 * one.
 */
#include "app/application.h"
#include "app/laser_check_panel.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/printer_setup_dialog.h"
#include "controls/validating_edit.h"
#include "grating/grating_summary.h"
#include "grating/laser_figures.h"
#include "printing/printer_catalog.h"
#include "printing/cups_printer_info.h"
#include "printing/recording_printer.h"
#include "printing/selected_printer.h"
#include "modal_box.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <memory>

// The window as a German-speaking user starts it: the program's own texts
// and Qt's are in German.
class TestTranslation : public QObject
{
    Q_OBJECT

    SelectedPrinter m_printer;
    PrinterCatalog m_printers;
    // A member, so that it outlives the windows that are handed its targets.
    RecordingPrinter m_recorder;

private slots:
    void init()
    {
        // Each test starts as the program does the first time.
        openProgramSettings()->clear();
    }

    // With no printing service the setup note says so, whole: every line
    // of it inside the dialog and above the row below it.
    void setupNoteShowsWhole()
    {
        PrinterSetupDialog setup(m_printers);
        SelectedPrinter printer;
        setup.open(printer);
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        auto *note = setup.findChild<QLabel *>("ServiceStateLabel");
        // The note may first show a passing text that ends in an ellipsis, so the test waits for
        // the final one, which names CUPS.
        QTRY_VERIFY(note->isVisible() && note->text().contains("(CUPS)") && !note->text().endsWith("…"));
        // heightForWidth is the height the wrapped text needs at the present width; a lower label
        // would cut off its last lines. The layout may settle late, hence the retry.
        QTRY_VERIFY(note->height() >= note->heightForWidth(note->width()));
        QVERIFY(setup.rect().contains(note->geometry()));
        QVERIFY(note->geometry().bottom() < setup.findChild<QLineEdit *>("ResolutionLabel")->geometry().top());
        QVERIFY(note->geometry().top() > setup.findChild<QComboBox *>("PrinterCombo")->geometry().bottom());
        setup.reject();
    }

    void windowSpeaksGerman()
    {
        MainWindow form(m_printer, m_printers, m_recorder.targets());
        form.showCentred();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.windowTitle(), QString("Beugungsgitter erstellen"));
        // The ampersand only marks the shortcut letter, and its place is not under test here.
        QCOMPARE(form.findChild<QLabel *>("dpiLabel")->text().remove('&'), QString("Druckerauflösung"));
        QCOMPARE(form.findChild<QToolButton *>("printBtn")->toolTip(), QString("Gitter drucken (Strg+P)"));

        auto *dpi = form.findChild<QWidget *>("dpiEdit");
        dpi->setFocus(Qt::TabFocusReason); // selects the whole text
        // An empty resolution makes printing stop with a message, whose German words are then
        // checked.
        QTest::keyClick(dpi, Qt::Key_Backspace);
        // Made before the click, so that it is already there when the message box opens.
        MessageBoxAnswerer boxes;
        QTest::mouseClick(form.findChild<QToolButton *>("printBtn"), Qt::LeftButton);
        QVERIFY2(boxes.text().startsWith("Die Druckerauflösung ist leer."), qPrintable(boxes.text()));

        // The field's own context menu speaks German too.
        std::unique_ptr<QMenu> menu(form.findChild<ValidatingEdit *>("dpiEdit")->createContextMenu());
        QStringList entries;
        for (QAction *action : menu->actions()) {
            // Qt puts the shortcut after a tab in the entry's text, so only the part before it is
            // compared.
            if (!action->isSeparator())
                entries << action->text().section('\t', 0, 0);
        }
        QCOMPARE(entries, QStringList({"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren", "Einf&ügen",
                                       "&Löschen", "Alles aus&wählen"}));
    }

    // The German preview, wider in its words, fits the screen and is placed
    // by its final size: its Close button is on the screen.
    void previewFitsTheScreen()
    {
        MainWindow form(m_printer, m_printers, m_recorder.targets());
        form.showCentred();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QDialog *preview = nullptr;
        // The dialog may not be open yet when the key click returns, so the test keeps asking for
        // the modal widget.
        QTRY_VERIFY((preview = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const QRect screen = preview->screen()->availableGeometry();
        // frameGeometry includes the title bar and borders, and availableGeometry leaves out task
        // bars, so this asks for the whole window in the usable area.
        QVERIFY2(screen.contains(preview->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(preview->x()).arg(preview->y()).arg(preview->width()).arg(preview->height())));
        auto *close = preview->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close);
        QCOMPARE(close->text(), QString("Schließen"));
        // The button's place is relative to its parent, so it is mapped to global coordinates
        // before it is compared with the screen.
        QVERIFY(screen.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
        QVERIFY(preview->findChild<QLabel *>("ZoomWordsLabel")->text().startsWith("Zoom "));
        preview->close();
    }

    // The file field's longer German hint shows whole.
    void setupShowsItsHintWhole()
    {
        PrinterSetupDialog setup(m_printers);
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        auto *file = setup.findChild<QLineEdit *>("FileEdit");
        QCOMPARE(file->placeholderText(), QString("Datei, in die das Gitter geschrieben wird"));
        // The field must be wider than the bare text, since its frame and margins take some of the
        // width.
        QVERIFY(file->width() > file->fontMetrics().horizontalAdvance(file->placeholderText()));
        QVERIFY(setup.screen()->availableGeometry().contains(setup.frameGeometry()));
    }

    // Whole sentences, numbers in the German order and plural.
    void sentencesReadAsGerman()
    {
        // Asking for 900 from a printer that offers 600 puts both numbers into the sentence, and a
        // line one dot wide calls for the singular "Druckerpunkt".
        const ResolutionMismatch mismatch = checkPrinterResolution(LpiChoice::Lpi150, 900, PrinterResolution::square(600, {600}),
                                                                    Orientation::Portrait);
        QCOMPARE(mismatch.effect, QString("Dieser Drucker druckt mit 600 DPI, nicht mit 900. Die Linien würden "
                                          "1 Druckerpunkt breit ausfallen, 150 Linien pro Zoll."));
    }

    void laserCheckSpeaksGerman()
    {
        // The first order lies at about wavelength times distance over period: 650 nm x 3 m / 127
        // µm is 15.35 mm, shown as 15,4 with a decimal comma.
        QCOMPARE(redPointerWords(127), QString("roter Laserpointer in 3 m: erste Ordnung 15,4 mm"));
        // A period of 0.5 µm is shorter than the 650 nm wavelength, so the sine of the angle would
        // be 1.3 and no first order exists.
        QCOMPARE(orderWords(diffractionOrders(0.5, 650, 3000).first()),
                 QString("Erste Ordnung: keine, die Linien stehen dafür zu dicht"));
        LaserCheckPanel panel;
        panel.setGratings({{"200 LPI", 127}});
        QCOMPARE(panel.title(), QString("Laserprobe"));
        QCOMPARE(panel.findChild<QLabel *>("LaserPeriodLabel")->text(), QString("127 µm, 7,87 Linien/mm"));
        // Section 2 is everything from the third line on, so this also shows that nothing follows
        // the third order.
        QCOMPARE(panel.findChild<QLabel *>("LaserOrdersLabel")->text().section('\n', 2),
                 QString("Dritte Ordnung: 46,1 mm"));
        // The scale multiplies the period: 127 x 0.996 is 126.49 µm, and 1000 / 126.49 gives 7.91
        // lines per mm.
        panel.setMeasuredScale(0.996);
        QCOMPARE(panel.findChild<QLabel *>("LaserPeriodLabel")->text(),
                 QString("126,5 µm, 7,91 Linien/mm, gemessener Maßstab 0,996"));
    }

    // This text comes from Qt's own translation, not the program's, so it fails if only the latter
    // is loaded. The box need not be shown for its button to have its text.
    void qtsOwnButtonsToo()
    {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Abbrechen"));
    }
};

// Written out instead of a QTEST_MAIN because the locale must be set before Application is made,
// and the translations installed before the tests create any widgets.
int main(int argc, char *argv[])
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Application app(argc, argv);
    app.installTranslations();
    TestTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translation.moc"
