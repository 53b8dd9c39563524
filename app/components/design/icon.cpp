#include "components/design/icon.h"

#include <QAbstractButton>
#include <QCache>
#include <QEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int kIconsKept = 256;

QString resourcePath(const QString& name, Icon::Style style) {
    const auto folder = style == Icon::Style::Filled ? QStringLiteral("filled") : QStringLiteral("outlined");
    return QStringLiteral(":/icons/%1/%2.svg").arg(folder, name);
}

} // namespace

QPixmap Icon::pixmap(const QString& name, const QColor& colour, int size, qreal devicePixelRatio,
                     Style style) {
    QPixmap out(QSize(size, size) * devicePixelRatio);
    out.setDevicePixelRatio(devicePixelRatio);
    out.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(name, style));
    // The build (tools/check-icons) rejects names written in the code that are not bundled; this
    // stops a name put together at run time.
    if (!renderer.isValid())
        qCritical("Icon \"%s\" is not bundled", qPrintable(name));
    Q_ASSERT_X(renderer.isValid(), "Icon::pixmap", qPrintable(name));
    QPainter painter(&out);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Keep the shape, replace the black with the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, size, size), colour);
    return out;
}

// The same icon object for the same look: buttons built anew on every page (a test's actions row)
// then share their pixmaps, and the pixmaps Qt derives from an icon and keeps in its pixmap cache
// are made once instead of for every new button.
QIcon Icon::icon(const QString& name, const QColor& colour, int size, qreal devicePixelRatio, Style style) {
    static QCache<QString, QIcon> made(kIconsKept);
    const QString key = QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(name, colour.name(QColor::HexArgb))
                            .arg(size)
                            .arg(devicePixelRatio)
                            .arg(int(style));
    if (const QIcon* known = made.object(key))
        return *known;
    QIcon icon;
    icon.addPixmap(pixmap(name, colour, size, devicePixelRatio, style));
    QColor disabled = colour;
    disabled.setAlphaF(colour.alphaF() * 0.38);
    icon.addPixmap(pixmap(name, disabled, size, devicePixelRatio, style), QIcon::Disabled);
    made.insert(key, new QIcon(icon));
    return icon;
}

void Icon::apply(QAbstractButton* button, const QString& name, QPalette::ColorRole role, int size) {
    auto* tint = new Icon(button, name, role, size);
    button->installEventFilter(tint);
    tint->paint();
}

Icon::Icon(QAbstractButton* button, QString name, QPalette::ColorRole role, int size)
    : QObject(button)
    , button_(button)
    , name_(std::move(name))
    , role_(role)
    , size_(size) {}

bool Icon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == button_ && event->type() == QEvent::PaletteChange)
        paint();
    return QObject::eventFilter(watched, event);
}

void Icon::paint() {
    button_->setIconSize(QSize(size_, size_));
    button_->setIcon(
        icon(name_, button_->palette().color(QPalette::Active, role_), size_, button_->devicePixelRatioF()));
}
