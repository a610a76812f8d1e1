#pragma once

#include "grating/ruling_plan.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMessageBox;
class QToolButton;
class TPrinterCatalog;
class TPrintRun;
class TPrinterService;
class TPrinterSetupDialog;
struct TSelectedPrinter;

namespace Ui {
class TForm1;
}

// The program's one window: grating resolution, printer resolution and
// copies, with a toolbar for printer setup, printing and exit.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The window prints through `printService`, sets up `selectedPrinter`
    // and lists the printers `printers` knows; all belong to the
    // application and outlive the window.
    TForm1(TSelectedPrinter &selectedPrinter, TPrinterService &printService, TPrinterCatalog &printers,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // Shows the window in the middle of the screen it is on.
    void ShowCentred();
    // True while a print command runs.
    bool IsPrinting() const;

private slots:
    void PrintBtnClick();
    void PrintKeyPressed();
    void PrintSetUpBtnClick();
    void ExitBtnClick();
    void PreviewBtnClick();
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TLpiChoice CheckedLpi() const;
    // Only the checked grating resolution is a tab stop, as in any radio group.
    void KeepTabStopOnChoice();
    // The printer resolution as typed; an empty field is refused in words.
    int TypedDpi() const;
    // Where the printer says it prints at another resolution, asks once
    // whether to go on; false when the user would rather not print.
    bool ConfirmResolution(TLpiChoice lpi, int &dpi);
    // The printer-resolution field's tooltip tells the grating it gives.
    void UpdateGratingSummary();
    QString GratingSummary(TLpiChoice lpi, int dpi) const;
    // What the preview shows, in words: the grating's summary or the test sheet's.
    QString SheetSummary(TLpiChoice lpi, int dpi) const;
    // The paper caption names the paper the selected printer has.
    void UpdatePaperCaption();
    // Where a job would wait (a paused printer), asks whether to send it.
    bool ConfirmWaiting();
    void RunConfirming(int dpi);
    void RunProgress(int done, int copies);
    void RunFinished(int done, int copies, const QString &failure);
    // Asks whether to stop after the copy being sent; `thenQuit` ends the program once stopped.
    void AskToStop(bool thenQuit);
    void StopBtnClick();
    void ShowRunState();
    void SetStatus(const QString &shown, const QString &said);
    // The status as the run's result, which a screen reader announces.
    void announce(const QString &shown, const QString &said);
    // The bar of the copies sent, shown while a run goes on.
    void showProgress(int done, int copies);
    void UpdatePrintTip();
    // The captions, the Print and Preview buttons and the grating choice
    // name the page the next run prints: the grating or the test sheet.
    void updatePageWords();
    // Opens the manual page where a viewer for it is installed, else the README's guide.
    void openManual();
    void AddAction(QAction *action, const QKeySequence &keys, void (TForm1::*handler)());

    std::unique_ptr<Ui::TForm1> ui;
    TPrinterSetupDialog *PrinterSetupDialog1 = nullptr; // made on first use
    TSelectedPrinter &m_selectedPrinter;
    TPrinterService &m_printService;
    TPrinterCatalog &m_printers;
    TPrintRun *m_run = nullptr;
    TLpiChoice m_runLpi = TLpiChoice::Lpi100;
    QString m_runPrinter;
    QElapsedTimer m_sinceRun; // a click this soon after a run belongs to it
    QElapsedTimer m_sincePrintKey; // the Print shortcut's last press
    bool m_quitAfterRun = false;
    QPointer<QMessageBox> m_stopQuestion;
    QLabel *m_status = nullptr;
    class QProgressBar *m_progress = nullptr;
    QToolButton *m_stopBtn = nullptr;
    QAction *m_stopAction = nullptr;
    QString m_printTip;
    QAction *m_printAction = nullptr;
    QAction *m_setupAction = nullptr;
    QAction *m_previewAction = nullptr;
    QAction *m_exitAction = nullptr;
    QString m_letterCaption;
    QString m_previewTip;
    QAction *m_helpAction = nullptr;
};
