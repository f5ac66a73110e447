#pragma once
// A process-wide library of shared, immutable content items by name (clips, sounds). Content adds
// its items at start-up; tests add their own. Adding a name again replaces the earlier item for
// later lookups (holders of the old one keep it). Each item type has its own library.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T>
class NamedLibrary {
public:
    static std::shared_ptr<const T> Add(T item) {
        auto shared = std::make_shared<const T>(std::move(item));
        std::lock_guard lock(Lib().mutex);
        Lib().items[shared->Name()] = shared;
        return shared;
    }

    // nullptr when there is nothing of that name.
    static std::shared_ptr<const T> Find(std::string_view name) {
        std::lock_guard lock(Lib().mutex);
        auto it = Lib().items.find(name);
        return it == Lib().items.end() ? nullptr : it->second;
    }

    static std::vector<std::string> Names() {
        std::lock_guard lock(Lib().mutex);
        std::vector<std::string> out;
        for (const auto& [name, item] : Lib().items) {
            out.push_back(name);
        }
        return out;
    }

private:
    struct Library {
        std::mutex mutex;  // tests and tools may build content from several threads
        std::map<std::string, std::shared_ptr<const T>, std::less<>> items;
    };
    static Library& Lib() {
        static Library lib;
        return lib;
    }
};

}  // namespace engine
