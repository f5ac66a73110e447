#pragma once
// The settings file "settings.json" in the player's data folder: the web addresses and account
// keys of the services (game::AppSettings). The first start writes it with the build's defaults;
// afterwards it is read through the data-file reader, so a broken or oversized file stops the
// start with one line naming the file and the field. Every address must begin with "https://".
// The build holds no advertising keys: the publisher writes theirs into the file.

#include <filesystem>
#include <string>

#include "services/AppSettings.h"

namespace content {

inline constexpr const char* kAppSettingsFile = "settings.json";

game::AppSettings DefaultAppSettings();
// The file's text for these settings (what the first start writes).
std::string AppSettingsText(const game::AppSettings& settings);
// Parses a settings text; `file` names it in messages. Throws DataFileError.
game::AppSettings ParseAppSettings(const std::string& text, const std::string& file);
// Reads <dataDir>/settings.json, writing the defaults there first when it is missing and
// `mayCreate`. Throws DataFileError (for a file that cannot be read, parsed or written).
game::AppSettings LoadOrCreateAppSettings(const std::filesystem::path& dataDir, bool mayCreate);

}  // namespace content
