// SPDX-License-Identifier: MIT
#include "Teardown.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Destroys the QApplication on the calling thread while a second thread waits for word that it is
// done; if none comes by the deadline, that thread ends the process.
void EndToolkit(std::unique_ptr<QApplication> Toolkit)
{
    if (!Toolkit)
        return;
    constexpr auto Deadline = std::chrono::milliseconds(500);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread watch;
    try {
        watch = std::thread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, Deadline, [&] { return done; }))
                return;
#if defined(__SANITIZE_ADDRESS__)
            __lsan_do_leak_check();
#endif
            // _exit flushes no stdio buffers, so output still held in them would be lost without
            // this.
            std::fflush(nullptr);
            _exit(EXIT_SUCCESS);
        });
    } catch (const std::system_error&) {
        // No thread to watch the teardown with: the process ends before it.
        std::fflush(nullptr);
        _exit(EXIT_SUCCESS);
    }
    Toolkit.reset();
    {
        // Setting done under the mutex keeps the wake-up from falling between the watcher's check
        // and its sleep.
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    ended.notify_one();
    watch.join();
}
