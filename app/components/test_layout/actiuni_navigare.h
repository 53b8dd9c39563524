#pragma once

#include <optional>

// Where the navigation controls lead from question i of n: an index, or nothing when the
// control is disabled. Forward on the last question runs the after-last action when there is one.
struct ActiuniNavigare {
    std::optional<int> inapoi;
    std::optional<int> inainte;
    bool inainteDupaUltima = false;
    std::optional<int> prima;
    std::optional<int> ultima;
    bool operator==(const ActiuniNavigare&) const = default;

    static ActiuniNavigare pentru(int index, int count, bool areDupaUltima);
};
