/*
 * Works out the reachable indexes: at 0 of 5, forward is 1 and last is 4, while back and first
 * stay empty.
 */
#include "components/test_layout/navigation_targets.h"

NavigationTargets NavigationTargets::forPosition(int index, int count, bool hasAfterLast) {
    NavigationTargets a;
    if (index >= 1) {
        a.back = index - 1;
        a.first = 0;
    }
    if (index < count - 1) {
        a.forward = index + 1;
        a.last = count - 1;
    } else {
        a.forwardAfterLast = hasAfterLast;
    }
    return a;
}
