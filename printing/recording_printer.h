#pragma once

#include "printing/print_target.h"
#include "printing/printer_catalog.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A printer that keeps what it was sent instead of printing it, for tests
// and benchmarks: each copy's sheet as the one painter paints it, read
// back line by line. Set it up before a job starts; what it kept can be
// read at any time.
class RecordingPrinter
{
public:
    struct Line {
        int x0, y0, x1, y1; // from (x0, y0) up to, not including, (x1, y1)
        friend bool operator==(const Line &a, const Line &b)
        {
            return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
        }
    };
    struct Document {
        int dotsPerInch = 0;
        std::vector<Line> lines; // in the order painted
    };

    // What it says of its resolution from now on (nothing at first).
    void setReportedResolution(const PrinterResolution &resolution);
    // The name it gives itself from now on ("recorder" at first).
    void setName(const QString &name);
    // Called as each copy is sent, before it is kept.
    std::function<void()> onSend;
    // When positive, the send with this 1-based number fails.
    int failAtSend = 0;

    // The copies kept so far, oldest first.
    std::vector<Document> documents() const;
    // Copies sent so far, the failed one included.
    int sends() const;
    // How often a job asked it about itself, and had a document made.
    int describes() const;
    int documentsMade() const;
    void clear();

    RecordingPrinter();
    ~RecordingPrinter();
    // What it says of itself, as a catalog and a job learn it.
    CupsQueueInfo describe() const;
    // A catalog that asks this printer; its questions may outlive both.
    std::unique_ptr<PrinterCatalog> catalog() const;
    // What such a catalog asks it, for a catalog of other printers too.
    PrinterCatalog::Describer describer() const;
    // A target that records into this printer, which must outlive it.
    std::unique_ptr<PrintTarget> target();
    // The same for every job, as a window makes them.
    std::function<std::unique_ptr<PrintTarget>(const PrintRequest &)> targets();

    // The sheet's lines, read back from what the painter paints.
    static Document read(const Sheet &sheet);

private:
    friend class RecordingTarget;
    struct Facts;
    std::shared_ptr<Facts> m_facts;
    mutable std::mutex m_lock;
    std::vector<Document> m_documents;
    int m_sends = 0;
    int m_describes = 0;
    int m_made = 0;
};
