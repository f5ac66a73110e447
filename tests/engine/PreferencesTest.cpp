/*
 * Checks the preference store against real SQLite files, child processes and file permissions.
 * PrefsStore runs the same tests on a disk store and a memory store, while the PrefsFile and
 * PrefsUnusable tests cover reopening, a killed writer, damaged files and places that cannot be
 * written. PrefsDir gives each of these a temporary directory and removes it afterwards. The usual
 * path is to prepare a file, call Open under a LogCapture, then compare values, log lines and the
 * bytes left on disk. The last tests change process-wide state, the current store and two
 * environment variables, and put it back.
 */
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Empty when the path is missing or not a file.
std::string ReadBytes(const fs::path& file) {
    // A directory can sit where the database is expected, so existence alone is not enough. A path
    // below a regular file counts as not found and also gives an empty string.
    if (!fs::is_regular_file(file)) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so the bytes can be
    // read back as soon as this returns. An existing file is truncated first.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on a file with SQLite directly, to build or inspect a store behind the class's back.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file when it is missing. A failed ASSERT leaves this helper but not the calling
    // test.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives "ok" for a sound database, otherwise the first problem SQLite reports or its error
// message.
std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the CREATE flag a missing file is an error; with it, a new empty database would pass
    // the check.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        // The text belongs to the statement, so it is copied into the string before the statement
        // is finalized.
        result = sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    // SQLite normally hands out a handle even when opening fails, so the close is outside the
    // branch.
    sqlite3_close(db);
    return result;
}

// Finds the copies that Open sets aside. The whole name must match, so a backup's "-wal" companion
// is not counted as a second backup. The order is whatever the directory iterator gives.
std::vector<fs::path> Backups(const fs::path& dir) {
    static const std::regex name(R"(preferences\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (std::regex_match(entry.path().filename().string(), name)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PrefsDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "battlestrip-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why it needs the string's
        // own writable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        // A test may leave a directory read-only; make everything removable again.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(_dir, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Rights are added before the iterator advances, because advancing is what opens a
            // directory to descend into it. The error_code overloads keep a failure here from
            // throwing out of the teardown.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        // The walk does not yield its own starting directory, so that one is handled separately.
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_dir, ec);
    }
    fs::path File() const { return _dir / Preferences::FileName; }

    fs::path _dir;
};

// The same contract holds for a store on disk and one in memory.
class PrefsStore : public PrefsDir, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks the store: true opens one on disk in the test's directory, false makes
    // one in memory.
    std::unique_ptr<Preferences> Make() {
        return GetParam() ? Preferences::Open(_dir) : Preferences::InMemory();
    }
};

// A key holds one value of one type. LEVEL goes from int 7 to float 2 to int 3, and after each
// change of type the getter of the other type gives its default again.
TEST_P(PrefsStore, ReadsDefaultsUntilWrittenAndKeepsOneValuePerKey) {
    auto prefs = Make();
    EXPECT_EQ(prefs->IsPersistent(), GetParam());
    EXPECT_EQ(prefs->GetInt("LEVEL"), 0);
    EXPECT_EQ(prefs->GetInt("LEVEL", 1), 1);
    EXPECT_EQ(prefs->GetFloat("VOLUME", 0.8f), 0.8f);
    EXPECT_FALSE(prefs->HasKey("LEVEL"));

    prefs->SetInt("LEVEL", 7);
    prefs->SetFloat("VOLUME", 0.25f);
    EXPECT_EQ(prefs->GetInt("LEVEL", 1), 7);
    EXPECT_EQ(prefs->GetFloat("VOLUME", 0.8f), 0.25f);
    EXPECT_TRUE(prefs->HasKey("LEVEL"));

    // Reading a key as the other type gives the default, not a conversion.
    EXPECT_EQ(prefs->GetFloat("LEVEL", -1.0f), -1.0f);
    EXPECT_EQ(prefs->GetInt("VOLUME", -1), -1);

    // Writing the other type replaces the value rather than adding a second one.
    prefs->SetFloat("LEVEL", 2.0f);
    EXPECT_EQ(prefs->GetInt("LEVEL", -1), -1);
    EXPECT_EQ(prefs->GetFloat("LEVEL"), 2.0f);
    prefs->SetInt("LEVEL", 3);
    EXPECT_EQ(prefs->GetInt("LEVEL"), 3);
    EXPECT_EQ(prefs->GetFloat("LEVEL", -1.0f), -1.0f);

    prefs->DeleteKey("LEVEL");
    EXPECT_FALSE(prefs->HasKey("LEVEL"));
    EXPECT_EQ(prefs->GetInt("LEVEL", 1), 1);
    EXPECT_TRUE(prefs->HasKey("VOLUME"));
}

