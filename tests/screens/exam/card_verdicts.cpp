#include "card_verdicts.h"

#include "components/question_card/carte_intrebare.h"
#include "components/question_card/eticheta_carte.h"
#include "components/question_card/question_card.h"
#include "components/question_card/varianta.h"
#include "components/test_layout/casuta.h"

QString shownVerdicts(QWidget* page) {
    QStringList out;
    for (const QuestionCard* card : page->findChildren<QuestionCard*>()) {
        if (!card->isVisibleTo(page))
            continue;
        for (const Varianta* variant : card->variante()) {
            const Varianta::Stare state = variant->stare();
            out << variant->letter() + (state == Varianta::Stare::Corecta   ? QStringLiteral("+")
                                        : state == Varianta::Stare::Gresita ? QStringLiteral("-")
                                                                            : QString());
        }
    }
    return out.join(u' ');
}

QString expectedVerdicts(const QString& letters, const QString& correct, const QString& chosen) {
    QStringList out;
    for (const QChar letter : letters)
        out << QString(letter) + (correct.contains(letter)  ? QStringLiteral("+")
                                  : chosen.contains(letter) ? QStringLiteral("-")
                                                            : QString());
    return out.join(u' ');
}

QString reviewMarks(QWidget* page, int k) {
    QString tag;
    for (const CarteIntrebare* card : page->findChildren<CarteIntrebare*>())
        if (card->isVisibleTo(page))
            if (const auto* label = card->findChild<EtichetaCarte*>())
                tag = label->text();
    const Casuta* cell = nullptr;
    for (const Casuta* shown : page->findChildren<Casuta*>(QStringLiteral("casuta%1").arg(k + 1)))
        if (shown->isVisibleTo(page))
            cell = shown;
    if (!cell)
        return tag + QStringLiteral(" / no cell");
    const StareIntrebare state = cell->state();
    return tag + QStringLiteral(" / ") +
           (state == StareIntrebare::corecta   ? QStringLiteral("corecta")
            : state == StareIntrebare::gresita ? QStringLiteral("gresita")
            : state == StareIntrebare::trimisa ? QStringLiteral("trimisa")
                                               : QStringLiteral("neraspunsa"));
}
