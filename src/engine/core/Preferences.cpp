#include "engine/core/Preferences.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WorldState.h"

namespace engine {

namespace fs = std::filesystem;

struct PreferencesConnection {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

namespace {

constexpr int SchemaVersion = 1;
// No type on the value column, so SQLite keeps each value as the int or float it was given.
constexpr std::string_view CreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr std::string_view InMemoryNote =
    "keeping preferences in memory for this session; changes will not be saved";

std::string CreateSchemaSql() {
    return "BEGIN IMMEDIATE;" + std::string(CreateTable) +
           ";PRAGMA user_version = " + std::to_string(SchemaVersion) + ";COMMIT;";
}

struct Row {
    int rc = SQLITE_OK;
    std::vector<std::string> columns;  // the first row; empty when there was none
    std::string error;
};

// Runs one statement and keeps its first row as text.
Row QueryRow(sqlite3* db, const char* sql) {
    Row row;
    sqlite3_stmt* stmt = nullptr;
    row.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (row.rc == SQLITE_OK) {
        row.rc = sqlite3_step(stmt);
        if (row.rc == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                row.columns.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            row.rc = SQLITE_OK;
        } else if (row.rc == SQLITE_DONE) {
            row.rc = SQLITE_OK;
        }
    }
    if (row.rc != SQLITE_OK) {
        row.error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return row;
}

int Execute(sqlite3* db, const std::string& sql, std::string* error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        *error = message ? message : sqlite3_errstr(rc);
        // A failed statement inside the schema script must not leave its transaction open.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_free(message);
    return rc;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    const char* text = key.data() ? key.data() : "";
    sqlite3_bind_text(stmt, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

enum class Verdict { Usable, Damaged, Unusable };

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Unusable;
    std::string reason;
};

// Only what SQLite calls corruption is the file's fault; anything else (permissions, a full disk,
// a lock) is the environment's, and the file is left alone.
Attempt Failed(Attempt& attempt, int rc, std::string reason) {
    const int primary = rc & 0xff;
    attempt.verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged
                                                                            : Verdict::Unusable;
    attempt.reason = std::move(reason);
    return attempt;
}

Attempt Damaged(Attempt& attempt, std::string reason) {
    attempt.verdict = Verdict::Damaged;
    attempt.reason = std::move(reason);
    return attempt;
}

// Validates before switching to WAL, so a file found damaged goes to its backup unmodified.
Attempt TryOpen(const fs::path& file) {
    Attempt attempt;
    const int rc = sqlite3_open_v2(file.c_str(), &attempt.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return Failed(attempt, rc, attempt.db ? sqlite3_errmsg(attempt.db) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(attempt.db, 1);
    if (sqlite3_db_readonly(attempt.db, "main") == 1) {
        attempt.reason = "the file is read-only";
        return attempt;
    }
    // Another running copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(attempt.db, 2000);

    const Row check = QueryRow(attempt.db, "PRAGMA quick_check");
    if (check.rc != SQLITE_OK) {
        return Failed(attempt, check.rc, check.error);
    }
    if (check.columns.empty() || check.columns[0] != "ok") {
        return Damaged(attempt, "integrity check: " +
                                    (check.columns.empty() ? "no result" : check.columns[0]));
    }
    const Row version = QueryRow(attempt.db, "PRAGMA user_version");
    const Row objects = QueryRow(attempt.db, "SELECT count(*) FROM sqlite_master");
    if (version.rc != SQLITE_OK || objects.rc != SQLITE_OK) {
        const Row& bad = version.rc != SQLITE_OK ? version : objects;
        return Failed(attempt, bad.rc, bad.error);
    }
    const bool fresh = version.columns.at(0) == "0" && objects.columns.at(0) == "0";
    if (!fresh) {
        if (version.columns[0] != std::to_string(SchemaVersion)) {
            return Damaged(attempt, "unknown schema version " + version.columns[0]);
        }
        const Row columns =
            QueryRow(attempt.db,
                     "SELECT (SELECT count(*) FROM pragma_table_info('prefs')),"
                     " (SELECT count(*) FROM pragma_table_info('prefs')"
                     "  WHERE (name = 'key' AND pk = 1) OR (name = 'value' AND pk = 0))");
        if (columns.rc != SQLITE_OK) {
            return Failed(attempt, columns.rc, columns.error);
        }
        if (columns.columns.at(0) != "2" || columns.columns.at(1) != "2") {
            return Damaged(attempt, "no prefs table with key and value columns");
        }
    }

    // WAL with normal sync: a commit survives a killed process, and writes stay well under a ms.
    const Row journal = QueryRow(attempt.db, "PRAGMA journal_mode = WAL");
    if (journal.rc != SQLITE_OK) {
        return Failed(attempt, journal.rc, journal.error);
    }
    if (journal.columns.empty() || journal.columns[0] != "wal") {
        attempt.reason = "write-ahead logging is not available";
        return attempt;
    }
    std::string error;
    int writeRc = Execute(attempt.db, "PRAGMA synchronous = NORMAL", &error);
    if (writeRc == SQLITE_OK) {
        // Taking the write lock proves the store can be written before the game relies on it.
        writeRc =
            Execute(attempt.db, fresh ? CreateSchemaSql() : "BEGIN IMMEDIATE;COMMIT;", &error);
    }
    if (writeRc != SQLITE_OK) {
        return Failed(attempt, writeRc, error);
    }
    attempt.verdict = Verdict::Usable;
    return attempt;
}

// Closes a connection to a damaged file without the checkpoint that would fold its WAL into it.
void CloseUntouched(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Renames the file and its WAL siblings to a dated backup name that is not taken yet.
bool MoveAside(const fs::path& file, fs::path* backup, std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    *backup = base;
    std::error_code ec;
    for (int n = 2; fs::exists(*backup, ec) || fs::exists(WithSuffix(*backup, "-wal"), ec); ++n) {
        *backup = WithSuffix(base, "-" + std::to_string(n));
    }
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        if (!suffix.empty() && !fs::exists(from, ec)) {
            continue;
        }
        fs::rename(from, WithSuffix(*backup, suffix), ec);
        if (ec) {
            *error = ec.message();
            return false;
        }
    }
    return true;
}

// A path as the path part of an SQLite URI: only the characters the URI syntax gives a meaning.
std::string UriPath(const fs::path& path) {
    std::string uri;
    for (const char c : path.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// Takes the connection and prepares the statements the store runs.
bool Attach(PreferencesConnection& c, sqlite3* db) {
    c.db = db;
    const auto prepare = [db](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) ==
               SQLITE_OK;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &c.select) &&
           prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)", &c.upsert) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &c.remove) &&
           prepare("DELETE FROM prefs", &c.removeAll);
}

// Copies every value of another prefs database in; false when it could not be read through.
bool CopyFrom(PreferencesConnection& c, sqlite3* source) {
    sqlite3_stmt* all = nullptr;
    if (!c.upsert || sqlite3_prepare_v2(source, "SELECT key, value FROM prefs", -1, &all,
                                        nullptr) != SQLITE_OK) {
        sqlite3_finalize(all);
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        sqlite3_bind_value(c.upsert, 1, sqlite3_column_value(all, 0));
        sqlite3_bind_value(c.upsert, 2, sqlite3_column_value(all, 1));
        sqlite3_step(c.upsert);
        sqlite3_reset(c.upsert);
        sqlite3_clear_bindings(c.upsert);
    }
    sqlite3_finalize(all);
    return rc == SQLITE_DONE;
}

// The store in use belongs to the running world: a second world (a replay, a batch battle) gets
// an in-memory store of its own and never writes the player's progress by accident.
struct CurrentStoreSlot {
    static constexpr bool kThreadSetUp = true;  // installed before the world, outlives it
    std::unique_ptr<Preferences> store;
};

std::unique_ptr<Preferences>& CurrentStore() {
    return WorldState<CurrentStoreSlot>::Live().store;
}

}  // namespace

struct Preferences::Change {
    enum class Kind { SetInt, SetFloat, Delete, DeleteAll };
    Kind kind;
    std::string_view key;
    long long intValue = 0;
    double floatValue = 0;
};

std::optional<std::string> Preferences::RefusalOf(const fs::path& dataDir) {
    const fs::path file = dataDir / FileName;
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const fs::path path = WithSuffix(file, suffix);
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (ec || !fs::exists(status) || fs::is_regular_file(status)) {
            continue;
        }
        const char* kind = fs::is_directory(status) ? "a directory"
                           : fs::is_fifo(status)    ? "a FIFO"
                           : fs::is_socket(status)  ? "a socket"
                                                    : "a device";
        return path.string() + " is not a regular file (" + kind + ")";
    }
    return std::nullopt;
}

std::unique_ptr<Preferences> Preferences::Snapshot(const fs::path& dataDir) {
    auto store = InMemory();
    const fs::path file = dataDir / FileName;
    std::error_code ec;
    if (RefusalOf(dataDir) || !fs::is_regular_file(file, ec)) {
        return store;
    }
    // Immutable: SQLite takes no lock and creates no journal, so nothing on disk changes.
    sqlite3* readOnly = nullptr;
    const std::string uri = "file:" + UriPath(file) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &readOnly, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        CopyFrom(*store->_c, readOnly);
    }
    sqlite3_close(readOnly);
    return store;
}

std::unique_ptr<Preferences> Preferences::Open(const fs::path& dataDir) {
    const fs::path file = dataDir / FileName;
    std::error_code ec;
    // A FIFO or device in the file's place would block SQLite's first read forever.
    if (const std::optional<std::string> refusal = RefusalOf(dataDir)) {
        LogWarning("preferences: " + *refusal + "; " + std::string(InMemoryNote));
        return InMemory();
    }
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogWarning("preferences: cannot create the data directory " + dataDir.string() + " (" +
                   ec.message() + "); " + std::string(InMemoryNote));
        return InMemory();
    }

    Attempt attempt = TryOpen(file);
    if (attempt.verdict == Verdict::Damaged) {
        CloseUntouched(attempt.db);
        fs::path backup;
        std::string moveError;
        if (!MoveAside(file, &backup, &moveError)) {
            LogWarning("preferences: " + file.string() + " is damaged (" + attempt.reason +
                       ") and could not be moved aside (" + moveError + "); " +
                       std::string(InMemoryNote));
            return InMemory();
        }
        LogWarning("preferences: " + file.string() + " is damaged (" + attempt.reason +
                   "); moved it to " + backup.string() + " and started a fresh store");
        attempt = TryOpen(file);
        // A brand-new file that reads as damaged points at the disk, not the file: stop there.
        if (attempt.verdict == Verdict::Damaged) {
            attempt.verdict = Verdict::Unusable;
        }
    }
    if (attempt.verdict == Verdict::Unusable) {
        sqlite3_close(attempt.db);
        LogWarning("preferences: cannot use " + file.string() + " (" + attempt.reason + "); " +
                   std::string(InMemoryNote));
        auto store = InMemory();
        // What the player saved before stays readable when only writing is impossible. A WAL
        // store in a read-only directory opens only as immutable, which is safe for one copy.
        for (const std::string& name : {file.string(), "file:" + UriPath(file) + "?immutable=1"}) {
            sqlite3* readOnly = nullptr;
            const bool copied =
                sqlite3_open_v2(name.c_str(), &readOnly, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                nullptr) == SQLITE_OK &&
                CopyFrom(*store->_c, readOnly);
            sqlite3_close(readOnly);
            if (copied) {
                break;
            }
        }
        return store;
    }

    std::unique_ptr<Preferences> store(new Preferences());
    store->_path = file;
    if (!Attach(*store->_c, attempt.db)) {
        store->FallBackToMemory(sqlite3_errmsg(attempt.db));
    }
    return store;
}

std::unique_ptr<Preferences> Preferences::InMemory() {
    std::unique_ptr<Preferences> store(new Preferences());
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        Execute(db, CreateSchemaSql(), &error) != SQLITE_OK || !Attach(*store->_c, db)) {
        // Only when out of memory; the store then answers every read with its default.
        LogWarning("preferences: cannot create an in-memory store (" +
                   std::string(db ? sqlite3_errmsg(db) : "out of memory") + ")");
        // Once attached, the store owns the connection and closes it itself.
        if (!store->_c->db) {
            sqlite3_close(db);
        }
        store->Close();
    }
    return store;
}

Preferences::Preferences() : _c(std::make_unique<PreferencesConnection>()) {}

Preferences::~Preferences() {
    Close();
}

void Preferences::Close() {
    if (!_c) {
        return;
    }
    for (sqlite3_stmt** stmt : {&_c->select, &_c->upsert, &_c->remove, &_c->removeAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close(_c->db);
    _c->db = nullptr;
}

int Preferences::Lookup(std::string_view key, long long* intValue, double* floatValue) const {
    if (!_c->select) {
        return 0;
    }
    BindKey(_c->select, key);
    int type = 0;
    const int rc = sqlite3_step(_c->select);
    if (rc == SQLITE_ROW) {
        type = sqlite3_column_type(_c->select, 0);
        *intValue = sqlite3_column_int64(_c->select, 0);
        *floatValue = sqlite3_column_double(_c->select, 0);
    } else if (rc != SQLITE_DONE && !_readErrorLogged) {
        // Once is enough: the game may read a key every frame.
        _readErrorLogged = true;
        LogWarning("preferences: cannot read '" + std::string(key) + "' from " +
                   (IsPersistent() ? _path.string() : std::string("memory")) + " (" +
                   sqlite3_errmsg(_c->db) + "); using defaults");
    }
    sqlite3_reset(_c->select);
    sqlite3_clear_bindings(_c->select);
    return type;
}

int Preferences::GetInt(std::string_view key, int def) const {
    long long value = 0;
    double unused = 0;
    if (Lookup(key, &value, &unused) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return def;
    }
    return static_cast<int>(value);
}

float Preferences::GetFloat(std::string_view key, float def) const {
    long long unused = 0;
    double value = 0;
    return Lookup(key, &unused, &value) == SQLITE_FLOAT ? static_cast<float>(value) : def;
}

bool Preferences::HasKey(std::string_view key) const {
    long long unusedInt = 0;
    double unusedFloat = 0;
    return Lookup(key, &unusedInt, &unusedFloat) != 0;
}

void Preferences::SetInt(std::string_view key, int value) {
    Commit({Change::Kind::SetInt, key, value, 0});
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        LogWarning("preferences: not storing NaN for '" + std::string(key) + "'");
        return;
    }
    Commit({Change::Kind::SetFloat, key, 0, value});
}

void Preferences::DeleteKey(std::string_view key) {
    Commit({Change::Kind::Delete, key});
}

std::vector<Preferences::Entry> Preferences::Entries() const {
    std::vector<Entry> out;
    if (!_c->db) {
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_c->db, "SELECT key, value FROM prefs ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Entry e;
        const unsigned char* key = sqlite3_column_text(stmt, 0);
        e.key = key ? reinterpret_cast<const char*>(key) : "";
        e.isFloat = sqlite3_column_type(stmt, 1) == SQLITE_FLOAT;
        e.intValue = sqlite3_column_int64(stmt, 1);
        e.floatValue = sqlite3_column_double(stmt, 1);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(stmt);
    return out;
}

void Preferences::DeleteAll() {
    Commit({Change::Kind::DeleteAll, {}});
}

std::optional<std::string> Preferences::Apply(const Change& change) {
    if (!_c->db) {
        return "no database";
    }
    sqlite3_stmt* stmt = nullptr;
    switch (change.kind) {
        case Change::Kind::SetInt:
            stmt = _c->upsert;
            sqlite3_bind_int64(stmt, 2, change.intValue);
            break;
        case Change::Kind::SetFloat:
            stmt = _c->upsert;
            sqlite3_bind_double(stmt, 2, change.floatValue);
            break;
        case Change::Kind::Delete:
            stmt = _c->remove;
            break;
        case Change::Kind::DeleteAll:
            stmt = _c->removeAll;
            break;
    }
    if (change.kind != Change::Kind::DeleteAll) {
        BindKey(stmt, change.key);
    }
    // Each statement is its own transaction: committed when step returns.
    const int rc = sqlite3_step(stmt);
    std::optional<std::string> error;
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_c->db);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return error;
}

void Preferences::Commit(const Change& change) {
    std::optional<std::string> error = Apply(change);
    if (!error) {
        return;
    }
    if (IsPersistent()) {
        FallBackToMemory(*error);
        error = Apply(change);
        if (!error) {
            return;
        }
    }
    LogWarning("preferences: could not save '" + std::string(change.key) + "' (" + *error + ")");
}

void Preferences::FallBackToMemory(std::string_view reason) {
    LogWarning("preferences: could not save to " + _path.string() + " (" + std::string(reason) +
               "); " + std::string(InMemoryNote));
    auto memory = InMemory();
    CopyFrom(*memory->_c, _c->db);
    Close();
    std::swap(_c, memory->_c);
    _path.clear();
}

Preferences& Preferences::Current() {
    auto& store = CurrentStore();
    if (!store) {
        store = InMemory();
    }
    return *store;
}

std::unique_ptr<Preferences> Preferences::SetCurrent(std::unique_ptr<Preferences> store) {
    std::swap(CurrentStore(), store);
    return store;
}

fs::path DefaultDataDir() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "battlestrip";
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    if (home.empty()) {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        return (ec ? fs::path("/tmp") : temp) / "battlestrip";
    }
    return fs::path(home) / ".local" / "share" / "battlestrip";
}

}  // namespace engine
