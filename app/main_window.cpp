#include "main_window.h"

#include "app/accessibility.h"
#include "app/application.h"
#include "app/button_pictures.h"
#include "app/preview_dialog.h"
#include "app/printer_setup_dialog.h"
#include "app/printer_scale.h"
#include "app/settings.h"
#include "grating/grating_summary.h"
#include "grating/page_layout.h"
#include "grating/preview_page.h"
#include "grating/print_error.h"
#include "grating/sheet.h"
#include "printing/print_document.h"
#include "printing/printer_catalog.h"
#include "printing/selected_printer.h"
#include "ui_main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr QSize kClientSize(324, 113);
// Longer than a key takes to start repeating (660 ms on X by default).
constexpr int kKeyGestureMs = 1000;
// The first question about the printer goes out after the first paint,
// or after this long when the window is not drawn.
constexpr int kFirstQuestionLatestMs = 500;

// Below the copies, where nothing else is: the run's progress and where
// the last one went, in up to two lines of whole words, and under them
// a bar of the copies sent while a run goes on.
constexpr QRect kStatusBounds(222, 70, 98, 32);
constexpr QRect kProgressBounds(226, 104, 94, 6);
// Right of the Preview button: shown only while a run can be stopped.
constexpr QRect kStopBounds(76, 2, 23, 22);

} // namespace

