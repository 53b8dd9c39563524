#pragma once

#include <QString>

// The five progress metrics the service reports, each with its fixed explanation texts.
enum class Marime { pregatire, parcurs, invatat, corectitudine, corectitudine7 };

struct MetricTexts {
    QString titlu;
    QString scurt;
    QString ceInseamna;
    QString cumCreste;
    QString cumSeCalculeaza;
};

const MetricTexts& texteMarime(Marime marime);
QString titluMarime(Marime marime);
QString scurtMarime(Marime marime);
