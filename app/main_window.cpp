#include "main_window.h"

#include "app/application.h"
#include "app/preview_dialog.h"
#include "app/printer_setup_dialog.h"
#include "grating/grating_summary.h"
#include "grating/preview_printer.h"
#include "grating/qt_printer_service.h"
#include "grating/print_command.h"
#include "ui_main_window.h"

#include <QApplication>
#include <QBitmap>
#include <QPixmap>
#include <QScreen>

// The pictures live in the static library; this pulls them into the program.
static void initResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

constexpr QSize kClientSize(324, 113);
constexpr int kGlyphSize = 16;
const QColor kTransparentGlyphColour(0x80, 0x80, 0x00); // olive

// A button picture holds the normal and the greyed glyph side by side, on
// olive that is not drawn.
QIcon speedButtonIcon(const QString &resource)
{
    const QPixmap both(resource);
    QIcon icon;
    for (const auto &[mode, column] : {std::pair{QIcon::Normal, 0}, std::pair{QIcon::Disabled, 1}}) {
        QPixmap glyph = both.copy(column * kGlyphSize, 0, kGlyphSize, kGlyphSize);
        glyph.setMask(glyph.createMaskFromColor(kTransparentGlyphColour));
        icon.addPixmap(glyph, mode);
    }
    return icon;
}

// Restores the cursor however the print command ends.
struct TBusyCursor {
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TForm1::TForm1(QPrinter &selectedPrinter, TPrinterService &printService, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , PrinterSetupDialog1(new TPrinterSetupDialog(this))
    , m_selectedPrinter(selectedPrinter)
    , m_printService(printService)
{
    initResources();
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/grating/diffraction-grating.xpm")));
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

    ui->PrintSetUpBtn->setIcon(speedButtonIcon(QStringLiteral(":/grating/printer-setup.xpm")));
    ui->PrintBtn->setIcon(speedButtonIcon(QStringLiteral(":/grating/print.xpm")));
    ui->PreviewBtn->setIcon(speedButtonIcon(QStringLiteral(":/grating/preview.xpm")));
    ui->ExitBtn->setIcon(speedButtonIcon(QStringLiteral(":/grating/exit.xpm")));

    connect(ui->LPI100Rad, &QRadioButton::clicked, this, ReportingFailures(this, &TForm1::LPI100RadClick));
    connect(ui->LPI200Rad, &QRadioButton::clicked, this, ReportingFailures(this, &TForm1::LPI200RadClick));
    connect(ui->LPI150Rad, &QRadioButton::clicked, this, ReportingFailures(this, &TForm1::LPI150RadClick));
    connect(ui->PrintSetUpBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PrintSetUpBtnClick));
    connect(ui->PrintBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PrintBtnClick));
    connect(ui->ExitBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::ExitBtnClick));
    connect(ui->PreviewBtn, &QToolButton::clicked, this, ReportingFailures(this, &TForm1::PreviewBtnClick));

    connect(ui->IntegerEdit1, &QLineEdit::textChanged, this, &TForm1::UpdateGratingSummary);
    for (QRadioButton *choice : {ui->LPI100Rad, ui->LPI150Rad, ui->LPI200Rad})
        connect(choice, &QRadioButton::toggled, this, &TForm1::UpdateGratingSummary);
    UpdateGratingSummary();
}

TForm1::~TForm1() = default;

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

void TForm1::LPI100RadClick()
{
    if (!ui->LPI100Rad->isChecked())
        return;
    ui->LPI200Rad->setChecked(false);
    ui->LPI150Rad->setChecked(false);
}

void TForm1::LPI150RadClick()
{
    if (!ui->LPI150Rad->isChecked())
        return;
    ui->LPI100Rad->setChecked(false);
    ui->LPI200Rad->setChecked(false);
}

void TForm1::LPI200RadClick()
{
    if (!ui->LPI200Rad->isChecked())
        return;
    ui->LPI100Rad->setChecked(false);
    ui->LPI150Rad->setChecked(false);
}

void TForm1::PrintSetUpBtnClick()
{
    PrinterSetupDialog1->Execute(m_selectedPrinter);
    UpdateGratingSummary(); // the orientation may have changed
}

void TForm1::PrintBtnClick()
{
    // Read as shown: the toolbar buttons never take the focus, so neither
    // field has been rewritten by losing it.
    const int dpi = ui->IntegerEdit1->Value();
    const TLpiChoice lpi = CheckedLpi();
    const int copies = ui->CopySpin->Value();

    TBusyCursor busy;
    PrintGrating(m_printService, lpi, dpi, copies);
}

void TForm1::PreviewBtnClick()
{
    // The page Print would send first: the same command, kept instead of
    // printed, so a refusal comes as the same error box.
    const int dpi = ui->IntegerEdit1->Value();
    const TLpiChoice lpi = CheckedLpi();
    TPreviewPrinter preview(m_selectedPrinter);
    PrintGrating(preview, lpi, dpi, 1);
    TPreviewDialog dialog(preview.Page(), DescribeGrating(lpi, dpi, preview.Orientation()), this);
    dialog.exec();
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

void TForm1::UpdateGratingSummary()
{
    ui->IntegerEdit1->setToolTip(
        DescribeGrating(CheckedLpi(), ui->IntegerEdit1->Value(), PrinterOrientation(m_selectedPrinter)));
}

void TForm1::ExitBtnClick()
{
    QCoreApplication::quit();
}
