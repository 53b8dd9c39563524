#include "mail/mailer.h"

#include "core/api_error.h"
#include "core/romanian_count.h"

namespace velmora {

namespace {
const std::string signature = "\n\nEchipa Velmora\n(Mesaj automat, nu răspunde la el.)\n";
const std::string notYou = "\nDacă nu ai cerut tu asta, ignoră mesajul.";
} // namespace

Mailer::Mailer(Outbox& outbox)
    : outbox_(outbox) {}

void Mailer::send(std::string_view to, std::string_view subject, std::string_view body) {
    {
        const std::lock_guard lock(mutex_);
        const auto now = outbox_.now();
        // Old entries go first, so the table holds only addresses written to in the last hour.
        for (auto it = sent_.begin(); it != sent_.end();) {
            auto& times = it->second;
            while (!times.empty() && times.front() + 3600 <= now)
                times.pop_front();
            it = times.empty() ? sent_.erase(it) : std::next(it);
        }
        auto& times = sent_[std::string(to)];
        if (times.size() >= maxPerHour)
            throw ApiError(429, "too_many_emails",
                           "Am trimis prea multe emailuri la această adresă în ultima oră. Încearcă din "
                           "nou mai târziu.");
        times.push_back(now);
    }
    outbox_.send(to, subject, body);
}

void Mailer::confirmAddress(std::string_view to, std::string_view link) {
    send(to, "Confirmă adresa de email",
         "Bună,\n\nConfirmă adresa de email a contului tău Velmora deschizând linkul de mai jos:\n\n" +
             std::string(link) + "\n" + notYou + signature);
}

void Mailer::resetPassword(std::string_view to, std::string_view link) {
    send(to, "Parola nouă pentru contul Velmora",
         "Bună,\n\nAi cerut o parolă nouă. Deschide linkul de mai jos (valabil o oră) și alege parola:\n\n" +
             std::string(link) + "\n" + notYou + signature);
}

void Mailer::signInCode(std::string_view to, std::string_view code) {
    send(to, "Codul de autentificare Velmora",
         "Bună,\n\nCodul pentru al doilea pas al autentificării este:\n\n    " + std::string(code) +
             "\n\nCodul este valabil 10 minute." + notYou + signature);
}

void Mailer::enableCode(std::string_view to, std::string_view code) {
    send(to, "Activează codul pe email",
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
    send(to, "Cod de confirmare Velmora",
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
