#include "screens/legislation/semne.h"

#include "api/legal_block.h"
#include "components/question_card/load_picture.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <utility>

namespace {

QCoro::Task<> showPicture(QPointer<QLabel> target, QUrl url) {
    const QImage image = co_await loadPicture(url);
    // A picture that does not load leaves its blank space.
    if (!target || image.isNull())
        co_return;
    const qreal ratio = target->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(image.scaled(QSize(Semne::kColumn, Semne::kPicture) * ratio,
                                                     Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    target->setPixmap(pixmap);
}

QLabel* smallLabel(const QString& text, QWidget* parent) {
    auto* label = new PlainLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

Semne::Semne(const QList<QJsonObject>& signs, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("semne"));
    // A size set on the labels' fonts would give way to the application's style sheet; 12.5 px
    // rounds to the whole pixels a font takes.
    setStyleSheet(QStringLiteral("QLabel { font-size: 13px; }"));
    for (const QJsonObject& sign : signs)
        tiles_.append(tile(sign));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QWidget* Semne::tile(const QJsonObject& sign) {
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("semn"));
    column->setFixedWidth(kColumn);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picture = new PlainLabel(column);
    picture->setObjectName(QStringLiteral("semnImagine"));
    picture->setFixedSize(kColumn, kPicture);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addSpacing(4);
    QLabel* code =
        smallLabel(LegalBlock::shown(sign.value(QLatin1String("cod"))).value_or(QString()), column);
    code->setObjectName(QStringLiteral("semnCod"));
    QFont bold = code->font();
    bold.setWeight(QFont::ExtraBold);
    code->setFont(bold);
    code->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    layout->addWidget(code);
    if (const auto name = LegalBlock::shown(sign.value(QLatin1String("nume")))) {
        QLabel* label = smallLabel(*name, column);
        label->setObjectName(QStringLiteral("semnNume"));
        layout->addWidget(label);
    }
    pictures_.append({picture, LegalBlock::shown(sign.value(QLatin1String("img"))).value_or(QString())});
    return column;
}

int Semne::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QWidget* tile : tiles_) {
        const int h =
            tile->heightForWidth(kColumn) > 0 ? tile->heightForWidth(kColumn) : tile->sizeHint().height();
        if (x > 0 && x + kColumn > width) {
            x = 0;
            y += lineHeight + kLineGap;
            lineHeight = 0;
        }
        if (place)
            tile->setGeometry(x, y, kColumn, h);
        x += kColumn + kGap;
        lineHeight = qMax(lineHeight, h);
    }
    return tiles_.isEmpty() ? 0 : y + lineHeight;
}

int Semne::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize Semne::sizeHint() const {
    return {kColumn, arrange(width() > 0 ? width() : kColumn, false)};
}

QSize Semne::minimumSizeHint() const {
    return {kColumn, 0};
}

void Semne::resizeEvent(QResizeEvent*) {
    arrange(width(), true);
}

void Semne::showEvent(QShowEvent*) {
    // The service's address is known once the grid stands in the window.
    AppState* state = AppScope::maybeOf(this);
    if (!state)
        return;
    for (const auto& [label, img] : std::exchange(pictures_, {}))
        if (!img.isEmpty())
            showPicture(label, QUrl(state->api().baseUrl() + img));
}
