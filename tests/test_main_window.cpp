#include "app/application.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/preview_dialog.h"
#include "app/printer_setup_dialog.h"
#include "controls/colour_contrast.h"
#include "grating/preview_page.h"
#include "controls/spin_edit.h"
#include "controls/validating_edit.h"
#include "cups_queue.h"
#include "grating/print_error.h"
#include "printing/print_document.h"
#include "printing/printer_catalog.h"
#include "printing/recording_printer.h"
#include "printing/selected_printer.h"
#include "modal_box.h"

#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QHelpEvent>
#include <QPageLayout>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleHints>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>

#include <memory>

// Stands in for the desktop's handler of the URLs Help opens.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(QUrl *caught)
        : m_caught(caught)
    {
    }

public slots:
    void catchUrl(const QUrl &url) { *m_caught = url; }

private:
    QUrl *m_caught;
};

class TestMainWindow : public QObject
{
    Q_OBJECT

    SelectedPrinter m_printer;
    std::unique_ptr<RecordingPrinter> m_recorder;
    std::unique_ptr<PrinterCatalog> m_printers;
    PrinterCatalog m_cupsPrinters;              // what the private scheduler says
    std::unique_ptr<MainWindow> m_form;

    // The page the preview shows of a grating on the recorder's paper.
    static PreviewPage previewPage(int dpi = 600)
    {
        const PrintRequest request = SelectedPrinter().request(LpiChoice::Lpi100, dpi, 1);
        return PreviewPage(makeSheet(request, devicePageFor(CupsQueueInfo(), request)));
    }

