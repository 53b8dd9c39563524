#include "mail/mailer.h"

#include "core/api_error.h"
#include "core/romanian_count.h"

#include <algorithm>

namespace velmora {

namespace {
const std::string signature = "\n\nEchipa Velmora\n(Mesaj automat, nu răspunde la el.)\n";
const std::string notYou = "\nDacă nu ai cerut tu asta, ignoră mesajul.";
const std::string toAddress =
    "Am trimis prea multe emailuri la această adresă în ultima oră. Încearcă din nou mai târziu.";
} // namespace

Mailer::Mailer(Outbox& outbox)
    : outbox_(outbox) {}

void Mailer::admit(Kind kind, std::string_view to, std::string_view requester) {
    const std::lock_guard lock(mutex_);
    const auto now = outbox_.now();
    const std::string address(to);
    const std::string kindKey = std::to_string(int(kind)) + " " + address;
    const std::string requesterKey(requester);
    const auto tooMany = [](const std::string& message, std::int64_t wait) {
        return ApiError::tooMany("too_many_emails", message, int(wait));
    };
    if (kind == Kind::SignInCode) {
        if (const auto wait = signInCodes_.admit(address, now))
            throw tooMany(toAddress, wait);
        return;
    }
    if (const auto wait = perRequester_.wait(requesterKey, now))
        throw tooMany("Ai cerut prea multe emailuri în ultima oră. Încearcă din nou mai târziu.", wait);
    if (const auto wait = std::max(perKind_.wait(kindKey, now), perAddress_.wait(address, now)))
        throw tooMany(toAddress, wait);
    perRequester_.note(requesterKey, now);
    perKind_.note(kindKey, now);
    perAddress_.note(address, now);
}

void Mailer::send(Kind kind, std::string_view to, std::string_view requester, std::string_view subject,
                  std::string_view body) {
    admit(kind, to, requester);
    outbox_.send(to, subject, body);
}

void Mailer::confirmAddress(std::string_view to, std::string_view link, std::string_view requester) {
    send(Kind::ConfirmAddress, to, requester, "Confirmă adresa de email",
         "Bună,\n\nConfirmă adresa de email a contului tău Velmora deschizând linkul de mai jos:\n\n" +
             std::string(link) + "\n" + notYou + signature);
}

void Mailer::resetPassword(std::string_view to, std::string_view link, std::string_view requester) {
    send(Kind::ResetPassword, to, requester, "Parola nouă pentru contul Velmora",
         "Bună,\n\nAi cerut o parolă nouă. Deschide linkul de mai jos (valabil o oră) și alege parola:\n\n" +
             std::string(link) + "\n" + notYou + signature);
}

void Mailer::signInCode(std::string_view to, std::string_view code) {
    send(Kind::SignInCode, to, {}, "Codul de autentificare Velmora",
         "Bună,\n\nCodul pentru al doilea pas al autentificării este:\n\n    " + std::string(code) +
             "\n\nCodul este valabil 10 minute." + notYou + signature);
}

void Mailer::enableCode(std::string_view to, std::string_view code, std::string_view requester) {
    send(Kind::EnableCode, to, requester, "Activează codul pe email",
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

void Mailer::confirmationCode(std::string_view to, std::string_view code, std::string_view requester) {
    send(Kind::ConfirmationCode, to, requester, "Cod de confirmare Velmora",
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
