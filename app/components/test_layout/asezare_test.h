#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class AntetTest;
class BaraInainteInapoi;
class ContentPage;
class GrilaNumere;
class PotrivireGrila;
class PozaMarita;
class QPushButton;
class TablouTest;

// The arrangement of every question page: header, score board, question card, answer panel and
// navigation, wide (two columns fitted to the window) or narrow (one column and a bottom bar).
// The page hands its state over with aseaza() after each change; the layout only reports which
// question to go to. It owns the widgets it is given.
class AsezareTest : public QWidget {
    Q_OBJECT

public:
    static constexpr bool kImagineaIntai = true; // the image-first arrangement
    static constexpr int kLatimeIngusta = 980;
    static constexpr int kLatimeColoana = 400;

    struct Intrari {
        AntetTest* antet = nullptr;
        TablouTest* tablou = nullptr; // none on review pages
        QWidget* carte = nullptr;     // the question card
        bool carteCuPoza = false;     // the card's question has a picture
        QWidget* panou = nullptr;     // the answer panel
        int count = 0;
        int index = 0;
        std::function<void(int)> mergiLa;
        std::function<StareIntrebare(int)> stareaLui;
        std::function<void()> dupaUltima; // empty: "Înainte" is disabled on the last question
        int cheie = 0;                    // a new key starts the page at its top
    };

    explicit AsezareTest(QWidget* parent = nullptr);

    void aseaza(Intrari intrari);

    bool ingusta() const { return forma_.ingusta; }
    ContentPage* pagina() const { return p_.pagina; }

    static bool esteIngusta(int width) { return width < kLatimeIngusta; }
    // Wide: the height left to the card and the right column, and whether it is enough.
    static qreal disponibilLat(qreal inaltimeOferita, bool cuPoza);
    static bool incapeLat(qreal disponibil) { return disponibil >= 420; }
    // Narrow: the height the card column is fitted to.
    static qreal disponibilIngust(qreal inaltimeOferita, qreal insetJos = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Forma {
        bool ingusta = false;
        bool cuPoza = false;
        bool tablou = false;
        bool operator==(const Forma&) const = default;
    };

    Forma formaDorita() const;
    void construieste();
    void construiesteLat();
    void construiesteIngust();
    QWidget* navigareLata();
    void umple();
    void potriveste();
    void actualizeazaNavigare();
    QCoro::Task<> arataIntrebarile();

    // The widgets of one arrangement that are refilled on every aseaza() (owned by its root).
    struct Parti {
        QWidget* radacina = nullptr;
        ContentPage* pagina = nullptr;
        PotrivireGrila* potrivire = nullptr;
        QWidget* coloanaDreapta = nullptr;
        QWidget* slotAntet = nullptr;
        QWidget* slotTablou = nullptr;
        QWidget* slotCarte = nullptr;
        QWidget* slotPanou = nullptr;
        QWidget* zonaPanou = nullptr;
        BaraInainteInapoi* bara = nullptr;
        GrilaNumere* grila = nullptr;
        QWidget* derulareGrila = nullptr;
        QPushButton* mijloc = nullptr;
    };

    static int indice(Forma forma) { return forma.ingusta * 4 + forma.cuPoza * 2 + forma.tablou; }
    void elibereaza(const Parti& parti);

    Intrari intrari_;
    Forma forma_;
    bool construita_ = false;
    int cheie_ = 0;
    PozaMarita* pozaMarita_;
    // Each arrangement is built once and kept: questions with and without a picture alternate.
    std::array<Parti, 8> aranjamente_;
    Parti p_; // the one shown
    // The header given while it is not shown (image-first), kept until replaced.
    QPointer<QWidget> antetAscuns_;
};