    template <typename T> T *part(const char *name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no part %s", name);
        return w;
    }
    IntegerEdit *dpiEdit() const { return part<IntegerEdit>("dpiEdit"); }
    SpinEdit *copies() const { return part<SpinEdit>("copySpin"); }
    QRadioButton *radio(int lpi) const
    {
        return part<QRadioButton>(lpi == 100 ? "lpi100Rad" : lpi == 150 ? "lpi150Rad" : "lpi200Rad");
    }
    // Clicks Print and waits, with the window's event loop running, until
    // the run it starts is over.
    void clickPrint()
    {
        QTest::mouseClick(part<QToolButton>("printBtn"), Qt::LeftButton);
        waitForRun();
    }
    void waitForRun() { QTRY_VERIFY_WITH_TIMEOUT(!m_form->isPrinting(), 60000); }
    // The tooltip as it would show when the mouse rests on the field.
    QString dpiTooltip()
    {
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), dpiEdit()->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(dpiEdit(), &hover);
        return dpiEdit()->toolTip();
    }
    static QString shown(const QString &caption) { return QString(caption).remove('&'); }

    void retype(QWidget *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        else
            qobject_cast<QAbstractSpinBox *>(field)->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private slots:
    void init()
    {
        // Each test starts as the program does the first time.
        openProgramSettings()->clear();
        // Clicks in a row are separate gestures here, unless a test says otherwise.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1);
        m_printer = SelectedPrinter();
        m_recorder = std::make_unique<RecordingPrinter>();
        // Setup lists the private scheduler's queues; the default printer,
        // which the window prints to, is the recorder.
        const PrinterCatalog::Describer recorder = m_recorder->describer();
        m_printers = std::make_unique<PrinterCatalog>([] { return CupsPrinterInfo::queueList(); },
                                                      [recorder](const QString &queue) {
                                                          return queue.isEmpty() ? recorder(queue)
                                                                                 : CupsPrinterInfo::query(queue);
                                                      });
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder->targets());
        m_form->showCentred();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void cleanup() { m_form.reset(); }

    void atStart()
    {
        QCOMPARE(m_form->windowTitle(), QString("Create Diffraction Grating"));
        QCOMPARE(m_form->size(), QSize(324, 113));
        QCOMPARE(m_form->minimumSize(), QSize(324, 113));
        QCOMPARE(m_form->maximumSize(), QSize(324, 113));
        QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(radio(100)->isChecked());
        QVERIFY(!radio(150)->isChecked() && !radio(200)->isChecked());
        QCOMPARE(dpiEdit()->text(), QString("600"));
        QCOMPARE(copies()->text(), QString("1"));
        QCOMPARE(shown(part<QLabel>("dpiLabel")->text()), QString("Printer Resolution"));
        QCOMPARE(shown(part<QLabel>("paperCaption")->text()), QString("'A' Size Only  (8.5\"x11.0\")"));
        QCOMPARE(radio(100)->text(), QString("100 LPI "));
        // The headings' mnemonic letters show: no heading is underlined whole.
        for (const char *heading : {"dpiLabel", "gratingLabel", "copiesLabel"})
            QVERIFY(!part<QLabel>(heading)->font().underline());
        QCOMPARE(part<QToolButton>("printBtn")->toolTip(), QString("Print Grating (Ctrl+P)"));
        for (const char *name : {"printSetUpBtn", "printBtn", "previewBtn", "exitBtn"}) {
            auto *button = part<QToolButton>(name);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY(button->autoRaise());
            // Olive shows through; the disabled state has its own greyed glyph.
            const QImage normal = button->icon().pixmap(16, QIcon::Normal).toImage();
            const QImage greyed = button->icon().pixmap(16, QIcon::Disabled).toImage();
            QCOMPARE(qAlpha(normal.pixel(0, 0)), 0);
            QVERIFY(normal != greyed);
            // On a screen scaled twice the picture is drawn dot for dot, not
            // smoothed: every 2 x 2 block is one colour, the glyph's own.
            const QImage sharp = button->icon().pixmap(QSize(16, 16), 2.0).toImage();
            QCOMPARE(sharp.size(), QSize(32, 32));
            for (int y = 0; y < 32; y += 2) {
                for (int x = 0; x < 32; x += 2) {
                    const QRgb dot = sharp.pixel(x, y);
                    QVERIFY(sharp.pixel(x + 1, y) == dot && sharp.pixel(x, y + 1) == dot && sharp.pixel(x + 1, y + 1) == dot);
                    QCOMPARE(dot, normal.pixel(x / 2, y / 2));
                }
            }
        }

        // Where the parts stand, at 96 pixels per inch.
        QCOMPARE(dpiEdit()->geometry(), QRect(148, 42, 37, 21));
        QCOMPARE(copies()->geometry(), QRect(258, 44, 43, 23));
        QCOMPARE(part<QWidget>("toolbarPanel")->geometry(), QRect(0, 0, 324, 26));
        QCOMPARE(part<QWidget>("exitBtn")->geometry(), QRect(299, 2, 23, 22));
        QCOMPARE(part<QWidget>("companyLabel")->property("glowSize").toInt(), 2);
        QCOMPARE(part<QWidget>("companyLabel")->property("glowColor").value<QColor>(), QColor(113, 147, 253));
    }

    // The icon at every size of the icon theme, 48 included: a shape (the
    // ruled sheet and its spectrum) with a transparent margin all round,
    // not colour filling the square.
    void iconHasAShapeAndAMargin_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", size) << size;
    }

    void iconHasAShapeAndAMargin()
    {
        QFETCH(int, size);
        QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(size, size)));
        const QImage icon = m_form->windowIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(icon.size(), QSize(size, size));
        int clear = 0, white = 0, black = 0;
        QSet<int> hues;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor c = icon.pixelColor(x, y);
                const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                if (edge)
                    QVERIFY2(c.alpha() == 0, qPrintable(QString("%1,%2 on the margin").arg(x).arg(y)));
                clear += c.alpha() == 0;
                white += c == Qt::white;
                black += c == Qt::black;
                if (c.alpha() > 100 && c.hsvSaturation() > 150)
                    hues << c.hsvHue() / 30;
            }
        }
        QVERIFY2(clear > size * size / 5, qPrintable(QString::number(clear)));
        QVERIFY(white > 0 && black > 0); // the sheet and its lines
        QVERIFY2(hues.size() >= 4, qPrintable(QString::number(hues.size()))); // the spectrum
    }

    // A screen reader finds a name on every control a person can use, in
    // the window and in its dialogs.
    void everyControlHasAName()
    {
        auto unnamed = [](QWidget *top) {
            QStringList found;
            std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
                if (!node)
                    return;
                static const QList<QAccessible::Role> interactive = {
                    QAccessible::PushButton, QAccessible::RadioButton, QAccessible::CheckBox,
                    QAccessible::EditableText, QAccessible::SpinBox, QAccessible::ComboBox,
                    QAccessible::ButtonMenu, QAccessible::Slider};
                if (interactive.contains(node->role()) && !node->state().invisible
                    && node->text(QAccessible::Name).trimmed().isEmpty())
                    found << node->object()->objectName() + "/" + node->object()->metaObject()->className();
                for (int i = 0; i < node->childCount(); ++i)
                    walk(node->child(i));
            };
            walk(QAccessible::queryAccessibleInterface(top));
            return found;
        };
        QCOMPARE(unnamed(m_form.get()), QStringList());
        QCOMPARE(part<QWidget>("dpiEdit")->accessibleName(), QString("Printer resolution in DPI"));

        PrinterSetupDialog setup(*m_printers);
        setup.show();
        QCOMPARE(unnamed(&setup), QStringList());

        PreviewDialog shown(previewPage(), "words", m_form.get());
        shown.show();
        QCOMPARE(unnamed(&shown), QStringList());
    }

    // The control that has the focus shows it from the start, before any
    // key has moved it, in the window and in printer setup.
    void focusShowsFromTheStart()
    {
        auto looksFocused = [](QWidget *focused, QWidget *elsewhere) {
            const QImage withFocus = focused->grab().toImage();
            elsewhere->setFocus(Qt::OtherFocusReason);
            const QImage without = focused->grab().toImage();
            return withFocus != without;
        };
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(radio(100)));
        QVERIFY(looksFocused(radio(100), dpiEdit()));

        QTest::mouseClick(part<QToolButton>("printSetUpBtn"), Qt::LeftButton);
        QDialog *setup = nullptr;
        QTRY_VERIFY((setup = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QWidget *first = setup->findChild<QComboBox *>("PrinterCombo");
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QVERIFY(looksFocused(first, setup->findChild<QRadioButton *>("LandscapeRad")));
        setup->reject();
    }

    // Alt and a caption's underlined letter reach its field.
    void mnemonicsReachTheFields()
    {
        QTest::keyClick(m_form.get(), Qt::Key_R, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dpiEdit()));
        QTest::keyClick(m_form.get(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(copies()));
    }

    // On a dark colour scheme the resolution still reads: its fixed dark
    // text keeps a light field under it, and the warning red stands out.
    void readableOnADarkScheme()
    {
        const QPalette old = QApplication::palette();
        QPalette dark(QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::Base, QColor(0x19, 0x19, 0x19));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        auto restore = qScopeGuard([&] { QApplication::setPalette(old); });
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder->targets());
        m_form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

        IntegerEdit *edit = dpiEdit();
        const QImage shot = edit->grab().toImage();
        const QColor background = shot.pixelColor(shot.width() - 4, shot.height() / 2);
        double best = 1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 3; x < shot.width() / 2; ++x)
                best = std::max(best, contrastRatio(shot.pixelColor(x, y), background));
        }
        QVERIFY2(best >= 7, qPrintable(QString("text contrast %1:1 on %2").arg(best).arg(background.name())));
        QVERIFY(contrastRatio(edit->colorWarning(), background) >= 3);

        // The pictures on Close and Cancel stand out from their buttons,
        // where the desktop shows pictures on dialog buttons.
        QPushButton button;
        for (const auto which : {QStyle::SP_DialogCloseButton, QStyle::SP_DialogCancelButton}) {
            const QImage glyph = button.style()->standardIcon(which, nullptr, &button).pixmap(16).toImage();
            QVERIFY(!glyph.isNull());
            double ink = 1;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x)
                    if (qAlpha(glyph.pixel(x, y)) > 200)
                        ink = std::max(ink, contrastRatio(QColor(glyph.pixel(x, y)), dark.color(QPalette::Button)));
            QVERIFY2(ink >= 4.5, qPrintable(QString("picture %1: %2:1").arg(int(which)).arg(ink)));
        }
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addRow("100 LPI") << 100;
        QTest::addRow("150 LPI") << 150;
        QTest::addRow("200 LPI") << 200;
    }

    // Tab and Shift+Tab go as the window reads: the grating choice (only the
    // checked one is a tab stop, as in a radio group), the resolution, the copies.
    void tabOrder()
    {
        QFETCH(int, checked);
        QTest::mouseClick(radio(checked), Qt::LeftButton);
        const QString choice = radio(checked)->objectName();
        radio(checked)->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, QStringList({choice, "dpiEdit", "copySpin", choice}));
        visited.clear();
        radio(checked)->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 4; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QCOMPARE(visited, QStringList({choice, "copySpin", "dpiEdit", choice}));
    }

    void radioChoices_data()
    {
        QTest::addColumn<int>("lpi");
        QTest::addRow("150") << 150;
        QTest::addRow("200") << 200;
        QTest::addRow("back to 100") << 100;
    }

    void radioChoices()
    {
        QFETCH(int, lpi);
        if (lpi == 100)
            QTest::mouseClick(radio(200), Qt::LeftButton);
        QTest::mouseClick(radio(lpi), Qt::LeftButton);
        for (int other : {100, 150, 200})
            QCOMPARE(radio(other)->isChecked(), other == lpi);
        clickPrint();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
        QCOMPARE(int(m_recorder->documents()[0].lines.size()), int(8.5 * lpi) + 1);
    }

    // The heading's letter reaches the choice made without changing it,
    // and the arrow keys then choose, as in any radio group; what prints
    // is the grating checked.
    void gratingChoiceByKeyboard_data()
    {
        QTest::addColumn<int>("clicked"); // chosen with the mouse first
        QTest::addColumn<QString>("keys"); // after Alt+G: d = Down, u = Up, s = Space
        QTest::addColumn<int>("chosen");
        QTest::addRow("Alt+G keeps 200") << 200 << "" << 200;
        QTest::addRow("Alt+G keeps 150") << 150 << "" << 150;
        QTest::addRow("down from 100") << 100 << "d" << 150;
        QTest::addRow("down twice") << 100 << "dd" << 200;
        QTest::addRow("down past the last") << 200 << "d" << 200;
        QTest::addRow("up from 200") << 200 << "u" << 150;
        QTest::addRow("space keeps the choice") << 150 << "s" << 150;
    }

    void gratingChoiceByKeyboard()
    {
        QFETCH(int, clicked);
        QFETCH(QString, keys);
        QFETCH(int, chosen);
        QTest::mouseClick(radio(clicked), Qt::LeftButton);
        dpiEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form.get(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(radio(clicked)));
        // No click is on its way either (a label clicks its buddy a moment later).
        for (int lpi : {100, 150, 200})
            QVERIFY(!radio(lpi)->isDown());
        for (QChar k : keys)
            QTest::keyClick(QApplication::focusWidget(), k == 'd' ? Qt::Key_Down : k == 'u' ? Qt::Key_Up : Qt::Key_Space);
        for (int lpi : {100, 150, 200})
            QCOMPARE(radio(lpi)->isChecked(), lpi == chosen);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(radio(chosen)));
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        // What the run wrote is read once it is over, never while it writes.
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
        QCOMPARE(int(m_recorder->documents()[0].lines.size()), int(8.5 * chosen) + 1);
    }

    // No way of unchecking leaves the group without a choice, and Tab goes
    // to the choice however it was made.
    void gratingChoiceIsNeverEmpty()
    {
        QRadioButton *choice = radio(150);
        QTest::mouseClick(choice, Qt::LeftButton);
        QTest::mouseClick(choice, Qt::LeftButton);
        choice->setChecked(false);
        choice->toggle();
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(choice);
        QVERIFY(node && node->actionInterface());
        node->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTest::keyClick(choice, Qt::Key_Space);
        QVERIFY(choice->isChecked());
        QVERIFY(!radio(100)->isChecked() && !radio(200)->isChecked());

        // Chosen by an assistive tool while the focus is elsewhere.
        dpiEdit()->setFocus(Qt::TabFocusReason);
        node = QAccessible::queryAccessibleInterface(radio(200));
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(radio(200)->isChecked());
        copies()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(radio(200)));
    }

    void copiesBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keys"); // after typing: u = Up, d = Down, t = leave by Tab
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("documents");
        QTest::addRow("25 read as typed") << "25" << "" << "25" << 25;
        QTest::addRow("zero prints nothing") << "0" << "" << "0" << 0;
        QTest::addRow("cleared prints one") << "" << "" << "" << 1;
        QTest::addRow("a lone sign prints one") << "-" << "" << "-" << 1;
        QTest::addRow("three letters keep two") << "123" << "" << "12" << 12;
        QTest::addRow("letters refused") << "2x" << "" << "2" << 2;
        QTest::addRow("a sign after a digit refused") << "2-" << "" << "2" << 2;
        QTest::addRow("a sign between digits refused") << "1-2" << "" << "12" << 12;
        QTest::addRow("leaving pulls 25 to 20") << "25" << "t" << "20" << 20;
        QTest::addRow("leaving pulls 0 to 1") << "0" << "t" << "1" << 1;
        QTest::addRow("leaving pulls -5 to 1") << "-5" << "t" << "1" << 1;
        QTest::addRow("leaving keeps 7") << "7" << "t" << "7" << 7;
        QTest::addRow("up from 20 stays 20") << "20" << "u" << "20" << 20;
        QTest::addRow("up from 25 pulls to 20") << "25" << "u" << "20" << 20;
        QTest::addRow("down from 1 stays 1") << "1" << "d" << "1" << 1;
        QTest::addRow("up from 4") << "4" << "uu" << "6" << 6;
        QTest::addRow("down from 0 pulls to 1") << "0" << "d" << "1" << 1;
    }

    void copiesBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, documents);
        retype(copies(), typed);
        for (QChar k : keys) {
            if (k == 'u')
                QTest::keyClick(copies(), Qt::Key_Up);
            else if (k == 'd')
                QTest::keyClick(copies(), Qt::Key_Down);
            else
                QTest::keyClick(copies(), Qt::Key_Tab);
        }
        QCOMPARE(copies()->text(), shown);
        clickPrint();
        QCOMPARE(int(m_recorder->documents().size()), documents);
    }

    void copiesBoxBeepsAtLetters()
    {
        QSignalSpy refused(copies(), &SpinEdit::keyRefused);
        copies()->setFocus();
        QTest::keyClicks(copies(), "a.");
        QCOMPARE(refused.count(), 2);
        QTest::keyClick(copies(), Qt::Key_Home);
        QTest::keyClicks(copies(), "+");
        QCOMPARE(refused.count(), 2);
        QCOMPARE(copies()->text(), QString("+1"));
        // A sign where it leaves no number is refused as a letter is.
        QTest::keyClick(copies(), Qt::Key_End);
        QTest::keyClicks(copies(), "-");
        QCOMPARE(refused.count(), 3);
        QCOMPARE(copies()->text(), QString("+1"));
    }

    void printReadsTheFieldsAsShown()
    {
        QTest::mouseClick(radio(150), Qt::LeftButton);
        retype(copies(), "3");
        retype(dpiEdit(), "01200");
        clickPrint();
        // Neither field lost the focus, so neither was rewritten.
        QVERIFY(dpiEdit()->hasFocus());
        QCOMPARE(dpiEdit()->text(), QString("01200"));
        QCOMPARE(m_recorder->documents().size(), size_t(3));
        const auto doc = m_recorder->documents()[1];
        QCOMPARE(doc.dotsPerInch, 1200);
        QCOMPARE(int(doc.lines.size()), 1276);
        QCOMPARE(doc.lines[1].x0, 8);
        QCOMPARE(doc.lines[1].y1, 13200);
    }

    void landscapeGivesTheLandscapePlan()
    {
        m_printer.orientation = Orientation::Landscape;
        clickPrint();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
        QCOMPARE(int(m_recorder->documents()[0].lines.size()), 1101);
        QCOMPARE(m_recorder->documents()[0].lines[0].y1, 5100);
    }

    void failureShowsAnErrorBoxAndTheWindowCarriesOn_data()
    {
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<bool>("printerFails");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addRow("printer fails") << "600" << true << "The printer stopped responding." << "Printing Failed";
        QTest::addRow("lone minus reads 100 DPI") << "-" << false << "100 DPI" << "Printing Failed";
        QTest::addRow("empty field says so") << "" << false << "The printer resolution is empty." << "Error";
    }

    void failureShowsAnErrorBoxAndTheWindowCarriesOn()
    {
        QFETCH(QString, dpi);
        QFETCH(bool, printerFails);
        QFETCH(QString, message);
        QFETCH(QString, title);
        retype(dpiEdit(), dpi);
        m_recorder->failAtSend = printerFails ? 1 : 0;
        MessageBoxAnswerer boxes;
        clickPrint();
        const QString shown = boxes.text();
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(boxes.titles().value(0), title);
        QVERIFY(m_form->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Still usable: a good resolution prints.
        m_recorder->failAtSend = 0;
        m_recorder->clear();
        retype(dpiEdit(), "600");
        clickPrint();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
    }

    void resolutionTooltipTellsTheGrating()
    {
        QTest::mouseClick(radio(150), Qt::LeftButton);
        retype(dpiEdit(), "1000");
        QCOMPARE(dpiTooltip(),
                 QString("1000 DPI, 150 LPI: lines every 6 dots, 166.7 lines per inch (not 150), 1276 lines over 7.65 in\n"
                         "Grating period: 152.4 µm, 6.56 lines/mm"));
        QTest::mouseClick(radio(100), Qt::LeftButton);
        QVERIFY2(dpiTooltip().startsWith("1000 DPI, 100 LPI: lines every 10 dots, exactly 100"),
                 qPrintable(dpiEdit()->toolTip()));
        retype(dpiEdit(), "150");
        QVERIFY2(dpiTooltip().contains("at least 200 DPI"), qPrintable(dpiEdit()->toolTip()));
    }

    void previewShowsThePageWithItsWords()
    {
        m_printer.orientation = Orientation::Landscape;
        QTest::mouseClick(radio(200), Qt::LeftButton);
        QTest::mouseClick(part<QToolButton>("previewBtn"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<PreviewDialog *>(QApplication::activeModalWidget())));
        const QString words = dialog->findChild<QLabel *>("SummaryLabel")->text();
        auto *preview = dialog->findChild<PagePreview *>();
        auto *zoomIn = dialog->findChild<QPushButton *>("ZoomInBtn");
        for (int i = 0; i < 20; ++i)
            QTest::mouseClick(zoomIn, Qt::LeftButton);
        const QSize paper = preview->size();
        dialog->reject();
        // Closed, it is gone.
        QTRY_VERIFY(m_form->findChildren<PreviewDialog *>().isEmpty());
        // The last of the paper's 2201 would begin on its edge: 2200 print.
        QCOMPARE(words, QString("600 DPI, 200 LPI: lines every 3 dots, exactly 200 lines per inch, 2200 lines over 10.99 in\n"
                                 "Grating period: 127 µm, 7.87 lines/mm"));
        // Zoomed in all the way, every dot of the landscape sheet is many pixels wide.
        QCOMPARE(paper, QSize(11 * 600, 8.5 * 600) * 16);
        QVERIFY(m_recorder->documents().empty()); // previewing prints nothing
    }

    // One gesture, one run: a click during a run, or within the double-click
    // interval after it, starts nothing; a held shortcut does not repeat.
    void doubleClickPrintsOnce()
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(400);
        auto *print = part<QToolButton>("printBtn");
        QTest::mouseClick(print, Qt::LeftButton);
        QTest::mouseClick(print, Qt::LeftButton); // during the run
        waitForRun();
        QTest::mouseClick(print, Qt::LeftButton); // the same double click, after the run
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
        // Presses of the shortcut less than a second apart are one gesture,
        // since a busy X server's repeats can come as presses of their own.
        QTest::qWait(1100);
        QTest::keyPress(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        waitForRun();
        QTest::qWait(450);
        for (int i = 0; i < 3; ++i) // the key held down
            QTest::simulateEvent(m_form.get(), true, Qt::Key_P, Qt::ControlModifier, QString(), true);
        QTest::keyRelease(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(2));
    }

    // While a run goes on the window paints and answers; Stop asks, then
    // stops after the copy being sent and says how many went where.
    void stopAsksThenStopsAfterTheCopy()
    {
        std::atomic<int> begun{0};
        m_recorder->onSend = [&] {
            ++begun;
            QThread::msleep(40);
        };
        retype(copies(), "20");
        QTest::mouseClick(part<QToolButton>("printBtn"), Qt::LeftButton);
        QVERIFY(m_form->isPrinting());
        auto *stop = part<QToolButton>("StopBtn");
        QTRY_VERIFY(begun >= 3);
        QVERIFY(stop->isVisible());
        QVERIFY(!part<QToolButton>("printSetUpBtn")->isEnabled());
        int painted = 0;
        struct PaintCounter : QObject {
            int *count;
            bool eventFilter(QObject *, QEvent *e) override { *count += e->type() == QEvent::Paint; return false; }
        } counter;
        counter.count = &painted;
        auto *status = part<QLabel>("StatusLabel");
        status->installEventFilter(&counter);
        QTRY_VERIFY(painted > 0); // the progress repaints while the run goes on
        QVERIFY2(status->accessibleName().startsWith("Printing to \"recorder\""), qPrintable(status->accessibleName()));
        // In whole words, the copy being sent, and a bar of the copies sent.
        QVERIFY2(QRegularExpression("^Printing copy \\d+ of 20…$").match(status->text()).hasMatch(),
                 qPrintable(status->text()));
        auto *progress = part<QProgressBar>("RunProgressBar");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->maximum(), 20);
        QTRY_VERIFY(progress->value() >= 3);

        // Every status shown, as it is set: the words change with its tooltip.
        QStringList shown;
        struct StatusWatch : QObject {
            QLabel *status;
            QStringList *shown;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::ToolTipChange)
                    *shown << status->text();
                return false;
            }
        } watch;
        watch.status = status;
        watch.shown = &shown;
        status->installEventFilter(&watch);
        MessageBoxAnswerer boxes([](const QStringList &) { return QStringLiteral("StopPrintingBtn"); });
        QTest::mouseClick(stop, Qt::LeftButton);
        waitForRun();
        status->removeEventFilter(&watch);
        const QString whileStopping = shown.filter("Stopping").value(0);
        QCOMPARE(whileStopping, QString("Stopping after this copy…"));
        QVERIFY(!progress->isVisible());
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.text().startsWith("Stop printing after the copy being sent?"), qPrintable(boxes.text()));
        const int printed = int(m_recorder->documents().size());
        QVERIFY2(printed >= 3 && printed < 20, qPrintable(QString::number(printed)));
        QCOMPARE(begun.load(), printed); // none begun and dropped
        QCOMPARE(status->accessibleName(), QString("Stopped: %1 of the 20 copies went to \"recorder\"; the others "
                                                   "were not sent.").arg(printed));
        QCOMPARE(status->text(), QString("Stopped: %1 of 20 copies sent").arg(printed));
        QVERIFY(status->heightForWidth(status->width()) <= status->height()); // whole, in its place
        QVERIFY(!stop->isVisible());
    }

    // After a run the window says where the copies went, and the Print
    // button's tooltip names the printer.
    void saysWhereTheCopiesWent()
    {
        retype(copies(), "3");
        clickPrint();
        QCOMPARE(part<QLabel>("StatusLabel")->accessibleName(), QString("3 copies went to \"recorder\"."));
        QCOMPARE(part<QLabel>("StatusLabel")->text(), QString("3 copies sent to recorder"));
        QVERIFY(part<QLabel>("StatusLabel")->heightForWidth(part<QLabel>("StatusLabel")->width())
                <= part<QLabel>("StatusLabel")->height());
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), part<QToolButton>("printBtn")->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(part<QToolButton>("printBtn"), &hover);
        QCOMPARE(part<QToolButton>("printBtn")->toolTip(), QString("Print Grating (Ctrl+P)\nPrints to \"recorder\"."));
    }

    // Exit during a run, by its button or the window's close button, asks
    // first; keeping on prints every copy.
    void exitDuringARunAsks()
    {
        m_recorder->onSend = [] { QThread::msleep(40); };
        retype(copies(), "20");
        dpiEdit()->setFocus();
        QTest::mouseClick(part<QToolButton>("printBtn"), Qt::LeftButton);
        QVERIFY(m_form->isPrinting());
        MessageBoxAnswerer boxes([](const QStringList &) { return QStringLiteral("KeepPrintingBtn"); });
        QTest::mouseClick(part<QToolButton>("exitBtn"), Qt::LeftButton);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY(!m_form->close());
        QTRY_COMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.text().startsWith("Stop printing after the copy being sent?"), qPrintable(boxes.text()));
        QVERIFY(m_form->isPrinting() && m_form->isVisible());
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(20));
    }

    void shortcutsRunTheCommands()
    {
        dpiEdit()->setFocus();
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(1));
        // The field kept the focus and its text.
        QVERIFY(dpiEdit()->hasFocus());
        QCOMPARE(dpiEdit()->text(), QString("600"));

        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(qobject_cast<PreviewDialog *>(QApplication::activeModalWidget()));
        QApplication::activeModalWidget()->close();
    }

    // A printer that says it prints at another resolution than the one
    // typed is never printed to without asking first.
    void resolutionMismatchAsksFirst_data()
    {
        QTest::addColumn<int>("lpi");
        QTest::addColumn<QList<int>>("printerDpis");
        QTest::addColumn<QString>("answer");   // button to press, empty: no question expected
        QTest::addColumn<int>("printedAt");     // 0: nothing printed
        QTest::addRow("supported, no question") << 200 << QList<int>{300, 600, 1200} << "" << 600;
        QTest::addRow("300 printer at 200 lpi, cancel") << 200 << QList<int>{300} << "qt_msgbox_cancel" << 0;
        QTest::addRow("300 printer at 200 lpi, print anyway") << 200 << QList<int>{300} << "PrintAnywayBtn" << 600;
        QTest::addRow("300 printer at 100 lpi, use its resolution") << 100 << QList<int>{300} << "UsePrinterResolutionBtn" << 300;
    }

    void resolutionMismatchAsksFirst()
    {
        QFETCH(int, lpi);
        QFETCH(QList<int>, printerDpis);
        QFETCH(QString, answer);
        QFETCH(int, printedAt);
        m_recorder->setReportedResolution(PrinterResolution::square(printerDpis.first(), printerDpis));
        QTest::mouseClick(radio(lpi), Qt::LeftButton);
        if (!answer.isEmpty())
            // Hovering asks the printer again; the tooltip then knows.
            QTRY_VERIFY2(dpiTooltip().contains("This printer prints at 300 DPI, not 600"), qPrintable(dpiTooltip()));
        QStringList buttons;
        QString whole;
        MessageBoxAnswerer boxes([&](const QStringList &names) {
            buttons = names;
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                whole = box->text() + ' ' + box->informativeText();
            return answer == "qt_msgbox_cancel" ? QString() : answer;
        });
        clickPrint();
        QCOMPARE(boxes.texts().size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QVERIFY2(boxes.text().contains("prints at 300 DPI, not at the 600 DPI entered"), qPrintable(boxes.text()));
            // One sentence pair: the printer said once, then the lines and advice that holds.
            QVERIFY2(whole.count("prints at 300 DPI") == 1, qPrintable(whole));
            if (whole.contains(" wide, 100 lines per inch."))
                QVERIFY2(!whole.contains("to print exactly 100 lines per inch"), qPrintable(whole));
            // Only a resolution that prints the grating exactly is offered.
            QCOMPARE(buttons.contains("UsePrinterResolutionBtn"), lpi == 100);
        }
        QCOMPARE(int(m_recorder->documents().size()), printedAt ? 1 : 0);
        if (printedAt) {
            QCOMPARE(m_recorder->documents()[0].dotsPerInch, printedAt);
            QCOMPARE(dpiEdit()->text(), QString::number(printedAt));
        }
    }

    // The same through the real scheduler: its 300 DPI queue at 200 LPI
    // with 600 typed asks, and cancelling sends nothing.
    void realPrinterOfAnotherResolutionAsks()
    {
        CupsQueue cups;
        QVERIFY(cups.isRunning());
        m_printer.queue = "raster-300";
        m_form = std::make_unique<MainWindow>(m_printer, m_cupsPrinters);
        m_form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTest::mouseClick(radio(200), Qt::LeftButton);
        const int before = int(cups.documents(QStringLiteral("*")).size());
        MessageBoxAnswerer boxes([](const QStringList &) { return QString(); }); // the default: Cancel
        clickPrint();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(cups.waitUntilIdle());
        QCOMPARE(int(cups.documents(QStringLiteral("*")).size()), before);
    }

    // The preview zooms around what matters: the dot under the mouse stays
    // under it, the buttons keep the printable corner, where the lines
    // start, in view, and lines finer than a pixel show as their grey.
    void previewZoomsWhereTheLinesAre()
    {
        const PreviewPage page = previewPage();
        PreviewDialog dialog(page, "words", m_form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PagePreview *sheet = dialog.preview();
        QWidget *view = dialog.view()->viewport();

        // At the fit zoom the ruled part of the sheet is one even grey: a
        // line every 6 dots inks a sixth of it.
        QVERIFY(sheet->zoom() < 1);
        const QImage fit = sheet->grab().toImage();
        const QRect ruled = QRectF(QRectF(page.ruled().translated(-page.paper.topLeft())).topLeft() * sheet->zoom(),
                                   QSizeF(page.ruled().size()) * sheet->zoom()).toAlignedRect().adjusted(2, 2, -2, -2);
        QSet<int> greys;
        for (int y = ruled.top(); y < ruled.bottom(); y += 7)
            for (int x = ruled.left(); x < ruled.right(); x += 5)
                greys << qGray(fit.pixel(x, y));
        QCOMPARE(greys, QSet<int>{qRound(255 * (1 - 1.0 / 6))});

        // From one dot a pixel, where the sheet is larger than the view
        // (smaller, it sits in the middle, wherever the mouse is).
        dialog.zoomBy(1 / sheet->zoom());
        auto dotUnder = [&](QPoint at) { return QPointF(sheet->mapFrom(view, at)) / sheet->zoom(); };
        const QPoint mouse(view->width() / 3, view->height() / 4);
        const QPointF before = dotUnder(mouse);
        for (int i = 0; i < 3; ++i) {
            QWheelEvent wheel(mouse, view->mapToGlobal(mouse), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view, &wheel);
        }
        QVERIFY(sheet->zoom() > 4);
        const QPointF after = dotUnder(mouse);
        QVERIFY2((after - before).manhattanLength() < 2, qPrintable(QString("%1,%2 -> %3,%4")
            .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));

        // Back to the whole sheet, then in by the button: the corner stays in view.
        dialog.zoomToFit();
        auto *zoomIn = dialog.findChild<QPushButton *>("ZoomInBtn");
        for (int i = 0; i < 8; ++i)
            QTest::mouseClick(zoomIn, Qt::LeftButton);
        const QPoint corner = sheet->mapTo(view, (-QPointF(page.paper.topLeft()) * sheet->zoom()).toPoint());
        QVERIFY2(view->rect().contains(corner), qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
    }

    // The preview opens showing the whole sheet, zooms out no further than
    // that, and its underlined letters work beside the zoom keys.
    void previewOpensAtTheWholeSheet()
    {
        // The program's English plural forms, as it loads them.
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/diffraction-grating_en.qm")));
        QCoreApplication::installTranslator(&english);
        auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        PreviewDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<PreviewDialog *>(QApplication::activeModalWidget())));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        PagePreview *sheet = dialog->preview();
        const qreal opened = sheet->zoom();
        auto button = [&](const QString &caption) {
            for (auto *b : dialog->findChildren<QPushButton *>())
                if (b->text() == caption)
                    return b;
            qFatal("no button %s", qPrintable(caption));
        };
        QTest::mouseClick(button("&Fit Page"), Qt::LeftButton);
        QCOMPARE(sheet->zoom(), opened);
        // The whole sheet is in view.
        QWidget *view = dialog->view()->viewport();
        QTRY_VERIFY2(sheet->width() <= view->width() && sheet->height() <= view->height(),
                     qPrintable(QString("%1x%2 in %3x%4 of %5x%6").arg(sheet->width()).arg(sheet->height())
                                    .arg(dialog->view()->maximumViewportSize().width()).arg(dialog->view()->maximumViewportSize().height())
                                    .arg(view->width()).arg(view->height())));
        QVERIFY(sheet->width() >= view->width() - 1 || sheet->height() >= view->height() - 1);

        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(button("Zoom &Out"), Qt::LeftButton);
        QCOMPARE(sheet->zoom(), opened);

        struct Key {
            QKeySequence keys;
            qreal factor;
        };
        const Key keys[] = {{QKeySequence(Qt::ALT | Qt::Key_I), 2},
                            {QKeySequence(QKeySequence::ZoomIn), 4},
                            {QKeySequence(Qt::ALT | Qt::Key_O), 2},
                            {QKeySequence(QKeySequence::ZoomOut), 1}};
        for (const Key &key : keys) {
            QTest::keySequence(dialog, key.keys);
            QTRY_COMPARE(sheet->zoom(), opened * key.factor);
        }
        QTest::mouseClick(button("&Actual Dots"), Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLabel *>("ZoomWordsLabel")->text(),
                 QString("Zoom 100%: each printer dot is 1 screen pixel wide."));
        dialog->close();
    }

    // The preview's keys: Ctrl+= zooms in as Ctrl++ does, Home and End go to
    // the top and the bottom of the sheet; its Print button prints what it
    // shows and closes it.
    void previewKeysAndPrint()
    {
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        PreviewDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_form->findChild<PreviewDialog *>()) && dialog->isVisible());
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        PagePreview *sheet = dialog->preview();
        const qreal fit = sheet->zoom();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(dialog));
        QTest::keyClick(dialog, Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(sheet->zoom(), 2 * fit);
        QTest::keyClick(dialog, Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(sheet->zoom(), 4 * fit);
        QScrollBar *down = dialog->view()->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        QTest::keyClick(dialog, Qt::Key_End);
        QCOMPARE(down->value(), down->maximum());
        QTest::keyClick(dialog, Qt::Key_Home);
        QCOMPARE(down->value(), down->minimum());

        auto *print = dialog->findChild<QPushButton *>("PreviewPrintBtn");
        QCOMPARE(print->text(), QString("&Print Grating"));
        QTest::mouseClick(print, Qt::LeftButton);
        waitForRun();
        QTRY_VERIFY(m_form->findChildren<PreviewDialog *>().isEmpty());
        QCOMPARE(m_recorder->documents().size(), size_t(1));
    }

    // Actual Dots is one of the screen's own pixels a dot, at any scale
    // (this test runs again with QT_SCALE_FACTOR=2), and says so.
    void previewActualDotsAtTheScreensScale()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/i18n/diffraction-grating_en.qm")));
        QCoreApplication::installTranslator(&english);
        auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });
        PreviewDialog dialog(previewPage(), "words", m_form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const qreal ratio = dialog.devicePixelRatioF();
        const QByteArray wanted = qgetenv("EXPECTED_PIXEL_RATIO");
        if (!wanted.isEmpty())
            QCOMPARE(ratio, wanted.toDouble());
        QTest::mouseClick(dialog.findChild<QPushButton *>("ActualDotsBtn"), Qt::LeftButton);
        QCOMPARE(dialog.preview()->zoom() * ratio, 1.0);
        QCOMPARE(dialog.findChild<QLabel *>("ZoomWordsLabel")->text(),
                 QString("Zoom 100%: each printer dot is 1 screen pixel wide."));
        // A line a dot wide is one device pixel of ink, its neighbours paper.
        const QImage shown = dialog.preview()->grab().toImage();
        QCOMPARE(shown.devicePixelRatio(), ratio);
        dialog.zoomBy(2);
        QCOMPARE(dialog.findChild<QLabel *>("ZoomWordsLabel")->text(),
                 QString("Zoom 200%: each printer dot is 2 screen pixels wide."));
    }

    // Where the whole sheet shows the lines too faint to see, the words say so.
    void previewSaysWhenTheLinesAreTooFineToShow_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("tooFine");
        QTest::addRow("600 DPI, a sixth inked") << 600 << false;
        QTest::addRow("9600 DPI, a 96th inked") << 9600 << true;
    }

    void previewSaysWhenTheLinesAreTooFineToShow()
    {
        QFETCH(int, dpi);
        QFETCH(bool, tooFine);
        PreviewDialog dialog(previewPage(dpi), "words", m_form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString words = dialog.findChild<QLabel *>("ZoomWordsLabel")->text();
        QCOMPARE(words.contains("too fine to show at this zoom"), tooFine);
        QVERIFY2(words.contains("Zoom in to see them"), qPrintable(words));
        for (int i = 0; i < 20 && dialog.preview()->zoom() * dialog.devicePixelRatioF() < 1; ++i)
            dialog.zoomBy(2);
        QVERIFY(!dialog.findChild<QLabel *>("ZoomWordsLabel")->text().contains("too fine"));
    }

    void previewOfARefusedPlanOpensNothing()
    {
        retype(dpiEdit(), "150");
        QString shown;
        bool dialogSeen = false;
        QTimer::singleShot(0, this, [&] {
            dialogSeen = qobject_cast<PreviewDialog *>(QApplication::activeModalWidget()) != nullptr;
            shown = closeNextMessageBox();
        });
        QTest::mouseClick(part<QToolButton>("previewBtn"), Qt::LeftButton);
        QVERIFY2(shown.contains("150 DPI") && shown.contains("at least 200 DPI"), qPrintable(shown));
        QVERIFY(!dialogSeen);
        QVERIFY(m_form->findChildren<PreviewDialog *>().isEmpty());
    }

    void escapedFailureIsReported()
    {
        struct Thrower : QObject {
            bool event(QEvent *) override { throw PrintError("escaped from an event handler"); }
        } thrower;
        QString shown;
        QTimer::singleShot(0, this, [&] { shown = closeNextMessageBox(); });
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&thrower, &event);
        QCOMPARE(shown, QString("escaped from an event handler"));
    }

    // Printer setup and Print with the real printer, through the private
    // scheduler: the dialog lists its queue, and its choice of landscape
    // reaches the printed page.
    void setupThenPrintForReal()
    {
        CupsQueue cups;
        QVERIFY(cups.isRunning());
        m_form = std::make_unique<MainWindow>(m_printer, m_cupsPrinters);
        m_form->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

        QTest::mouseClick(part<QToolButton>("printSetUpBtn"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData("grating") >= 0);
        QStringList listed;
        for (int i = 0; i < combo->count(); ++i)
            listed << combo->itemText(i);
        combo->setCurrentIndex(combo->findData("grating"));
        QTest::mouseClick(dialog->findChild<QRadioButton *>("LandscapeRad"), Qt::LeftButton);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY2(listed.contains("grating") && listed.contains("PDF file"), qPrintable(listed.join(", ")));
        QCOMPARE(m_printer.queue, QString("grating"));
        QCOMPARE(m_printer.orientation, Orientation::Landscape);

        const int before = int(cups.documents().size());
        retype(copies(), "2");
        clickPrint();
        QVERIFY(cups.waitUntilIdle());
        const QStringList printed = cups.documents().mid(before);
        QCOMPARE(printed.size(), 2);
        for (const QString &doc : printed)
            QCOMPARE(CupsQueue::pageCount(doc), 1);
    }

    // Printer setup shows what each printer says of its resolution.
    void setupShowsThePrintersResolution_data()
    {
        QTest::addColumn<QString>("queue"); // empty: the PDF file
        QTest::addColumn<QString>("shown");
        QTest::addRow("three modes") << "raster-gs" << "600 DPI (it can also print at 300 or 1200 DPI)";
        QTest::addRow("one mode") << "raster-300" << "300 DPI";
        QTest::addRow("raw queue") << "grating" << "not reported";
        QTest::addRow("PDF file") << "" << "not reported";
    }

    void setupShowsThePrintersResolution()
    {
        QFETCH(QString, queue);
        QFETCH(QString, shown);
        CupsQueue cups;
        QVERIFY(cups.isRunning());
        PrinterCatalog printers;
        PrinterSetupDialog dialog(printers);
        QString words;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(dialog.isVisible());
            auto *combo = dialog.findChild<QComboBox *>("PrinterCombo");
            QTRY_VERIFY(combo->findData("grating") >= 0);
            combo->setCurrentIndex(queue.isEmpty() ? combo->count() - 1 : combo->findData(queue));
            auto *label = dialog.findChild<QLineEdit *>("ResolutionLabel");
            QTRY_VERIFY(!label->text().contains("…"));
            words = label->text();
            dialog.reject();
        });
        dialog.execute(m_printer);
        QCOMPARE(words, shown);
    }

    // Opens printer setup from the toolbar, as a person would.
    QDialog *openSetup()
    {
        QTest::mouseClick(part<QToolButton>("printSetUpBtn"), Qt::LeftButton);
        QDialog *dialog = m_form->findChild<PrinterSetupDialog *>();
        for (int i = 0; i < 100 && !(dialog && dialog->isVisible()); ++i) {
            QTest::qWait(50);
            dialog = m_form->findChild<PrinterSetupDialog *>();
        }
        if (!dialog)
            qFatal("no printer setup");
        return dialog;
    }
    static void chooseButton(QMessageBox *box, const QString &answer)
    {
        for (QAbstractButton *b : box->buttons()) {
            if (b->text().remove('&') == answer)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    }

private slots:
    // A PDF file that exists is replaced only once the person has said so,
    // whether typed without ".pdf" or typed whole.
    void existingFileIsReplacedOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("typed"); // in the folder
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("answer"); // empty: no question
        QTest::addColumn<bool>("accepted");
        QTest::addRow("typed without .pdf, replace") << "notes" << true << "Replace" << true;
        QTest::addRow("typed whole, cancel") << "notes.pdf" << true << "Cancel" << false;
        QTest::addRow("a new file, no question") << "fresh" << false << "" << true;
    }

    void existingFileIsReplacedOnlyWhenAsked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, exists);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        QTemporaryDir folder;
        const QString file = folder.filePath(typed.endsWith(".pdf") ? typed : typed + ".pdf");
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        QDialog *dialog = openSetup();
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData(QString()) >= 0 && combo->count() > 0);
        QTRY_VERIFY(!dialog->findChild<QLineEdit *>("ResolutionLabel")->text().contains("…"));
        combo->setCurrentIndex(combo->findData(QString()));
        retype(dialog->findChild<QLineEdit *>("FileEdit"), folder.filePath(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (!answer.isEmpty()) {
            QMessageBox *question = nullptr;
            QTRY_VERIFY((question = dialog->findChild<QMessageBox *>("ReplaceQuestion")) && question->isVisible());
            QVERIFY2(question->text().contains(QFileInfo(file).fileName()), qPrintable(question->text()));
            QVERIFY(dialog->isVisible());
            // Cancel is the default: Enter alone replaces nothing.
            QCOMPARE(question->defaultButton()->text().remove('&'), QString("Cancel"));
            chooseButton(question, answer);
        }
        QTRY_COMPARE(dialog->isVisible(), !accepted);
        QCOMPARE(m_printer.fileName, accepted ? file : QString());
        if (!accepted)
            dialog->reject();
        if (exists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("kept"));
        }
    }

    // A PDF file chosen in an earlier run of the program, which exists now,
    // is replaced only once the person says so in this run; Cancel (the
    // default) prints nothing and leaves the file as it was.
    void rememberedFileIsReplacedOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("answer"); // empty: no question
        QTest::addRow("after a restart, Enter cancels") << true << "Cancel";
        QTest::addRow("after a restart, replace") << true << "Replace";
        QTest::addRow("confirmed in setup in this run") << false << "";
    }

    void rememberedFileIsReplacedOnlyWhenAsked()
    {
        QFETCH(bool, restart);
        QFETCH(QString, answer);
        QTemporaryDir folder;
        const QString file = folder.filePath("notes.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        // Chosen in setup, which asks about the file that exists.
        QDialog *dialog = openSetup();
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData(QString()) >= 0 && combo->count() > 0);
        QTRY_VERIFY(!dialog->findChild<QLineEdit *>("ResolutionLabel")->text().contains("…"));
        combo->setCurrentIndex(combo->findData(QString()));
        retype(dialog->findChild<QLineEdit *>("FileEdit"), folder.filePath("notes"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QMessageBox *question = nullptr;
        QTRY_VERIFY((question = dialog->findChild<QMessageBox *>("ReplaceQuestion")) && question->isVisible());
        chooseButton(question, "Replace");
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(m_printer.fileName, file);

        if (restart) {
            m_form.reset();
            m_printer = SelectedPrinter();
            m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder->targets());
            m_form->showCentred();
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
            QCOMPARE(m_printer.fileName, file);
        }
        m_recorder->clear();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier);
        if (!answer.isEmpty()) {
            question = nullptr;
            QTRY_VERIFY((question = m_form->findChild<QMessageBox *>("ReplaceQuestion")) && question->isVisible());
            QCOMPARE(question->windowModality(), Qt::WindowModal);
            QCOMPARE(question->text(), QString("\"notes.pdf\" already exists. Do you want to replace it?"));
            QCOMPARE(question->defaultButton()->text().remove('&'), QString("Cancel"));
            QVERIFY(!m_form->isPrinting());
            const QPointer<QMessageBox> asked = question;
            if (answer == "Cancel")
                QTest::keyClick(question, Qt::Key_Return);
            else
                chooseButton(question, answer);
            QTRY_VERIFY(!asked || !asked->isVisible());
        }
        waitForRun();
        const bool printed = answer != "Cancel";
        QCOMPARE(m_recorder->documents().size(), size_t(printed ? 1 : 0));
        const QString status = part<QLabel>("StatusLabel")->text();
        if (!printed) {
            QCOMPARE(status, QString("Nothing printed: the file was kept"));
            QCOMPARE(part<QLabel>("StatusLabel")->accessibleName(), QString("Nothing printed: \"notes.pdf\" was kept as it is."));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("kept"));
        }
        // Asked once: the next Print replaces what this run wrote or was let replace.
        if (printed) {
            m_recorder->clear();
            QTest::qWait(300); // a separate gesture, not part of the first
            clickPrint();
            QVERIFY(!m_form->findChild<QMessageBox *>("ReplaceQuestion"));
            QVERIFY2(m_recorder->documents().size() == 1, qPrintable(part<QLabel>("StatusLabel")->text()));
        }
    }

    // Browsing to a file that exists: the file dialog asks, with ".pdf"
    // already added, and OK does not ask a second time.
    void browsedFileIsAskedAboutOnce()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath("notes.pdf");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QDialog *dialog = openSetup();
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData(QString()) >= 0 && combo->count() > 0);
        QTRY_VERIFY(!dialog->findChild<QLineEdit *>("ResolutionLabel")->text().contains("…"));
        combo->setCurrentIndex(combo->findData(QString()));
        QStringList asked;
        QTimer::singleShot(0, this, [&] {
            QFileDialog *files = nullptr;
            auto close = qScopeGuard([&] {
                if (files && files->isVisible())
                    files->reject();
            });
            QTRY_VERIFY((files = dialog->findChild<QFileDialog *>("PdfFileDialog")) && files->isVisible());
            files->setDirectory(folder.path());
            files->selectFile(folder.filePath("notes"));
            // Qt's own question, answered Yes.
            QTimer::singleShot(0, this, [&] {
                QMessageBox *box = nullptr;
                QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
                asked << box->text();
                box->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog *>(files)->accept(); // its Save button
            QTRY_VERIFY(!files->isVisible());
        });
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == "&Browse...")
                QTest::mouseClick(b, Qt::LeftButton);
        }
        QTRY_COMPARE(dialog->findChild<QLineEdit *>("FileEdit")->text(), file);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.value(0).contains("notes.pdf"), qPrintable(asked.join('|')));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(!dialog->findChild<QMessageBox *>("ReplaceQuestion"));
        QCOMPARE(m_printer.fileName, file);
    }

    // The window names the page the next run prints wherever it names the
    // grating, and the grating choice says when the test sheet ignores it.
    void namesThePageInUse()
    {
        m_printer.sheet = SheetKind::TestSheet;
        QDialog *dialog = openSetup();
        dialog->reject();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(m_form->windowTitle(), QString("Create Grating Test Sheet"));
        QCOMPARE(part<QToolButton>("printBtn")->accessibleName(), QString("Print Test Sheet"));
        QCOMPARE(part<QToolButton>("printBtn")->toolTip(), QString("Print Test Sheet (Ctrl+P)"));
        QCOMPARE(part<QToolButton>("previewBtn")->accessibleName(), QString("Preview Test Sheet"));
        for (int lpi : {100, 150, 200}) {
            QVERIFY(!radio(lpi)->isEnabled());
            QVERIFY(radio(lpi)->accessibleDescription().contains("test sheet holds all three gratings"));
        }
        QVERIFY(radio(100)->isChecked()); // kept for the next grating
        QTest::keyClick(m_form.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QDialog *preview = nullptr;
        QTRY_VERIFY((preview = m_form->findChild<PreviewDialog *>()) && preview->isVisible());
        QCOMPARE(preview->windowTitle(), QString("Preview Test Sheet"));
        preview->reject();

        m_printer.sheet = SheetKind::Grating;
        dialog = openSetup();
        dialog->reject();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(m_form->windowTitle(), QString("Create Diffraction Grating"));
        QCOMPARE(part<QToolButton>("printBtn")->toolTip(), QString("Print Grating (Ctrl+P)"));
        QVERIFY(radio(150)->isEnabled() && radio(150)->accessibleDescription().isEmpty());
    }

    // The printer, the page, the paper, its orientation and the resolution
    // come back when the program starts again; with nothing stored, the
    // window starts as it always has.
    void choicesComeBackAfterARestart()
    {
        QDialog *dialog = openSetup();
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData(QString()) >= 0 && combo->count() > 0);
        QTRY_VERIFY(!dialog->findChild<QLineEdit *>("ResolutionLabel")->text().contains("…"));
        combo->setCurrentIndex(combo->findData(QString()));
        retype(dialog->findChild<QLineEdit *>("FileEdit"), "/nonexistent-folder/kept");
        auto *page = dialog->findChild<QComboBox *>("SheetCombo");
        page->setCurrentIndex(page->findData(int(SheetKind::TestSheet)));
        auto *paper = dialog->findChild<QComboBox *>("PaperCombo");
        paper->setCurrentIndex(paper->findData(int(Paper::A4)));
        QTest::mouseClick(dialog->findChild<QRadioButton *>("LandscapeRad"), Qt::LeftButton);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!dialog->isVisible());
        retype(dpiEdit(), "1200");

        // The window closes and a new one starts, reading what was stored.
        m_form.reset();
        m_printer = SelectedPrinter();
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder->targets());
        QCOMPARE(m_printer.fileName, QString("/nonexistent-folder/kept.pdf"));
        QCOMPARE(m_printer.sheet, SheetKind::TestSheet);
        QCOMPARE(m_printer.paper, Paper::A4);
        QCOMPARE(m_printer.orientation, Orientation::Landscape);
        QCOMPARE(dpiEdit()->text(), QString("1200"));

        // Nothing stored: the first start.
        m_form.reset();
        openProgramSettings()->clear();
        m_printer = SelectedPrinter();
        m_form = std::make_unique<MainWindow>(m_printer, *m_printers, m_recorder->targets());
        QCOMPARE(m_printer.fileName, QString());
        QCOMPARE(m_printer.sheet, SheetKind::Grating);
        QCOMPARE(m_printer.paper, Paper::Letter);
        QCOMPARE(m_printer.orientation, Orientation::Portrait);
        QCOMPARE(dpiEdit()->text(), QString("600"));
    }

    // Setup offers the chosen printer's own resolution where the one typed
    // is not one of its own; the field changes only when the offer is taken.
    void setupOffersThePrintersResolution_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("take");
        QTest::addColumn<QString>("offer"); // empty: none
        QTest::addColumn<QString>("after");
        QTest::addRow("taken") << "1000" << "raster-gs" << true << "Use 600 DPI" << "600";
        QTest::addRow("not taken") << "1000" << "raster-gs" << false << "Use 600 DPI" << "1000";
        QTest::addRow("one of its own") << "1200" << "raster-gs" << false << "" << "1200";
        QTest::addRow("not reported") << "1000" << "grating" << false << "" << "1000";
    }

    void setupOffersThePrintersResolution()
    {
        QFETCH(QString, typed);
        QFETCH(QString, queue);
        QFETCH(bool, take);
        QFETCH(QString, offer);
        QFETCH(QString, after);
        CupsQueue cups;
        QVERIFY(cups.isRunning());
        retype(dpiEdit(), typed);
        QDialog *dialog = openSetup();
        auto *combo = dialog->findChild<QComboBox *>("PrinterCombo");
        QTRY_VERIFY(combo->findData(queue) >= 0);
        combo->setCurrentIndex(combo->findData(queue));
        auto *label = dialog->findChild<QLineEdit *>("ResolutionLabel");
        QTRY_VERIFY(!label->text().contains("…") && !label->text().startsWith("asking"));
        auto *use = dialog->findChild<QPushButton *>("UseDpiBtn");
        QCOMPARE(use->isVisible() ? use->text().remove('&') : QString(), offer);
        if (take)
            QTest::mouseClick(use, Qt::LeftButton);
        QCOMPARE(dpiEdit()->text(), typed); // not before OK
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dpiEdit()->text(), after);
    }

    // 0 copies prints nothing and says so.
    void zeroCopiesSaysNothingPrinted()
    {
        retype(copies(), "0");
        QTest::keyClick(copies(), Qt::Key_P, Qt::ControlModifier);
        waitForRun();
        QCOMPARE(m_recorder->documents().size(), size_t(0));
        QTRY_COMPARE(part<QLabel>("StatusLabel")->accessibleName(), QString("Nothing printed: the number of copies is 0."));
        QCOMPARE(part<QLabel>("StatusLabel")->text(), QString("Nothing printed: 0 copies"));
    }

    // F1 opens the About box: the version, the licence and where the
    // manual is; its button opens the manual page or the guide.
    void helpKeyOpensAbout()
    {
        QUrl opened;
        UrlCatcher catcher(&opened);
        for (const char *scheme : {"man", "file"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "catchUrl");
        auto forget = qScopeGuard([] {
            for (const char *scheme : {"man", "file"})
                QDesktopServices::unsetUrlHandler(scheme);
        });
        QString text;
        QTimer::singleShot(0, this, [&] {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = m_form->findChild<QMessageBox *>("AboutBox")) && box->isVisible());
            text = box->text();
            QTest::mouseClick(box->findChild<QPushButton *>("OpenManualBtn"), Qt::LeftButton);
        });
        QTest::keyClick(m_form.get(), Qt::Key_F1);
        // The box is window-modal: the key returns at once, the answer comes later.
        QTRY_VERIFY2(text.contains(QCoreApplication::applicationVersion()) && text.contains("all rights reserved")
                         && text.contains("man diffraction-grating"),
                     qPrintable(text));
        QTRY_VERIFY2(opened == QUrl("man:diffraction-grating(1)")
                     || (opened.isLocalFile() && opened.toLocalFile().endsWith("README.md")),
                 qPrintable(opened.toString()));
    }

    // A screen reader hears what the resolution gives as the field's
    // description, as the tooltip shows it.
    void resolutionDescriptionCarriesTheGrating()
    {
        QTest::mouseClick(radio(150), Qt::LeftButton);
        retype(dpiEdit(), "1000");
        const QString described = QAccessible::queryAccessibleInterface(dpiEdit())->text(QAccessible::Description);
        QVERIFY2(described.contains("166.7 lines per inch (not 150)"), qPrintable(described));
        QCOMPARE(described, dpiTooltip().simplified());
    }

    void setupCancelChangesNothing()
    {
        const QString before = m_printer.queue;
        QTest::mouseClick(part<QToolButton>("printSetUpBtn"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())));
        QTest::mouseClick(dialog->findChild<QRadioButton *>("LandscapeRad"), Qt::LeftButton);
        dialog->reject();
        QCOMPARE(m_printer.queue, before);
        QCOMPARE(m_printer.orientation, Orientation::Portrait);
    }
};

int main(int argc, char *argv[])
{
    // The application's own failure report is part of what is tested.
    Application app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
