#include "tests/support/fifo_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace testing_support {

bool WaitsOnFifo(const std::filesystem::path& path, const std::function<void()>& read) {
    if (mkfifo(path.c_str(), 0600) != 0) std::abort();
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    std::thread releaser([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // Generous: the wait only decides when a blocked reader is let go, never a result.
        if (finished.wait_for(lock, std::chrono::seconds(5), [&] { return done; })) return;
        while (!done) {
            // Opening for writing without blocking succeeds only while someone reads.
            const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                released = true;
                close(fd);
            }
            finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; });
        }
    });
    read();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_all();
    releaser.join();
    std::filesystem::remove(path);
    return released;
}

}  // namespace testing_support
