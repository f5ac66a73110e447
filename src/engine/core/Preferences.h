#pragma once
// The preferences store: int and float values by key, kept in an SQLite database in the user's data
// directory. Every write is committed before the call returns, so a killed game loses nothing it
// saved. The store never throws and never stops the game: a damaged file is moved aside (kept, not
// deleted) and replaced by a fresh one; a directory it cannot write makes it fall back to memory
// for the session. Each of those is reported in one log line.
//
// A key holds one value, an int or a float: reading it as the other type gives the default, and
// writing either type replaces what was there. Use from one thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The database connection behind a store; only Preferences.cpp knows what it holds.
struct PreferencesConnection;

class Preferences {
public:
    static constexpr std::string_view FileName = "preferences.db";

    // The store in dataDir/preferences.db, creating the directory and the file when missing.
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& dataDir);
    // A store that lives only as long as the object (tests, and the fallback above).
    static std::unique_ptr<Preferences> InMemory();
    // An in-memory copy of what dataDir/preferences.db holds, read without creating or changing
    // any file or folder (empty when there is none). Changes to it are never saved.
    static std::unique_ptr<Preferences> Snapshot(const std::filesystem::path& dataDir);
    // Why dataDir's store must not be opened at all: its file (or a journal beside it) exists but
    // is not a regular file, such as a FIFO that would block the open forever. Null when fine.
    static std::optional<std::string> RefusalOf(const std::filesystem::path& dataDir);

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float def = 0) const;
    // NaN cannot be stored (SQLite keeps it as NULL): it is logged and the key left as it was.
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key with its value, in key order: a float key has isFloat set and its value in
    // floatValue, an int key its value in intValue (a replay keeps the settings a battle read).
    struct Entry {
        std::string key;
        bool isFloat = false;
        long long intValue = 0;
        double floatValue = 0;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries() const;

    // False for an in-memory store, including one that fell back to memory.
    bool IsPersistent() const { return !_path.empty(); }
    // The database file; empty when the store is in memory.
    const std::filesystem::path& Path() const { return _path; }

    // The store the game's static model reads and writes. An in-memory one is made on first use
    // when none was installed.
    static Preferences& Current();
    // Installs a store (null clears it) and hands back the previous one.
    static std::unique_ptr<Preferences> SetCurrent(std::unique_ptr<Preferences> store);

private:
    struct Change;

    Preferences();
    void Close();
    // Looks the key up: the SQLite type of its value, or 0 when absent or unreadable.
    int Lookup(std::string_view key, long long* intValue, double* floatValue) const;
    void Commit(const Change& change);
    // Runs one change on the current database; the error text when it failed.
    std::optional<std::string> Apply(const Change& change);
    // After a failed write: carries on in memory with what the file held.
    void FallBackToMemory(std::string_view reason);

    std::unique_ptr<PreferencesConnection> _c;
    std::filesystem::path _path;
    mutable bool _readErrorLogged = false;
};

// Where the game keeps its data: $XDG_DATA_HOME/battlestrip when that is an absolute path, else
// $HOME/.local/share/battlestrip.
std::filesystem::path DefaultDataDir();

}  // namespace engine
