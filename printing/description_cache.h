#pragma once

#include "printing/printer_description.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>

typedef struct _http_s http_t;

// What descriptions gave when interpreted, by their very bytes, for the
// several calls of one caller (a listing): a school's queues of one model
// share one description, interpreted once. Safe between threads.
class InterpretedDescriptions
{
public:
    // What `key` gave, waiting for it where another thread is interpreting
    // it. False: nobody has, and the caller must, then give() it.
    bool take(const QByteArray &key, QMap<Paper, DeviceModes> *modes);
    void give(const QByteArray &key, const QMap<Paper, DeviceModes> &modes);

private:
    std::mutex m_lock;
    std::condition_variable m_given;
    QHash<QByteArray, std::optional<QMap<Paper, DeviceModes>>> m_modes; // empty: being interpreted
};

// What a queue's printer description gives (its modes and their device
// pages), asked for once per change of the description: kept in the user's
// cache folder, keyed by server, queue and program build, and revalidated on every call with a conditional request, so an unchanged
// description costs one "not modified" answer and a read of the kept
// result. A changed description is fetched and interpreted again; a
// removed one is forgotten, never used. `remote` for a queue of another
// scheduler's, whose description is fetched as before, every time.
// `configTime`, where known, is the queue's printer-config-change-time in
// an answer sent after it: it is kept with the entry, for listings.
// Without `whole`, Letter's modes may come alone (all a listing shows): a
// description not kept yet is then interpreted for Letter only and kept
// as such, marked a part, until a call for the whole fetches it again and
// keeps the whole in its place. A call for the whole never gets a part.
// `interpreted`, where given, is consulted and filled for descriptions
// fetched whole.
QMap<Paper, DeviceModes> cachedDeviceModes(http_t *http, const char *queue, bool remote, qint64 configTime = 0,
                                           bool whole = true, InterpretedDescriptions *interpreted = nullptr);

// What was kept for `queue` (no description counts) when its
// configuration was last changed at `configTime`, with no request: a
// listing's one answer gives every queue's. Letter's modes at least; the
// other papers' only where the entry is whole. False when nothing was
// kept for that configuration.
bool keptDeviceModes(const char *queue, qint64 configTime, QMap<Paper, DeviceModes> *modes);

// Where the descriptions are kept: "printer-descriptions" in the user's
// cache folder (XDG_CACHE_HOME).
QString descriptionCacheFolder();
