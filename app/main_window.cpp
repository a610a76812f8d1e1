#include "main_window.h"

#include "app/accessibility.h"
#include "app/application.h"
#include "app/button_pictures.h"
#include "app/preview_dialog.h"
#include "app/printer_setup_dialog.h"
#include "grating/grating_summary.h"
#include "grating/sheet.h"
#include "printing/preview_printer.h"
#include "grating/print_command.h"
#include "grating/printer_service.h"
#include "printing/selected_printer.h"
#include "ui_main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

// The pictures live in the static library; this pulls them into the program.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr QSize kClientSize(324, 113);

// Restores the cursor however the print command ends.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// While a print command holds the window, clicks and shortcuts wait in the
// queue; once it is done they would start another run the user never saw
// coming (a double click printing twice). This drops those that would
// start a command; Exit and everything else still arrive.
class TCommandInputDrain : public QObject
{
public:
    TCommandInputDrain(std::initializer_list<QObject *> triggers)
        : m_triggers(triggers)
    {
    }
    ~TCommandInputDrain() override
    {
        qApp->installEventFilter(this);
        // Input only: timers and sockets wait for the event loop proper.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return m_triggers.contains(watched);
        default:
            return false;
        }
    }

private:
    QList<QObject *> m_triggers;
};

} // namespace

TForm1::TForm1(TSelectedPrinter &selectedPrinter, TPrinterService &printService, TCupsPrinterInfo &printers,
               QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_selectedPrinter(selectedPrinter)
    , m_printService(printService)
    , m_printers(printers)
{
    initResources();
    InstallAccessibility();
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
    AddAction(m_printAction, QKeySequence::Print, &TForm1::PrintBtnClick);
    AddAction(m_previewAction, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), &TForm1::PreviewBtnClick);
    AddAction(m_exitAction, QKeySequence::Quit, &TForm1::ExitBtnClick);
    const std::pair<QToolButton *, QAction *> buttons[] = {{ui->PrintSetUpBtn, m_setupAction},
                                                            {ui->PrintBtn, m_printAction},
                                                            {ui->PreviewBtn, m_previewAction},
                                                            {ui->ExitBtn, m_exitAction}};
    for (const auto &[button, action] : buttons) {
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        if (!keys.isEmpty())
            button->setToolTip(tr("%1 (%2)").arg(button->toolTip(), keys));
    }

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

    // The summary asks the printer for its resolution, so it is made only
    // when the tooltip is about to show, not at start-up.
    ui->IntegerEdit1->installEventFilter(this);
}

TForm1::~TForm1() = default;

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
        connect(PrinterSetupDialog1, &QDialog::finished, this, &TForm1::UpdatePaperCaption);
    }
    if (PrinterSetupDialog1->isVisible()) {
        PrinterSetupDialog1->activateWindow(); // already open: keep what is chosen there
        return;
    }
    PrinterSetupDialog1->Open(m_selectedPrinter);
}

