#include "mail/mailer.h"

#include "core/romanian_count.h"

namespace velmora {

namespace {
const std::string signature = "\n\nEchipa Velmora\n(Mesaj automat, nu răspunde la el.)\n";
const std::string notYou = "\nDacă nu ai cerut tu asta, ignoră mesajul.";
} // namespace

Mailer::Mailer(Outbox& outbox)
    : outbox_(outbox) {}

void Mailer::confirmAddress(std::string_view to, std::string_view link) {
    outbox_.send(
        to, "Confirmă adresa de email",
        "Bună,\n\nConfirmă adresa de email a contului tău Velmora deschizând linkul de mai jos:\n\n" +
            std::string(link) + "\n" + notYou + signature);
}

void Mailer::resetPassword(std::string_view to, std::string_view link) {
    outbox_.send(
        to, "Parola nouă pentru contul Velmora",
        "Bună,\n\nAi cerut o parolă nouă. Deschide linkul de mai jos (valabil o oră) și alege parola:\n\n" +
            std::string(link) + "\n" + notYou + signature);
}

void Mailer::signInCode(std::string_view to, std::string_view code) {
    outbox_.send(to, "Codul de autentificare Velmora",
                 "Bună,\n\nCodul pentru al doilea pas al autentificării este:\n\n    " + std::string(code) +
                     "\n\nCodul este valabil 10 minute." + notYou + signature);
}

void Mailer::enableCode(std::string_view to, std::string_view code) {
    outbox_.send(to, "Activează codul pe email",
                 "Bună,\n\nCa să activezi verificarea în doi pași prin email, introdu codul:\n\n    " +
                     std::string(code) + "\n\nCodul este valabil 10 minute." + notYou + signature);
}

void Mailer::secondStepLocked(std::string_view to) {
    outbox_.send(to, "Verificarea în doi pași a fost blocată",
                 "Bună,\n\nAu fost introduse prea multe coduri greșite la verificarea în doi pași a contului "
                 "tău Velmora, așa că am blocat-o pentru 15 minute.\n\nDacă nu ai fost tu, cineva îți "
                 "cunoaște parola: schimb-o cât mai repede." +
                     signature);
}

void Mailer::confirmationCode(std::string_view to, std::string_view code) {
    outbox_.send(to, "Cod de confirmare Velmora",
                 "Bună,\n\nCodul de confirmare pentru schimbarea setărilor de securitate este:\n\n    " +
                     std::string(code) + "\n\nCodul este valabil 10 minute." + notYou + signature);
}

void Mailer::dailyReminder(std::string_view to, std::string_view category, std::int64_t answered,
                           std::int64_t target, bool simulationMissing) {
    outbox_.send(to, "Planul tău de azi la Velmora",
                 "Bună,\n\nAzi nu ai terminat încă planul la categoria " + std::string(category) +
                     ": ai dat " + std::to_string(answered) + " din " +
                     countWords(target, "răspuns", "răspunsuri") +
                     (simulationMissing ? " și nu ai făcut încă simularea de examen" : "") +
                     ".\n\nDeschide Velmora și fă pașii de azi, ca să termini la timp.\n\n"
                     "Nu mai vrei aceste mesaje? Oprește „Notificare zilnică dacă nu am făcut planul” la "
                     "Progres, Evoluție." +
                     signature);
}

} // namespace velmora
