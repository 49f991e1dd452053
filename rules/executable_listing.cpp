#include "rules/executable_listing.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/locale_text.h"
#include "platform/natural_order.h"

namespace fs = std::filesystem;

namespace {
// Paths travel as wide text in the locale's character set, as the file dialogs give them.
std::wstring WidePath(const fs::path& path) {
#ifdef _WIN32
    return path.wstring();
#else
    return platform::LocaleToWide(path.string());
#endif
}

fs::path NativePath(const std::wstring& path) {
#ifdef _WIN32
    return fs::path(path);
#else
    return fs::path(platform::WideToLocale(path));
#endif
}

bool IsSeparator(wchar_t c) { return c == L',' || c == L';' || c == L' ' || c == L'\t'; }

class Walk {
public:
    Walk(const ExtensionList& extensions, bool recursive, ExecutableListing& listing)
        : extensions_(extensions), recursive_(recursive), listing_(listing) {}

    // Folders are walked from a list of our own rather than by the library's recursive
    // iterator, which cannot go on past a subfolder it fails to open.
    void From(const fs::path& root) {
        std::vector<fs::path> pending{root};
        while (!pending.empty()) {
            const fs::path folder = std::move(pending.back());
            pending.pop_back();
            ListFolder(folder, pending);
        }
    }

private:
    void ListFolder(const fs::path& folder, std::vector<fs::path>& pending) {
        std::error_code error;
        fs::directory_iterator entry(folder, error);
        if (error) return Report(folder, error);
        for (; entry != fs::directory_iterator(); entry.increment(error)) {
            Consider(*entry, pending);
            if (error) break;
        }
        // The iterator cannot go on after a failed step: the rest of this folder is missed.
        if (error) Report(folder, error);
    }

    void Consider(const fs::directory_entry& entry, std::vector<fs::path>& pending) {
        std::error_code error;
        // A link is never followed into a folder: one pointing up the tree would loop.
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            if (recursive_) pending.push_back(entry.path());
            return;
        }
        const std::wstring path = WidePath(entry.path());
        if (!HasListedExtension(path, extensions_)) return;
        error.clear();
        const bool regular = entry.is_regular_file(error);  // follows a link to its file
        if (error) {
            // A dangling link, or a file that vanished: named, so the user knows it was missed.
            Report(entry.path(), error);
            return;
        }
        if (regular) listing_.files.push_back(path);
    }

    void Report(const fs::path& path, const std::error_code& error) {
        listing_.problems.push_back({WidePath(path), error.message()});
    }

    const ExtensionList& extensions_;
    const bool recursive_;
    ExecutableListing& listing_;
};
}  // namespace

ExtensionList DefaultExecutableExtensions() { return {L".exe"}; }

ExtensionList ParseExtensionList(std::wstring_view text) {
    ExtensionList extensions;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::wstring part(text.substr(start, end - start));
        if (!part.empty() && part != L".") {
            if (part.front() != L'.') part.insert(part.begin(), L'.');
            extensions.push_back(std::move(part));
        }
        start = end + 1;
    }
    return extensions;
}

bool HasListedExtension(std::wstring_view path, const ExtensionList& extensions) {
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::wstring& extension) {
        return path.size() > extension.size() &&
               platform::EqualsIgnoringAsciiCase(path.substr(path.size() - extension.size()),
                                                 extension);
    });
}

ExecutableListing ListExecutables(const std::wstring& folder, const ExtensionList& extensions,
                                  bool recursive) {
    ExecutableListing listing;
    Walk(extensions, recursive, listing).From(NativePath(folder));
    // As people read numbered names: tool2 before tool10.
    std::sort(listing.files.begin(), listing.files.end(), platform::NaturalLess);
    return listing;
}