void TForm1::UpdatePaperCaption()
{
    const QString caption = m_printService.Paper() == TPaper::A4 ? tr("A4 Size Only  (210x297mm)") : m_letterCaption;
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

bool TForm1::ConfirmResolution(TLpiChoice lpi, int &dpi)
{
    const TResolutionMismatch mismatch = CheckPrinterResolution(lpi, dpi, m_printService.Resolution(), m_printService.Orientation());
    if (!mismatch.Applies)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Printer Resolution"),
                    tr("The printer \"%1\" prints at %2 DPI, not at the %3 DPI entered.")
                        .arg(m_printService.PrinterName())
                        .arg(mismatch.PrinterDpi)
                        .arg(dpi),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("ResolutionQuestion"));
    box.setInformativeText(mismatch.Effect + QLatin1Char(' ') + mismatch.Advice);
    QPushButton *useTheirs = nullptr;
    if (mismatch.Suggested) {
        useTheirs = box.addButton(tr("&Use %1 DPI").arg(mismatch.Suggested), QMessageBox::AcceptRole);
        useTheirs->setObjectName(QStringLiteral("UsePrinterResolutionBtn"));
    }
    QPushButton *anyway = box.addButton(tr("&Print at %1 DPI Anyway").arg(dpi), QMessageBox::DestructiveRole);
    anyway->setObjectName(QStringLiteral("PrintAnywayBtn"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(useTheirs ? useTheirs : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == anyway)
        return true;
    if (useTheirs && box.clickedButton() == useTheirs) {
        ui->IntegerEdit1->SetValue(mismatch.Suggested);
        dpi = mismatch.Suggested;
        return true;
    }
    return false;
}

void TForm1::PrintBtnClick()
{
    // Read as shown: the toolbar buttons never take the focus, so neither
    // field has been rewritten by losing it.
    int dpi = TypedDpi();
    const TLpiChoice lpi = CheckedLpi();
    const int copies = ui->CopySpin->Value();
    if (copies > 0 && !ConfirmResolution(lpi, dpi))
        return;

    TCommandInputDrain drain{ui->PrintBtn, ui->PreviewBtn, ui->PrintSetUpBtn, m_printAction, m_previewAction,
                             m_setupAction};
    TBusyCursor busy;
    PrintGrating(m_printService, lpi, dpi, copies);
}

void TForm1::PreviewBtnClick()
{
    // The page Print would send first: the same command, kept instead of
    // printed, so a refusal comes as the same error box.
    const int dpi = TypedDpi();
    const TLpiChoice lpi = CheckedLpi();
    TPreviewPrinter preview(m_printService);
    PrintGrating(preview, lpi, dpi, 1);
    auto *dialog = new TPreviewDialog(preview.Page(), SheetSummary(lpi, dpi), this);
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
    QString summary = DescribeGrating(lpi, dpi, m_printService.Orientation(), m_printService.Paper());
    const QString period = PeriodWords(MakeRulingPlan(lpi, dpi, m_printService.Orientation()), dpi);
    if (!period.isEmpty())
        summary += QLatin1Char('\n') + tr("Grating period: %1").arg(period);
    const TResolutionMismatch mismatch = CheckPrinterResolution(lpi, dpi, m_printService.Resolution(), m_printService.Orientation());
    if (mismatch.Applies)
        summary += QLatin1Char('\n') + mismatch.Effect + QLatin1Char(' ') + mismatch.Advice;
    return summary;
}

QString TForm1::SheetSummary(TLpiChoice lpi, int dpi) const
{
    if (m_printService.Sheet() == TSheetKind::Grating)
        return GratingSummary(lpi, dpi);
    QString summary = tr("Test sheet at %1 DPI: the three gratings side by side, each labelled with its period, a "
                         "100 mm ruler across the top and a 4 in ruler down the left.")
                          .arg(dpi);
    const TResolutionMismatch mismatch = CheckPrinterResolution(lpi, dpi, m_printService.Resolution(), m_printService.Orientation());
    if (mismatch.Applies)
        summary += QLatin1Char('\n') + mismatch.Effect + QLatin1Char(' ') + mismatch.Advice;
    return summary;
}

void TForm1::UpdateGratingSummary()
{
    ui->IntegerEdit1->setToolTip(ui->IntegerEdit1->text().isEmpty()
                                     ? tr("Type the resolution of your printer in dots per inch (DPI).")
                                     : GratingSummary(CheckedLpi(), ui->IntegerEdit1->Value()));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->IntegerEdit1 && event->type() == QEvent::ToolTip)
        UpdateGratingSummary();
    if (watched == ui->Label2 && event->type() == QEvent::Shortcut) {
        if (QAbstractButton *choice = ui->GratingGroup->checkedButton())
            choice->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ExitBtnClick()
{
    QCoreApplication::quit();
}
