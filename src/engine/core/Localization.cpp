/*
 * Keeps the text tables of all languages in one process-wide store and answers lookups by key. One
 * mutex guards the store, and results are copied out under it, so callers never hold references
 * into a table. The language code lives apart from the tables, in the running world's state, and
 * is read without the lock.
 */
#include "engine/core/Localization.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/WorldState.h"

namespace engine {

namespace {

// The transparent std::less<> lets a string_view be looked up without building a std::string
// first.
struct Tables {
    std::mutex mutex;
    std::map<std::string, Localization::Table, std::less<>> byLanguage;
    // Keys already reported missing, as language + " " + key.
    std::set<std::string, std::less<>> reported;
};

Tables& Lib() {
    // Built on first use, so tables can be added even while other static objects are being
    // initialised.
    static Tables tables;
    return tables;
}

struct LanguageState {
    static constexpr bool kThreadSetUp = true;  // the player's choice, set before the world
    std::string code = Localization::kEnglish;
};

std::string& Current() {
    return WorldState<LanguageState>::Live().code;
}

}  // namespace

void Localization::AddLanguage(std::string code, Table texts) {
    std::lock_guard lock(Lib().mutex);
    // Replaces the whole table of a known code; old and new texts are not merged.
    Lib().byLanguage[std::move(code)] = std::move(texts);
}

bool Localization::HasLanguage(std::string_view code) {
    std::lock_guard lock(Lib().mutex);
    return Lib().byLanguage.find(code) != Lib().byLanguage.end();
}

std::vector<std::string> Localization::Languages() {
    std::lock_guard lock(Lib().mutex);
    std::vector<std::string> out;
    for (const auto& [code, table] : Lib().byLanguage) {
        out.push_back(code);
    }
    return out;
}

std::vector<std::string> Localization::Keys(std::string_view code) {
    std::lock_guard lock(Lib().mutex);
    std::vector<std::string> out;
    auto it = Lib().byLanguage.find(code);
    if (it != Lib().byLanguage.end()) {
        for (const auto& [key, text] : it->second) {
            out.push_back(key);
        }
    }
    return out;
}

const std::string& Localization::CurrentLanguage() {
    return Current();
}

void Localization::SetLanguage(std::string code) {
    Current() = std::move(code);
}

std::string Localization::Text(std::string_view key) {
    const std::string& language = Current();
    bool report = false;
    {
        std::lock_guard lock(Lib().mutex);
        // With English as the current language the same table is simply searched twice.
        for (std::string_view code : {std::string_view(language), std::string_view(kEnglish)}) {
            auto table = Lib().byLanguage.find(code);
            if (table == Lib().byLanguage.end()) {
                continue;
            }
            auto it = table->second.find(key);
            if (it != table->second.end()) {
                return it->second;
            }
        }
        // insert reports true only the first time, so a key "title" missing in "FR" is stored as
        // "FR title" and logged once.
        report = Lib().reported.insert(language + " " + std::string(key)).second;
    }
    // Logged after the lock is released, because a log sink that itself calls Text would otherwise
    // deadlock on the mutex.
    if (report) {
        LogWarning("No text for '" + std::string(key) + "' in language " + language);
    }
    return std::string(key);
}

}  // namespace engine
