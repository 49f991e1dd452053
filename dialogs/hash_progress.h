#pragma once
// Hashing many files behind a progress window: the hashing runs on worker threads, and the
// window's thread only shows how far it got and hears the Cancel button, so the windows keep
// repainting however long the files take.
#include <optional>
#include <string>
#include <vector>

#include "rules/batch_hash.h"

class wxWindow;

// Every file's outcome, in the order given (HashFiles); nothing when the user cancelled.
std::optional<std::vector<FileHashResult>> HashFilesWithProgress(
    wxWindow* owner, const std::vector<std::wstring>& files);
