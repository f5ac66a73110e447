/*
 * Turns JSON text into a tree of DataValue and words what is wrong as one line with the file and
 * the place. LoadDataFile reads the bytes and hands them to ParseDataText, which runs nlohmann's
 * event parser over a DataTreeBuilder. The parser calls the builder for each value, key and
 * bracket; the builder keeps a stack of open containers that points into the document's own tree
 * and attaches each value as it arrives. Limits are checked before a value is stored, so a bad
 * file ends in a DataFileError thrown through the parser and no document is returned.
 */
#include "content/DataFile.h"

#include <cmath>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"

namespace content {

namespace {

using Json = nlohmann::json;

// "line 3, column 14" of a byte offset into the text.
std::string LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column
// 2: "; the place is said separately, so only the reason is kept.
std::string Reason(const std::string& what) {
    std::string_view text = what;
    // The bracketed tag goes first, because the next step looks for "parse error" at the very
    // start of what is left. A message of another shape loses its tag at most.
    if (const size_t bracket = text.find("] "); text.starts_with("[") && bracket != text.npos) {
        text.remove_prefix(bracket + 2);
    }
    if (const size_t colon = text.find(": ");
        text.starts_with("parse error") && colon != text.npos) {
        text.remove_prefix(colon + 2);
    }
    return std::string(text);
}

// The start of a text for a message, control characters written as \xNN so the line stays one.
std::string Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    std::string out = "'";
    for (const char c : text.substr(0, kShown)) {
        // Plain char may be signed, so UTF-8 bytes from 0x80 up would compare as negative and be
        // escaped; as unsigned they pass unchanged. A tab becomes \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + (text.size() > kShown ? "...'" : "'");
}

}  // namespace

const char* DataValue::TypeName(Type type) {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "true or false";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::List:
            return "a list";
        case Type::Object:
            return "an object";
    }
    return "a value";
}

// Takes the first match in file order, which is also the sole one: DataTreeBuilder::key removes an
// earlier member before a repeat is added. A value that is not an object has no members, so the
// result is nullptr.
const DataValue* DataValue::Find(std::string_view key) const {
    for (const Member& m : _members) {
        if (m.first == key) {
            return &m.second;
        }
    }
    return nullptr;
}

void DataDocument::UnknownKey(const std::string& where, std::string_view key) {
    const std::string line = where + ", field " + Quoted(key) + ": is not a known field";
    if (_policy == KeyPolicy::Error) {
        throw DataFileError(line);
    }
    _warnings.push_back(line + " (ignored)");
}

// Builds the tree from the parser's events, enforcing the limits as it goes.
class DataTreeBuilder {
public:
    // The handlers below have the names and signatures that nlohmann's SAX interface calls. They
    // return true to go on, and failures leave by exception instead of a false result. The text
    // and the limits are not copied, so they must outlive the parse.
    DataTreeBuilder(DataDocument& doc, std::string_view text, const DataLimits& limits)
        : _doc(doc), _text(text), _limits(limits) {}

