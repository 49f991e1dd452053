#pragma once
// The words after the command: operands and the options a command accepts.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora_cfg {

struct OptionSpec {
    std::string name;         // with its dashes: "--force"
    const char* valueName;    // "PATH" for an option that takes a value, nullptr for a flag
    bool repeatable = false;  // may be given more than once (its values are kept in order)
};

class Arguments {
public:
    const std::vector<std::string>& Operands() const { return operands_; }
    const std::string& Operand(size_t index) const { return operands_.at(index); }
    bool Has(const std::string& option) const { return options_.count(option) != 0; }
    // The value of an option given once, or nothing.
    std::optional<std::string> Value(const std::string& option) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Values(const std::string& option) const;

private:
    friend bool ParseArguments(const std::vector<std::string>&, const std::vector<OptionSpec>&,
                               Arguments&, std::string&);
    std::vector<std::string> operands_;
    std::map<std::string, std::vector<std::string>> options_;
};

// Splits words into options (anywhere among the operands, "--name VALUE" or "--name=VALUE";
// "--" ends the options) and operands. A value is taken as given, even when it starts with a
// dash, since command lines often do. False, with problem saying why, for an option not in
// accepted, a missing value, a value given to a flag, or a second use of an option that is
// not repeatable.
bool ParseArguments(const std::vector<std::string>& words, const std::vector<OptionSpec>& accepted,
                    Arguments& arguments, std::string& problem);

}  // namespace velmora_cfg
