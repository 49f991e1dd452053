/*
 * Splits a command's words into operands and option values, checked against the options the
 * command accepts. ParseArguments makes one pass over the words and stops at the first problem,
 * leaving its message in problem; the arguments may already hold part of the words by then. A flag
 * is stored with an empty list of values; an option that takes a value gets one value per time it
 * is given. Value gives the first value and Values gives all of them.
 */
#include "tools/velmora_cfg/arguments.h"

#include <algorithm>

namespace velmora_cfg {

// A flag has no values, so Value gives nullopt for it as well as for an option that was not given.
std::optional<std::string> Arguments::Value(const std::string& option) const {
    const auto found = options_.find(option);
    if (found == options_.end() || found->second.empty()) return std::nullopt;
    return found->second.front();
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
    const auto found = options_.find(option);
    return found == options_.end() ? std::vector<std::string>{} : found->second;
}

namespace {
const OptionSpec* FindOption(const std::vector<OptionSpec>& accepted, const std::string& name) {
    const auto found = std::find_if(accepted.begin(), accepted.end(),
                                    [&](const OptionSpec& spec) { return spec.name == name; });
    return found == accepted.end() ? nullptr : &*found;
}
}  // namespace

bool ParseArguments(const std::vector<std::string>& words, const std::vector<OptionSpec>& accepted,
                    Arguments& arguments, std::string& problem) {
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" and any word not starting with '-' are operands, and so is every word after
        // "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            arguments.operands_.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Only the part before the first '=' is looked up: "--force=yes" looks up "--force", which
        // takes no value, and so is refused.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionSpec* spec = FindOption(accepted, name);
        if (!spec) {
            problem = "unknown option '" + name + "'";
            return false;
        }
        // Checked before the entry is made below, so an option's first use is never counted as
        // given twice.
        if (!spec->repeatable && arguments.Has(name)) {
            problem = "option '" + name + "' given twice";
            return false;
        }
        // The entry is made even for a flag, so that its presence is recorded.
        std::vector<std::string>& values = arguments.options_[name];
        if (!spec->valueName) {
            if (equals != std::string::npos) {
                problem = "option '" + name + "' takes no value";
                return false;
            }
            continue;
        }
        if (equals != std::string::npos) {
            values.push_back(word.substr(equals + 1));
        } else if (i + 1 < words.size()) {
            // The next word is taken as the value even if it starts with '-' or is empty; only a
            // value option that comes last fails, for example "option '--command-line' needs
            // TEXT".
            values.push_back(words[++i]);
        } else {
            problem = "option '" + name + "' needs " + spec->valueName;
            return false;
        }
    }
    return true;
}

}  // namespace velmora_cfg
