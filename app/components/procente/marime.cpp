/*
 * Holds the fixed Romanian explanation texts of the progress metrics and hands them out by metric.
 * tabel() builds one table the first time it is called, and texteMarime() picks a row from it by
 * the numeric value of the enum. titluMarime() and scurtMarime() go through texteMarime() and
 * return one field each. The rows carry no enum name, so table and enum must change together.
 */
#include "components/procente/marime.h"

#include <array>

namespace {

// In the order of the enum.
const std::array<MetricTexts, 5>& tabel() {
    // Each row fills MetricTexts by position: titlu, scurt, ceInseamna, cumCreste,
    // cumSeCalculeaza. Reordering the struct's fields would put texts in the wrong places without
    // a compile error, as they are all QString. The static is built once, at the first call, and
    // lives until the program ends.
    static const std::array<MetricTexts, 5> texte{{
        {QStringLiteral("Nivel de pregătire"), QStringLiteral("cât de pregătit ești pentru examen"),
         QStringLiteral("Cât de pregătit ești pentru examen: cât ai învățat din materie, cu fiecare capitol "
                        "cântărit după cât de des apare la examen."),
         QStringLiteral(
             "Crește când înveți întrebări (corect de 2 ori la rând), mai mult la capitolele care apar des "
             "la examen. Scade când greșești o întrebare învățată sau când nu ai mai văzut-o de 30 zile."),
         QStringLiteral("Pentru fiecare capitol: procentul învățat × ponderea capitolului la examen. Se "
                        "adună și se împart la suma ponderilor.\n\nȚinta: 90%. Sub 30% = Început, 30–69% = "
                        "În lucru, 70–89% = Aproape gata. „Gata de examen” = 90%, fiecare capitol cel puțin "
                        "70% și 10 simulări admise la rând, cu cel mult jumătate din greșelile permise.")},
        {QStringLiteral("Parcurs (acoperirea materiei)"),
         QStringLiteral("câte întrebări din toată materia ai văzut"),
         QStringLiteral(
             "Cât din materie ai acoperit: întrebările categoriei la care ai răspuns cel puțin o dată."),
         QStringLiteral("Crește cu fiecare întrebare nouă la care răspunzi; cel mai repede la pasul 2, "
                        "„Materie nouă”. O întrebare deja văzută nu îl mai crește. Nu scade când greșești."),
         QStringLiteral("Întrebări văzute ÷ toate întrebările categoriei × 100.")},
        {QStringLiteral("Învățat"), QStringLiteral("întrebări știute: corect de 2 ori la rând"),
         QStringLiteral("Întrebările pe care le știi: răspuns corect de 2 ori la rând, ultima dată în "
                        "ultimele 30 zile."),
         QStringLiteral("Crește când răspunzi corect a doua oară la rând la o întrebare. Scade când greșești "
                        "o întrebare învățată (o iei de la capăt) sau când nu ai mai văzut-o de 30 zile; de "
                        "aceea există pasul 3, „Repetare”."),
         QStringLiteral("Întrebări învățate ÷ toate întrebările categoriei × 100.")},
        {QStringLiteral("Corectitudine"), QStringLiteral("din răspunsurile tale, câte au fost corecte"),
         QStringLiteral("Din toate răspunsurile tale, câte au fost corecte. Arată cât de sigur răspunzi, nu "
                        "cât ai acoperit din materie."),
         QStringLiteral("Crește cu fiecare răspuns corect și scade cu fiecare greșeală."),
         QStringLiteral("Răspunsuri corecte ÷ toate răspunsurile date × 100. O întrebare răspunsă de mai "
                        "multe ori contează de fiecare dată. Se numără de la primul tău răspuns.")},
        {QStringLiteral("Corectitudine (ultimele 7 zile)"),
         QStringLiteral("la fel, numai pe ultimele 7 zile"),
         QStringLiteral(
             "Ca „Corectitudine”, dar numai cu răspunsurile din ultimele 7 zile: arată cum răspunzi acum."),
         QStringLiteral("Crește cu fiecare răspuns corect și scade cu fiecare greșeală; răspunsurile mai "
                        "vechi de 7 zile ies din calcul."),
         QStringLiteral(
             "Răspunsuri corecte ÷ toate răspunsurile date azi și în cele 6 zile dinainte × 100.")},
    }};
    return texte;
}

} // namespace

// The reference points into the static table, so callers may keep it.
const MetricTexts& texteMarime(Marime marime) {
    // Marime::invatat has the value 2 and so gives the third row, „Învățat”. at() checks the
    // index: an enum value added without a sixth row would be 5 and throw std::out_of_range rather
    // than read past the array.
    return tabel().at(static_cast<std::size_t>(marime));
}

// Returns a copy, which for QString shares the text until one side changes it.
QString titluMarime(Marime marime) {
    return texteMarime(marime).titlu;
}

QString scurtMarime(Marime marime) {
    return texteMarime(marime).scurt;
}
