#pragma once
// Reads the fields of one entry of a balance data file (troops, armies) and fails with a message
// that names the file, the entry and the field. Fields it was not asked for are reported too, so
// a misspelt field never passes silently. Header-only; used by the data loaders of content.

#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace content {

class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFieldReader {
public:
    using Json = nlohmann::json;

    // `where` names the file and the entry: "assets/troops.json, troop 3 (Archer)".
    DataFieldReader(const Json& entry, std::string where)
        : _entry(entry), _where(std::move(where)) {
        if (!_entry.is_object()) {
            throw DataFileError(_where + ": must be an object");
        }
    }

    [[noreturn]] void Fail(std::string_view field, std::string_view why) const {
        throw DataFileError(_where + ", field '" + std::string(field) + "': " + std::string(why));
    }

    const Json* Get(const char* field) {
        _used.insert(field);
        auto it = _entry.find(field);
        return it == _entry.end() ? nullptr : &*it;
    }

    std::string String(const char* field, std::optional<std::string> fallback = std::nullopt) {
        const Json* v = Get(field);
        if (!v) {
            if (fallback) {
                return *fallback;
            }
            Fail(field, "is missing");
        }
        if (!v->is_string() || v->get<std::string>().empty()) {
            Fail(field, "must be a non-empty string");
        }
        return v->get<std::string>();
    }

    double Number(const char* field, std::optional<double> fallback, double min, double max) {
        const Json* v = Get(field);
        if (!v) {
            if (fallback) {
                return *fallback;
            }
            Fail(field, "is missing");
        }
        if (!v->is_number()) {
            Fail(field, "must be a number");
        }
        const double x = v->get<double>();
        if (x < min || x > max) {
            std::ostringstream why;
            why << "must be at least " << min << " and at most " << max << " (is " << x << ")";
            Fail(field, why.str());
        }
        return x;
    }

    int Integer(const char* field, std::optional<int> fallback, int min, int max) {
        const Json* v = Get(field);
        if (v && !v->is_number_integer()) {
            Fail(field, "must be a whole number");
        }
        return static_cast<int>(Number(field, fallback, min, max));
    }

    // Every field of the entry was read.
    void Finish() const {
        for (const auto& [key, value] : _entry.items()) {
            if (!_used.contains(key)) {
                Fail(key, "is not a known field");
            }
        }
    }

    const std::string& Where() const { return _where; }

private:
    const Json& _entry;
    std::string _where;
    std::set<std::string, std::less<>> _used;
};

}  // namespace content
