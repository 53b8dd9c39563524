#pragma once

#include "components/question_card/network_picture.h"

#include <optional>

// The picture of the image-first arrangement: on a wide, low space it is stretched sideways up to
// twice its natural width; its aspect ratio is learned from the picture itself.
class PozaIntinsa : public NetworkPicture {
    Q_OBJECT

public:
    PozaIntinsa(QUrl url, qreal maxHeight, QWidget* parent = nullptr)
        : NetworkPicture(std::move(url), maxHeight, true, parent) {}

    // The drawn size in an offered width × height for an aspect ratio; none when the space is
    // unbounded or has no height (the picture is then simply fitted).
    static std::optional<QSizeF> dimensiune(qreal width, qreal height, qreal raport);

protected:
    QRectF zonaPoza() const override;
};
