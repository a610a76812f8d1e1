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
typedef struct _ipp_attribute_s ipp_attribute_t;

// A queue as libcups describes it, kept so that jobs need not look it up
// again (cupsCreateDestJob); freed with the last holder.
// A resolution of `attr` at `element` in dots per inch, square ones only;
// 0 for anything else.
int squareDpi(ipp_attribute_t *attr, int element);

struct CupsDestination {
    cups_dest_s *dest = nullptr;
    _cups_dinfo_s *info = nullptr;
    CupsDestination() = default;
    CupsDestination(const CupsDestination &) = delete;
    CupsDestination &operator=(const CupsDestination &) = delete;
    ~CupsDestination();
};

// What CUPS says about one queue, asked once: whether it exists, its
// resolutions, the printable area of each paper on it and, where it has a
// printer description, the pages its driver receives on each paper.
struct CupsQueueInfo {
    bool answered = false; // false: the service could not be reached or did not answer
    bool exists = false;
    QString queue;         // its name, as CUPS gives it (the default queue's too)
    QString description;   // the queue's own description, if it has one
    // Its state, as CUPS gives it with the description: a paused or stopped
    // queue keeps jobs until it is resumed; one not accepting refuses them.
    bool accepting = true;
    bool stopped = false;
    bool paused = false; // stopped by its administrator (cupsdisable)
    PrinterResolution resolution;
    // Unprintable edges of each paper, portrait, in hundredths of a
    // millimetre as CUPS gives them; none where the queue does not say.
    QMap<Paper, QMargins> paperMargins;
    // What the queue's printer description makes of a job on each paper;
    // none for a queue without one (raw, or driverless without one).
    QMap<Paper, DeviceModes> device;
    const DeviceModes &deviceOn(Paper paper) const
    {
        static const DeviceModes none;
        const auto found = device.constFind(paper);
        return found == device.cend() ? none : *found;
    }
    std::shared_ptr<CupsDestination> destination; // set when it exists
};

// The queues CUPS lists, from one answer.
struct CupsQueueList {
    bool answered = false; // false: the service could not be reached or did not answer
    bool timedOut = false;
    struct tEntry {
        QString queue;
        QString description;
        bool isDefault = false;
    };
    QList<tEntry> queues; // the default first
};

// The one place that asks CUPS about printers. Every question goes over a
// connection of our own with bounded waits, but the caller waits: the
// window asks through PrinterCatalog, in the background. Answers are
// kept until forget().
class CupsPrinterInfo
{
public:
    // The queues there are, CUPS's default first; empty when there are none
    // or the service cannot be reached (then `reached` says false).
    QStringList queues(bool *reached = nullptr);
    // The queue CUPS prints to when none is named, else its first queue;
    // empty when there is none.
    QString defaultQueue(bool *reached = nullptr);
    const CupsQueueInfo &info(const QString &queue);
    // True once a question since the last forget() went unanswered in time.
    bool timedOut() const { return m_timedOut; }
    void forget();

    // Asks the service afresh; `timedOut` tells a service that stopped
    // answering from one that cannot be reached.
    // An empty `queue` asks for CUPS's default (its name is then in Queue).
    static CupsQueueInfo query(const QString &queue, bool *timedOut = nullptr);
    // The same on a connection of the caller's.
    static void describe(http_t *http, const QString &queue, CupsQueueInfo &info);
    static CupsQueueList queueList();

private:
    void loadQueues(bool *reached);

    bool m_queuesKnown = false;
    bool m_timedOut = false;
    QStringList m_queues;
    QMap<QString, CupsQueueInfo> m_known;
    CupsQueueInfo m_unanswered;
};
