#pragma once

#include "printing/cups_printer_info.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// What the window and its dialogs learn about printers. Every question is
// asked in the background, and the answers come as signals on the thread
// the catalog was made on, in the order the questions were asked, so
// nothing here waits for the printing service. No question is dropped;
// one asked again before its answer has come is answered once for both.
class PrinterCatalog : public QObject
{
    Q_OBJECT

public:
    using Lister = std::function<CupsQueueList()>;
    using Describer = std::function<CupsQueueInfo(const QString &queue)>;

    // The catalog over CUPS.
    explicit PrinterCatalog(QObject *parent = nullptr);
    // Over other answers (tests).
    PrinterCatalog(Lister list, Describer describe, QObject *parent = nullptr);
    // Questions still running are left to finish alone.
    ~PrinterCatalog() override;

    // The queues there are, from one answer of the service: queuesListed.
    void listQueues();
    // Everything one queue says about itself (empty: CUPS's default): queueDescribed.
    void describeQueue(const QString &queue);
    // The last answer about `queue` (empty: the default), what a print job
    // learned included; unanswered when none came yet.
    CupsQueueInfo known(const QString &queue) const;
    // Keeps what a job learned about `queue` as the last answer.
    void remember(const QString &queue, const CupsQueueInfo &info);

signals:
    void queuesListed(const CupsQueueList &list);
    void queueDescribed(const QString &queue, const CupsQueueInfo &info);

private:
    struct State;
    void keep(const QString &queue, CupsQueueInfo info);
    std::shared_ptr<State> m_state;
};
