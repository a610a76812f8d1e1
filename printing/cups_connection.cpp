#include "cups_connection.h"

#include "printing/cups_library.h"

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> g_connectTimeoutMs{CupsConnection::kDefaultConnectTimeoutMs};
std::atomic<int> g_requestTimeoutMs{CupsConnection::kDefaultRequestTimeoutMs};

// The request itself keeps libcups's own wait (a minute): the caller
// bounds its wait anyway, and an exchange that has been given up must
// still learn whether its job was made, so that it can cancel it instead
// of leaving an empty job behind. (Setting a wait of our own with
// httpSetTimeout also makes every request two to three times slower.)
http_t *connect()
{
    return cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC, cups().cupsEncryption(), 1,
                               g_connectTimeoutMs, nullptr);
}

std::thread &loader()
{
    static std::thread thread;
    return thread;
}

void waitForLoad()
{
    if (loader().joinable())
        loader().join();
}

} // namespace

void CupsConnection::setTimeouts(int connectMs, int requestMs)
{
    g_connectTimeoutMs = connectMs;
    g_requestTimeoutMs = requestMs;
}

int CupsConnection::waitLimitMs()
{
    return g_connectTimeoutMs + g_requestTimeoutMs;
}

void CupsConnection::loadInBackground()
{
    if (loader().joinable())
        return;
    loader() = std::thread([] { cups(); });
    // A program that ends first (a usage error) waits for the load: the
    // libraries set themselves up as they load (GnuTLS parses its tables)
    // while exit tears down what they use, and GnuTLS says so on stderr.
    std::atexit(waitForLoad);
}

void CupsConnection::cancelJobAfresh(cups_dest_s *dest, int job)
{
    if (job <= 0)
        return;
    if (http_t *http = connect()) {
        cups().cupsCancelDestJob(http, dest, job);
        cups().httpClose(http);
    }
}

namespace {
// The session whose exchange runs on this thread, for answered().
thread_local CupsSession::State *t_session = nullptr;
} // namespace

struct CupsSession::State {
    std::mutex lock;
    std::condition_variable changed;
    CupsConnection::Exchange pending; // the exchange waiting for the thread
    bool stop = false;
    bool interrupted = false;
    std::atomic<bool> abandoned{false};
    // Set by the thread for the exchange it finished.
    bool finished = false;
    bool connected = false;
    // When the service last answered the exchange under way.
    std::chrono::steady_clock::time_point lastAnswer;
    // The longest the caller went without an answer.
    std::chrono::steady_clock::duration waited{};

    void answered()
    {
        std::lock_guard<std::mutex> hold(lock);
        lastAnswer = std::chrono::steady_clock::now();
        changed.notify_all();
    }

    void work()
    {
        http_t *http = nullptr;
        for (;;) {
            CupsConnection::Exchange exchange;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [this] { return stop || pending; });
                if (stop)
                    break;
                exchange = std::move(pending);
                pending = nullptr;
            }
            if (!http)
                http = connect();
            if (http) {
                t_session = this;
                exchange(http, abandoned);
                t_session = nullptr;
            }
            std::lock_guard<std::mutex> hold(lock);
            finished = true;
            connected = http != nullptr;
            changed.notify_all();
            if (abandoned)
                break;
        }
        if (http)
            cups().httpClose(http);
    }
};

void CupsConnection::answered()
{
    if (t_session)
        t_session->answered();
}

CupsSession::CupsSession()
    : m_state(std::make_shared<State>())
{
    std::thread([state = m_state] { state->work(); }).detach();
}

CupsSession::~CupsSession()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->stop = true;
    m_state->changed.notify_all();
}

void CupsSession::interrupt()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->interrupted = true;
    m_state->changed.notify_all();
}

int CupsSession::waitedMs() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(m_state->waited).count());
}

void CupsSession::start(CupsConnection::Exchange exchange)
{
    m_refused = true;
    // Without libcups there is no printing service to reach.
    if (!cups().loaded) {
        m_refusal = CupsConnection::tResult::Unreachable;
        return;
    }
    m_refusal = CupsConnection::tResult::TimedOut;
    if (m_state->abandoned)
        return;
    std::lock_guard<std::mutex> hold(m_state->lock);
    if (m_state->interrupted) {
        m_state->abandoned = true;
        return;
    }
    m_refused = false;
    m_state->finished = false;
    m_state->pending = std::move(exchange);
    m_state->changed.notify_all();
}

CupsConnection::tResult CupsSession::wait()
{
    if (m_refused)
        return m_refusal;
    std::unique_lock<std::mutex> hold(m_state->lock);
    const auto limit = std::chrono::milliseconds(CupsConnection::waitLimitMs());
    m_state->lastAnswer = std::chrono::steady_clock::now();
    // The limit runs from the service's last answer: each answer moves it on.
    for (;;) {
        if (m_state->finished || m_state->interrupted)
            break;
        const auto deadline = m_state->lastAnswer + limit;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        m_state->changed.wait_until(hold, deadline);
    }
    const bool finished = m_state->finished;
    m_state->waited = std::max<std::chrono::steady_clock::duration>(
        m_state->waited, std::chrono::steady_clock::now() - m_state->lastAnswer);
    if (!finished) {
        m_state->abandoned = true;
        return CupsConnection::tResult::TimedOut;
    }
    return m_state->connected ? CupsConnection::tResult::Done : CupsConnection::tResult::Unreachable;
}

CupsConnection::tResult CupsSession::run(CupsConnection::Exchange exchange)
{
    start(std::move(exchange));
    return wait();
}

CupsConnection::tResult CupsConnection::run(Exchange exchange)
{
    CupsSession session;
    return session.run(std::move(exchange));
}
