#pragma once

#include "grating/printer_resolution.h"

#include <QList>
#include <QString>

// Every queue with its resolutions, from one answer of the printing
// service (CUPS-Get-Printers with the attributes a listing shows) and the
// descriptions' resolutions from the description cache: a queue whose
// configuration has not changed since its description was kept costs no
// request; the others' descriptions are asked for several at once.
struct TQueueListing {
    bool Answered = false; // false: the service could not be reached or did not answer
    bool TimedOut = false;
    struct TEntry {
        QString Queue;
        bool IsDefault = false;
        TPrinterResolution Resolution;
    };
    QList<TEntry> Queues; // the default first, then by name
};

TQueueListing ListQueuesWithResolutions();
