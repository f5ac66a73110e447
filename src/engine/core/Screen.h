#pragma once
// Screen values besides the size (World::ScreenSize) and the target frame rate
// (World::TargetFrameRate): how soon the device may dim and sleep. One set per World
// (RenderSystem::Screen()); a platform backend applies it.

namespace engine {

struct ScreenSettings {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // Seconds of no input before the screen may sleep, or one of the two constants.
    int sleepTimeout = kSystemSetting;
};

}  // namespace engine
