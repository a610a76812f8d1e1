#include "app/application.h"
#include "app/laser_check_panel.h"
#include "app/main_window.h"
#include "app/preview_dialog.h"
#include "printing/printer_catalog.h"
#include "printing/recording_printer.h"
#include "printing/selected_printer.h"

#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

// The scale the test sheet's ruler measured on a printer: typed into the
// laser check, kept for that printer, and said and used after a restart;
// the dots printed stay the same.
class TestPrinterScale : public QObject
{
    Q_OBJECT

    SelectedPrinter m_printer;
    RecordingPrinter m_recorder;
    std::unique_ptr<PrinterCatalog> m_printers;
    std::unique_ptr<MainWindow> m_form;

    // A window as the program starts one, with 200 LPI chosen.
    bool start()
    {
        // What the printer says of itself, asked afresh as the program does.
        m_form.reset();
        m_printers = m_recorder.catalog();
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder.targets());
        m_form->showCentred();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form.get()))
            return false;
        if (!QTest::qWaitFor([&] { return m_printers->known(QString()).exists; }))
            return false;
        QTest::mouseClick(m_form->findChild<QRadioButton *>("lpi200Rad"), Qt::LeftButton);
        return true;
    }

    QString dpiTooltip()
    {
        auto *edit = m_form->findChild<QWidget *>("dpiEdit");
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(edit, &hover);
        return edit->toolTip();
    }

    LaserCheckPanel *openPreview()
    {
        QTest::mouseClick(m_form->findChild<QToolButton *>("previewBtn"), Qt::LeftButton);
        PreviewDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<PreviewDialog *>(QApplication::activeModalWidget())); }))
            return nullptr;
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)
            || !QTest::qWaitFor([&] { return dialog->isAncestorOf(QApplication::focusWidget()); }))
            return nullptr;
        return dialog->findChild<LaserCheckPanel *>("LaserCheckPanel");
    }

    static QString text(QObject *parent, const char *name) { return parent->findChild<QLabel *>(name)->text(); }

private slots:
    void cleanup()
    {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
        m_form.reset();
    }

    void keptPerPrinterAndAppliedAfterARestart()
    {
        QVERIFY(start());
        QCOMPARE(dpiTooltip().section('\n', 1), QString("Grating period: 127 µm, 7.87 lines/mm"));
        LaserCheckPanel *panel = openPreview();
        QVERIFY(panel);
        QCOMPARE(text(panel, "LaserOrdersLabel"), QString("First order: 15.4 mm\nSecond order: 30.7 mm\nThird order: 46.1 mm"));
        // The 100 mm ruler came out 99.6 mm long.
        QTest::keyClick(panel->window(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("MeasuredRulerSpin"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "99.6");
        // 127 µm x 0.996 = 126.492 µm; python3: 3000 * math.tan(math.asin(m * 0.650 / 126.492)).
        QCOMPARE(text(panel, "LaserPeriodLabel"), QString("126.5 µm, 7.91 lines/mm, measured scale 0.996"));
        QCOMPARE(text(panel, "LaserOrdersLabel"), QString("First order: 15.4 mm\nSecond order: 30.8 mm\nThird order: 46.3 mm"));
        panel->window()->close();
        m_form.reset();

        // On disk, under the printer's name, in the folder the test gave.
        QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME"), {"*.conf"}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(files.hasNext());
        QFile conf(files.next());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray stored = conf.readAll();
        QVERIFY2(stored.contains("recorder=0.996"), stored.constData());

        // Started again: the window and the laser check say and use it.
        m_recorder.clear();
        QVERIFY(start());
        QCOMPARE(dpiTooltip().section('\n', 1), QString("Grating period: 126.5 µm, 7.91 lines/mm, measured scale 0.996"));
        panel = openPreview();
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QDoubleSpinBox *>("MeasuredRulerSpin")->value(), 99.6);
        QCOMPARE(text(panel, "LaserPeriodLabel"), QString("126.5 µm, 7.91 lines/mm, measured scale 0.996"));
        QCOMPARE(text(panel, "LaserOrdersLabel"), QString("First order: 15.4 mm\nSecond order: 30.8 mm\nThird order: 46.3 mm"));
        panel->window()->close();

        // The dots printed are the printer's own: still every 3 dots.
        QTest::mouseClick(m_form->findChild<QToolButton *>("printBtn"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting(), 30000);
        const auto documents = m_recorder.documents();
        QCOMPARE(int(documents.size()), 1);
        const auto &lines = documents[0].lines;
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines[1].x0 - lines[0].x0, 3);
        QCOMPARE(lines.back().x0, 3 * int(lines.size() - 1));
        m_form.reset();

        // Another printer has a scale of its own: none measured.
        m_recorder.setName("another");
        QVERIFY(start());
        QCOMPARE(dpiTooltip().section('\n', 1), QString("Grating period: 127 µm, 7.87 lines/mm"));
        m_recorder.setName("recorder");
    }
};

int main(int argc, char *argv[])
{
    // Settings of its own, in a folder that goes with the test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    Application app(argc, argv);
    TestPrinterScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_printer_scale.moc"
