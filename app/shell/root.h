#pragma once

#include "shell/root_branch.h"

#include <QWidget>
#include <optional>

class QStackedLayout;

// The bottom page of the window: spinner, start error, sign-in, e-mail gate, category choice or
// the home shell, as the application state calls for.
class Root : public QWidget {
    Q_OBJECT

public:
    explicit Root(QWidget* parent = nullptr);

    std::optional<RootBranch> branch() const { return branch_; }

private:
    void refresh();
    QWidget* makeBranch(RootBranch branch);
    QWidget* makeLoading();
    QWidget* makeStartError();

    QStackedLayout* stack_;
    std::optional<RootBranch> branch_;
};
