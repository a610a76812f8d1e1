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

// The pictures live in the static library; this pulls them into the program.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr QSize kClientSize(324, 113);
// Longer than a key takes to start repeating (660 ms on X by default).
constexpr int kKeyGestureMs = 1000;

// Below the copies, where nothing else is: the run's progress and where
// the last one went, in up to two lines of whole words, and under them
// a bar of the copies sent while a run goes on.
constexpr QRect kStatusBounds(222, 70, 98, 32);
constexpr QRect kProgressBounds(226, 104, 94, 6);
// Right of the Preview button: shown only while a run can be stopped.
constexpr QRect kStopBounds(76, 2, 23, 22);

} // namespace

TForm1::TForm1(TSelectedPrinter &selectedPrinter, PrinterCatalog &printers, PrintJob::TargetMaker makeTarget,
               QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_selectedPrinter(selectedPrinter)
    , m_printers(printers)
    , m_makeTarget(std::move(makeTarget))
{
    initResources();
    InstallAccessibility();
    UseReadableButtonIcons();
    ui->setupUi(this);
    setWindowIcon(ApplicationIcon());
    setObjectName(QStringLiteral("Form1"));
    // Fixed size, minimise but no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);

    // The captions size themselves to their text, as auto-sized labels do,
    // so a font a little wider than the one the bounds were made with
    // still shows them whole.
    for (QLabel *label : {ui->Label1, ui->Label2, ui->Label3, ui->Label4, ui->Label5})
        label->resize(label->size().expandedTo(label->sizeHint()));
    m_letterCaption = ui->Label3->text();
    // What the last run chose; nothing stored, the window as it always starts.
    restorePrinterChoices(m_selectedPrinter);
    if (const int dpi = rememberedDpi())
        ui->IntegerEdit1->SetValue(dpi);
    UpdatePaperCaption();

    ui->PrintSetUpBtn->setIcon(SpeedButtonIcon(TButtonPicture::PrinterSetup));
    ui->PrintBtn->setIcon(SpeedButtonIcon(TButtonPicture::Print));
    ui->PreviewBtn->setIcon(SpeedButtonIcon(TButtonPicture::Preview));
    ui->ExitBtn->setIcon(SpeedButtonIcon(TButtonPicture::Exit));

    // Every toolbar command is an action of the window, so its shortcut
    // works wherever the focus is; the buttons never take the focus.
    m_setupAction = new QAction(this);
    m_printAction = new QAction(this);
    m_previewAction = new QAction(this);
    m_exitAction = new QAction(this);
    AddAction(m_setupAction, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TForm1::PrintSetUpBtnClick);
    AddAction(m_printAction, QKeySequence::Print, &TForm1::PrintKeyPressed);
    AddAction(m_previewAction, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &TForm1::PreviewBtnClick);
    AddAction(m_exitAction, QKeySequence::Quit, &TForm1::ExitBtnClick);
    m_helpAction = new QAction(this);
    AddAction(m_helpAction, QKeySequence::HelpContents, &TForm1::helpRequested);
    const std::pair<QToolButton *, QAction *> buttons[] = {{ui->PrintSetUpBtn, m_setupAction},
                                                            {ui->PrintBtn, m_printAction},
                                                            {ui->PreviewBtn, m_previewAction},
                                                            {ui->ExitBtn, m_exitAction}};
    for (const auto &[button, action] : buttons) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            button->setToolTip(tr("%1 (%2)").arg(button->toolTip(), keys));
    }
    m_printTip = ui->PrintBtn->toolTip();
    m_previewTip = ui->PreviewBtn->toolTip();

    // Stopping a run: a button where the toolbar is empty, and Escape.
    m_stopAction = new QAction(this);
    AddAction(m_stopAction, QKeySequence(Qt::Key_Escape), &TForm1::StopBtnClick);
    m_stopBtn = new QToolButton(ui->Panel1);
    m_stopBtn->setObjectName(QStringLiteral("StopBtn"));
    m_stopBtn->setGeometry(kStopBounds);
    m_stopBtn->setAutoRaise(true);
    m_stopBtn->setFocusPolicy(Qt::NoFocus);
    m_stopBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    m_stopBtn->setToolTip(tr("Stop Printing (%1)").arg(m_stopAction->shortcut().toString(QKeySequence::NativeText)));
    m_stopBtn->setAccessibleName(tr("Stop Printing"));
    connect(m_stopBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::StopBtnClick));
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

    // One press, one run: a held key repeats nothing.
    for (QAction *action : {m_setupAction, m_printAction, m_previewAction, m_stopAction})
        action->setAutoRepeat(false);
    ShowRunState();

    // The grating resolution is one exclusive group: exactly one choice,
    // which no click, key or toggle can take back without making another.
    KeepTabStopOnChoice();
    connect(ui->GratingGroup, &QButtonGroup::buttonToggled, this, &TForm1::KeepTabStopOnChoice);
    // Its heading's letter goes to the choice made; the label's own
    // handling would click its buddy and so change the choice.
    ui->Label2->installEventFilter(this);
    connect(ui->PrintSetUpBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PrintSetUpBtnClick));
    connect(ui->PrintBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PrintBtnClick));
    connect(ui->ExitBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::ExitBtnClick));
    connect(ui->PreviewBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PreviewBtnClick));

    // The tooltips tell what is known of the printer, made when they are
    // about to show.
    ui->IntegerEdit1->installEventFilter(this);
    ui->PrintBtn->installEventFilter(this);

    // A screen reader hears the grating the resolution gives as the
    // field's description, kept up to date as it changes.
    connect(ui->IntegerEdit1, &QLineEdit::textChanged, this, [this](const QString &text) {
        UpdateGratingSummary();
        if (!text.isEmpty())
            rememberDpi(ui->IntegerEdit1->Value());
    });
    connect(ui->GratingGroup, &QButtonGroup::buttonToggled, this, &TForm1::UpdateGratingSummary);
    UpdateGratingSummary();
    updatePageWords();
}

