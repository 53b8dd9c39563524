#include "components/test_layout/actiuni_navigare.h"

ActiuniNavigare ActiuniNavigare::pentru(int index, int count, bool areDupaUltima) {
    ActiuniNavigare a;
    if (index >= 1) {
        a.inapoi = index - 1;
        a.prima = 0;
    }
    if (index < count - 1) {
        a.inainte = index + 1;
        a.ultima = count - 1;
    } else {
        a.inainteDupaUltima = areDupaUltima;
    }
    return a;
}
