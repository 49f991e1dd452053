#pragma once
// Tests of code that must not wait on a FIFO (POSIX only).
#include <filesystem>
#include <functional>

namespace testing_support {

// Makes a FIFO at path that no program writes to and runs read, which opens it. True when read
// waited in it: a reader still waiting after some seconds is released (by opening the FIFO for
// writing and closing it again), so that code that blocks fails its test rather than hanging it.
bool WaitsOnFifo(const std::filesystem::path& path, const std::function<void()>& read);

}  // namespace testing_support
