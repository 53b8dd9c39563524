#include "view_controller.h"

#include "content_view.h"
#include "engine.h"

#include <QTimer>
#include <QVBoxLayout>

ViewController::ViewController(int width, int height, std::unique_ptr<Engine> engine)
    : engine_(std::move(engine))
    , window_(std::make_unique<QWidget>())
    , view_(new ContentView) {
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    window_->resize(width, height);

    // Ready once the module's synchronous setup after its first widget has returned to the loop.
    QObject::connect(view_, &ContentView::firstContentAdded, view_,
                     [this] { QTimer::singleShot(0, view_, [this] { engine_->contentReady(); }); });
    // From the loop, so that the host registers its plug-ins before the module starts.
    QTimer::singleShot(0, view_, [this] { engine_->runEntryPoint(view_); });
}

ViewController::~ViewController() = default;

void ViewController::forceRedraw() {
    window_->update();
}
