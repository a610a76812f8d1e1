/*
 * Runs a libcups exchange on a detached thread, so the caller's wait is bounded whatever the
 * service does. Run and the thread share a promise and an abandon flag, which live until both have
 * let go. The wait covers connecting and the exchange together: 5000 + 15000 = 20000 ms by
 * default.
 */
#include "cups_connection.h"

#include <cups/cups.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

std::atomic<int> g_connectTimeoutMs{TCupsConnection::kDefaultConnectTimeoutMs};
std::atomic<int> g_requestTimeoutMs{TCupsConnection::kDefaultRequestTimeoutMs};

// Zero tells libcups to stop waiting rather than try again.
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

TCupsConnection::TResult TCupsConnection::Run(TExchange exchange)
{
    struct TShared {
        std::atomic<bool> Abandoned{false};
        std::promise<bool> Connected;
    };
    auto shared = std::make_shared<TShared>();
    std::future<bool> finished = shared->Connected.get_future();
    const int connectMs = g_connectTimeoutMs;
    const int requestMs = g_requestTimeoutMs;
    // The exchange may still be running after Run has returned TimedOut, so whatever it uses must
    // outlive the caller's frame.
    std::thread([shared, exchange = std::move(exchange), connectMs, requestMs] {
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, connectMs,
                                    nullptr);
        if (!http) {
            shared->Connected.set_value(false);
            return;
        }
        // Bounds what libcups does bound, so an abandoned exchange ends sooner.
        httpSetTimeout(http, requestMs / 1000.0, &giveUp, nullptr);
        exchange(http, shared->Abandoned);
        httpClose(http);
        shared->Connected.set_value(true);
    }).detach();
    if (finished.wait_for(std::chrono::milliseconds(connectMs + requestMs)) != std::future_status::ready) {
        shared->Abandoned = true;
        return TResult::TimedOut;
    }
    return finished.get() ? TResult::Done : TResult::Unreachable;
}
