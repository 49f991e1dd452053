#pragma once
// Reading one key file, "vm-private.key" or "vm-public.key", from a directory. Each system has
// its own reader: the POSIX calls here, the Windows file API there (windows/key_file_windows.cpp).
#include <cstdint>
#include <string>

enum class KeyKind { Private, Public };

// How reading a key file ended, in the numbering of the workstations' system that callers of key
// discovery know. On Windows the code is the system's own and may be any other of its numbers.
enum class KeyFileStatus : uint32_t {
    Read = 0,
    MediaNotAccessible = 1,  // ERROR_INVALID_FUNCTION: an input/output error of the medium
    FileNotFound = 2,
    PathNotFound = 3,  // the directory does not exist
    TooManyOpenFiles = 4,
    AccessDenied = 5,  // also what opened is no regular file: a directory, a FIFO, a device
    NotEnoughMemory = 8,
    NotReady = 21,  // no medium in the drive
    GeneralFailure = 31,
    TooLarge = 122,  // ERROR_INSUFFICIENT_BUFFER: the file fills the buffer
    FilenameTooLong = 206,
};

struct KeyFileResult {
    KeyFileStatus status = KeyFileStatus::Read;
    std::string path;  // the key file
    // Unless read: why, from the call that failed (the system's text for its error), or what
    // is wrong with what stands there ("it is a directory").
    std::string reason;
    bool ok() const { return status == KeyFileStatus::Read; }
    // Why the file was not taken, worded to follow "FILE: " in a message.
    std::string Problem() const {
        return status == KeyFileStatus::TooLarge ? reason : "cannot be read: " + reason;
    }
    // No key file there at all: neither it nor its directory exists, or the drive holds no
    // medium. Any other failure is a key file that is there and cannot be read.
    bool Absent() const {
        return status == KeyFileStatus::FileNotFound || status == KeyFileStatus::PathNotFound ||
               status == KeyFileStatus::NotReady;
    }
};

// Reads "vm-private.key" or "vm-public.key" from directory (which ends in its separator) into
// buffer; the length is 0 unless it was read. A file is read only when it is smaller than the
// buffer.
KeyFileResult LoadKeyFromLocation(uint8_t* buffer, uint32_t bufferSize, uint32_t& length,
                                  const std::string& directory, KeyKind kind);
