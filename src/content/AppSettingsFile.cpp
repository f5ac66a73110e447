/*
 * Turns the application's settings into JSON text and back, and loads them at start from the data
 * folder. A missing file yields the built-in defaults, written to disk first if that is allowed; a
 * file that exists is read and parsed in full. The writer and the parser share their field names
 * only by spelling them alike, so a renamed field must change in both. Failures to read, parse or
 * write end in an exception instead of a fall back to defaults.
 */
#include "content/AppSettingsFile.h"

#include <fstream>
#include <system_error>

#include "content/DataFieldReader.h"
#include "content/DataFile.h"
#include "content/DataFileError.h"
#include "engine/core/FileRead.h"

namespace content {

namespace {

constexpr size_t kMaxMoreApps = 16;

// Escapes a text for a JSON string (the defaults and the keys hold plain characters only).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Quotes and backslashes get a backslash in front: a"b becomes a\"b.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string List(const auto& items, const char* indent) {
    std::string out = "[";
    bool first = true;
    for (const std::string& item : items) {
        out += (first ? "\n" : ",\n") + std::string(indent) + "  " + Quoted(item);
        first = false;
    }
    // If first is still true the list was empty, and the result is a plain [] on one line.
    return out + (first ? "]" : "\n" + std::string(indent) + "]");
}

std::string Address(DataFieldReader& r, std::string_view field, const std::string& text) {
    if (!game::IsWebAddress(text)) {
        r.Fail(field, "must be an https:// address without spaces");
    }
    return text;
}

// A missing key and an empty one both give an empty string; only a value of another type is an
// error.
std::string Key(DataFieldReader& r, std::string_view field) {
    const DataValue* v = r.Get(field);
    if (!v) {
        return {};
    }
    if (!v->IsString()) {
        r.Fail(field, "must be a string");
    }
    return v->AsString();
}

}  // namespace

game::AppSettings DefaultAppSettings() {
    game::AppSettings s;
    s.privacyPages = {
        "https://battlestrip.example/privacy",
        "https://battlestrip.example/privacy/partners/1",
        "https://battlestrip.example/privacy/partners/2",
        "https://battlestrip.example/privacy/partners/3",
        "https://battlestrip.example/privacy/partners/4",
        "https://battlestrip.example/privacy/partners/5",
        "https://battlestrip.example/privacy/partners/6",
    };
    s.storePageTemplate = "https://battlestrip.example/store/{0}";
    s.applicationId = "battlestrip";
    s.moreAppsPages = {"https://battlestrip.example/more/1", "https://battlestrip.example/more/2"};
    return s;
}

// The commas are placed by hand: the last member of each object must go without one, so take care
// when adding a field at the end.
std::string AppSettingsText(const game::AppSettings& s) {
    std::string out = "{\n";
    out += "  \"privacyPages\": " + List(s.privacyPages, "  ") + ",\n";
    out += "  \"storePage\": " + Quoted(s.storePageTemplate) + ",\n";
    out += "  \"applicationId\": " + Quoted(s.applicationId) + ",\n";
    out += "  \"moreAppsPages\": " + List(s.moreAppsPages, "  ") + ",\n";
    out += "  \"advertisingKeys\": {\n";
    out += "    \"own\": " + Quoted(s.mediationAppKeyOwn) + ",\n";
    out += "    \"partner\": " + Quoted(s.mediationAppKeyPartner) + "\n";
    out += "  }\n}\n";
    return out;
}

game::AppSettings ParseAppSettings(const std::string& text, const std::string& file) {
    DataDocument doc = ParseDataText(text, file, KeyPolicy::Error);
    if (!doc.Root().IsObject()) {
        throw DataFileError(file + ": the settings must be an object");
    }
    DataFieldReader r(doc, doc.Root(), file);
    game::AppSettings s;
    const std::vector<std::string> pages = r.Strings("privacyPages", true, s.privacyPages.size());
    // A fresh settings object already has its full number of pages, and the file must match it
    // exactly. The loop below indexes by the file's count, so it relies on this check.
    if (pages.size() != s.privacyPages.size()) {
        r.Fail("privacyPages", "must hold " + std::to_string(s.privacyPages.size()) + " addresses");
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        s.privacyPages[i] = Address(r, "privacyPages", pages[i]);
    }
    s.storePageTemplate = Address(r, "storePage", r.String("storePage"));
    s.applicationId = r.String("applicationId");
    for (const std::string& page : r.Strings("moreAppsPages", false, kMaxMoreApps)) {
        s.moreAppsPages.push_back(Address(r, "moreAppsPages", page));
    }
    // The section is optional; without it the keys keep their initial values. It has a reader of
    // its own, whose name adds the section so that messages point to it.
    if (const DataValue* keys = r.Object("advertisingKeys", false)) {
        DataFieldReader k(doc, *keys, file + ", advertisingKeys");
        // An empty key is allowed: the build carries none, the publisher writes theirs in.
        s.mediationAppKeyOwn = Key(k, "own");
        s.mediationAppKeyPartner = Key(k, "partner");
        k.Finish();
    }
    // Comes after the last field has been read, as it does for the nested reader.
    r.Finish();
    return s;
}

game::AppSettings LoadOrCreateAppSettings(const std::filesystem::path& dataDir, bool mayCreate) {
    const std::filesystem::path path = dataDir / kAppSettingsFile;
    std::error_code ec;
    // Looks at the entry itself without following links. A link whose target is gone thus counts
    // as present and goes on to the read below, and the defaults are not written through it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const game::AppSettings defaults = DefaultAppSettings();
        // Without permission to create, the caller still gets usable settings and the disk stays
        // untouched.
        if (!mayCreate) {
            return defaults;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << AppSettingsText(defaults);
        // Flushing here brings out errors that buffering would hide, such as a full disk. A failed
        // open also ends up here, since the stream stays in its failed state.
        if (!out.flush()) {
            throw DataFileError(path.string() + ": cannot be written");
        }
        return defaults;
    }
    std::string error;
    const std::optional<std::string> text =
        engine::ReadWholeFile(path, engine::kMaxInputFileBytes, &error);
    if (!text) {
        throw DataFileError(path.string() + ": " + error);
    }
    return ParseAppSettings(*text, path.string());
}

}  // namespace content
