#pragma once
// A small, strict JSON reader: tests read the tools' JSON back to check it is valid and holds
// what was meant. Throws std::runtime_error on anything that is not JSON.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testing_support {

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::map<std::string, JsonValue>;

struct JsonValue {
    // null, true/false, a number, a string (UTF-8), an array, an object.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
                 std::shared_ptr<JsonObject>>
        value = nullptr;

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
    bool Bool() const { return std::get<bool>(value); }
    double Number() const { return std::get<double>(value); }
    const std::string& String() const { return std::get<std::string>(value); }
    const JsonArray& Array() const { return *std::get<std::shared_ptr<JsonArray>>(value); }
    const JsonObject& Object() const { return *std::get<std::shared_ptr<JsonObject>>(value); }
    // A member of an object; throws when there is none.
    const JsonValue& operator[](const std::string& key) const { return Object().at(key); }
};

// The one value that text holds, blanks around it allowed.
JsonValue ParseJson(std::string_view text);

}  // namespace testing_support
