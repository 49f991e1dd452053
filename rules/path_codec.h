#pragma once
// The stored form of a path rule: "?r" (Recursive), then "?o" (Ownership Check), then the path
// with its folder placeholders in their short form ("*d", "*r", "*p" for %SystemDrive%,
// %SystemRoot%, %ProgramFiles%). Workstations read exactly this form.
#include <string>
#include <string_view>
#include <vector>

// The stored form of path with its two options.
std::wstring EncodeRulePath(std::wstring_view path, bool ownershipCheck, bool recursive);

// A stored form read back: the path as typed and shown, and which option markers it held.
struct DecodedRulePath {
    std::wstring path;
    bool ownershipCheck = false;
    bool recursive = false;
};
DecodedRulePath DecodeRulePath(std::wstring_view encoded);

// The folder placeholders as a path shows them: "%SystemDrive%", "%SystemRoot%",
// "%ProgramFiles%".
std::vector<std::wstring_view> RulePathPlaceholders();
