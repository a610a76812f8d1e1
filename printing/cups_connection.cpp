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

int giveUp(http_t *, void *)
{
    return 0;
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

struct TCupsSession::TState {
    std::mutex Lock;
    std::condition_variable Changed;
    TCupsConnection::TExchange Pending; // the exchange waiting for the thread
    bool Stop = false;
    std::atomic<bool> Abandoned{false};
    // Set by the thread for the exchange it finished.
    bool Finished = false;
    bool Connected = false;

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
            if (!http) {
                http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(), 1,
                                    g_connectTimeoutMs, nullptr);
                // Bounds what libcups does bound, so an abandoned exchange ends sooner.
                if (http)
                    Cups().httpSetTimeout(http, g_requestTimeoutMs / 1000.0, &giveUp, nullptr);
            }
            if (http)
                exchange(http, Abandoned);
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

TCupsConnection::TResult TCupsSession::Run(TCupsConnection::TExchange exchange)
{
    // Without libcups there is no printing service to reach.
    if (!Cups().Loaded)
        return TCupsConnection::TResult::Unreachable;
    if (m_state->Abandoned)
        return TCupsConnection::TResult::TimedOut;
    std::unique_lock<std::mutex> hold(m_state->Lock);
    m_state->Finished = false;
    m_state->Pending = std::move(exchange);
    m_state->Changed.notify_all();
    const auto limit = std::chrono::milliseconds(TCupsConnection::WaitLimitMs());
    if (!m_state->Changed.wait_for(hold, limit, [this] { return m_state->Finished; })) {
        m_state->Abandoned = true;
        return TCupsConnection::TResult::TimedOut;
    }
    return m_state->Connected ? TCupsConnection::TResult::Done : TCupsConnection::TResult::Unreachable;
}

TCupsConnection::TResult TCupsConnection::Run(TExchange exchange)
{
    TCupsSession session;
    return session.Run(std::move(exchange));
}
