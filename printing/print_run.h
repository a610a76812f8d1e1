#pragma once

#include "grating/ruling_plan.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class TPrinterService;

// One print command on a thread of its own, so the window keeps painting
// and answering while the printer is asked and the copies go out. Its
// progress and its end come as signals on the window's thread.
class TPrintRun : public QObject
{
    Q_OBJECT

public:
    explicit TPrintRun(TPrinterService &printer, QObject *parent = nullptr);
    // A run still going is told to stop waiting, and is waited for.
    ~TPrintRun() override;

    bool IsRunning() const { return m_thread != nullptr; }
    int Copies() const { return m_copies; }
    int Done() const { return m_done; }
    bool StopAsked() const;

    void Start(TLpiChoice lpi, int dpi, int copies);
    // The answer to Confirming: print at `dpi`, or drop the command.
    void Answer(bool print, int dpi);
    // No copy starts after the one being sent.
    void Stop();

signals:
    // The printer has been asked about itself; nothing is drawn until Answer().
    void Confirming(int dpi);
    void Progress(int done, int copies);
    // `failure` is the message of what ended the run early, empty if nothing did.
    void Finished(int done, int copies, const QString &failure);

private:
    struct TShared;
    void Finish(const QString &failure);

    TPrinterService &m_printer;
    std::shared_ptr<TShared> m_shared;
    QThread *m_thread = nullptr;
    int m_copies = 0;
    int m_done = 0;
};
