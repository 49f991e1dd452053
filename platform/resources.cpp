/*
 * Serves the resources embedded in the program and the texts of the string table. FindResource
 * scans kEmbeddedResources in order up to its null name. The table is built once, on the first
 * LoadStringRes, from the STRINGS resource: each line is split at its first tab, its text
 * unescaped and decoded from UTF-8 into wide characters.
 */
#include "platform/resources.h"

#include <map>

#include "platform/ascii_case.h"
#include "platform/codepage.h"

namespace platform {
namespace {
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        out.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
    }
    return out;
}

// Parsed once, on first use: "ID<tab>text" lines; lines starting with '#' are comments.
const std::map<unsigned, std::wstring>& StringTable() {
    // A function-local static: built once, on first use, even when several threads ask at once.
    // Without a STRINGS resource the table stays empty and every id gives "".
    static const std::map<unsigned, std::wstring> table = [] {
        std::map<unsigned, std::wstring> parsed;
        const auto file = FindResource("STRINGS", "TEXT");
        if (!file) return parsed;
        std::string_view rest = *file;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const size_t tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string_view::npos) continue;
            const unsigned id = std::stoul(std::string(line.substr(0, tab)));
            // The table is UTF-8 source text; the interface shows it as wide text.
            const std::string text = Unescape(line.substr(tab + 1));
            std::wstring wide;
            for (size_t i = 0; i < text.size();) {
                const unsigned char c = text[i];
                unsigned code = c;
                // The lead byte tells how many continuation bytes follow: 0xC0 and up one, 0xE0
                // and up two, 0xF0 and up three.
                int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
                // The mask keeps the lead byte's value bits. For "é", bytes C3 A9: 0xC3 & 0x1F =
                // 0x03, then (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
                if (extra) code = c & (0x3F >> extra);
                ++i;
                for (; extra > 0 && i < text.size(); --extra, ++i)
                    code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
                wide.push_back(static_cast<wchar_t>(code));
            }
            // When an id appears twice, the later line wins.
            parsed[id] = std::move(wide);
        }
        return parsed;
    }();
    return table;
}
}  // namespace

std::optional<std::string_view> FindResource(std::string_view name, std::string_view type) {
    // The first entry matching both name and type, in table order, is returned.
    for (const detail::EmbeddedResource* r = detail::kEmbeddedResources; r->name; ++r) {
        if (EqualsIgnoringAsciiCase(r->name, name) && EqualsIgnoringAsciiCase(r->type, type))
            return std::string_view(reinterpret_cast<const char*>(r->data), r->size);
    }
    return std::nullopt;
}

std::wstring LoadStringRes(unsigned id) {
    const auto& table = StringTable();
    const auto found = table.find(id);
    return found == table.end() ? std::wstring{} : found->second;
}

}  // namespace platform
