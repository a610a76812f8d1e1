#include "cups_connection.h"

#include "printing/cups_library.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> g_connectTimeoutMs{TCupsConnection::kDefaultConnectTimeoutMs};
std::atomic<int> g_requestTimeoutMs{TCupsConnection::kDefaultRequestTimeoutMs};

// The request itself keeps libcups's own wait (a minute): the caller
// bounds its wait anyway, and an exchange that has been given up must
// still learn whether its job was made, so that it can cancel it instead
// of leaving an empty job behind. (Setting a wait of our own with
// httpSetTimeout also makes every request two to three times slower.)
http_t *connect()
{
    return Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                               g_connectTimeoutMs, nullptr);
}

} // namespace

void TCupsConnection::SetTimeouts(int connectMs, int requestMs)
{
    g_connectTimeoutMs = connectMs;
    g_requestTimeoutMs = requestMs;
}

int TCupsConnection::WaitLimitMs()
{
    return g_connectTimeoutMs + g_requestTimeoutMs;
}

void TCupsConnection::CancelJobAfresh(cups_dest_s *dest, int job)
{
    if (job <= 0)
        return;
    if (http_t *http = connect()) {
        Cups().cupsCancelDestJob(http, dest, job);
        Cups().httpClose(http);
    }
}

namespace {
// The session whose exchange runs on this thread, for Answered().
thread_local TCupsSession::TState *t_session = nullptr;
} // namespace

struct TCupsSession::TState {
    std::mutex Lock;
    std::condition_variable Changed;
    TCupsConnection::TExchange Pending; // the exchange waiting for the thread
    bool Stop = false;
    bool Interrupted = false;
    std::atomic<bool> Abandoned{false};
    // Set by the thread for the exchange it finished.
    bool Finished = false;
    bool Connected = false;
    // When the service last answered the exchange under way.
    std::chrono::steady_clock::time_point LastAnswer;
    // The longest the caller went without an answer.
    std::chrono::steady_clock::duration Waited{};

    void Answered()
    {
        std::lock_guard<std::mutex> hold(Lock);
        LastAnswer = std::chrono::steady_clock::now();
        Changed.notify_all();
    }

    void Work()
    {
        http_t *http = nullptr;
        for (;;) {
            TCupsConnection::TExchange exchange;
            {
                std::unique_lock<std::mutex> hold(Lock);
                Changed.wait(hold, [this] { return Stop || Pending; });
                if (Stop)
                    break;
                exchange = std::move(Pending);
                Pending = nullptr;
            }
            if (!http)
                http = connect();
            if (http) {
                t_session = this;
                exchange(http, Abandoned);
                t_session = nullptr;
            }
            std::lock_guard<std::mutex> hold(Lock);
            Finished = true;
            Connected = http != nullptr;
            Changed.notify_all();
            if (Abandoned)
                break;
        }
        if (http)
            Cups().httpClose(http);
    }
};

void TCupsConnection::Answered()
{
    if (t_session)
        t_session->Answered();
}

TCupsSession::TCupsSession()
    : m_state(std::make_shared<TState>())
{
    std::thread([state = m_state] { state->Work(); }).detach();
}

TCupsSession::~TCupsSession()
{
    std::lock_guard<std::mutex> hold(m_state->Lock);
    m_state->Stop = true;
    m_state->Changed.notify_all();
}

void TCupsSession::Interrupt()
{
    std::lock_guard<std::mutex> hold(m_state->Lock);
    m_state->Interrupted = true;
    m_state->Changed.notify_all();
}

int TCupsSession::WaitedMs() const
{
    std::lock_guard<std::mutex> hold(m_state->Lock);
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(m_state->Waited).count());
}

void TCupsSession::Start(TCupsConnection::TExchange exchange)
{
    m_refused = true;
    // Without libcups there is no printing service to reach.
    if (!Cups().Loaded) {
        m_refusal = TCupsConnection::TResult::Unreachable;
        return;
    }
    m_refusal = TCupsConnection::TResult::TimedOut;
    if (m_state->Abandoned)
        return;
    std::lock_guard<std::mutex> hold(m_state->Lock);
    if (m_state->Interrupted) {
        m_state->Abandoned = true;
        return;
    }
    m_refused = false;
    m_state->Finished = false;
    m_state->Pending = std::move(exchange);
    m_state->Changed.notify_all();
}

TCupsConnection::TResult TCupsSession::Wait()
{
    if (m_refused)
        return m_refusal;
    std::unique_lock<std::mutex> hold(m_state->Lock);
    const auto limit = std::chrono::milliseconds(TCupsConnection::WaitLimitMs());
    m_state->LastAnswer = std::chrono::steady_clock::now();
    // The limit runs from the service's last answer: each answer moves it on.
    for (;;) {
        if (m_state->Finished || m_state->Interrupted)
            break;
        const auto deadline = m_state->LastAnswer + limit;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        m_state->Changed.wait_until(hold, deadline);
    }
    const bool finished = m_state->Finished;
    m_state->Waited = std::max<std::chrono::steady_clock::duration>(
        m_state->Waited, std::chrono::steady_clock::now() - m_state->LastAnswer);
    if (!finished) {
        m_state->Abandoned = true;
        return TCupsConnection::TResult::TimedOut;
    }
    return m_state->Connected ? TCupsConnection::TResult::Done : TCupsConnection::TResult::Unreachable;
}

TCupsConnection::TResult TCupsSession::Run(TCupsConnection::TExchange exchange)
{
    Start(std::move(exchange));
    return Wait();
}

TCupsConnection::TResult TCupsConnection::Run(TExchange exchange)
{
    TCupsSession session;
    return session.Run(std::move(exchange));
}
