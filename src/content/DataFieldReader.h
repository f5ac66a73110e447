#pragma once
// Reads the fields of one entry of a data file (a unit, a troop, an army block, a formation's
// unit) and fails with a message that names the file, the entry and the field. Fields it was not
// asked for are reported by Finish(): an error in our own data, a warning in a player's file (the
// document's KeyPolicy). An entry may have defaults (a unit's role): a field missing from the entry
// is looked up there.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataFile.h"

namespace content {

class DataFieldReader {
public:
    // `where` names the file and the entry: "assets/troops.json, troop 3 (Archer)".
    DataFieldReader(DataDocument& doc, const DataValue& entry, std::string where,
                    const DataValue* defaults = nullptr);

    [[noreturn]] void Fail(std::string_view field, std::string_view why) const;

    bool Has(std::string_view field) const;
    // The field's value (marking it read), or nullptr when absent.
    const DataValue* Get(std::string_view field);

    std::string String(std::string_view field, std::optional<std::string> fallback = std::nullopt);
    // With minExclusive the value must lie above min.
    double Number(std::string_view field, std::optional<double> fallback, double min, double max,
                  bool minExclusive = false);
    int Integer(std::string_view field, std::optional<int> fallback, int min, int max);
    bool Bool(std::string_view field, bool fallback);
    // A list of at most maxCount non-empty names; an absent list is empty unless required.
    std::vector<std::string> Strings(std::string_view field, bool required, size_t maxCount = 64);
    // A list field of at most maxCount items, or nullptr when absent and not required.
    const DataValue* List(std::string_view field, bool required, size_t maxCount);
    // An object field (a map of names to values), or nullptr when absent.
    const DataValue* Object(std::string_view field, bool required);

    // Every field of the entry (and of its defaults) was read.
    void Finish();

    const std::string& Where() const { return _where; }
    DataDocument& Document() const { return _doc; }

private:
    DataDocument& _doc;
    const DataValue& _entry;
    const DataValue* _defaults;
    std::string _where;
    std::set<std::string, std::less<>> _used;
};

}  // namespace content
