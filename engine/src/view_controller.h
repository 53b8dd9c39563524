#pragma once

#include <memory>

class ContentView;
class Engine;
class QWidget;

// The top-level window with the view the module fills; owns the engine.
class ViewController {
public:
    ViewController(int width, int height, std::unique_ptr<Engine> engine);
    ~ViewController();

    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine& engine() { return *engine_; }
    ContentView* view() { return view_; }
    void forceRedraw();

private:
    // Declared first so that it goes last: the widgets need Qt while they are destroyed.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<QWidget> window_;
    ContentView* view_;
};