TEST_P(PrefsStore, DeleteAllClearsEveryKeyAndTheStoreStaysUsable) {
    auto prefs = Make();
    for (int i = 0; i < 20; ++i) {
        prefs->SetInt("unit" + std::to_string(i), i);
    }
    prefs->SetFloat("VOLUME", 0.5f);
    prefs->DeleteAll();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(prefs->HasKey("unit" + std::to_string(i)));
    }
    EXPECT_FALSE(prefs->HasKey("VOLUME"));
    prefs->SetInt("LEVEL", 4);
    EXPECT_EQ(prefs->GetInt("LEVEL"), 4);
}

// The refused write must not count as a failed save: the store stays persistent if it was so
// before.
TEST_P(PrefsStore, NaNIsRefusedWithALogLineAndTheOldValueKept) {
    auto prefs = Make();
    prefs->SetFloat("VOLUME", 0.5f);
    LogCapture log;
    prefs->SetFloat("VOLUME", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("NaN"));
    EXPECT_TRUE(log.Contains("VOLUME"));
    EXPECT_EQ(prefs->GetFloat("VOLUME"), 0.5f);
    EXPECT_EQ(prefs->IsPersistent(), GetParam());
}

TEST_P(PrefsStore, KeysWithQuotesAndSqlAreStoredLiterally) {
    // The explicit length 10 keeps the zero byte inside the seventh key. Were keys cut at that
    // byte, it would share a slot with the plain "nul" after it, and reading it would give 107
    // instead of 106.
    const std::vector<std::string> keys = {
        "it's",      "say \"hi\"", "x'; DROP TABLE prefs; --",     "a;b;c",
        "%_*?",      "",           std::string("nul\0inside", 10), "nul",
        "Ünïcødé ⚔",
    };
    auto prefs = Make();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Starting at 100 keeps stored values apart from the default of -1 used when reading back.
        prefs->SetInt(keys[i], static_cast<int>(i) + 100);
    }
    prefs->DeleteKey("x'; DROP TABLE prefs; --");
    std::unique_ptr<Preferences> reopened;
    if (GetParam()) {
        // The first store is closed before the file is opened again, so the values read below come
        // from disk. A memory store has nothing to reopen and is read through the same object.
        prefs.reset();
        reopened = Preferences::Open(_dir);
    }
    const Preferences& read = reopened ? *reopened : *prefs;
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        if (keys[i] == "x'; DROP TABLE prefs; --") {
            EXPECT_FALSE(read.HasKey(keys[i]));
        } else {
            EXPECT_EQ(read.GetInt(keys[i], -1), static_cast<int>(i) + 100);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsStore, ::testing::Bool(),
                         [](const auto& store) { return store.param ? "File" : "Memory"; });

using PrefsFile = PrefsDir;

// Uses values that a careless conversion would lose: both int limits, a float below the smallest
// normal one, negative zero, infinity and a fraction with no exact decimal form. The inner scope
// closes the store before the second Open.
TEST_F(PrefsFile, OpenCreatesTheDirectoryAndValuesSurviveReopening) {
    const fs::path dir = _dir / "nested" / "battlestrip";
    {
        LogCapture log;
        auto prefs = Preferences::Open(dir);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(prefs->IsPersistent());
        EXPECT_EQ(prefs->Path(), dir / "preferences.db");
        prefs->SetInt("max", std::numeric_limits<int>::max());
        prefs->SetInt("min", std::numeric_limits<int>::min());
        prefs->SetFloat("tiny", 1e-40f);
        prefs->SetFloat("negZero", -0.0f);
        prefs->SetFloat("inf", std::numeric_limits<float>::infinity());
        prefs->SetFloat("third", 1.0f / 3.0f);
        prefs->SetInt("gone", 1);
        prefs->DeleteKey("gone");
    }
    ASSERT_TRUE(fs::exists(dir / "preferences.db"));
    LogCapture log;
    auto prefs = Preferences::Open(dir);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetFloat("tiny"), 1e-40f);
    // Negative zero compares equal to zero, so the sign bit is tested. The default of 1 makes a
    // missing key fail too.
    EXPECT_TRUE(std::signbit(prefs->GetFloat("negZero", 1.0f)));
    EXPECT_EQ(prefs->GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(IntegrityCheck(prefs->Path()), "ok");
}