    bool null() { return Add(DataValue()); }
    bool boolean(bool v) {
        DataValue d;
        d._type = DataValue::Type::Bool;
        d._bool = v;
        return Add(std::move(d));
    }
    // Numbers are kept as doubles, so whole ones beyond 2^53 may round: 9007199254740993 is stored
    // as 9007199254740992.
    bool number_integer(std::int64_t v) { return Number(static_cast<double>(v), true); }
    bool number_unsigned(std::uint64_t v) { return Number(static_cast<double>(v), true); }
    bool number_float(double v, const std::string& text) {
        if (!std::isfinite(v)) {
            Fail(Here(), "the number " + Quoted(text) + " cannot be represented");
        }
        return Number(v, false);
    }
    bool string(std::string& v) {
        CheckText(v, "a string", Here());
        DataValue d;
        d._type = DataValue::Type::String;
        d._text = std::move(v);
        return Add(std::move(d));
    }
    bool binary(Json::binary_t&) { Fail(Here(), "binary values are not allowed"); }
    bool start_object(std::size_t) { return Open(DataValue::Type::Object); }
    bool key(std::string& k) {
        DataValue& object = *_open.back();
        CheckText(k, "a key", Where(object.Path()));
        std::set<std::string, std::less<>>& keys = _keys.back();
        if (!keys.insert(k).second) {
            const std::string where = Where(object.Path());
            if (_doc.Policy() == KeyPolicy::Error) {
                Fail(where, "the key " + Quoted(k) + " appears twice");
            }
            _doc.Warn(_doc.File() + ": " + where + ": the key " + Quoted(k) +
                      " appears twice; the last one counts");
            // Dropping the earlier member keeps one entry per name and frees its slot in the
            // maxItems count; the repeat then goes to the end of the member order.
            std::erase_if(object._members,
                          [&](const DataValue::Member& m) { return m.first == k; });
        }
        _key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(DataValue::Type::List); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        if (e.id == 406) {  // a number out of range; the place is where it starts
            // The position lies just past the number, so stepping back by the token's length finds
            // its first character: position 9 with a 5-byte token gives offset 4.
            const size_t start = position >= token.size() ? position - token.size() : 0;
            Fail(LineAndColumn(_text, start),
                 "the number " + Quoted(token) + " cannot be represented");
        }
        // The parser counts the offending character as read.
        throw DataFileError(_doc.File() + ": not valid JSON at " +
                            LineAndColumn(_text, position > 0 ? position - 1 : 0) + ": " +
                            Reason(e.what()));
    }

private:
    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw DataFileError(_doc.File() + ": " + where + ": " + why);
    }

    static std::string Where(const std::string& path) {
        return path.empty() ? "at the top level" : "at " + path;
    }
    // Where the next value goes.
    std::string Here() const {
        if (_open.empty()) {
            return Where("");
        }
        const DataValue& parent = *_open.back();
        return Where(ChildPath(parent));
    }
    // Must run before the value is added, since a list's current size is the index of its next
    // item: with three items already in units the path is units[3]. In an object, _key is the key
    // just read.
    std::string ChildPath(const DataValue& parent) const {
        const std::string& base = parent.Path();
        if (parent.IsObject()) {
            return base.empty() ? _key : base + "." + _key;
        }
        return base + "[" + std::to_string(parent._items.size()) + "]";
    }

    void CheckText(const std::string& text, const char* what, const std::string& where) const {
        if (text.size() > _limits.maxStringBytes) {
            Fail(where, what + std::string(" is longer than the limit of ") +
                            std::to_string(_limits.maxStringBytes) + " bytes");
        }
        // The parser has already decoded escapes, so a \n written in a JSON string is refused here
        // too, with code 10.
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) {
                Fail(where, what + std::string(" ") + Quoted(text) +
                                " holds a control character (code " + std::to_string(byte) + ")");
            }
        }
    }

    bool Number(double v, bool whole) {
        DataValue d;
        d._type = DataValue::Type::Number;
        d._number = v;
        d._whole = whole;
        return Add(std::move(d));
    }

    // Places a value in the open list or object (or as the root) and returns where it went.
    DataValue* Place(DataValue value) {
        if (_open.empty()) {
            value._path.clear();
            _doc._root = std::move(value);
            return &_doc._root;
        }
        DataValue& parent = *_open.back();
        if (parent.Size() >= _limits.maxItems) {
            Fail(Where(parent.Path()), std::string(parent.IsObject() ? "an object" : "a list") +
                                           " holds more than the limit of " +
                                           std::to_string(_limits.maxItems) + " items");
        }
        value._path = ChildPath(parent);
        if (parent.IsObject()) {
            parent._members.emplace_back(_key, std::move(value));
            return &parent._members.back().second;
        }
        parent._items.push_back(std::move(value));
        return &parent._items.back();
    }

    bool Add(DataValue value) {
        Place(std::move(value));
        return true;
    }

    bool Open(DataValue::Type type) {
        // Counts the containers already open: with the default of 32, a 33rd nested one is
        // refused. Plain values add no depth.
        if (static_cast<int>(_open.size()) >= _limits.maxDepth) {
            Fail(Here(),
                 "nested deeper than the limit of " + std::to_string(_limits.maxDepth) + " levels");
        }
        DataValue d;
        d._type = type;
        // A list or object stays put while it is open: its parent gains nothing until it closes.
        _open.push_back(Place(std::move(d)));
        _keys.emplace_back();
        return true;
    }

    bool Close() {
        // Both stacks move together. A list pushes a key set too, though it has no keys, so the
        // back of each stack belongs to the same container.
        _open.pop_back();
        _keys.pop_back();
        return true;
    }

    DataDocument& _doc;
    std::string_view _text;
    const DataLimits& _limits;
    std::vector<DataValue*> _open;
    std::vector<std::set<std::string, std::less<>>> _keys;
    // One key is enough for all levels: Place copies it into the member before a nested object can
    // overwrite it.
    std::string _key;
};

DataDocument ParseDataText(std::string_view text, std::string file, KeyPolicy policy,
                           const DataLimits& limits) {
    DataDocument doc(std::move(file), policy);
    if (text.size() > limits.maxBytes) {
        throw DataFileError(doc.File() + ": is larger than the limit of " +
                            engine::ByteCountText(limits.maxBytes));
    }
    DataTreeBuilder builder(doc, text, limits);
    try {
        // The returned flag can be dropped: the builder's handlers return true or throw, so a
        // parse that comes back has succeeded.
        Json::sax_parse(text, &builder);
    } catch (const DataFileError&) {
        throw;
    } catch (const Json::exception& e) {
        throw DataFileError(doc.File() + ": not valid JSON: " + Reason(e.what()));
    }
    return doc;
}

DataDocument LoadDataFile(const std::string& path, KeyPolicy policy, const DataLimits& limits) {
    std::string error;
    const std::optional<std::string> text = engine::ReadWholeFile(path, limits.maxBytes, &error);
    if (!text) {
        throw DataFileError(path + ": " + error);
    }
    return ParseDataText(*text, path, policy, limits);
}

}  // namespace content
