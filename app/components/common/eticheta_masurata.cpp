#include "components/common/eticheta_masurata.h"

namespace {
// Resizing a window asks for ever new widths; the oldest answers are not worth keeping.
constexpr int kMaxInaltimi = 64;
} // namespace

EtichetaMasurata::EtichetaMasurata(const QString& text, QWidget* parent)
    : PlainLabel(text, parent) {
    setWordWrap(true);
}

EtichetaMasurata::Masura EtichetaMasurata::masuraActuala() const {
    return {text(), font(), textFormat(), contentsMargins(), indent(), margin(), wordWrap()};
}

QString EtichetaMasurata::withLineHeight(const QString& text, qreal lineHeight) {
    return QStringLiteral("<div style=\"line-height:%1%\">%2</div>")
        .arg(qRound(lineHeight * 100))
        .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

int EtichetaMasurata::heightForWidth(int width) const {
    Masura actuala = masuraActuala();
    if (!(actuala == masura_)) {
        masura_ = std::move(actuala);
        inaltimi_.clear();
    }
    const auto known = inaltimi_.constFind(width);
    if (known != inaltimi_.cend())
        return *known;
    const int height = PlainLabel::heightForWidth(width);
    if (inaltimi_.size() >= kMaxInaltimi)
        inaltimi_.clear();
    inaltimi_.insert(width, height);
    return height;
}