// A child writes without pause and reports each number through a pipe once it is stored; the
// parent kills it and checks that the reported numbers are on disk. The three rounds share one
// directory, so later rounds also recheck the keys of earlier ones.
TEST_F(PrefsFile, AKilledWriterLosesNoWriteItReportedCommitted) {
    int next = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto prefs = Preferences::Open(_dir);
            for (int i = next;; ++i) {
                prefs->SetInt("key" + std::to_string(i), i);
                prefs->SetFloat("last", static_cast<float>(i));
                // Reported only once both calls returned, so both must be on disk.
                if (write(fds[1], &i, sizeof i) != sizeof i) {
                    // _exit leaves without unwinding into the test framework, so the child never
                    // runs the teardown that would delete the directory it shares with the parent.
                    _exit(1);
                }
            }
        }
        // The parent must give up its own write end, or the reads below would never see the end of
        // the pipe after the child dies.
        close(fds[1]);
        // Kill at a different point of the write loop each round.
        const int wanted = 40 + 75 * round;
        int last = -1;
        int reports = 0;
        for (int value = 0; reports < wanted && read(fds[0], &value, sizeof value) == sizeof value;
             ++reports) {
            last = value;
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Reports still waiting in the pipe when the child died also stand for finished writes, so
        // they raise the number that must be found.
        for (int value = 0; read(fds[0], &value, sizeof value) == sizeof value;) {
            last = value;
        }
        close(fds[0]);
        // Proves that the kill ended the child, not an error of its own.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early";
        ASSERT_EQ(reports, wanted);

        EXPECT_EQ(IntegrityCheck(File()), "ok");
        LogCapture log;
        auto prefs = Preferences::Open(_dir);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_TRUE(prefs->IsPersistent());
        EXPECT_TRUE(Backups(_dir).empty());
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(prefs->GetInt("key" + std::to_string(i), -1), i);
        }
        // May be larger than the last report: the child can be killed after storing the next
        // number but before reporting it.
        EXPECT_GE(prefs->GetFloat("last", -1.0f), static_cast<float>(last));
        // If the last report was 52, the next round starts at 53. That key may already exist
        // unreported, and is then written again with the same value.
        next = last + 1;
    }
}

// One way to spoil a store. `make` receives the path of the database file, whose directory already
// exists; `withWal` marks a case that also leaves a "-wal" file, which must move along with the
// backup.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool withWal = false;
};

// Each case gets its own subdirectory, named after the case. Open must move the bad file aside
// byte for byte, say so in a single log line, and return a working store on disk.
TEST_F(PrefsFile, ADamagedFileIsKeptAsABackupAndAFreshStoreTakesItsPlace) {
    const std::string garbage = [] {
        // Comes to 7690 bytes, more than one 4096-byte page, while the "short junk" case is only
        // four bytes.
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "this is not a preferences database " + std::to_string(i) + "\n";
        }
        return text;
    }();
    const std::vector<Damage> damages = {
        {"not a database", [&](const fs::path& file) { WriteBytes(file, garbage); }},
        {"short junk", [&](const fs::path& file) { WriteBytes(file, "junk"); }},
        {"not a database, with a WAL beside it",
         [&](const fs::path& file) {
             WriteBytes(file, garbage);
             WriteBytes(fs::path(file.string() + "-wal"), "wal " + garbage);
         },
         true},
        {"another program's tables",
         [](const fs::path& file) { RunSql(file, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"prefs table with other columns",
         [](const fs::path& file) {
             // The table has the expected name but not the expected columns, so finding a table
             // called prefs is not enough to accept the file.
             RunSql(file, "CREATE TABLE prefs(name TEXT, amount INT); PRAGMA user_version = 1;");
         }},
        {"a page overwritten",
         [](const fs::path& file) {
             {
                 // The scope closes the store before its bytes are read and changed, so no open
                 // connection can write over the damage.
                 auto prefs = Preferences::Open(file.parent_path());
                 for (int i = 0; i < 400; ++i) {
                     prefs->SetInt("unit" + std::to_string(i), i);
                 }
             }
             std::string bytes = ReadBytes(file);
             // Page 2 is the root of the prefs table; page size is SQLite's default 4096.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 8191. Page 1, with the file header and the schema, stays
             // intact, so the file still looks like a SQLite database from its start.
             std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\x5a');
             WriteBytes(file, bytes);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path dir = _dir / damage.name;
        const fs::path file = dir / "preferences.db";
        fs::create_directories(dir);
        damage.make(file);
        // Both files are read before Open touches them. A missing "-wal" file reads as an empty
        // string.
        const std::string before = ReadBytes(file);
        const std::string walBefore = ReadBytes(fs::path(file.string() + "-wal"));

        std::unique_ptr<Preferences> prefs;
        {
            LogCapture log;
            prefs = Preferences::Open(dir);
            const auto backups = Backups(dir);
            ASSERT_EQ(backups.size(), 1u);
            EXPECT_EQ(ReadBytes(backups[0]), before);
            if (damage.withWal) {
                EXPECT_EQ(ReadBytes(fs::path(backups[0].string() + "-wal")), walBefore);
            }
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(file.string()));
            EXPECT_TRUE(log.Contains(backups[0].string()));
            EXPECT_TRUE(log.Contains("damaged"));
        }
        EXPECT_TRUE(prefs->IsPersistent());
        // In the overwritten page case this key had been saved, so the fresh store is shown to
        // start empty rather than with salvaged rows.
        EXPECT_FALSE(prefs->HasKey("unit1"));
        prefs->SetInt("LEVEL", 5);
        prefs.reset();

        // A second Open must be silent and add no backup, which shows that the replacement is
        // itself a sound store.
        LogCapture log;
        prefs = Preferences::Open(dir);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(prefs->GetInt("LEVEL"), 5);
        EXPECT_EQ(Backups(dir).size(), 1u);
    }
}

TEST_F(PrefsFile, EachDamagedFileGetsItsOwnBackup) {
    for (int i = 0; i < 3; ++i) {
        WriteBytes(File(), "junk " + std::to_string(i));
        LogCapture log;
        // The returned store is a temporary, closed at the end of the statement, so the next round
        // writes its junk over a file that is not open.
        EXPECT_TRUE(Preferences::Open(_dir)->IsPersistent());
    }
    std::vector<std::string> contents;
    for (const auto& backup : Backups(_dir)) {
        contents.push_back(ReadBytes(backup));
    }
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"junk 0", "junk 1", "junk 2"}));
}

