#pragma once

#include "grating/printer_resolution.h"

#include <QList>
#include <QString>

// Every queue with its resolutions, from one answer of the printing
// service (CUPS-Get-Printers with the attributes a listing shows) and the
// descriptions' resolutions from the description cache: a queue whose
// configuration has not changed since its description was kept costs no
// request; the others' descriptions are asked for several at once.
struct QueueListing {
    bool answered = false; // false: the service could not be reached or did not answer
    bool timedOut = false;
    struct tEntry {
        QString queue;
        bool isDefault = false;
        PrinterResolution resolution;
    };
    QList<tEntry> queues; // the default first, then by name
};

QueueListing listQueuesWithResolutions();
