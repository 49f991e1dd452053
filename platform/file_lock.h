#pragma once
// An exclusive lock on a file for the length of an edit: read, change, save. Two programs that
// edit the same file while each holds it take turns, so neither writes over what the other
// just wrote. The lock is advisory: it keeps out only programs that ask for it too. On Linux it
// is flock(2) on the file, which holds on a shared folder where the file system passes it on;
// on Windows a lock of the file's name among the programs of this computer.
#include <memory>
#include <string>

namespace platform {

class EditLock {
public:
    EditLock();
    EditLock(EditLock&& other) noexcept;
    EditLock& operator=(EditLock&& other) noexcept;
    ~EditLock();

    // Waits until no other edit holds the file path names, and holds it until this lock goes.
    // The save that ends an edit may put a new file in the old one's place: the file locked is
    // the one path still names once the lock is taken, so the next edit reads what the last one
    // wrote. Holds nothing when path cannot be opened (the read that follows says why) or its
    // file system keeps no locks.
    static EditLock Take(const std::string& path);

    bool Held() const { return hold_ != nullptr; }

private:
    struct Hold;
    std::unique_ptr<Hold> hold_;
};

}  // namespace platform