// One place that cannot hold a writable store. `make` prepares it under `base`; `keepsSavedValues`
// says that a readable store with LEVEL 9 is already there.
struct Unusable {
    const char* name;
    std::function<fs::path(const fs::path& base)> make;  // returns the data directory
    bool keepsSavedValues = false;
};

class PrefsUnusable : public PrefsDir {
protected:
    // Runs each case in a subdirectory named after it. Open must still return a usable store, in
    // memory and with an empty path, and explain itself in one log line. A failed ASSERT ends the
    // remaining cases as well.
    void ExpectFallsBackToMemory(const std::vector<Unusable>& cases) {
        for (const Unusable& c : cases) {
            SCOPED_TRACE(c.name);
            const fs::path base = _dir / c.name;
            fs::create_directories(base);
            const fs::path dir = c.make(base);
            const auto before = ReadBytes(dir / "preferences.db");

            LogCapture log;
            auto prefs = Preferences::Open(dir);
            ASSERT_NE(prefs, nullptr);
            EXPECT_FALSE(prefs->IsPersistent());
            EXPECT_TRUE(prefs->Path().empty());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(log.Contains(dir.string()));
            EXPECT_TRUE(log.Contains("memory"));
            // The value 9 comes from the store that was saved earlier; without one the default 1
            // is returned.
            EXPECT_EQ(prefs->GetInt("LEVEL", 1), c.keepsSavedValues ? 9 : 1);
            prefs->SetInt("LEVEL", 10);
            EXPECT_EQ(prefs->GetInt("LEVEL"), 10);
            // The write of 10 must stay in memory. Where there is no regular file, both reads are
            // empty.
            EXPECT_EQ(ReadBytes(dir / "preferences.db"), before);
        }
    }
};

TEST_F(PrefsUnusable, APathThatCannotHoldTheStoreFallsBackToMemory) {
    ExpectFallsBackToMemory({
        {"data dir is a file",
         [](const fs::path& base) {
             WriteBytes(base / "file", "x");
             return base / "file";
         }},
        {"database path is a directory",
         [](const fs::path& base) {
             fs::create_directories(base / "preferences.db");
             return base;
         }},
    });
}

