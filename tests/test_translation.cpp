#include "app/application.h"
#include "app/main_window.h"
#include "printing/printer_catalog.h"
#include "printing/cups_printer_info.h"
#include "printing/recording_printer.h"
#include "printing/selected_printer.h"
#include "modal_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The window as a German-speaking user starts it: the program's own texts
// and Qt's are in German.
class TestTranslation : public QObject
{
    Q_OBJECT

    TSelectedPrinter m_printer;
    TCupsPrinterCatalog m_printers;
    TRecordingPrinter m_recorder;

private slots:
    void windowSpeaksGerman()
    {
        TForm1 form(m_printer, m_recorder, m_printers);
        form.ShowCentred();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.windowTitle(), QString("Beugungsgitter erstellen"));
        QCOMPARE(form.findChild<QLabel *>("Label1")->text().remove('&'), QString("Druckerauflösung"));
        QCOMPARE(form.findChild<QToolButton *>("PrintBtn")->toolTip(), QString("Gitter drucken (Strg+P)"));

        auto *dpi = form.findChild<QWidget *>("IntegerEdit1");
        dpi->setFocus(Qt::TabFocusReason); // selects the whole text
        QTest::keyClick(dpi, Qt::Key_Backspace);
        TMessageBoxAnswerer boxes;
        QTest::mouseClick(form.findChild<QToolButton *>("PrintBtn"), Qt::LeftButton);
        QVERIFY2(boxes.Text().startsWith("Die Druckerauflösung ist leer."), qPrintable(boxes.Text()));
    }

    void qtsOwnButtonsToo()
    {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Abbrechen"));
    }
};

int main(int argc, char *argv[])
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TApplication app(argc, argv);
    app.LoadTranslations();
    TestTranslation test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translation.moc"