TForm1::~TForm1() = default;

bool TForm1::IsPrinting() const
{
    return m_job && m_job->isRunning();
}

void TForm1::AddAction(QAction *action, const QKeySequence &keys, void (TForm1::*handler)())
{
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, ReportingFailures(this, handler));
}

void TForm1::ShowCentred()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    // Once the window is up: learn about the printer (loading libcups) in
    // the background, for the tooltips and the preview.
    QTimer::singleShot(0, this, [this] { refreshPrinter(); });
}

void TForm1::KeepTabStopOnChoice()
{
    for (QAbstractButton *choice : ui->GratingGroup->buttons())
        choice->setFocusPolicy(choice->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::PrintSetUpBtnClick()
{
    if (!PrinterSetupDialog1) {
        PrinterSetupDialog1 = new TPrinterSetupDialog(m_printers, this);
        // The choice is the printer's once the dialog has closed.
        connect(PrinterSetupDialog1, &QDialog::finished, this, [this](int result) {
            UpdatePaperCaption();
            if (result == QDialog::Accepted) {
                rememberPrinterChoices(m_selectedPrinter);
                // The printer's own resolution, where the user chose it there.
                if (const int dpi = PrinterSetupDialog1->chosenDpi())
                    ui->IntegerEdit1->SetValue(dpi);
                refreshPrinter();
            }
            updatePageWords();
            UpdateGratingSummary();
        });
    }
    if (PrinterSetupDialog1->isVisible()) {
        PrinterSetupDialog1->activateWindow(); // already open: keep what is chosen there
        return;
    }
    PrinterSetupDialog1->setTypedDpi(ui->IntegerEdit1->text().isEmpty() ? 0 : ui->IntegerEdit1->Value());
    PrinterSetupDialog1->Open(m_selectedPrinter);
}

void TForm1::updatePageWords()
{
    const bool testSheet = m_selectedPrinter.Sheet == TSheetKind::TestSheet;
    setWindowTitle(testSheet ? tr("Create Grating Test Sheet") : tr("Create Diffraction Grating"));
    const QString print = testSheet ? tr("Print Test Sheet") : tr("Print Grating");
    const QString preview = testSheet ? tr("Preview Test Sheet") : tr("Preview Grating");
    const QString printKeys = m_printAction->shortcut().toString(QKeySequence::NativeText);
    const QString previewKeys = m_previewAction->shortcut().toString(QKeySequence::NativeText);
    m_printTip = tr("%1 (%2)").arg(print, printKeys);
    m_previewTip = tr("%1 (%2)").arg(preview, previewKeys);
    ui->PrintBtn->setAccessibleName(print);
    ui->PreviewBtn->setAccessibleName(preview);
    ui->PrintBtn->setToolTip(m_printTip);
    ui->PreviewBtn->setToolTip(m_previewTip);
    // The test sheet holds all three gratings: the choice stays as it is
    // for the next grating, and says that it waits.
    const QString ignored = tr("The test sheet holds all three gratings; this choice applies when the page chosen in "
                               "Printer Setup is Grating.");
    for (QAbstractButton *choice : ui->GratingGroup->buttons()) {
        choice->setEnabled(!testSheet);
        choice->setToolTip(testSheet ? ignored : QString());
        choice->setAccessibleDescription(testSheet ? ignored : QString());
    }
    ui->Label2->setEnabled(!testSheet);
    ui->Label2->setToolTip(testSheet ? ignored : QString());
    if (testSheet && ui->GratingGroup->checkedButton() && ui->GratingGroup->checkedButton()->hasFocus())
        ui->IntegerEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::helpRequested()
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

void TForm1::openManual()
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

void TForm1::UpdatePaperCaption()
{
    const QString caption = m_selectedPrinter.Paper == TPaper::A4 ? tr("A4 Size (210 x 297 mm)") : m_letterCaption;
    if (ui->Label3->text() == caption)
        return;
    ui->Label3->setText(caption);
    ui->Label3->resize(ui->Label3->size().expandedTo(ui->Label3->sizeHint()));
}

int TForm1::TypedDpi() const
{
    if (ui->IntegerEdit1->text().isEmpty()) {
        throw EPrintError(tr("The printer resolution is empty. Type the resolution of your printer in dots per inch "
                             "(DPI), for example 600."));
    }
    return ui->IntegerEdit1->Value();
}

TCupsQueueInfo TForm1::knownPrinter() const
{
    if (m_selectedPrinter.PrintsToFile())
        return {};
    const TCupsQueueInfo info = m_printers.known(m_selectedPrinter.Queue);
    return info.Exists ? info : TCupsQueueInfo();
}

QString TForm1::printerName() const
{
    if (m_selectedPrinter.PrintsToFile())
        return QFileInfo(m_selectedPrinter.FileName).fileName();
    return m_selectedPrinter.Queue.isEmpty() ? knownPrinter().Queue : m_selectedPrinter.Queue;
}

void TForm1::refreshPrinter()
{
    if (!m_selectedPrinter.PrintsToFile())
        m_printers.describeQueue(m_selectedPrinter.Queue);
}

void TForm1::askQuestion(const PrintQuestion &question)
{
    // Window-modal and answered when it closes: the window's event loop
    // stays the only one, and the job waits for the answer.
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *yes = nullptr;
    QPushButton *useTheirs = nullptr;
    const TResolutionMismatch &mismatch = question.mismatch;
    if (question.kind == PrintQuestion::Kind::Resolution) {
        box->setIcon(QMessageBox::Warning);
        box->setWindowTitle(tr("Printer Resolution"));
        box->setText(tr("The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                         .arg(question.printer)
                         .arg(mismatch.PrinterDpi)
                         .arg(question.dpi));
        box->setObjectName(QStringLiteral("ResolutionQuestion"));
        // The heading has said what the printer is: the lines and the advice follow.
        box->setInformativeText(mismatch.Lines + QLatin1Char(' ') + mismatch.Advice);
        if (mismatch.Suggested) {
            useTheirs = box->addButton(tr("&Use %1 DPI").arg(mismatch.Suggested), QMessageBox::AcceptRole);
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
            ui->IntegerEdit1->SetValue(question.mismatch.Suggested);
            answer = {true, question.mismatch.Suggested};
        }
        if (job)
            job->answer(answer);
    });
    box->open();
}

void TForm1::PrintKeyPressed()
{
    // A held key repeats its shortcut. Qt tells a repeat from a press by the
    // events queued behind it, which a busy X server has not sent yet; so
    // presses closer together than the key's first repeat are one gesture,
    // however long the key is held.
    const bool repeated = m_sincePrintKey.isValid() && m_sincePrintKey.elapsed() < kKeyGestureMs;
    m_sincePrintKey.start();
    if (!repeated)
        PrintBtnClick();
}

void TForm1::PrintBtnClick()
{
    // One gesture, one run: a click during a run, or so soon after it that
    // it was part of the same double click, starts nothing.
    if (IsPrinting()
        || (m_sinceRun.isValid() && m_sinceRun.elapsed() < QApplication::doubleClickInterval()))
        return;
    // Read as shown: the toolbar buttons never take the focus, so neither
    // field has been rewritten by losing it.
    const PrintRequest request = m_selectedPrinter.request(CheckedLpi(), TypedDpi(), ui->CopySpin->Value());
    m_runPrinter.clear();
    delete m_job;
    m_job = new PrintJob(request, m_makeTarget, this);
    connect(m_job, &PrintJob::described, this, [this](const QString &printer, const TCupsQueueInfo &info) {
        // What the job's own question learned is what the window knows now.
        m_printers.remember(m_job->request().queue, info);
        m_runPrinter = printer;
        ShowRunState();
    });
    connect(m_job, &PrintJob::questionAsked, this, &TForm1::askQuestion);
    connect(m_job, &PrintJob::progress, this, &TForm1::RunProgress);
    connect(m_job, &PrintJob::finished, this, &TForm1::RunFinished);
    m_job->start();
    ShowRunState();
}

void TForm1::RunProgress(int, int)
{
    ShowRunState();
}

void TForm1::RunFinished(int done, int copies, const QString &failure)
{
    m_sinceRun.start();
    const bool stopped = m_job->stopAsked() && done < copies && failure.isEmpty();
    if (m_stopQuestion)
        m_stopQuestion->reject();
    ShowRunState();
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
        SetStatus(QString(), QString());
    }
    UpdatePrintTip();
    if (m_quitAfterRun) {
        close();
        QCoreApplication::quit();
        return;
    }
    if (!failure.isEmpty())
        TApplication::ReportFailure(failure);
}

void TForm1::announce(const QString &shown, const QString &said)
{
    // A screen reader speaks a notification as it comes into view (Qt has
    // no call to announce words): the status shows again with the result.
    m_status->hide();
    SetStatus(shown, said);
    m_status->show();
}

void TForm1::showProgress(int done, int copies)
{
    m_progress->setVisible(copies > 0);
    m_progress->setRange(0, std::max(copies, 1));
    // Its value is sent to a screen reader as it changes.
    m_progress->setValue(std::clamp(done, 0, std::max(copies, 1)));
    m_progress->setAccessibleDescription(tr("%1 of %2 copies sent").arg(done).arg(copies));
}

void TForm1::SetStatus(const QString &shown, const QString &said)
{
    // Whole words where they fit; a long printer name is shortened in the middle.
    m_status->setText(shown);
    for (int room = m_status->width() * 3; m_status->heightForWidth(m_status->width()) > m_status->height() && room > 0;
         room -= m_status->width() / 4)
        m_status->setText(m_status->fontMetrics().elidedText(shown, Qt::ElideMiddle, room));
    m_status->setToolTip(said);
    m_status->setAccessibleName(said.isEmpty() ? shown : said);
}

void TForm1::ShowRunState()
{
    const bool running = IsPrinting();
    // What a run reads stays as it is until the run is over.
    for (QAction *action : {m_setupAction, m_previewAction, m_printAction})
        action->setEnabled(!running);
    for (QToolButton *button : {ui->PrintSetUpBtn, ui->PreviewBtn, ui->PrintBtn})
        button->setEnabled(!running);
    m_stopAction->setEnabled(running);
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
        SetStatus(tr("Stopping…"), tr("Stopping…"));
    else if (m_job->stopAsked())
        SetStatus(tr("Stopping after this copy…"),
                  tr("Stopping after the copy being sent: %n of the %1 copies sent to \"%2\".", nullptr, done)
                      .arg(copies)
                      .arg(m_runPrinter));
    else if (m_runPrinter.isEmpty())
        SetStatus(tr("Asking the printer…"), tr("Asking the printing service about the printer…"));
    else
        SetStatus(tr("Printing copy %1 of %2…").arg(std::min(done + 1, copies)).arg(copies),
                  tr("Printing to \"%1\": %n of the %2 copies sent.", nullptr, done).arg(m_runPrinter).arg(copies));
}

void TForm1::StopBtnClick()
{
    if (IsPrinting())
        AskToStop(false);
}

void TForm1::AskToStop(bool thenQuit)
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
        if (IsPrinting()) {
            // Gone at once on Exit, while the copy being sent is settled.
            if (thenQuit)
                hide();
            m_job->stop();
            ShowRunState();
        } else if (thenQuit) {
            ExitBtnClick();
        }
    });
    m_stopQuestion = box;
    box->open();
}

