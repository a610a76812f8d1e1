#pragma once

#include <QFuture>
#include <QPromise>

#include <thread>
#include <type_traits>
#include <utility>

// Runs `work` on a thread of its own and returns its future; continue it
// on the window's thread with `.then(receiver, ...)`, which drops the
// answer if the receiver has gone. Not a pool: a pool waits for its tasks
// at exit, and a question to a stalled printing service may outlive the
// window.
template <typename Work>
QFuture<std::invoke_result_t<Work>> RunInBackground(Work work)
{
    using TResult = std::invoke_result_t<Work>;
    QPromise<TResult> promise;
    QFuture<TResult> future = promise.future();
    promise.start();
    std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
        promise.addResult(work());
        promise.finish();
    }).detach();
    return future;
}
