#include "shell/root_branch.h"

#include "state/app_state.h"

RootBranch rootBranch(const AppState& state) {
    if (state.loading)
        return RootBranch::Loading;
    if (state.startError && state.categories.isEmpty())
        return RootBranch::StartError;
    if (!state.account)
        return RootBranch::SignIn;
    if (!state.account->emailVerified())
        return RootBranch::EmailGate;
    if (state.categoryChosen)
        return RootBranch::Shell;
    return RootBranch::CategoryChoice;
}
