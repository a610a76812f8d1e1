#include "app/application.h"
#include "app/main_window.h"
#include "grating/preview_page.h"
#include "print_now.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"
#include "grating/print_error.h"
#include "app/printer_setup_dialog.h"
#include "app/settings.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QScopeGuard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>

// The page and paper chosen in printer setup, from the keyboard, and what
// the window then says and shows.
class TestSheetSetup : public QObject
{
    Q_OBJECT

    SelectedPrinter m_printer;
    PrinterCatalog m_printers;

private slots:
    void init()
    {
        // Each test starts as the program does the first time.
        openProgramSettings()->clear();
        m_printer = SelectedPrinter();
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
        QTRY_VERIFY(note->isVisible() && note->text().contains("(CUPS)") && !note->text().endsWith("…"));
        QTRY_VERIFY(note->height() >= note->heightForWidth(note->width()));
        QVERIFY(setup.rect().contains(note->geometry()));
        QVERIFY(note->geometry().bottom() < setup.findChild<QLineEdit *>("ResolutionLabel")->geometry().top());
        QVERIFY(note->geometry().top() > setup.findChild<QComboBox *>("PrinterCombo")->geometry().bottom());
        setup.reject();
    }

    void chosenFromTheKeyboard()
    {
        // No printing service here: a PDF file, so that OK can be pressed.
        m_printer.fileName = "unused.pdf";
        MainWindow form(m_printer, m_printers);
        form.showCentred();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto *caption = form.findChild<QLabel *>("paperCaption");
        QCOMPARE(caption->text(), QString("'A' Size Only  (8.5\"x11.0\")"));

        QStringList names;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = nullptr;
            // Whatever fails, the dialog closes, so the test cannot hang on it.
            auto close = qScopeGuard([&] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    d->reject();
            });
            QTRY_VERIFY((dialog = QApplication::activeModalWidget()));
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            auto *sheet = qobject_cast<QComboBox *>(QApplication::focusWidget());
            QVERIFY2(sheet && sheet->objectName() == "SheetCombo", qPrintable(QApplication::focusWidget()->objectName()));
            QTest::keyClick(sheet, Qt::Key_Down);
            // Tab goes on to the paper, as the rows stand.
            QTest::keyClick(sheet, Qt::Key_Tab);
            auto *paper = qobject_cast<QComboBox *>(QApplication::focusWidget());
            QVERIFY(paper && paper->objectName() == "PaperCombo");
            QTest::keyClick(paper, Qt::Key_Down);
            // A screen reader names a box by the label it is labelled by.
            for (QWidget *box : {static_cast<QWidget *>(sheet), static_cast<QWidget *>(paper)}) {
                const auto labels = QAccessible::queryAccessibleInterface(box)->relations(QAccessible::Label);
                names << (labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name));
            }
            QTest::keyClick(paper, Qt::Key_Return);
            done = true;
        });
        QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(done);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(names, QStringList({"Page:", "Paper:"}));
        QCOMPARE(m_printer.sheet, SheetKind::TestSheet);
        QCOMPARE(m_printer.paper, Paper::A4);
        QCOMPARE(caption->text(), QString("A4 Size (210 x 297 mm)"));
        QVERIFY(caption->width() >= caption->sizeHint().width());

        // Kept for the run: the dialog opens on the choice, and Letter again
        // brings back the window's own caption.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        done = false;
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = nullptr;
            auto close = qScopeGuard([&] {
                if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    d->reject();
            });
            QTRY_VERIFY((dialog = QApplication::activeModalWidget()));
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            auto *paper = dialog->findChild<QComboBox *>("PaperCombo");
            QCOMPARE(paper->currentIndex(), 1);
            QCOMPARE(dialog->findChild<QComboBox *>("SheetCombo")->currentIndex(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            done = true;
        });
        QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(done);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_printer.paper, Paper::Letter);
        QCOMPARE(caption->text(), QString("'A' Size Only  (8.5\"x11.0\")"));
    }

    void tooltipGivesThePeriod_data()
    {
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<QString>("period");
        QTest::addRow("600 dpi") << "600" << "Grating period: 254 µm, 3.94 lines/mm";
        QTest::addRow("1000 dpi, not a multiple") << "1000" << "Grating period: 254 µm, 3.94 lines/mm";
        QTest::addRow("250 dpi, step 2") << "250" << "Grating period: 203.2 µm, 4.92 lines/mm";
    }

    void tooltipGivesThePeriod()
    {
        QFETCH(QString, dpi);
        QFETCH(QString, period);
        m_printer.fileName = "unused.pdf"; // asks no printer
        MainWindow form(m_printer, m_printers);
        form.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *edit = form.findChild<QWidget *>("dpiEdit");
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, dpi);
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(edit, &hover);
        QVERIFY2(edit->toolTip().split('\n').contains(period), qPrintable(edit->toolTip()));
    }

    // The preview shows the test sheet: three gratings, 300 LPI below them
    // at 600 DPI, and two rulers.
    void previewShowsTheTestSheet()
    {
        m_printer.fileName = "unused.pdf";
        m_printer.sheet = SheetKind::TestSheet;
        const PreviewPage page(sheetFor(m_printer, LpiChoice::Lpi100, 600));
        QCOMPARE(int(page.sheet.labels.size()), 4 + 11 + 1 + 5 + 1 + 1);
        // At a tenth of a dot a pixel each strip shows as its own grey, the
        // gaps between the strips stay white.
        QImage image((QSizeF(page.paper.size()) * 0.1).toSize(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        page.render(painter, 0.1);
        painter.end();
        const Sheet sheet = testSheet(600, Orientation::Portrait, Paper::Letter, page.paper.size());
        const int y = qRound((sheet.strips[0].top + sheet.strips[0].plan.lineLength / 2) * 0.1);
        QList<int> greys;
        for (const SheetStrip &strip : sheet.strips)
            greys << qGray(image.pixel(qRound((strip.left + 300) * 0.1),
                                       qRound((strip.top + strip.plan.lineLength / 2) * 0.1)));
        QCOMPARE(greys, QList<int>({qRound(255 * (1 - 1.0 / 6)), qRound(255 * (1 - 1.0 / 4)), qRound(255 * (1 - 1.0 / 3)),
                                    qRound(255 * (1 - 1.0 / 2))}));
        QCOMPARE(qGray(image.pixel(qRound((sheet.strips[1].left - 60) * 0.1), y)), 255);
    }
};

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    TestSheetSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sheet_setup.moc"
