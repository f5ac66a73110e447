#pragma once
// AppSettings: the addresses and account keys the services use, read from the settings file in
// the player's data folder (content/AppSettingsFile.h writes it with the build's defaults on the
// first start). Game code never holds them as literals. Keys are secrets of the publisher: they
// are handed to the advertising stand-in and never written to the log.
//
// OpenWebPage is the one way the game opens a page: only addresses that begin with "https://" are
// passed to the platform (which opens them without a shell); anything else is refused with a line.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct AppSettings {
    // The maker's privacy page, then the six advertising partners' policy pages, in the order of
    // the privacy window's buttons.
    static constexpr size_t kPrivacyPageCount = 7;
    std::array<std::string, kPrivacyPageCount> privacyPages;
    // The store page, with "{0}" where the application identifier goes.
    std::string storePageTemplate;
    std::string applicationId;
    // The promoted games' store pages, one per picture of the more-apps button.
    std::vector<std::string> moreAppsPages;
    std::string mediationAppKeyOwn;
    std::string mediationAppKeyPartner;

    static const AppSettings& Current();
    static void SetCurrent(AppSettings settings);
};

bool IsWebAddress(std::string_view url);
// Opens `url` in the desktop's browser when it is an https address; false (and one log line)
// when it is refused.
bool OpenWebPage(engine::World& world, std::string_view url);

}  // namespace game
