#pragma once

#include <optional>

// Where the navigation controls lead from question i of n: an index, or nothing when the
// control is disabled. Forward on the last question runs the after-last action when there is one.
struct NavigationTargets {
    std::optional<int> back;
    std::optional<int> forward;
    bool forwardAfterLast = false;
    std::optional<int> first;
    std::optional<int> last;
    bool operator==(const NavigationTargets&) const = default;

    static NavigationTargets forPosition(int index, int count, bool hasAfterLast);
};
