/*
 * Supplies each command's status-bar prompt and tool tip: the console's own commands come from a
 * fixed table, the rest from the string table. The text is split at its first line feed, and the
 * tip is cut to 79 UTF-16 units without splitting a character.
 */
#include "app/command_texts.h"

#include "app/command_ids.h"
#include "platform/codepage.h"
#include "platform/resources.h"

namespace {
constexpr size_t kMaxTipUnits = 79;

// Commands of this console that the string table does not hold: prompt, line feed, tool tip.
const wchar_t* OwnCommandTexts(unsigned id) {
    switch (id) {
        case ID_EDIT_ADD_FROM_FOLDER:
            return L"Add a hash rule for each executable in a folder\nAdd from Folder";
        case ID_EDIT_ADD_APPLICATION:
            return L"Add an application with the rule editor\nAdd Application";
        case ID_EDIT_EDIT_APPLICATION:
            return L"Edit the selected application with the rule editor\nEdit Application";
        case ID_EDIT_DELETE_APPLICATION:
            return L"Delete the selected application\nDelete Application";
        case ID_EDIT_COPY:
            return L"Copy the selected application's rule value to the clipboard\nCopy";
        case ID_EDIT_COPY_NAME:
            return L"Copy the selected application's name to the clipboard\nCopy Name";
        case ID_EDIT_COPY_COMMAND_LINES:
            return L"Copy the selected application's command lines to the clipboard\n"
                   L"Copy Command Lines";
        case ID_VIEW_COPY_FINGERPRINT:
            return L"Copy the fingerprint of the signing key to the clipboard\nCopy Fingerprint";
        default:
            return nullptr;
    }
}
}  // namespace

wxString LoadString(unsigned id) { return wxString(platform::LoadStringRes(id)); }

CommandTexts LoadCommandTexts(unsigned id) {
    // A command with its own text never reads the string table, even if an entry with its id
    // exists.
    const wchar_t* own = OwnCommandTexts(id);
    const std::wstring text = own ? std::wstring(own) : platform::LoadStringRes(id);
    const size_t feed = text.find(L'\n');
    // With no line feed, the whole text is the prompt and the tip is empty.
    if (feed == std::wstring::npos) return {wxString(text), wxString()};
    return {wxString(text.substr(0, feed)),
            wxString(CutToUtf16Units(std::wstring_view(text).substr(feed + 1), kMaxTipUnits))};
}

std::wstring CutToUtf16Units(std::wstring_view text, size_t units) {
    size_t used = 0;
    size_t kept = 0;
    while (kept < text.size()) {
        // One character: a surrogate pair where wchar_t is a UTF-16 unit, else one wchar_t.
        const bool pair = kept + 1 < text.size() && text[kept] >= 0xD800 && text[kept] <= 0xDBFF &&
                          text[kept + 1] >= 0xDC00 && text[kept + 1] <= 0xDFFF;
        const size_t length = pair ? 2 : 1;
        const size_t width = platform::Utf16Length(text.substr(kept, length));
        // Stops at the first character that would not fit, so the result is always a prefix: with
        // units 3 and "ab" followed by a surrogate pair, a and b use 2 units, the pair would make
        // 4, and "ab" is returned.
        if (used + width > units) break;
        used += width;
        kept += length;
    }
    return std::wstring(text.substr(0, kept));
}