TEST_F(PrefsUnusable, AReadOnlyLocationFallsBackToMemoryKeepingWhatWasSaved) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    const auto readOnly = [](const fs::path& path) {
        // This replaces the whole permission set. Execute stays so that files inside can still be
        // reached, while the lack of write prevents creating any. PrefsDir::TearDown gives the
        // rights back.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
    };
    ExpectFallsBackToMemory({
        {"read-only directory",
         [&](const fs::path& base) {
             readOnly(base);
             return base;
         }},
        {"read-only directory holding a store",
         [&](const fs::path& base) {
             // The temporary store is closed before the directory loses its write permission.
             Preferences::Open(base)->SetInt("LEVEL", 9);
             readOnly(base);
             return base;
         },
         true},
        {"read-only file",
         [](const fs::path& base) {
             Preferences::Open(base)->SetInt("LEVEL", 9);
             fs::permissions(base / "preferences.db", fs::perms::owner_read);
             return base;
         },
         true},
    });
}

TEST_F(PrefsFile, AWriteThatFailsMidSessionCarriesOnInMemoryWithEverything) {
    // A file size limit makes the disk refuse writes even for root. It is process-wide, so the
    // store runs in a child.
    const auto run = [this] {
        // By default this signal would end the process at the limit; ignored, the write fails with
        // an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        auto prefs = Preferences::Open(_dir);
        std::error_code ec;
        const auto size = fs::file_size(File(), ec) + fs::file_size(File().string() + "-wal", ec);
        // The limit applies to each file separately and lies 64 KiB above the present combined
        // size, so some writes succeed before one fails.
        const rlimit limit{size + 64 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        int written = 0;
        // Stops at the first write that drops the store to memory. The bound of 5000 ends the run
        // if that never happens.
        for (; written < 5000 && prefs->IsPersistent(); ++written) {
            prefs->SetInt("key" + std::to_string(written), written);
        }
        bool ok = !prefs->IsPersistent() && prefs->Path().empty();
        // The write that failed is included: if key700 was the one refused, `written` is 701 and
        // keys 0 to 700 must all be readable.
        for (int i = 0; i < written; ++i) {
            ok = ok && prefs->GetInt("key" + std::to_string(i), -1) == i;
        }
        prefs->SetFloat("VOLUME", 0.5f);
        ok = ok && prefs->GetFloat("VOLUME") == 0.5f;
        std::_Exit(ok ? 0 : 1);
    };
    // The child must exit with code 0 and its error output must match the pattern, so the log line
    // is checked here as well.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "could not save to .*preferences.db");
}

TEST(PrefsCurrent, IsAnInMemoryStoreUntilOneIsInstalled) {
    // SetCurrent hands back the store it replaces. Whatever was current is kept here and put back
    // at the end, so other tests do not notice the change.
    auto saved = Preferences::SetCurrent(nullptr);
    Preferences& lazy = Preferences::Current();
    EXPECT_FALSE(lazy.IsPersistent());
    lazy.SetInt("LEVEL", 3);
    EXPECT_EQ(&Preferences::Current(), &lazy);
    EXPECT_EQ(Preferences::Current().GetInt("LEVEL"), 3);

    auto installed = Preferences::InMemory();
    Preferences* raw = installed.get();
    auto previous = Preferences::SetCurrent(std::move(installed));
    // `previous` now owns the store that `lazy` refers to, which keeps that reference valid.
    EXPECT_EQ(previous.get(), &lazy);
    EXPECT_EQ(&Preferences::Current(), raw);
    EXPECT_FALSE(Preferences::Current().HasKey("LEVEL"));

    // The result is dropped, which destroys the installed store; `raw` must not be used from here
    // on.
    Preferences::SetCurrent(nullptr);
    EXPECT_FALSE(Preferences::Current().HasKey("LEVEL"));
    Preferences::SetCurrent(std::move(saved));
}

// Saves two environment variables before each test and restores them after it, since the
// environment is shared by the whole process.
class DataDir : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An empty optional records "not set", which differs from set but empty.
            _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) {
            Set(name.c_str(), value);
        }
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// An empty or relative XDG_DATA_HOME is treated as if it were not set, and a trailing slash makes
// no difference.
TEST_F(DataDir, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/ann", "/data/xdg/battlestrip"},
        {"/data/xdg/", "/home/ann", "/data/xdg/battlestrip"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share/battlestrip"},
        {"", "/home/ann", "/home/ann/.local/share/battlestrip"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/battlestrip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDir().lexically_normal(), c.expected);
    }
}

TEST_F(DataDir, WithoutHomeUsesTheAccountsHomeDirectory) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const fs::path dir = DefaultDataDir();
    // The account's home differs between machines, so only the form of the path is checked.
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.filename(), "battlestrip");
}

}  // namespace
}  // namespace engine
