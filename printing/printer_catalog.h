#pragma once

#include "printing/cups_printer_info.h"

#include <QObject>
#include <QString>

// What the window and its dialogs learn about printers. Every question is
// asked in the background; the answer comes as a signal on the window's
// thread, so nothing here waits for the printing service.
class TPrinterCatalog : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The queues there are, from one answer of the service: QueuesListed.
    virtual void ListQueues() = 0;
    // Everything one queue says about itself: QueueDescribed.
    virtual void DescribeQueue(const QString &queue) = 0;

signals:
    void QueuesListed(const TCupsQueueList &list);
    void QueueDescribed(const QString &queue, const TCupsQueueInfo &info);
};

// The catalog over CUPS.
class TCupsPrinterCatalog : public TPrinterCatalog
{
    Q_OBJECT

public:
    using TPrinterCatalog::TPrinterCatalog;

    void ListQueues() override;
    void DescribeQueue(const QString &queue) override;
};
