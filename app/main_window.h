#pragma once

#include "grating/ruling_plan.h"
#include "printing/print_job.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QMessageBox;
class QToolButton;
class PrinterCatalog;
class PrinterSetupDialog;
struct CupsQueueInfo;
struct SelectedPrinter;

namespace Ui {
class MainWindow;
}

// The program's one window: grating resolution, printer resolution and
// copies, with a toolbar for printer setup, printing and exit.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // The window sets up `selectedPrinter` and learns about printers from
    // `printers`, both the application's, which outlive the window. Each
    // Print makes a request of them and the fields, and a job that sends
    // it where `makeTarget` says (by default CUPS or a PDF file).
    MainWindow(SelectedPrinter &selectedPrinter, PrinterCatalog &printers, PrintJob::TargetMaker makeTarget = {},
           QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window in the middle of the screen it is on.
    void showCentred();
    // True while a print command runs.
    bool isPrinting() const;

private slots:
    void printBtnClick();
    void printKeyPressed();
    void printSetUpBtnClick();
    void exitBtnClick();
    void previewBtnClick();
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    LpiChoice checkedLpi() const;
    // Only the checked grating resolution is a tab stop, as in any radio group.
    void keepTabStopOnChoice();
    // The printer resolution as typed; an empty field is refused in words.
    int typedDpi() const;
    // What is known of the selected printer, never asking it; empty for a
    // PDF file or a printer not described yet.
    CupsQueueInfo knownPrinter() const;
    // The selected printer as the user knows it; empty for a default
    // printer not known yet.
    QString printerName() const;
    // Asks about the selected printer in the background, for next time.
    void refreshPrinter();
    // The first question, once the window has been drawn.
    void askAfterFirstPaint();
    // The printer-resolution field's tooltip tells the grating it gives.
    void updateGratingSummary();
    QString gratingSummary(LpiChoice lpi, int dpi) const;
    // What the preview shows, in words: the grating's summary or the test sheet's.
    QString sheetSummary(LpiChoice lpi, int dpi) const;
    // The paper caption names the paper the selected printer has.
    void updatePaperCaption();
    // A job's question, in a window-modal box; the answer goes to the job.
    void askQuestion(const PrintQuestion &question);
    // Asks before a run replaces a PDF file that exists; Cancel prints nothing.
    void askToReplace(const PrintRequest &request);
    void startRun(const PrintRequest &request);
    void runProgress(int done, int copies);
    void runFinished(int done, int copies, const QString &failure);
    // Asks whether to stop after the copy being sent; `thenQuit` ends the program once stopped.
    void askToStop(bool thenQuit);
    void stopBtnClick();
    void showRunState();
    void setStatus(const QString &shown, const QString &said);
    // The status as the run's result, which a screen reader announces.
    void announce(const QString &shown, const QString &said);
    // The bar of the copies sent, shown while a run goes on.
    void showProgress(int done, int copies);
    void updatePrintTip();
    // The captions, the Print and Preview buttons and the grating choice
    // name the page the next run prints: the grating or the test sheet.
    void updatePageWords();
    // Opens the manual page where a viewer for it is installed, else the README's guide.
    void openManual();
    void addShortcutAction(QAction *action, const QKeySequence &keys, void (MainWindow::*handler)());

    std::unique_ptr<Ui::MainWindow> ui;
    PrinterSetupDialog *m_setupDialog = nullptr; // made on first use
    SelectedPrinter &m_selectedPrinter;
    PrinterCatalog &m_printers;
    PrintJob::TargetMaker m_makeTarget;
    PrintJob *m_job = nullptr; // the run under way, or the last one
    QString m_runPrinter;
    QElapsedTimer m_sinceRun; // a click this soon after a run belongs to it
    QElapsedTimer m_sincePrintKey; // the Print shortcut's last press
    bool m_quitAfterRun = false;
    bool m_askedAtStart = false;
    QPointer<QMessageBox> m_stopQuestion;
    QPointer<QMessageBox> m_replaceQuestion;
    QString m_replaceConfirmed; // a PDF file the person has let this run of the program replace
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
