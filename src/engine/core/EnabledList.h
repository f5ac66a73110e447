#pragma once
// Systems that step only their enabled components keep them in a list of refs and mark each one as
// listed, so it is added once. This drops the entries that were destroyed or are no longer active
// and enabled, calling `unlist` on those still alive so they are added again when next enabled.

#include <algorithm>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

template <class T, class Unlist>
void DropDisabled(std::vector<Ref<T>>& list, Unlist&& unlist) {
    auto gone = std::remove_if(list.begin(), list.end(), [&](const Ref<T>& ref) {
        T* item = ref.Get();
        if (item && item->IsActiveAndEnabled()) {
            return false;
        }
        if (item) {
            unlist(*item);
        }
        return true;
    });
    list.erase(gone, list.end());
}

}  // namespace engine
