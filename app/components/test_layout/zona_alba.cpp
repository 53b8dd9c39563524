#include "components/test_layout/zona_alba.h"

#include "state/app_scope.h"
#include "ui/theme.h"

#include <QEvent>
#include <QVBoxLayout>

ZonaAlba::ZonaAlba(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child) {
    setObjectName(QStringLiteral("zonaAlba"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Takes the child's limits, so a card that does not grow keeps its height.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addWidget(child);
    attach();
}

bool ZonaAlba::event(QEvent* event) {
    // The application state is found through the parents, which may come after construction.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        attach();
    return QWidget::event(event);
}

void ZonaAlba::attach() {
    AppState* state = AppScope::maybeOf(this);
    if (state != state_) {
        if (state_)
            disconnect(state_, nullptr, this, nullptr);
        state_ = state;
        if (state)
            connect(state, &AppState::changed, this, &ZonaAlba::apply);
    }
    apply();
}

void ZonaAlba::apply() {
    const bool light = state_ && state_->tema == AppState::kTemaMixt;
    if (light == light_)
        return;
    light_ = light;
    if (light) {
        const Theme& theme = Theme::light();
        setPalette(theme.palette());
        setStyleSheet(theme.styleSheet());
    } else {
        setStyleSheet(QString());
        setPalette(QPalette());
    }
    Q_EMIT changed(light);
}

bool ZonaAlba::isDark(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* zone = qobject_cast<const ZonaAlba*>(w); zone && zone->light())
            return false;
    }
    if (AppState* state = AppScope::maybeOf(widget))
        return state->tema != AppState::kTemaLuminos;
    return widget->palette().color(QPalette::Window).lightness() < 128;
}
