/*
 * Holds one settings object for the process and checks page addresses before a world opens them.
 */
#include "services/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {

AppSettings& Stored() {
    static AppSettings settings;
    return settings;
}

}  // namespace

const AppSettings& AppSettings::Current() {
    return Stored();
}

void AppSettings::SetCurrent(AppSettings settings) {
    Stored() = std::move(settings);
}

bool IsWebAddress(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The scheme alone, 8 characters, is refused, and so is one in capitals.
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    // A browser would read a space or a control character as the end of the address.
    for (const char c : url) {
        // The cast keeps bytes above 0x7f from turning negative where char is signed, which would
        // class them as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool OpenWebPage(engine::World& world, std::string_view url) {
    if (!IsWebAddress(url)) {
        engine::Log("Not opening a page that is not an https address");
        return false;
    }
    world.OpenUrl(url);
    return true;
}

}  // namespace game
