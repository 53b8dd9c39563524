#include "api/wording.h"

#include "api/formatters.h"

const QMap<QString, QString> modeNames = {
    {QStringLiteral("simulare"), QStringLiteral("Simulare examen")},
    {QStringLiteral("exercitiu"), QStringLiteral("Chestionar de exercițiu")},
    {QStringLiteral("invatare"), QStringLiteral("Mediu de învățare")},
    {QStringLiteral("capitol"), QStringLiteral("Test pe capitol")},
    {QStringLiteral("zilnic"), QStringLiteral("Testul zilei")},
    {QStringLiteral("repetare"), QStringLiteral("Repetare")},
    {QStringLiteral("greseli"), QStringLiteral("Greșelile mele")},
    {QStringLiteral("capcane"), QStringLiteral("Întrebări capcană")},
    {QStringLiteral("noi"), QStringLiteral("Materie nouă")},
};

const QMap<QString, QString> modeDescriptions = {
    {QStringLiteral("simulare"),
     QStringLiteral(
         "Ca la examen: numărul de întrebări, timpul și pragul categoriei. Răspunsurile corecte le "
         "vezi la sfârșit.")},
    {QStringLiteral("exercitiu"),
     QStringLiteral(
         "Aceleași reguli ca la examen, dar după fiecare răspuns vezi răspunsul corect și explicația.")},
    {QStringLiteral("invatare"),
     QStringLiteral(
         "Întrebările pe rând, cu explicația după fiecare răspuns; cele greșite revin până le știi.")},
    {QStringLiteral("capitol"),
     QStringLiteral(
         "Întrebări din capitolul ales; după fiecare răspuns vezi răspunsul corect și explicația.")},
    {QStringLiteral("greseli"),
     QStringLiteral(
         "Pasul 1. Întrebările la care ai greșit și pe care încă nu le-ai învățat (corect de 2 ori la "
         "rând). Te ajută: repari întâi ce nu știi.")},
    {QStringLiteral("noi"),
     QStringLiteral(
         "Pasul 2. 20 de întrebări pe care nu le-ai văzut niciodată. Te ajută: acoperi materia (crește "
         "„Parcurs”).")},
    {QStringLiteral("repetare"),
     QStringLiteral(
         "Pasul 3. Întrebările știute care au venit la rând: revin după 1, 3, 7 și 14 zile. Te ajută: "
         "nu le uiți (rămân „Învățate”).")},
    {QStringLiteral("zilnic"),
     QStringLiteral(
         "Pasul 4. Compus pentru tine: întrebări scadente și greșite, din capitolele slabe și întrebări "
         "noi. Te ajută: verifici tot, amestecat.")},
    {QStringLiteral("capcane"), QStringLiteral("Întrebările la care greșesc cei mai mulți candidați.")},
};

const QList<Pas> pasi = {
    {QStringLiteral("greseli"),
     QStringLiteral("Întrebările la care ai greșit și pe care încă nu le-ai învățat."),
     QStringLiteral("Repari întâi ce nu știi, ca să nu repeți greșeala la examen.")},
    {QStringLiteral("noi"), QStringLiteral("20 de întrebări pe care nu le-ai văzut niciodată."),
     QStringLiteral("Acoperi materia (crește „Parcurs”).")},
    {QStringLiteral("repetare"),
     QStringLiteral("Întrebările știute care au venit la rând (după 1, 3, 7, 14 zile)."),
     QStringLiteral("Nu le uiți (rămân „Învățate”).")},
    {QStringLiteral("zilnic"), QStringLiteral("Un test amestecat, compus pentru tine."),
     QStringLiteral("Verifici tot ce ai lucrat, ca la examen.")},
};

std::optional<int> numarPas(const QString& mode) {
    for (qsizetype i = 0; i < pasi.size(); ++i) {
        if (pasi[i].mode == mode) {
            return int(i + 1);
        }
    }
    return std::nullopt;
}

QString explicatieTreapta(int window, int from, bool domainOnly) {
    const QString step = domainOnly ? QStringLiteral("Treapta 1. Întrebări numai din acest domeniu")
                                    : QStringLiteral("Treapta 2. Întrebări din toate domeniile, amestecate");
    return step + QStringLiteral(", una după alta, fără grilă. De la a ") + QString::number(from) +
           QStringLiteral(
               "-a întrebare vezi câte ai știut din câte și procentul, cu bulina: verde de la 90%, "
               "galbenă de la 50%, roșie sub 50%. După ") +
           nr(window, QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
           QStringLiteral(", procentul e pe ultimele ") + QString::number(window) + u'.';
}
