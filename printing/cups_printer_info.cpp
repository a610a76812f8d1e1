#include "cups_printer_info.h"

#include "printing/cups_connection.h"

#include <QFile>

#include "printing/cups_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Square resolutions only, in dots per inch; 0 for anything else.
int squareDpi(ipp_attribute_t *attr, int element)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = Cups().ippGetResolution(attr, element, &y, &units);
    if (x <= 0 || x != y)
        return 0;
    return units == IPP_RES_PER_CM ? int(std::lround(x * 2.54)) : x;
}

struct TQueueList {
    bool Answered = false;
    QStringList Names;
};

} // namespace

TCupsDestination::~TCupsDestination()
{
    if (Info)
        Cups().cupsFreeDestInfo(Info);
    if (Dest)
        Cups().cupsFreeDests(1, Dest);
}

void TCupsPrinterInfo::LoadQueues(bool *reached)
{
    auto list = std::make_shared<TQueueList>();
    const auto result = TCupsConnection::Run([list](http_t *http, const std::atomic<bool> &) {
        cups_dest_t *dests = nullptr;
        const int count = Cups().cupsGetDests2(http, &dests);
        list->Answered = count > 0 || Cups().cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
            || Cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        for (int i = 0; i < count; ++i) {
            if (dests[i].instance)
                continue;
            const QString name = QString::fromLocal8Bit(dests[i].name);
            if (dests[i].is_default)
                list->Names.prepend(name);
            else
                list->Names.append(name);
        }
        Cups().cupsFreeDests(count, dests);
    });
    m_timedOut = m_timedOut || result == TCupsConnection::TResult::TimedOut;
    const bool answered = result == TCupsConnection::TResult::Done && list->Answered;
    if (reached)
        *reached = answered;
    if (!answered)
        return;
    m_queues = list->Names;
    m_queuesKnown = true;
}

QStringList TCupsPrinterInfo::Queues(bool *reached)
{
    if (reached)
        *reached = true;
    if (!m_queuesKnown)
        LoadQueues(reached);
    return m_queues;
}

QString TCupsPrinterInfo::DefaultQueue(bool *reached)
{
    return Queues(reached).value(0);
}

void TCupsPrinterInfo::Forget()
{
    m_queuesKnown = false;
    m_timedOut = false;
    m_queues.clear();
    m_known.clear();
}

TCupsQueueInfo TCupsPrinterInfo::Query(const QString &queue, bool *timedOut)
{
    auto info = std::make_shared<TCupsQueueInfo>();
    if (timedOut)
        *timedOut = false;
    if (queue.isEmpty())
        return *info;
    const QByteArray name = queue.toLocal8Bit();
    const auto result = TCupsConnection::Run([info, name](http_t *http, const std::atomic<bool> &) {
        cups_dest_t *dest = Cups().cupsGetNamedDest(http, name.constData(), nullptr);
        // No destination and the service answered: there is no such queue.
        info->Answered = dest || Cups().cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (!dest)
            return;
        info->Exists = true;
        info->Destination = std::make_shared<TCupsDestination>();
        info->Destination->Dest = dest;
        info->Description = QString::fromUtf8(Cups().cupsGetOption("printer-info", dest->num_options, dest->options));
        if (cups_dinfo_t *dinfo = Cups().cupsCopyDestInfo(http, dest)) {
            info->Destination->Info = dinfo;
            for (TPaper paper : kPapers) {
                cups_size_t size{};
                if (Cups().cupsGetDestMediaByName(http, dest, dinfo, PaperSize(paper).CupsMedia,
                                                  CUPS_MEDIA_FLAGS_DEFAULT, &size))
                    info->PaperMargins.insert(paper, QMargins(size.left, size.top, size.right, size.bottom));
            }
            if (ipp_attribute_t *def = Cups().cupsFindDestDefault(http, dest, dinfo, "printer-resolution"))
                info->Resolution.Default = QSize(squareDpi(def, 0), squareDpi(def, 0));
            if (ipp_attribute_t *supported = Cups().cupsFindDestSupported(http, dest, dinfo, "printer-resolution")) {
                for (int i = 0; i < Cups().ippGetCount(supported); ++i) {
                    const int dpi = squareDpi(supported, i);
                    if (dpi > 0 && !info->Resolution.Supported.contains(QSize(dpi, dpi)))
                        info->Resolution.Supported << QSize(dpi, dpi);
                }
                std::sort(info->Resolution.Supported.begin(), info->Resolution.Supported.end(),
                          [](QSize a, QSize b) { return a.width() < b.width(); });
            }
        }
        // The description, where there is one, says what the driver really gets.
        info->Device = ReadDeviceModes(http, name.constData());
        if (!info->DeviceOn(TPaper::Letter).Modes.isEmpty())
            info->Resolution = info->DeviceOn(TPaper::Letter).Resolution();
    });
    if (result != TCupsConnection::TResult::Done) {
        if (timedOut)
            *timedOut = result == TCupsConnection::TResult::TimedOut;
        return TCupsQueueInfo();
    }
    return *info;
}

const TCupsQueueInfo &TCupsPrinterInfo::Info(const QString &queue)
{
    auto known = m_known.find(queue);
    if (known != m_known.end())
        return *known;
    bool timedOut = false;
    TCupsQueueInfo info = Query(queue, &timedOut);
    m_timedOut = m_timedOut || timedOut;
    // An unanswered question is asked again next time.
    if (!info.Answered) {
        m_unanswered = info;
        return m_unanswered;
    }
    return *m_known.insert(queue, info);
}

