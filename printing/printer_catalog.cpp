#include "printer_catalog.h"

#include <QHash>

#include <deque>
#include <mutex>
#include <thread>

namespace {

// One question: the list (no queue), or one queue's description, and its
// answer once it has come.
struct Question {
    bool list = false;
    QString queue;
    bool answered = false;
    CupsQueueList queues;
    CupsQueueInfo info;
    bool same(const Question &other) const { return list == other.list && queue == other.queue; }
};

} // namespace

// Shared with the questions' threads, which outlive the catalog when the
// printing service stalls: a question to it may take the whole time limit.
// Each question runs on a thread of its own, so one stalled question does
// not hold the next one back, but the answers are handed on in the order
// the questions were asked.
struct PrinterCatalog::State {
    PrinterCatalog::Lister list;
    PrinterCatalog::Describer describe;
    std::mutex lock;
    std::deque<std::shared_ptr<Question>> asked; // unanswered, or waiting for an older one
    PrinterCatalog *catalog = nullptr; // null once it has gone
    QHash<QString, CupsQueueInfo> known;

    void ask(const std::shared_ptr<State> &self, Question question)
    {
        std::lock_guard<std::mutex> hold(lock);
        // The same question still unanswered: its answer serves both.
        for (const auto &waiting : asked) {
            if (!waiting->answered && waiting->same(question))
                return;
        }
        auto mine = std::make_shared<Question>(std::move(question));
        asked.push_back(mine);
        std::thread([self, mine] {
            CupsQueueList queues;
            CupsQueueInfo info;
            if (mine->list)
                queues = self->list();
            else
                info = self->describe(mine->queue);
            std::lock_guard<std::mutex> hold(self->lock);
            mine->answered = true;
            mine->queues = std::move(queues);
            mine->info = std::move(info);
            self->handOn();
        }).detach();
    }

    // Under the lock: every answer whose older questions are answered too.
    void handOn()
    {
        while (!asked.empty() && asked.front()->answered) {
            const std::shared_ptr<Question> done = asked.front();
            asked.pop_front();
            // Posted while the catalog is known to live: Qt drops what is
            // posted to an object that is deleted before it is delivered.
            PrinterCatalog *to = catalog;
            if (!to)
                continue;
            if (done->list) {
                QMetaObject::invokeMethod(to, [to, done] { emit to->queuesListed(done->queues); }, Qt::QueuedConnection);
            } else {
                QMetaObject::invokeMethod(to, [to, done] {
                    to->keep(done->queue, done->info);
                    emit to->queueDescribed(done->queue, done->info);
                }, Qt::QueuedConnection);
            }
        }
    }
};

PrinterCatalog::PrinterCatalog(QObject *parent)
    : PrinterCatalog([] { return CupsPrinterInfo::queueList(); },
                     [](const QString &queue) { return CupsPrinterInfo::query(queue); }, parent)
{
}

PrinterCatalog::PrinterCatalog(Lister list, Describer describe, QObject *parent)
    : QObject(parent)
    , m_state(std::make_shared<State>())
{
    m_state->list = std::move(list);
    m_state->describe = std::move(describe);
    m_state->catalog = this;
}

PrinterCatalog::~PrinterCatalog()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->catalog = nullptr;
}

void PrinterCatalog::listQueues()
{
    Question question;
    question.list = true;
    m_state->ask(m_state, std::move(question));
}

void PrinterCatalog::describeQueue(const QString &queue)
{
    Question question;
    question.queue = queue;
    m_state->ask(m_state, std::move(question));
}

CupsQueueInfo PrinterCatalog::known(const QString &queue) const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return m_state->known.value(queue);
}

void PrinterCatalog::remember(const QString &queue, const CupsQueueInfo &info)
{
    keep(queue, info);
}

void PrinterCatalog::keep(const QString &queue, CupsQueueInfo info)
{
    if (!info.answered)
        return;
    // Only facts: the destination belongs to the exchange that made it.
    info.destination.reset();
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->known.insert(queue, info);
    if (queue.isEmpty() && info.exists)
        m_state->known.insert(info.queue, info);
}