void TForm1::UpdatePrintTip()
{
    const QString printer = printerName();
    ui->PrintBtn->setToolTip(printer.isEmpty() ? tr("%1\nPrints to the default printer.").arg(m_printTip)
                                               : tr("%1\nPrints to \"%2\".").arg(m_printTip, printer));
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (IsPrinting() && !m_quitAfterRun) {
        event->ignore();
        AskToStop(true);
        return;
    }
    QWidget::closeEvent(event);
}

void TForm1::PreviewBtnClick()
{
    // The page Print would send first: the same command, kept instead of
    // printed, so a refusal comes as the same error box.
    const int dpi = TypedDpi();
    const TLpiChoice lpi = CheckedLpi();
    const PrintRequest request = m_selectedPrinter.request(lpi, dpi, 1);
    const PreviewPage page(makeSheet(request, devicePageFor(knownPrinter(), request)));
    // Shown with what is known of the printer; the next one knows more.
    refreshPrinter();
    auto *dialog = new TPreviewDialog(page, SheetSummary(lpi, dpi), this);
    const bool testSheet = m_selectedPrinter.Sheet == TSheetKind::TestSheet;
    dialog->setWindowTitle(testSheet ? tr("Preview Test Sheet") : tr("Preview Grating"));
    dialog->setPrintText(testSheet ? tr("&Print Test Sheet") : tr("&Print Grating"));
    // Print from the preview: it closes, and the window prints what it showed.
    connect(dialog, &TPreviewDialog::printRequested, this, [this, dialog] {
        dialog->accept();
        ReportingFailures(this, &TForm1::PrintBtnClick)();
    });
    LaserCheckPanel *laser = dialog->showLaserCheck(laserGratings(m_selectedPrinter.Sheet, lpi, dpi));
    // A printer's own scale, measured on its test sheet; a file has none.
    if (!m_selectedPrinter.PrintsToFile()) {
        const QString printer = printerName();
        laser->setMeasuredScale(measuredScale(printer));
        connect(laser, &LaserCheckPanel::scaleMeasured, this, [this, printer](double scale) {
            rememberMeasuredScale(printer, scale);
            UpdateGratingSummary();
        });
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

TLpiChoice TForm1::CheckedLpi() const
{
    TLpiChoice lpi = TLpiChoice::Lpi100;
    if (ui->LPI100Rad->isChecked())
        lpi = TLpiChoice::Lpi100;
    if (ui->LPI150Rad->isChecked())
        lpi = TLpiChoice::Lpi150;
    if (ui->LPI200Rad->isChecked())
        lpi = TLpiChoice::Lpi200;
    return lpi;
}

QString TForm1::GratingSummary(TLpiChoice lpi, int dpi) const
{
    const TOrientation orientation = m_selectedPrinter.Orientation;
    // What the printer's printable area holds, not the whole paper.
    const PrintRequest request = m_selectedPrinter.request(lpi, dpi, 1);
    const QSize printable =
        dpi > 0 ? PrintableDots(sheetPage(request, devicePageFor(knownPrinter(), request)), dpi) : QSize();
    QString summary = DescribeGrating(lpi, dpi, orientation, m_selectedPrinter.Paper, printable);
    const double scale = m_selectedPrinter.PrintsToFile() ? 1 : measuredScale(printerName());
    const QString period = PeriodWords(MakeRulingPlan(lpi, dpi, orientation), dpi, scale);
    if (!period.isEmpty())
        summary += QLatin1Char('\n') + tr("Grating period: %1").arg(period);
    const TResolutionMismatch mismatch = CheckPrinterResolution(lpi, dpi, knownPrinter().Resolution, orientation);
    if (mismatch.Applies)
        summary += QLatin1Char('\n') + mismatch.Effect + QLatin1Char(' ') + mismatch.Advice;
    return summary;
}

QString TForm1::SheetSummary(TLpiChoice lpi, int dpi) const
{
    if (m_selectedPrinter.Sheet == TSheetKind::Grating)
        return GratingSummary(lpi, dpi);
    QString summary = tr("Test sheet at %1 DPI: the three gratings side by side, each labelled with its period, a "
                         "100 mm ruler across the top and a 4 in ruler down the left.")
                          .arg(dpi);
    QStringList finer;
    for (int lines : finerTestLpis(dpi))
        finer << QString::number(lines);
    if (!finer.isEmpty())
        summary += QLatin1Char(' ') + tr("Below them, the finer gratings this resolution rules on whole dots: %1 LPI.")
                                          .arg(finer.join(QStringLiteral(", ")));
    const TResolutionMismatch mismatch =
        CheckPrinterResolution(lpi, dpi, knownPrinter().Resolution, m_selectedPrinter.Orientation);
    if (mismatch.Applies)
        summary += QLatin1Char('\n') + mismatch.Effect + QLatin1Char(' ') + mismatch.Advice;
    return summary;
}

void TForm1::UpdateGratingSummary()
{
    const QString summary = ui->IntegerEdit1->text().isEmpty()
        ? tr("Type the resolution of your printer in dots per inch (DPI).")
        : m_selectedPrinter.Sheet == TSheetKind::TestSheet ? SheetSummary(CheckedLpi(), ui->IntegerEdit1->Value())
                                                          : GratingSummary(CheckedLpi(), ui->IntegerEdit1->Value());
    ui->IntegerEdit1->setToolTip(summary);
    // Heard after the name, as the tooltip is seen: what the number typed gives.
    const QString described = summary.simplified();
    if (ui->IntegerEdit1->accessibleDescription() != described)
        ui->IntegerEdit1->setAccessibleDescription(described);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // What is known now; what the printer says next time is asked for
        // in the background.
        if (watched == ui->IntegerEdit1)
            UpdateGratingSummary();
        if (watched == ui->PrintBtn)
            UpdatePrintTip();
        if (watched == ui->IntegerEdit1 || watched == ui->PrintBtn)
            refreshPrinter();
    }
    if (watched == ui->Label2 && event->type() == QEvent::Shortcut) {
        if (QAbstractButton *choice = ui->GratingGroup->checkedButton())
            choice->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ExitBtnClick()
{
    if (IsPrinting()) {
        AskToStop(true);
        return;
    }
    QCoreApplication::quit();
}
