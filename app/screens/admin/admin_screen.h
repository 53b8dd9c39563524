#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

class QVBoxLayout;

// "Administrare": the administration pages, the authenticator warning for an administrator who
// lacks it, the statistics recalculation and the log.
class AdminScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdminScreen(QWidget* parent = nullptr);

private:
    // Built again whenever the state changes, so the warning goes once the authenticator is on.
    void rebuild();
    void addEntry(const QString& icon, const QString& title, const QString& subtitle, const QString& name,
                  std::function<void()> onTap);
    void open(QWidget* page);
    QCoro::Task<> recalculate();

    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
};
