#include "components/question_card/poza_marita.h"

#include <QEvent>

namespace {

// Watches one dependant: follows the scope above it and reports when the flags it sees change.
class Follower : public QObject {
public:
    Follower(QWidget* dependant, std::function<void()> rebuild)
        : QObject(dependant)
        , dependant_(dependant)
        , rebuild_(std::move(rebuild))
        , seen_(PozaMarita::flagsOf(dependant)) {
        dependant->installEventFilter(this);
        attach();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dependant_ && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
            attach();
        return false;
    }

private:
    void attach() {
        PozaMarita* scope = PozaMarita::maybeOf(dependant_);
        if (scope != scope_) {
            if (scope_)
                disconnect(scope_, nullptr, this, nullptr);
            scope_ = scope;
            if (scope)
                connect(scope, &PozaMarita::changed, this, &Follower::check);
        }
        check();
    }

    void check() {
        const PozaMarita::Flags now = PozaMarita::flagsOf(dependant_);
        if (now == seen_)
            return;
        seen_ = now;
        rebuild_();
    }

    QWidget* dependant_;
    std::function<void()> rebuild_;
    PozaMarita::Flags seen_;
    QPointer<PozaMarita> scope_;
};

} // namespace

PozaMarita::PozaMarita(QWidget* holder, Flags flags)
    : QObject(holder)
    , flags_(flags) {}

void PozaMarita::setFlags(Flags flags) {
    if (flags == flags_)
        return;
    flags_ = flags;
    Q_EMIT changed();
}

PozaMarita* PozaMarita::maybeOf(const QWidget* widget) {
    // A child object rather than a property, so a scope deleted early is never found again.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* scope = w->findChild<PozaMarita*>(QString(), Qt::FindDirectChildrenOnly))
            return scope;
    return nullptr;
}

PozaMarita::Flags PozaMarita::flagsOf(const QWidget* widget) {
    const PozaMarita* scope = maybeOf(widget);
    return scope ? scope->flags() : Flags{};
}

void PozaMarita::follow(QWidget* dependant, std::function<void()> rebuild) {
    new Follower(dependant, std::move(rebuild));
}
