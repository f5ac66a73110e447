#pragma once
// Localization: the text shown to the player by key, in the current language.
//
// Content adds one table per language code ("EN", …) at start-up; the tables are process-wide and
// read-only afterwards. The current language belongs to the running world (a test or a second
// world may switch it without touching another's) and starts as "EN".
//
// Text(key) looks the key up in the current language's table, then in the English one; a key in
// neither gives the key itself (so a missing text shows up on screen instead of a blank) and one
// log line the first time per key and language.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    static constexpr const char* kEnglish = "EN";

    using Table = std::map<std::string, std::string, std::less<>>;

    // Adds or replaces the table of a language.
    static void AddLanguage(std::string code, Table texts);
    static bool HasLanguage(std::string_view code);
    static std::vector<std::string> Languages();
    // The keys of a language's table, sorted; empty when there is none.
    static std::vector<std::string> Keys(std::string_view code);

    static const std::string& CurrentLanguage();
    // Switches to any code, known or not (an unknown one falls back on English for every key).
    static void SetLanguage(std::string code);

    static std::string Text(std::string_view key);
};

}  // namespace engine
