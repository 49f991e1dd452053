// Holds the desktop of a Wine session for as long as its standard input stays open
// (scripts/windows/wine-session.sh). Wine closes a desktop, and ends the explorer.exe that draws
// it, a second after its last program leaves; the next program to want one starts a new
// explorer.exe, which keeps that program's error output open for as long as it lives. A test
// runner waiting for the end of a test's output then waits for the end of the session.
#include <windows.h>

#include <cstdio>

int main() {
    // A window, even a hidden one, makes this thread a user of the desktop; creating it waits
    // until the desktop's explorer.exe is up.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        std::fprintf(stderr, "wine_desktop_keeper: no window (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    char byte = 0;
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &got, nullptr) && got != 0) {
    }
    DestroyWindow(window);
    return 0;
}
