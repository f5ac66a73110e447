#pragma once
// Reads the fields of one entry of a balance data file (units, troops, armies) and fails with a
// message that names the file, the entry and the field. Fields it was not asked for are reported
// too, so a misspelt field never passes silently. Header-only; used by the data loaders of content.

#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/DataFileError.h"

namespace content {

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

    bool Has(const char* field) const { return _entry.contains(field); }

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

    // With minExclusive the value must lie above min.
    double Number(const char* field, std::optional<double> fallback, double min, double max,
                  bool minExclusive = false) {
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
        if (x < min || x > max || (minExclusive && x == min)) {
            std::ostringstream why;
            why << "must be " << (minExclusive ? "above " : "at least ") << min << " and at most "
                << max << " (is " << x << ")";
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

    bool Bool(const char* field, bool fallback) {
        const Json* v = Get(field);
        if (!v) {
            return fallback;
        }
        if (!v->is_boolean()) {
            Fail(field, "must be true or false");
        }
        return v->get<bool>();
    }

    // A list of non-empty names; an absent list is empty unless required.
    std::vector<std::string> Strings(const char* field, bool required) {
        const Json* v = Get(field);
        if (!v) {
            if (required) {
                Fail(field, "is missing");
            }
            return {};
        }
        if (!v->is_array()) {
            Fail(field, "must be a list of names");
        }
        std::vector<std::string> out;
        for (const Json& s : *v) {
            if (!s.is_string() || s.get<std::string>().empty()) {
                Fail(field, "must be a list of names");
            }
            out.push_back(s.get<std::string>());
        }
        return out;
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
