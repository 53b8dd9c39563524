#pragma once

#include "api/category.h"

#include <QWidget>
#include <optional>

class QBoxLayout;
class QLabel;

// The dashboard's header: the greeting, the category plate with its rules and the readiness ring,
// over the road picture darkened from the left; on a window under 600 the picture is a band above
// a dark box.
class DashboardHeader : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPictureFrom = 600;
    static constexpr int kRingBesideFrom = 520;
    static constexpr int kBandHeight = 150;

    DashboardHeader(const std::optional<QString>& displayName, const std::optional<Category>& category,
                    double readinessPct, QWidget* parent = nullptr);

    // "Bună, Ana!", or "Bună!" without a name.
    static QString greeting(const std::optional<QString>& displayName);
    // The plate's words: "Redobândire", "Tr" or "Categoria B".
    static QString plateLabel(const QString& code);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Over the picture on a window of at least 600; else a band above a dark box.
    bool picture() const;
    void arrange();

    QLabel* greeting_;
    QWidget* ring_;
    QBoxLayout* row_;
};