MainWindow::MainWindow(SelectedPrinter &selectedPrinter, PrinterCatalog &printers, PrintJob::TargetMaker makeTarget,
               QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_selectedPrinter(selectedPrinter)
    , m_printers(printers)
    , m_makeTarget(std::move(makeTarget))
{
    installAccessibility();
    useReadableButtonIcons();
    ui->setupUi(this);
    setWindowIcon(applicationIcon());
    setObjectName(QStringLiteral("mainWindow"));
    // Fixed size, minimise but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);

    // The captions size themselves to their text, as auto-sized labels do,
    // so a font a little wider than the one the bounds were made with
    // still shows them whole.
    for (QLabel *label : {ui->dpiLabel, ui->gratingLabel, ui->paperCaption, ui->dpiUnitLabel, ui->copiesLabel})
        label->resize(label->size().expandedTo(label->sizeHint()));
    m_letterCaption = ui->paperCaption->text();
    // What the last run chose; nothing stored, the window as it always starts.
    restorePrinterChoices(m_selectedPrinter);
    if (const int dpi = rememberedDpi())
        ui->dpiEdit->setValue(dpi);
    updatePaperCaption();

    ui->printSetUpBtn->setIcon(speedButtonIcon(ButtonPicture::PrinterSetup));
    ui->printBtn->setIcon(speedButtonIcon(ButtonPicture::Print));
    ui->previewBtn->setIcon(speedButtonIcon(ButtonPicture::Preview));
    ui->exitBtn->setIcon(speedButtonIcon(ButtonPicture::Exit));

    // Every toolbar command is an action of the window, so its shortcut
    // works wherever the focus is; the buttons never take the focus.
    m_setupAction = new QAction(this);
    m_printAction = new QAction(this);
    m_previewAction = new QAction(this);
    m_exitAction = new QAction(this);
    addShortcutAction(m_setupAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &MainWindow::printSetUpBtnClick);
    addShortcutAction(m_printAction, QKeySequence::Print, &MainWindow::printKeyPressed);
    addShortcutAction(m_previewAction, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &MainWindow::previewBtnClick);
    addShortcutAction(m_exitAction, QKeySequence::Quit, &MainWindow::exitBtnClick);
    m_helpAction = new QAction(this);
    addShortcutAction(m_helpAction, QKeySequence::HelpContents, &MainWindow::helpRequested);
    const std::pair<QToolButton *, QAction *> buttons[] = {{ui->printSetUpBtn, m_setupAction},
                                                            {ui->printBtn, m_printAction},
                                                            {ui->previewBtn, m_previewAction},
                                                            {ui->exitBtn, m_exitAction}};
    for (const auto &[button, action] : buttons) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            button->setToolTip(tr("%1 (%2)").arg(button->toolTip(), keys));
    }
    m_printTip = ui->printBtn->toolTip();
    m_previewTip = ui->previewBtn->toolTip();

    // Stopping a run: a button where the toolbar is empty, and Escape.
    m_stopAction = new QAction(this);
    addShortcutAction(m_stopAction, QKeySequence(Qt::Key_Escape), &MainWindow::stopBtnClick);
    m_stopBtn = new QToolButton(ui->toolbarPanel);
    m_stopBtn->setObjectName(QStringLiteral("StopBtn"));
    m_stopBtn->setGeometry(kStopBounds);
    m_stopBtn->setAutoRaise(true);
    m_stopBtn->setFocusPolicy(Qt::NoFocus);
    m_stopBtn->setToolTip(tr("Stop Printing (%1)").arg(m_stopAction->shortcut().toString(QKeySequence::NativeText)));
    m_stopBtn->setAccessibleName(tr("Stop Printing"));
    connect(m_stopBtn, &QToolButton::clicked, this, reportingFailures(this, &MainWindow::stopBtnClick));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setGeometry(kStatusBounds);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_status->setWordWrap(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("RunProgressBar"));
    m_progress->setGeometry(kProgressBounds);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(tr("Copies sent"));
    m_progress->hide();

    // One press, one run: a held key repeats nothing. Print's repeats do
    // come through, to keep its gesture open for as long as the key is held
    // (printKeyPressed): dropped, only the repeats Qt failed to tell from
    // presses would arrive, and one of them a second after the press would
    // print again.
    for (QAction *action : {m_setupAction, m_previewAction, m_stopAction})
        action->setAutoRepeat(false);
    showRunState();

    // The grating resolution is one exclusive group: exactly one choice,
    // which no click, key or toggle can take back without making another.
    keepTabStopOnChoice();
    connect(ui->gratingGroup, &QButtonGroup::buttonToggled, this, &MainWindow::keepTabStopOnChoice);
    // Its heading's letter goes to the choice made; the label's own
    // handling would click its buddy and so change the choice.
    ui->gratingLabel->installEventFilter(this);
    connect(ui->printSetUpBtn, &QToolButton::clicked, this, reportingFailures(this, &MainWindow::printSetUpBtnClick));
    connect(ui->printBtn, &QToolButton::clicked, this, reportingFailures(this, &MainWindow::printBtnClick));
    connect(ui->exitBtn, &QToolButton::clicked, this, reportingFailures(this, &MainWindow::exitBtnClick));
    connect(ui->previewBtn, &QToolButton::clicked, this, reportingFailures(this, &MainWindow::previewBtnClick));

    // The tooltips tell what is known of the printer, made when they are
    // about to show.
    ui->dpiEdit->installEventFilter(this);
    ui->printBtn->installEventFilter(this);

    // A screen reader hears the grating the resolution gives as the
    // field's description, kept up to date as it changes.
    connect(ui->dpiEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        updateGratingSummary();
        if (!text.isEmpty())
            rememberDpi(ui->dpiEdit->value());
    });
    connect(ui->gratingGroup, &QButtonGroup::buttonToggled, this, &MainWindow::updateGratingSummary);
    updateGratingSummary();
    updatePageWords();
}

MainWindow::~MainWindow() = default;

bool MainWindow::isPrinting() const
{
    return m_job && m_job->isRunning();
}

void MainWindow::addShortcutAction(QAction *action, const QKeySequence &keys, void (MainWindow::*handler)())
{
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, reportingFailures(this, handler));
}

void MainWindow::showCentred()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // A window that is never drawn (on no screen, or minimised at once)
    // still learns about its printer.
    QTimer::singleShot(kFirstQuestionLatestMs, this, &MainWindow::askAfterFirstPaint);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_askedAtStart)
        QTimer::singleShot(0, this, &MainWindow::askAfterFirstPaint);
}

