/*
 * Builds the list of print queues with the resolutions to show for each. One request reads the
 * queues into shared records; a queue with usable kept modes is filled in at once, and the indices
 * of the others form a work list that several threads drain, each over its own connection. One
 * mutex guards the records and the position in that list. After the threads are joined, the
 * records are copied, sorted and turned into entries.
 */
#include "queue_listing.h"

#include "printing/cups_connection.h"
#include "printing/cups_library.h"
#include "printing/cups_printer_info.h"
#include "printing/description_cache.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Descriptions asked for at once, each over a connection of its own: the
// scheduler sends a description a little at a time, one connection after
// another, and each fetcher interprets one while the others' arrive. More
// than the machine has cores for gains nothing; a scheduler takes a
// hundred connections by default.
int fetcherCount()
{
    // hardware_concurrency() may return 0 where the count is unknown; the lower bound turns that
    // into 4. So 2 cores give 4 fetchers, 8 give 8 and 64 give 16.
    constexpr int kFewest = 4, kMost = 16;
    return std::clamp(int(std::thread::hardware_concurrency()), kFewest, kMost);
}

struct Listed {
    QString queue;
    // The name's bytes as the service sent them, used for requests and sorting; `queue` is the
    // same name decoded. Empty marks a record not filled yet.
    QByteArray name;
    bool remote = false;
    bool serverDefault = false;
    qint64 configTime = 0; // 0: not to be relied on
    PrinterResolution advertised;
    QMap<Paper, DeviceModes> modes;
    bool modesKnown = false;
};

// The user's own default as libcups finds it before asking the service:
// LPDEST, then PRINTER, then the lpoptions files. Empty: the service's;
// an instance is not a queue of the listing, so it marks none.
QString userDefault(bool *set)
{
    *set = true;
    for (const char *variable : {"LPDEST", "PRINTER"}) {
        const QByteArray value = qgetenv(variable);
        // A PRINTER of "lp" is passed over, while an LPDEST of "lp" counts. A value such as
        // "office/draft" returns an empty name with `*set` still true, so the search stops here
        // and no queue is marked.
        if (!value.isEmpty() && !(qstrcmp(variable, "PRINTER") == 0 && value == "lp"))
            return value.contains('/') ? QString() : QString::fromLocal8Bit(value);
    }
    const QByteArray root = qEnvironmentVariableIsSet("CUPS_SERVERROOT") ? qgetenv("CUPS_SERVERROOT") : "/etc/cups";
    for (const QString &path : {QDir::homePath() + QStringLiteral("/.cups/lpoptions"),
                                QFile::decodeName(root) + QStringLiteral("/lpoptions")}) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            // A line "Default office sides=one-sided" gives "office": the keyword matches in
            // either case and the options after the name are ignored. The first such line decides.
            if (words.size() >= 2 && words[0].toLower() == "default")
                return words[1].contains('/') ? QString() : QString::fromLocal8Bit(words[1]);
        }
    }
    *set = false;
    return {};
}

} // namespace

