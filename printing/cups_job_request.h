#pragma once

#include "printing/cups_messages.h"

#include <QByteArray>
#include <QList>
#include <QPair>

typedef struct _http_s http_t;
struct cups_dest_s;

// One copy handed to CUPS in a single request (Print-Job), its document
// inside. The scheduler makes the job only once it holds the whole
// request: a request it reads late, after the program gave up waiting for
// it, makes a whole job or none, never one left waiting for a document
// that will not come (as a Create-Job read late does).
struct CupsJobResult {
    int job = 0;       // the job CUPS made; 0 where it made none or did not say
    bool sent = false; // CUPS answered that it holds the job whole
    CupsFailure failure;
};
CupsJobResult sendWholeJob(http_t *http, cups_dest_s *dest, const QList<QPair<QByteArray, QByteArray>> &options,
                            const QByteArray &format, const QByteArray &document);
