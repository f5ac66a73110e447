// Preloaded into the sanitized test runs only (scripts/test --sanitize): dlclose() does nothing,
// so a system library that the display or GL stack loads and unloads (Mesa's driver, for one)
// stays mapped until the leak check at exit. LeakSanitizer can then name the library a leak comes
// from, and the suppression file can list it by name; unloaded, it would show as an unknown module
// that no suppression can match.

extern "C" int dlclose(void*) {
    return 0;
}
