#pragma once
// The comparison of a file with the document in the window, as a page an administrator reads
// before signing: the header values that changed, then the applications removed, added and
// changed, each with its rule, name and command lines. Built from the result of DiffDocuments,
// so the window shows what velmora-cfg diff reports.
#include <cstddef>
#include <string>
#include <string_view>

struct DocumentDiff;

// Rows shown of each list (header values, removed, added, changed applications). A window lays
// the comparison out whole, and a layout of tens of thousands of rows takes minutes: what is
// beyond is counted under the list, with velmora-cfg diff named for the whole of it.
constexpr size_t kComparisonRowsShown = 1000;

// oldTitle: the file compared with; newTitle: the document in the window. The page is 8-bit
// text in the documents' code page; every value from a document or a title is inserted with
// &, <, > and " escaped, and a title's characters the code page lacks as character references.
std::string BuildComparisonPage(const DocumentDiff& diff, std::wstring_view oldTitle,
                                std::wstring_view newTitle);
