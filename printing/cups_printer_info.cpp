/*
 * Asks CUPS for its queues and for the details of one queue, and keeps the answers. The static
 * functions do the asking: they run a callable through CupsConnection::run, which fills a shared
 * result that is read only when the run is Done. The members sit on top as a cache: an answered
 * question is kept until forget(), an unanswered one is asked again, and a timeout stays noted in
 * m_timedOut. defaultQueue() is the exception, as it asks about the default on every call.
 */
#include "cups_printer_info.h"

#include "printing/cups_connection.h"
#include "printing/description_cache.h"

#include <QFile>

#include "printing/cups_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {


// True when the service sends any answer at all to a small request.
bool answers(http_t *http)
{
    // cupsDoRequest frees the request itself, so only the response is left to delete. An error
    // reply counts as an answer too.
    ipp_t *response = cups().cupsDoRequest(http, cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    cups().ippDelete(response);
    return response != nullptr;
}

} // namespace

int squareDpi(ipp_attribute_t *attr, int element)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = cups().ippGetResolution(attr, element, &y, &units);
    if (x <= 0 || x != y)
        return 0;
    // Dots per centimetre become dots per inch, rounded: 118 * 2.54 = 299.72 gives 300.
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
}


CupsDestination::~CupsDestination()
{
    if (info)
        cups().cupsFreeDestInfo(info);
    if (dest)
        cups().cupsFreeDests(1, dest);
}

CupsQueueList CupsPrinterInfo::queueList()
{
    auto list = std::make_shared<CupsQueueList>();
    // The callable shares ownership of the list, so the list lives as long as the callable does,
    // even if this function has already returned.
    const auto result = CupsConnection::run([list](http_t *http, const std::atomic<bool> &) {
        cups_dest_t *dests = nullptr;
        const int count = cups().cupsGetDests2(http, &dests);
        // An empty list is still an answer when the request succeeded or when CUPS says "not
        // found", its way of saying there are no queues.
        list->answered = count > 0 || cups().cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
            || cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        for (int i = 0; i < count; ++i) {
            // An instance is a saved set of options for a queue that is listed without one as
            // well; keeping it would show the queue twice.
            if (dests[i].instance)
                continue;
            const CupsQueueList::tEntry entry{
                QString::fromLocal8Bit(dests[i].name),
                QString::fromUtf8(cups().cupsGetOption("printer-info", dests[i].num_options, dests[i].options)),
                dests[i].is_default != 0};
            if (entry.isDefault)
                list->queues.prepend(entry);
            else
                list->queues.append(entry);
        }
        cups().cupsFreeDests(count, dests);
    });
    // The list may be half filled here, so an empty one is returned in its place.
    if (result != CupsConnection::tResult::Done) {
        CupsQueueList none;
        none.timedOut = result == CupsConnection::tResult::TimedOut;
        return none;
    }
    return *list;
}

void CupsPrinterInfo::loadQueues(bool *reached)
{
    const CupsQueueList list = queueList();
    m_timedOut = m_timedOut || list.timedOut;
    if (reached)
        *reached = list.answered;
    // Returning before m_queuesKnown is set makes the next queues() call ask again.
    if (!list.answered)
        return;
    m_queues.clear();
    for (const CupsQueueList::tEntry &entry : list.queues)
        m_queues << entry.queue;
    m_queuesKnown = true;
}

QStringList CupsPrinterInfo::queues(bool *reached)
{
    if (reached)
        *reached = true;
    if (!m_queuesKnown)
        loadQueues(reached);
    return m_queues;
}

// When the service answers but has no default, queues() supplies the fallback and may overwrite
// `reached` with its own outcome. value(0) gives an empty string for an empty list.
QString CupsPrinterInfo::defaultQueue(bool *reached)
{
    bool timedOut = false;
    const CupsQueueInfo info = query(QString(), &timedOut);
    m_timedOut = m_timedOut || timedOut;
    if (reached)
        *reached = info.answered;
    // No default set: the first queue, if there is one.
    return info.exists ? info.queue : info.answered ? queues(reached).value(0) : QString();
}

// Ends the references that info() returned for answered queues, since they point into m_known.
// Copies stay valid and keep their CupsDestination alive.
void CupsPrinterInfo::forget()
{
    m_queuesKnown = false;
    m_timedOut = false;
    m_queues.clear();
    m_known.clear();
}

CupsQueueInfo CupsPrinterInfo::query(const QString &queue, bool *timedOut)
{
    auto info = std::make_shared<CupsQueueInfo>();
    if (timedOut)
        *timedOut = false;
    const auto result = CupsConnection::run([info, queue](http_t *http, const std::atomic<bool> &) {
        describe(http, queue, *info);
    });
    if (result != CupsConnection::tResult::Done) {
        if (timedOut)
            *timedOut = result == CupsConnection::tResult::TimedOut;
        return CupsQueueInfo();
    }
    return *info;
}

