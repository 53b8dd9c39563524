#pragma once

#include <QWidget>

// The widget the application module fills. Tells once when the module put its first widget in.
class ContentView : public QWidget {
    Q_OBJECT

public:
    explicit ContentView(QWidget* parent = nullptr);

Q_SIGNALS:
    void firstContentAdded();

protected:
    void childEvent(QChildEvent* event) override;

private:
    bool hasContent_ = false;
};
