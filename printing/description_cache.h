#pragma once

#include "printing/device_page.h"

#include <QMap>
#include <QString>

typedef struct _http_s http_t;

// What a queue's printer description gives (its modes and their device
// pages), asked for once per change of the description: kept in the user's
// cache folder with the description itself, keyed by server and queue, and
// revalidated on every call with a conditional request, so an unchanged
// description costs one "not modified" answer and a read of the kept
// result. A changed description is fetched and interpreted again; a
// removed one is forgotten, never used. `remote` for a queue of another
// scheduler's, whose description is fetched as before, every time.
QMap<TPaper, TDeviceModes> CachedDeviceModes(http_t *http, const char *queue, bool remote);

// Where the descriptions are kept: "printer-descriptions" in the user's
// cache folder (XDG_CACHE_HOME).
QString DescriptionCacheFolder();
