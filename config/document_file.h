#pragma once
// What saving and opening the signed file tell their caller, and the console's words for it.
// The core only reports: the caller shows it, once (a message box, or a line on standard error).
#include <string>

// Why a save did not happen; Saved when it did.
struct SaveOutcome {
    enum Problem {
        Saved,
        NotSigned,     // the document could not be turned into a signed file the console opens
        AccessDenied,  // the system refused the write for want of rights
        WriteFailed,   // any other failure of the write
    };
    Problem problem = Saved;
    // NotSigned: what stood in the way ("signature creation failed"); AccessDenied and
    // WriteFailed: the system's reason, from the call that failed.
    std::string reason;
    std::string path;  // the file the save was for
    explicit operator bool() const { return problem == Saved; }
};

// The console's message box text for a failed save.
std::wstring SaveFailureMessage(const SaveOutcome& outcome);

// Told once after a file opened that verified only with the default key while the
// administrator's key is in use.
extern const wchar_t kSignedWithDefaultKeyMessage[];
