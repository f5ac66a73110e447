/*
 * Reads typed, checked fields from one object of a data file and throws a DataFileError naming the
 * place and field at the first bad value. The readers fetch through Get, which prefers the entry
 * over its defaults and notes the name as used. Finish compares those notes with the keys present,
 * so it must come after the last read.
 */
#include "content/DataFieldReader.h"

#include <sstream>

namespace content {

// The defaults are kept as a pointer and must outlive the reader. The message uses _where, because
// the parameter has been moved from.
DataFieldReader::DataFieldReader(DataDocument& doc, const DataValue& entry, std::string where,
                                 const DataValue* defaults)
    : _doc(doc), _entry(entry), _defaults(defaults), _where(std::move(where)) {
    if (!_entry.IsObject()) {
        throw DataFileError(_where + ": must be an object");
    }
}

// Never returns, and the readers rely on that: after a failed check they go on to use the value
// without testing again.
void DataFieldReader::Fail(std::string_view field, std::string_view why) const {
    throw DataFileError(_where + ", field '" + std::string(field) + "': " + std::string(why));
}

// Does not mark the field as used, so one that is only asked about here is still reported by
// Finish.
bool DataFieldReader::Has(std::string_view field) const {
    return _entry.Find(field) || (_defaults && _defaults->Find(field));
}

// Marks the name even when nothing is found. With a price of 20 in the entry and defaults of price
// 10 and speed 3, the results are 20 and 3. A nested object from the entry replaces the default
// one whole.
const DataValue* DataFieldReader::Get(std::string_view field) {
    _used.emplace(field);
    if (const DataValue* v = _entry.Find(field)) {
        return v;
    }
    return _defaults ? _defaults->Find(field) : nullptr;
}

// An empty string that is present fails and does not fall back.
std::string DataFieldReader::String(std::string_view field, std::optional<std::string> fallback) {
    const DataValue* v = Get(field);
    if (!v) {
        if (fallback) {
            return *fallback;
        }
        Fail(field, "is missing");
    }
    if (!v->IsString() || v->AsString().empty()) {
        Fail(field, "must be a non-empty string");
    }
    return v->AsString();
}

// Both limits are allowed values unless minExclusive is set: with a minimum of 0, 0 passes
// normally but then fails. The fallback is returned without a range check.
double DataFieldReader::Number(std::string_view field, std::optional<double> fallback, double min,
                               double max, bool minExclusive) {
    const DataValue* v = Get(field);
    if (!v) {
        if (fallback) {
            return *fallback;
        }
        Fail(field, "is missing");
    }
    if (!v->IsNumber()) {
        Fail(field, "must be a number");
    }
    const double x = v->AsNumber();
    if (x < min || x > max || (minExclusive && x == min)) {
        std::ostringstream why;
        why << "must be " << (minExclusive ? "above " : "at least ") << min << " and at most "
            << max << " (is " << x << ")";
        Fail(field, why.str());
    }
    return x;
}

int DataFieldReader::Integer(std::string_view field, std::optional<int> fallback, int min,
                             int max) {
    const DataValue* v = Get(field);
    if (v && !v->IsWholeNumber()) {
        Fail(field, "must be a whole number");
    }
    // The cast cannot overflow, since the value lies between two int limits or is an int fallback.
    return static_cast<int>(Number(field, fallback, min, max));
}

bool DataFieldReader::Bool(std::string_view field, bool fallback) {
    const DataValue* v = Get(field);
    if (!v) {
        return fallback;
    }
    if (!v->IsBool()) {
        Fail(field, "must be true or false");
    }
    return v->AsBool();
}

// Null means an absent optional field, while an empty list comes back as a list. Exactly maxCount
// items still pass.
const DataValue* DataFieldReader::List(std::string_view field, bool required, size_t maxCount) {
    const DataValue* v = Get(field);
    if (!v) {
        if (required) {
            Fail(field, "is missing");
        }
        return nullptr;
    }
    if (!v->IsList()) {
        Fail(field, "must be a list");
    }
    if (v->Size() > maxCount) {
        Fail(field, "holds " + std::to_string(v->Size()) + " items, more than the limit of " +
                        std::to_string(maxCount));
    }
    return v;
}

const DataValue* DataFieldReader::Object(std::string_view field, bool required) {
    const DataValue* v = Get(field);
    if (!v) {
        if (required) {
            Fail(field, "is missing");
        }
        return nullptr;
    }
    if (!v->IsObject()) {
        Fail(field, "must be an object");
    }
    return v;
}

// An absent optional field and an empty list both give an empty result; a single bad item rejects
// the whole list.
std::vector<std::string> DataFieldReader::Strings(std::string_view field, bool required,
                                                  size_t maxCount) {
    const DataValue* v = Get(field);
    if (!v) {
        if (required) {
            Fail(field, "is missing");
        }
        return {};
    }
    if (!v->IsList()) {
        Fail(field, "must be a list of names");
    }
    if (v->Size() > maxCount) {
        Fail(field, "holds " + std::to_string(v->Size()) + " names, more than the limit of " +
                        std::to_string(maxCount));
    }
    std::vector<std::string> out;
    for (const DataValue& s : v->Items()) {
        if (!s.IsString() || s.AsString().empty()) {
            Fail(field, "must be a list of names");
        }
        out.push_back(s.AsString());
    }
    return out;
}

// Unknown keys are passed to the document and nothing is thrown here. Reported keys join _used, so
// a second call does not repeat them.
void DataFieldReader::Finish() {
    for (const DataValue* source : {&_entry, _defaults}) {
        if (!source) {
            continue;
        }
        for (const auto& [key, value] : source->Members()) {
            if (!_used.contains(key)) {
                // Reported once, whether it came from the entry or its defaults.
                _used.insert(key);
                _doc.UnknownKey(_where, key);
            }
        }
    }
}

}  // namespace content
