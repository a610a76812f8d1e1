#include "printer_catalog.h"

#include "printing/background.h"

void TCupsPrinterCatalog::ListQueues()
{
    RunInBackground([] { return TCupsPrinterInfo::List(); }).then(this, [this](const TCupsQueueList &list) {
        emit QueuesListed(list);
    });
}

void TCupsPrinterCatalog::DescribeQueue(const QString &queue)
{
    RunInBackground([queue] { return TCupsPrinterInfo::Query(queue); }).then(this, [this, queue](const TCupsQueueInfo &info) {
        emit QueueDescribed(queue, info);
    });
}