QueueListing listQueuesWithResolutions()
{
    auto listed = std::make_shared<std::vector<Listed>>();
    auto answered = std::make_shared<bool>(false);
    const auto result = CupsConnection::run([listed, answered](http_t *http, const std::atomic<bool> &) {
        static const char *const wanted[] = {"printer-name", "printer-type", "printer-config-change-time",
                                             "printer-resolution-default", "printer-resolution-supported"};
        ipp_t *request = cups().ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                             int(sizeof wanted / sizeof *wanted), nullptr, wanted);
        // cupsDoRequest frees the request itself; the response is left to delete below. A "not
        // found" status counts as an answer too, giving a listing without queues rather than a
        // failure.
        ipp_t *response = cups().cupsDoRequest(http, request, "/");
        *answered = response ? cups().ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE
                                   || cups().ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND
                             : cups().cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (!response)
            return;
        // A configuration time proves a kept description only when it is
        // older than the answer, to the second.
        const QByteArray date = cups().httpGetField(http, HTTP_FIELD_DATE);
        const time_t sentAt = date.isEmpty() ? 0 : cups().httpGetDateTime(date.constData());
        Listed printer;
        // Stores the record being filled and resets it, so nothing carries over to the next
        // printer. A record without a name is dropped, which makes an extra call harmless.
        auto finish = [&] {
            if (!printer.name.isEmpty())
                listed->push_back(printer);
            printer = Listed();
        };
        for (ipp_attribute_t *attr = cups().ippFirstAttribute(response); attr;
             attr = cups().ippNextAttribute(response)) {
            const char *name = cups().ippGetName(attr);
            if (!name) {
                finish(); // the separator between printers
                continue;
            }
            if (cups().ippGetGroupTag(attr) != IPP_TAG_PRINTER)
                continue;
            if (qstrcmp(name, "printer-name") == 0) {
                printer.name = cups().ippGetString(attr, 0, nullptr);
                printer.queue = QString::fromLocal8Bit(printer.name);
            } else if (qstrcmp(name, "printer-type") == 0) {
                const int type = cups().ippGetInteger(attr, 0);
                printer.remote = type & CUPS_PRINTER_REMOTE;
                printer.serverDefault = type & CUPS_PRINTER_DEFAULT;
            } else if (qstrcmp(name, "printer-config-change-time") == 0) {
                const qint64 changed = cups().ippGetInteger(attr, 0);
                // The comparison is strict: an answer dated 1000 keeps a change at 999 but turns
                // one at 1000 into 0, since another change could still follow within that second.
                // Without a date `sentAt` is 0, and a positive change time becomes 0 as well.
                printer.configTime = sentAt > changed ? changed : 0;
            } else if (qstrcmp(name, "printer-resolution-default") == 0) {
                const int dpi = squareDpi(attr, 0);
                printer.advertised.defaultMode = QSize(dpi, dpi);
            } else if (qstrcmp(name, "printer-resolution-supported") == 0) {
                for (int i = 0; i < cups().ippGetCount(attr); ++i) {
                    const int dpi = squareDpi(attr, i);
                    if (dpi > 0 && !printer.advertised.supported.contains(QSize(dpi, dpi)))
                        printer.advertised.supported << QSize(dpi, dpi);
                }
                std::sort(printer.advertised.supported.begin(), printer.advertised.supported.end(),
                          [](QSize a, QSize b) { return a.width() < b.width(); });
            }
        }
        finish();
        cups().ippDelete(response);
    });
    QueueListing listing;
    // `*answered` is read only once the run is Done; after another result the records are left
    // untouched.
    if (result != CupsConnection::tResult::Done || !*answered) {
        listing.timedOut = result == CupsConnection::tResult::TimedOut;
        return listing;
    }
    listing.answered = true;

    // The descriptions kept for the configuration each queue has now; the
    // rest asked for, several at once.
    auto pending = std::make_shared<std::vector<size_t>>();
    for (size_t i = 0; i < listed->size(); ++i) {
        Listed &queue = (*listed)[i];
        // A remote queue skips the kept descriptions and goes to the fetchers whatever its
        // configuration time.
        queue.modesKnown = !queue.remote && keptDeviceModes(queue.name.constData(), queue.configTime, &queue.modes);
        if (!queue.modesKnown)
            pending->push_back(i);
    }
    auto lock = std::make_shared<std::mutex>();
    auto next = std::make_shared<size_t>(0);
    auto interpreted = std::make_shared<InterpretedDescriptions>();
    std::vector<std::thread> fetchers;
    for (int f = 0; f < std::min<int>(fetcherCount(), int(pending->size())); ++f) {
        fetchers.emplace_back([=] {
            CupsConnection::run([=](http_t *http, const std::atomic<bool> &abandoned) {
                for (;;) {
                    size_t index;
                    {
                        std::lock_guard<std::mutex> hold(*lock);
                        // Taking the index and advancing `*next` under one lock hands each
                        // description to a single fetcher. `abandoned` is looked at only between
                        // descriptions.
                        if (abandoned || *next >= pending->size())
                            return;
                        index = (*pending)[(*next)++];
                    }
                    Listed copy;
                    {
                        // Copied out so that the request below runs without the lock. This scope
                        // must close first: std::mutex is not recursive, and the same thread locks
                        // it again to store the result.
                        std::lock_guard<std::mutex> hold(*lock);
                        copy = (*listed)[index];
                    }
                    const QMap<Paper, DeviceModes> modes =
                        cachedDeviceModes(http, copy.name.constData(), copy.remote, copy.configTime, false, interpreted.get());
                    std::lock_guard<std::mutex> hold(*lock);
                    (*listed)[index].modes = modes;
                    (*listed)[index].modesKnown = true;
                }
            });
        });
    }
    // Destroying a std::thread that is still joinable ends the program, so each one is joined
    // before the vector goes.
    for (std::thread &fetcher : fetchers)
        fetcher.join();

    bool userSet = false;
    const QString chosen = userDefault(&userSet);
    std::lock_guard<std::mutex> hold(*lock);
    std::vector<Listed> queues = *listed;
    // Names that differ only in case compare equal and keep the order of the service's answer.
    std::stable_sort(queues.begin(), queues.end(), [](const Listed &a, const Listed &b) {
        return qstricmp(a.name.constData(), b.name.constData()) < 0;
    });
    for (const Listed &queue : queues) {
        QueueListing::tEntry entry;
        entry.queue = queue.queue;
        // A default set by the user replaces the service's even when it matches no listed queue;
        // then no entry is marked.
        entry.isDefault = userSet ? queue.queue == chosen : queue.serverDefault;
        // Where there is no Letter entry, value() returns empty modes, and the advertised
        // resolutions are shown instead.
        const DeviceModes letter = queue.modes.value(Paper::Letter);
        // The description, where there is one, says what the driver really gets.
        entry.resolution = !letter.modes.isEmpty() ? letter.resolution() : queue.advertised;
        if (entry.isDefault)
            listing.queues.prepend(entry);
        else
            listing.queues.append(entry);
    }
    return listing;
}