void MainWindow::askAfterFirstPaint()
{
    if (m_askedAtStart)
        return;
    m_askedAtStart = true;
    // Learn about the printer in the background, for the tooltips and the
    // preview: loading libcups and its libraries waits until the first
    // paint is on the screen, so it does not compete with it.
    refreshPrinter();
}

void MainWindow::keepTabStopOnChoice()
{
    for (QAbstractButton *choice : ui->gratingGroup->buttons())
        choice->setFocusPolicy(choice->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void MainWindow::printSetUpBtnClick()
{
    if (!m_setupDialog) {
        m_setupDialog = new PrinterSetupDialog(m_printers, this);
        // The choice is the printer's once the dialog has closed.
        connect(m_setupDialog, &QDialog::finished, this, [this](int result) {
            updatePaperCaption();
            if (result == QDialog::Accepted) {
                rememberPrinterChoices(m_selectedPrinter);
                // Setup asked about a file that exists, or it was new.
                m_replaceConfirmed = m_selectedPrinter.fileName;
                // The printer's own resolution, where the user chose it there.
                if (const int dpi = m_setupDialog->chosenDpi())
                    ui->dpiEdit->setValue(dpi);
                refreshPrinter();
            }
            updatePageWords();
            updateGratingSummary();
        });
    }
    if (m_setupDialog->isVisible()) {
        m_setupDialog->activateWindow(); // already open: keep what is chosen there
        return;
    }
    m_setupDialog->setTypedDpi(ui->dpiEdit->text().isEmpty() ? 0 : ui->dpiEdit->value());
    m_setupDialog->open(m_selectedPrinter);
}

void MainWindow::updatePageWords()
{
    const bool testSheet = m_selectedPrinter.sheet == SheetKind::TestSheet;
    setWindowTitle(testSheet ? tr("Create Grating Test Sheet") : tr("Create Diffraction Grating"));
    const QString print = testSheet ? tr("Print Test Sheet") : tr("Print Grating");
    const QString preview = testSheet ? tr("Preview Test Sheet") : tr("Preview Grating");
    const QString printKeys = m_printAction->shortcut().toString(QKeySequence::NativeText);
    const QString previewKeys = m_previewAction->shortcut().toString(QKeySequence::NativeText);
    m_printTip = tr("%1 (%2)").arg(print, printKeys);
    m_previewTip = tr("%1 (%2)").arg(preview, previewKeys);
    ui->printBtn->setAccessibleName(print);
    ui->previewBtn->setAccessibleName(preview);
    ui->printBtn->setToolTip(m_printTip);
    ui->previewBtn->setToolTip(m_previewTip);
    // The test sheet holds all three gratings: the choice stays as it is
    // for the next grating, and says that it waits.
    const QString ignored = tr("The test sheet holds all three gratings; this choice applies when the page chosen in "
                               "Printer Setup is Grating.");
    for (QAbstractButton *choice : ui->gratingGroup->buttons()) {
        choice->setEnabled(!testSheet);
        choice->setToolTip(testSheet ? ignored : QString());
        choice->setAccessibleDescription(testSheet ? ignored : QString());
    }
    ui->gratingLabel->setEnabled(!testSheet);
    ui->gratingLabel->setToolTip(testSheet ? ignored : QString());
    if (testSheet && ui->gratingGroup->checkedButton() && ui->gratingGroup->checkedButton()->hasFocus())
        ui->dpiEdit->setFocus(Qt::OtherFocusReason);
}

void MainWindow::helpRequested()
{
    // Window-modal, like every box of the window: no event loop of its own.
    auto *box = new QMessageBox(QMessageBox::NoIcon, tr("About Diffraction Grating Printer"),
                                tr("<p><b>Diffraction Grating Printer</b> %1</p>"
                                   "<p>Prints diffraction gratings: evenly spaced vertical lines, one printer dot wide, at "
                                   "100, 150 or 200 lines per inch.</p>"
                                   "<p>© Tamsorin Systems. Proprietary software: all rights reserved.</p>"
                                   "<p>The manual: <tt>man diffraction-grating</tt>; the guide to the window and the test "
                                   "sheet is in the README (%2).</p>")
                                    .arg(QCoreApplication::applicationVersion().toHtmlEscaped(),
                                         tr("installed as /usr/share/doc/diffraction-grating/README.md")),
                                QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setTextFormat(Qt::RichText);
    box->setIconPixmap(windowIcon().pixmap(64));
    QPushButton *manual = box->addButton(tr("Open &Manual"), QMessageBox::HelpRole);
    manual->setObjectName(QStringLiteral("OpenManualBtn"));
    QPushButton *close = box->addButton(QMessageBox::Close);
    box->setDefaultButton(close);
    box->setEscapeButton(close);
    connect(box, &QMessageBox::finished, this, [this, box, manual] {
        if (box->clickedButton() == manual)
            openManual();
    });
    box->open();
}

void MainWindow::openManual()
{
    // A help browser shows manual pages; without one, the README's guide
    // opens in whatever shows text files.
    for (const char *viewer : {"yelp", "khelpcenter"}) {
        if (!QStandardPaths::findExecutable(QLatin1String(viewer)).isEmpty()) {
            QDesktopServices::openUrl(QUrl(QStringLiteral("man:diffraction-grating(1)")));
            return;
        }
    }
    const QString installed =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/doc/diffraction-grating/README.md");
    const QStringList guides = {installed, QStringLiteral(GRATING_SOURCE_README)};
    for (const QString &guide : guides) {
        if (QFileInfo::exists(guide)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(guide).canonicalFilePath()));
            return;
        }
    }
    QDesktopServices::openUrl(QUrl(QStringLiteral("man:diffraction-grating(1)")));
}

void MainWindow::updatePaperCaption()
{
    const QString caption = m_selectedPrinter.paper == Paper::A4 ? tr("A4 Size (210 x 297 mm)") : m_letterCaption;
    if (ui->paperCaption->text() == caption)
        return;
    ui->paperCaption->setText(caption);
    ui->paperCaption->resize(ui->paperCaption->size().expandedTo(ui->paperCaption->sizeHint()));
}

int MainWindow::typedDpi() const
{
    if (ui->dpiEdit->text().isEmpty()) {
        throw PrintError(tr("The printer resolution is empty. Type the resolution of your printer in dots per inch "
                             "(DPI), for example 600."));
    }
    return ui->dpiEdit->value();
}

CupsQueueInfo MainWindow::knownPrinter() const
{
    if (m_selectedPrinter.printsToFile())
        return {};
    const CupsQueueInfo info = m_printers.known(m_selectedPrinter.queue);
    return info.exists ? info : CupsQueueInfo();
}

QString MainWindow::printerName() const
{
    if (m_selectedPrinter.printsToFile())
        return QFileInfo(m_selectedPrinter.fileName).fileName();
    return m_selectedPrinter.queue.isEmpty() ? knownPrinter().queue : m_selectedPrinter.queue;
}

void MainWindow::refreshPrinter()
{
    if (!m_selectedPrinter.printsToFile())
        m_printers.describeQueue(m_selectedPrinter.queue);
}

void MainWindow::askQuestion(const PrintQuestion &question)
{
    // Window-modal and answered when it closes: the window's event loop
    // stays the only one, and the job waits for the answer.
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *yes = nullptr;
    QPushButton *useTheirs = nullptr;
    const ResolutionMismatch &mismatch = question.mismatch;
    if (question.kind == PrintQuestion::Kind::Resolution) {
        box->setIcon(QMessageBox::Warning);
        box->setWindowTitle(tr("Printer Resolution"));
        box->setText(tr("The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                         .arg(question.printer)
                         .arg(mismatch.printerDpi)
                         .arg(question.dpi));
        box->setObjectName(QStringLiteral("ResolutionQuestion"));
        // The heading has said what the printer is: the lines and the advice follow.
        box->setInformativeText(mismatch.lines + QLatin1Char(' ') + mismatch.advice);
        if (mismatch.suggested) {
            useTheirs = box->addButton(tr("&Use %1 DPI").arg(mismatch.suggested), QMessageBox::AcceptRole);
            useTheirs->setObjectName(QStringLiteral("UsePrinterResolutionBtn"));
        }
        yes = box->addButton(tr("&Print at %1 DPI Anyway").arg(question.dpi), QMessageBox::DestructiveRole);
        yes->setObjectName(QStringLiteral("PrintAnywayBtn"));
    } else {
        box->setIcon(QMessageBox::Question);
        box->setWindowTitle(tr("Printer Paused"));
        box->setText(question.reason);
        box->setObjectName(QStringLiteral("WaitingQuestion"));
        box->setInformativeText(tr("Send the %n job(s) anyway?", nullptr, std::max(1, question.copies)));
        yes = box->addButton(tr("&Send Anyway"), QMessageBox::AcceptRole);
        yes->setObjectName(QStringLiteral("SendAnywayBtn"));
    }
    QPushButton *cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(useTheirs ? useTheirs : cancel);
    box->setEscapeButton(cancel);
    QPointer<PrintJob> job = m_job;
    connect(box, &QMessageBox::finished, this, [this, box, yes, useTheirs, job, question] {
        PrintAnswer answer;
        if (box->clickedButton() == yes) {
            answer = {true, question.dpi};
        } else if (useTheirs && box->clickedButton() == useTheirs) {
            ui->dpiEdit->setValue(question.mismatch.suggested);
            answer = {true, question.mismatch.suggested};
        }
        if (job)
            job->answer(answer);
    });
    box->open();
}

void MainWindow::printKeyPressed()
{
    // A held key repeats its shortcut. Qt tells a repeat from a press by the
    // events queued behind it, which a busy X server has not sent yet; so
    // presses and repeats closer together than the key's first repeat are
    // one gesture, however long the key is held.
    const bool repeated = m_sincePrintKey.isValid() && m_sincePrintKey.elapsed() < kKeyGestureMs;
    m_sincePrintKey.start();
    if (!repeated)
        printBtnClick();
}

void MainWindow::printBtnClick()
{
    // One gesture, one run: a click during a run, or so soon after it that
    // it was part of the same double click, starts nothing.
    if (isPrinting()
        || (m_sinceRun.isValid() && m_sinceRun.elapsed() < QApplication::doubleClickInterval()))
        return;
    // Read as shown: the toolbar buttons never take the focus, so neither
    // field has been rewritten by losing it.
    if (m_replaceQuestion)
        return;
    const PrintRequest request = m_selectedPrinter.request(checkedLpi(), typedDpi(), ui->copySpin->value());
    // A file chosen in an earlier run of the program (or made since) is
    // replaced only once the person has said so in this one.
    if (!request.fileName.isEmpty() && request.fileName != m_replaceConfirmed
        && QFileInfo(request.fileName).exists()) {
        askToReplace(request);
        return;
    }
    startRun(request);
}

void MainWindow::askToReplace(const PrintRequest &request)
{
    // The same question setup asks, in the same words.
    QPushButton *replace = nullptr;
    QMessageBox *box = PrinterSetupDialog::replaceQuestion(request.fileName, this, &replace);
    m_replaceQuestion = box;
    connect(box, &QMessageBox::finished, this, [this, box, replace, request] {
        if (box->clickedButton() != replace) {
            announce(tr("Nothing printed: the file was kept"),
                     tr("Nothing printed: \"%1\" was kept as it is.").arg(QFileInfo(request.fileName).fileName()));
            return;
        }
        startRun(request);
    });
    box->open();
}

void MainWindow::startRun(const PrintRequest &request)
{
    // What this run writes is the program's own to write again.
    if (!request.fileName.isEmpty())
        m_replaceConfirmed = request.fileName;
    m_runPrinter.clear();
    delete m_job;
    m_job = new PrintJob(request, m_makeTarget, this);
    connect(m_job, &PrintJob::described, this, [this](const QString &printer, const CupsQueueInfo &info) {
        // What the job's own question learned is what the window knows now.
        m_printers.remember(m_job->request().queue, info);
        m_runPrinter = printer;
        showRunState();
    });
    connect(m_job, &PrintJob::questionAsked, this, &MainWindow::askQuestion);
    connect(m_job, &PrintJob::progress, this, &MainWindow::runProgress);
    connect(m_job, &PrintJob::finished, this, &MainWindow::runFinished);
    m_job->start();
    showRunState();
}

void MainWindow::runProgress(int, int)
{
    showRunState();
}

void MainWindow::runFinished(int done, int copies, const QString &failure)
{
    m_sinceRun.start();
    const bool stopped = m_job->stopAsked() && done < copies && failure.isEmpty();
    if (m_stopQuestion)
        m_stopQuestion->reject();
    showRunState();
    if (copies > 0 && (done > 0 || stopped)) {
        const QString printer = m_runPrinter.isEmpty() ? printerName() : m_runPrinter;
        const QString said = stopped
            ? tr("Stopped: %n of the %1 copies went to \"%2\"; the others were not sent.", nullptr, done)
                  .arg(copies)
                  .arg(printer)
            : done < copies ? tr("%n of the %1 copies went to \"%2\".", nullptr, done).arg(copies).arg(printer)
                            : tr("%n copies went to \"%1\".", nullptr, done).arg(printer);
        announce(stopped ? tr("Stopped: %1 of %2 copies sent").arg(done).arg(copies)
                 : done < copies ? tr("%1 of %2 copies sent to %3").arg(done).arg(copies).arg(printer)
                                 : tr("%n copies sent to %1", nullptr, done).arg(printer),
                 said);
    } else if (copies <= 0 && failure.isEmpty()) {
        announce(tr("Nothing printed: 0 copies"), tr("Nothing printed: the number of copies is 0."));
    } else {
        setStatus(QString(), QString());
    }
    updatePrintTip();
    if (m_quitAfterRun) {
        close();
        QCoreApplication::quit();
        return;
    }
    if (!failure.isEmpty())
        Application::reportFailure(failure, tr("Printing Failed"));
}

void MainWindow::announce(const QString &shown, const QString &said)
{
    // A screen reader speaks a notification as it comes into view (Qt has
    // no call to announce words): the status shows again with the result.
    m_status->hide();
    setStatus(shown, said);
    m_status->show();
}

void MainWindow::showProgress(int done, int copies)
{
    m_progress->setVisible(copies > 0);
    m_progress->setRange(0, std::max(copies, 1));
    // Its value is sent to a screen reader as it changes.
    m_progress->setValue(std::clamp(done, 0, std::max(copies, 1)));
    m_progress->setAccessibleDescription(tr("%1 of %2 copies sent").arg(done).arg(copies));
}

void MainWindow::setStatus(const QString &shown, const QString &said)
{
    // Whole words where they fit; a long printer name is shortened in the middle.
    m_status->setText(shown);
    for (int room = m_status->width() * 3; m_status->heightForWidth(m_status->width()) > m_status->height() && room > 0;
         room -= m_status->width() / 4)
        m_status->setText(m_status->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    m_status->setToolTip(said);
    m_status->setAccessibleName(said.isEmpty() ? shown : said);
}

void MainWindow::showRunState()
{
    const bool running = isPrinting();
    // What a run reads stays as it is until the run is over.
    for (QAction *action : {m_setupAction, m_previewAction, m_printAction})
        action->setEnabled(!running);
    for (QToolButton *button : {ui->printSetUpBtn, ui->previewBtn, ui->printBtn})
        button->setEnabled(!running);
    m_stopAction->setEnabled(running);
    // The style's picture comes from the icon theme, a search the first
    // paint need not wait for: looked up when the button first shows.
    if (running && m_stopBtn->icon().isNull())
        m_stopBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    m_stopBtn->setVisible(running);
    if (running)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
    if (!running) {
        m_progress->hide();
        return;
    }
    const int done = m_job->done();
    const int copies = m_job->request().copies;
    showProgress(done, copies);
    // In whole words: what happens now.
    if (m_job->stopAsked() && m_runPrinter.isEmpty())
        setStatus(tr("Stopping…"), tr("Stopping…"));
    else if (m_job->stopAsked())
        setStatus(tr("Stopping after this copy…"),
                  tr("Stopping after the copy being sent: %n of the %1 copies sent to \"%2\".", nullptr, done)
                      .arg(copies)
                      .arg(m_runPrinter));
    else if (m_runPrinter.isEmpty())
        setStatus(tr("Asking the printer…"), tr("Asking the printing service about the printer…"));
    else
        setStatus(tr("Printing copy %1 of %2…").arg(std::min(done + 1, copies)).arg(copies),
                  tr("Printing to \"%1\": %n of the %2 copies sent.", nullptr, done).arg(m_runPrinter).arg(copies));
}

void MainWindow::stopBtnClick()
{
    if (isPrinting())
        askToStop(false);
}

void MainWindow::askToStop(bool thenQuit)
{
    if (m_stopQuestion)
        return;
    auto *box = new QMessageBox(QMessageBox::Question, tr("Stop Printing"),
                                tr("Stop printing after the copy being sent?"), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("StopQuestion"));
    box->setInformativeText(tr("%n of the %1 copies have been sent; the copies not yet sent will not be printed.",
                               nullptr, m_job->done())
                                .arg(m_job->request().copies));
    QPushButton *stop = box->addButton(thenQuit ? tr("&Stop and Exit") : tr("&Stop Printing"), QMessageBox::AcceptRole);
    stop->setObjectName(QStringLiteral("StopPrintingBtn"));
    QPushButton *keep = box->addButton(tr("&Keep Printing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("KeepPrintingBtn"));
    box->setDefaultButton(stop);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, stop, thenQuit] {
        if (box->clickedButton() != stop)
            return;
        if (thenQuit)
            m_quitAfterRun = true;
        if (isPrinting()) {
            // Gone at once on Exit, while the copy being sent is settled.
            if (thenQuit)
                hide();
            m_job->stop();
            showRunState();
        } else if (thenQuit) {
            exitBtnClick();
        }
    });
    m_stopQuestion = box;
    box->open();
}

void MainWindow::updatePrintTip()
{
    const QString printer = printerName();
    ui->printBtn->setToolTip(printer.isEmpty() ? tr("%1\nPrints to the default printer.").arg(m_printTip)
                                               : tr("%1\nPrints to \"%2\".").arg(m_printTip, printer));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (isPrinting() && !m_quitAfterRun) {
        event->ignore();
        askToStop(true);
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::previewBtnClick()
{
    // The page Print would send first: the same command, kept instead of
    // printed, so a refusal comes as the same error box.
    const int dpi = typedDpi();
    const LpiChoice lpi = checkedLpi();
    const PrintRequest request = m_selectedPrinter.request(lpi, dpi, 1);
    const PreviewPage page(makeSheet(request, devicePageFor(knownPrinter(), request)));
    // Shown with what is known of the printer; the next one knows more.
    refreshPrinter();
    auto *dialog = new PreviewDialog(page, sheetSummary(lpi, dpi), this);
    const bool testSheet = m_selectedPrinter.sheet == SheetKind::TestSheet;
    dialog->setWindowTitle(testSheet ? tr("Preview Test Sheet") : tr("Preview Grating"));
    dialog->setPrintText(testSheet ? tr("&Print Test Sheet") : tr("&Print Grating"));
    // Print from the preview: it closes, and the window prints what it showed.
    connect(dialog, &PreviewDialog::printRequested, this, [this, dialog] {
        dialog->accept();
        reportingFailures(this, &MainWindow::printBtnClick)();
    });
    LaserCheckPanel *laser = dialog->showLaserCheck(laserGratings(m_selectedPrinter.sheet, lpi, dpi));
    // A printer's own scale, measured on its test sheet; a file has none.
    if (!m_selectedPrinter.printsToFile()) {
        const QString printer = printerName();
        laser->setMeasuredScale(measuredScale(printer));
        connect(laser, &LaserCheckPanel::scaleMeasured, this, [this, printer](double scale) {
            rememberMeasuredScale(printer, scale);
            updateGratingSummary();
        });
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

LpiChoice MainWindow::checkedLpi() const
{
    LpiChoice lpi = LpiChoice::Lpi100;
    if (ui->lpi100Rad->isChecked())
        lpi = LpiChoice::Lpi100;
    if (ui->lpi150Rad->isChecked())
        lpi = LpiChoice::Lpi150;
    if (ui->lpi200Rad->isChecked())
        lpi = LpiChoice::Lpi200;
    return lpi;
}

QString MainWindow::gratingSummary(LpiChoice lpi, int dpi) const
{
    const Orientation orientation = m_selectedPrinter.orientation;
    // What the printer's printable area holds, not the whole paper.
    const PrintRequest request = m_selectedPrinter.request(lpi, dpi, 1);
    const QSize printable =
        dpi > 0 ? printableDots(sheetPage(request, devicePageFor(knownPrinter(), request)), dpi) : QSize();
    QString summary = describeGrating(lpi, dpi, orientation, m_selectedPrinter.paper, printable);
    const double scale = m_selectedPrinter.printsToFile() ? 1 : measuredScale(printerName());
    const QString period = periodWords(makeRulingPlan(lpi, dpi, orientation), dpi, scale);
    if (!period.isEmpty())
        summary += QLatin1Char('\n') + tr("Grating period: %1").arg(period);
    const ResolutionMismatch mismatch = checkPrinterResolution(lpi, dpi, knownPrinter().resolution, orientation);
    if (mismatch.applies)
        summary += QLatin1Char('\n') + mismatch.effect + QLatin1Char(' ') + mismatch.advice;
    return summary;
}

QString MainWindow::sheetSummary(LpiChoice lpi, int dpi) const
{
    if (m_selectedPrinter.sheet == SheetKind::Grating)
        return gratingSummary(lpi, dpi);
    QString summary = tr("Test sheet at %1 DPI: the three gratings side by side, each labelled with its period, a "
                         "100 mm ruler across the top and a 4 in ruler down the left.")
                          .arg(dpi);
    QStringList finer;
    for (int lines : finerTestLpis(dpi))
        finer << QString::number(lines);
    if (!finer.isEmpty())
        summary += QLatin1Char(' ') + tr("Below them, the finer gratings this resolution rules on whole dots: %1 LPI.")
                                          .arg(finer.join(QStringLiteral(", ")));
    const ResolutionMismatch mismatch =
        checkPrinterResolution(lpi, dpi, knownPrinter().resolution, m_selectedPrinter.orientation);
    if (mismatch.applies)
        summary += QLatin1Char('\n') + mismatch.effect + QLatin1Char(' ') + mismatch.advice;
    return summary;
}

void MainWindow::updateGratingSummary()
{
    const QString summary = ui->dpiEdit->text().isEmpty()
        ? tr("Type the resolution of your printer in dots per inch (DPI).")
        : m_selectedPrinter.sheet == SheetKind::TestSheet ? sheetSummary(checkedLpi(), ui->dpiEdit->value())
                                                          : gratingSummary(checkedLpi(), ui->dpiEdit->value());
    ui->dpiEdit->setToolTip(summary);
    // Heard after the name, as the tooltip is seen: what the number typed gives.
    const QString described = summary.simplified();
    if (ui->dpiEdit->accessibleDescription() != described)
        ui->dpiEdit->setAccessibleDescription(described);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // What is known now; what the printer says next time is asked for
        // in the background.
        if (watched == ui->dpiEdit)
            updateGratingSummary();
        if (watched == ui->printBtn)
            updatePrintTip();
        if (watched == ui->dpiEdit || watched == ui->printBtn)
            refreshPrinter();
    }
    if (watched == ui->gratingLabel && event->type() == QEvent::Shortcut) {
        if (QAbstractButton *choice = ui->gratingGroup->checkedButton())
            choice->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::exitBtnClick()
{
    if (isPrinting()) {
        askToStop(true);
        return;
    }
    QCoreApplication::quit();
}
