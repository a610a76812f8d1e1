#pragma once

#include "grating/paper.h"
#include "grating/printer_resolution.h"
#include "printing/printer_description.h"

#include <QByteArray>
#include <QMap>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <memory>

struct cups_dest_s;
struct _cups_dinfo_s;
typedef struct _http_s http_t;

// A queue as libcups describes it, kept so that jobs need not look it up
// again (cupsCreateDestJob); freed with the last holder.
struct TCupsDestination {
    cups_dest_s *Dest = nullptr;
    _cups_dinfo_s *Info = nullptr;
    TCupsDestination() = default;
    TCupsDestination(const TCupsDestination &) = delete;
    TCupsDestination &operator=(const TCupsDestination &) = delete;
    ~TCupsDestination();
};

// What CUPS says about one queue, asked once: whether it exists, its
// resolutions, the printable area of each paper on it and, where it has a
// printer description, the pages its driver receives on each paper.
struct TCupsQueueInfo {
    bool Answered = false; // false: the service could not be reached or did not answer
    bool Exists = false;
    QString Queue;         // its name, as CUPS gives it (the default queue's too)
    QString Description;   // the queue's own description, if it has one
    // Its state, as CUPS gives it with the description: a paused or stopped
    // queue keeps jobs until it is resumed; one not accepting refuses them.
    bool Accepting = true;
    bool Stopped = false;
    bool Paused = false; // stopped by its administrator (cupsdisable)
    TPrinterResolution Resolution;
    // Unprintable edges of each paper, portrait, in hundredths of a
    // millimetre as CUPS gives them; none where the queue does not say.
    QMap<TPaper, QMargins> PaperMargins;
    // What the queue's printer description makes of a job on each paper;
    // none for a queue without one (raw, or driverless without one).
    QMap<TPaper, TDeviceModes> Device;
    const TDeviceModes &DeviceOn(TPaper paper) const
    {
        static const TDeviceModes none;
        const auto found = Device.constFind(paper);
        return found == Device.cend() ? none : *found;
    }
    std::shared_ptr<TCupsDestination> Destination; // set when it exists
};

// The queues CUPS lists, from one answer.
struct TCupsQueueList {
    bool Answered = false; // false: the service could not be reached or did not answer
    bool TimedOut = false;
    struct TEntry {
        QString Queue;
        QString Description;
        bool IsDefault = false;
    };
    QList<TEntry> Queues; // the default first
};

// The one place that asks CUPS about printers. Every question goes over a
// connection of our own with bounded waits, but the caller waits: the
// window asks through PrinterCatalog, in the background. Answers are
// kept until Forget().
class TCupsPrinterInfo
{
public:
    // The queues there are, CUPS's default first; empty when there are none
    // or the service cannot be reached (then `reached` says false).
    QStringList Queues(bool *reached = nullptr);
    // The queue CUPS prints to when none is named, else its first queue;
    // empty when there is none.
    QString DefaultQueue(bool *reached = nullptr);
    const TCupsQueueInfo &Info(const QString &queue);
    // True once a question since the last Forget() went unanswered in time.
    bool TimedOut() const { return m_timedOut; }
    void Forget();

    // Asks the service afresh; `timedOut` tells a service that stopped
    // answering from one that cannot be reached.
    // An empty `queue` asks for CUPS's default (its name is then in Queue).
    static TCupsQueueInfo Query(const QString &queue, bool *timedOut = nullptr);
    // The same on a connection of the caller's.
    static void Describe(http_t *http, const QString &queue, TCupsQueueInfo &info);
    static TCupsQueueList List();

private:
    void LoadQueues(bool *reached);

    bool m_queuesKnown = false;
    bool m_timedOut = false;
    QStringList m_queues;
    QMap<QString, TCupsQueueInfo> m_known;
    TCupsQueueInfo m_unanswered;
};
