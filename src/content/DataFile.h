#pragma once
// The one reader of the game's JSON data files: our balance data (units, armies, troops, and any
// new table) and files a player hands over (a formation). It opens the file through
// engine::ReadWholeFile (regular files only, a size limit, never waits), parses it with limits of
// its own and gives a tree of DataValue that the loaders walk with DataFieldReader. Whatever is
// wrong is a DataFileError whose one-line message names the file, the place and the limit.
//
// Limits while parsing (DataLimits): nesting depth, string length, items in one list or object.
// Numbers must be finite doubles (1e400 is refused, not turned into infinity); strings may not hold
// control characters. A key that appears twice, or one a loader does not know, is an error in our
// own files (KeyPolicy::Error) and a warning naming the key in a player's (KeyPolicy::Warn); the
// warnings are kept in the document for the caller to print. See docs/data-files.md.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/DataFileError.h"

namespace content {

struct DataLimits {
    size_t maxBytes = size_t{16} << 20;
    int maxDepth = 32;
    size_t maxStringBytes = 4096;
    size_t maxItems = 100000;  // in one list or one object
};

enum class KeyPolicy {
    Error,  // our own data: a duplicate or unknown key stops the load
    Warn,   // a player's file: it is reported and skipped (for a duplicate, the last one counts)
};

class DataValue {
public:
    enum class Type { Null, Bool, Number, String, List, Object };
    using Member = std::pair<std::string, DataValue>;

    Type GetType() const { return _type; }
    bool IsNull() const { return _type == Type::Null; }
    bool IsBool() const { return _type == Type::Bool; }
    bool IsNumber() const { return _type == Type::Number; }
    // A number written without a fraction or exponent.
    bool IsWholeNumber() const { return _type == Type::Number && _whole; }
    bool IsString() const { return _type == Type::String; }
    bool IsList() const { return _type == Type::List; }
    bool IsObject() const { return _type == Type::Object; }

    bool AsBool() const { return _bool; }
    double AsNumber() const { return _number; }
    const std::string& AsString() const { return _text; }
    // The items of a list; empty for anything else.
    const std::vector<DataValue>& Items() const { return _items; }
    // The members of an object in file order; empty for anything else.
    const std::vector<Member>& Members() const { return _members; }
    // A member of an object, or nullptr.
    const DataValue* Find(std::string_view key) const;
    size_t Size() const { return _type == Type::List ? _items.size() : _members.size(); }

    // Where the value sits in the file, as a path like units[3].damageFactors.Knight.
    const std::string& Path() const { return _path; }
    // "a number", "a list", ... for messages.
    static const char* TypeName(Type type);

private:
    friend class DataTreeBuilder;
    Type _type = Type::Null;
    bool _bool = false;
    bool _whole = false;
    double _number = 0;
    std::string _text;
    std::vector<DataValue> _items;
    std::vector<Member> _members;
    std::string _path;
};

class DataDocument {
public:
    DataDocument(std::string file, KeyPolicy policy) : _file(std::move(file)), _policy(policy) {}

    const std::string& File() const { return _file; }
    KeyPolicy Policy() const { return _policy; }
    const DataValue& Root() const { return _root; }
    // Problems of a player's file that did not stop the load, one line each, naming the file.
    const std::vector<std::string>& Warnings() const { return _warnings; }

    // A key the loader does not know, at `where` ("file, unit 3"): an error or a warning by policy.
    void UnknownKey(const std::string& where, std::string_view key);
    void Warn(std::string line) { _warnings.push_back(std::move(line)); }

private:
    friend class DataTreeBuilder;
    std::string _file;
    KeyPolicy _policy;
    DataValue _root;
    std::vector<std::string> _warnings;
};

// Parses text; `file` names it in messages. Throws DataFileError.
DataDocument ParseDataText(std::string_view text, std::string file, KeyPolicy policy,
                           const DataLimits& limits = {});
// Reads and parses the file at path. Throws DataFileError.
DataDocument LoadDataFile(const std::string& path, KeyPolicy policy, const DataLimits& limits = {});

}  // namespace content
