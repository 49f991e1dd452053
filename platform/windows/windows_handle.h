#pragma once
// What the Windows backends share: a handle closed on scope exit, and paths in the system's
// wide form.
#include <windows.h>

#include <string>

namespace platform::windows {

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = INVALID_HANDLE_VALUE;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.handle_;
            other.handle_ = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closes now; false when the system reports a failure.
    bool Close() {
        const bool closed = !valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// The wide name of a path held, as every document path is, in the ANSI code page.
std::wstring WidePath(const std::string& path);

// The file a link at path leads to; path itself when it is no link or does not exist yet.
std::wstring FinalPath(const std::wstring& path);

// The system's text for an error code, without its trailing line break.
std::string SystemErrorText(DWORD error);

}  // namespace platform::windows