void CupsPrinterInfo::describe(http_t *http, const QString &queue, CupsQueueInfo &result)
{
    CupsQueueInfo *info = &result;
    const QByteArray name = queue.toLocal8Bit();
    {
        // No name: CUPS's default, from one lookup.
        cups_dest_t *dest = cups().cupsGetNamedDest(http, queue.isEmpty() ? nullptr : name.constData(), nullptr);
        if (!dest) {
            // No destination and the service answered: there is no such
            // queue. libcups says "not found" too where the connection was
            // closed without an answer (a forwarder whose far end is gone):
            // only an answer to a request of our own tells them apart.
            info->answered = cups().cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && answers(http);
            return;
        }
        info->answered = true;
        CupsConnection::answered();
        info->exists = true;
        info->queue = QString::fromLocal8Bit(dest->name);
        info->destination = std::make_shared<CupsDestination>();
        // From here the CupsDestination owns `dest` and frees it with its last holder, so nothing
        // below may free it. The same goes for `dinfo` once it is stored.
        info->destination->dest = dest;
        info->description = QString::fromUtf8(cups().cupsGetOption("printer-info", dest->num_options, dest->options));
        const char *state = cups().cupsGetOption("printer-state", dest->num_options, dest->options);
        const char *reasons = cups().cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        const char *accepting = cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        info->stopped = state && qstrcmp(state, "5") == 0;
        // Splitting at the commas matches whole reasons: "media-low,paused" counts as paused,
        // "moving-to-paused" does not.
        info->paused = info->stopped && reasons && QByteArray(reasons).split(',').contains("paused");
        // A queue that does not report this is taken to accept jobs; only the text "false" says
        // otherwise.
        info->accepting = !accepting || qstrcmp(accepting, "false") != 0;
        if (cups_dinfo_t *dinfo = cups().cupsCopyDestInfo(http, dest)) {
            CupsConnection::answered();
            info->destination->info = dinfo;
            for (Paper paper : kPapers) {
                cups_size_t size{};
                if (cups().cupsGetDestMediaByName(http, dest, dinfo, paperSize(paper).cupsMedia,
                                                  CUPS_MEDIA_FLAGS_DEFAULT, &size))
                    info->paperMargins.insert(paper, QMargins(size.left, size.top, size.right, size.bottom));
                CupsConnection::answered();
            }
            // A default that is not square, such as 600x300, gives 0 from squareDpi and so a mode
            // of 0 by 0.
            if (ipp_attribute_t *def = cups().cupsFindDestDefault(http, dest, dinfo, "printer-resolution"))
                info->resolution.defaultMode = QSize(squareDpi(def, 0), squareDpi(def, 0));
            if (ipp_attribute_t *supported = cups().cupsFindDestSupported(http, dest, dinfo, "printer-resolution")) {
                for (int i = 0; i < cups().ippGetCount(supported); ++i) {
                    const int dpi = squareDpi(supported, i);
                    if (dpi > 0 && !info->resolution.supported.contains(QSize(dpi, dpi)))
                        info->resolution.supported << QSize(dpi, dpi);
                }
                std::sort(info->resolution.supported.begin(), info->resolution.supported.end(),
                          [](QSize a, QSize b) { return a.width() < b.width(); });
            }
        }
        // The description, where there is one, says what the driver really gets.
        const char *type = cups().cupsGetOption("printer-type", dest->num_options, dest->options);
        const bool remote = type && (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_REMOTE);
        info->device = cachedDeviceModes(http, dest->name, remote);
        // Letter speaks for the whole queue: if the description yields modes for it, they replace
        // the resolutions CUPS listed above. Otherwise those stay.
        if (!info->deviceOn(Paper::Letter).modes.isEmpty())
            info->resolution = info->deviceOn(Paper::Letter).resolution();
    }
}

// The key is the name asked for, so the default queue asked for with an empty name has an entry of
// its own. "No such queue" is an answer and is kept too. An unanswered result is returned from
// m_unanswered, which the next unanswered question overwrites, so copy it if it must last.
const CupsQueueInfo &CupsPrinterInfo::info(const QString &queue)
{
    auto known = m_known.find(queue);
    if (known != m_known.end())
        return *known;
    bool timedOut = false;
    CupsQueueInfo info = query(queue, &timedOut);
    m_timedOut = m_timedOut || timedOut;
    // An unanswered question is asked again next time.
    if (!info.answered) {
        m_unanswered = info;
        return m_unanswered;
    }
    return *m_known.insert(queue, info);
}

