#include "card_verdicts.h"

#include "components/question_card/question_card.h"
#include "components/question_card/varianta.h"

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
