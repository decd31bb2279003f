/*
 * Gives message names numbers through one table for the whole process, and carries them between
 * processes as text. Sending turns a number back into its text and posts it on the local channel;
 * receiving looks the text up, checks the receiver's allowed numbers and calls the handler.
 * Numbers follow the order of registration, so one message may have different numbers in two
 * processes: only the text is common to them.
 */
#include "system/threads/MessagesInterProcessus.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// Numbers in the range of registered window messages.
constexpr uint32_t PremierMessage = 0xC000;

// Registered messages live as long as the process (never freed).
struct TableMessages {
  // Guards both containers, which must change together: Textes[n - PremierMessage] is the key that
  // Numeros maps to n.
  std::mutex Verrou;
  std::vector<String> Textes;  // by number - PremierMessage
  std::unordered_map<String, uint32_t> Numeros;
};

// Never released: the holder leaves it to the process end.
TInstanceGlobale<TableMessages> GTable;

TableMessages& Table() { return GTable.Obtenir(); }

uint32_t NumeroDe(StringView ATexte) {
  TableMessages& t = Table();
  std::lock_guard verrou(t.Verrou);
  // The proposed number is the count of texts before the addition: 0xC000 for the first name,
  // 0xC001 for the second. For a known name try_emplace ignores the proposal and the old number is
  // returned.
  auto [it, nouveau] = t.Numeros.try_emplace(String(ATexte), PremierMessage + uint32_t(t.Textes.size()));
  if (nouveau) t.Textes.emplace_back(ATexte);
  return it->second;
}

bool TexteDe(uint32_t ANumero, String& ATexte) {
  TableMessages& t = Table();
  std::lock_guard verrou(t.Verrou);
  if (ANumero < PremierMessage || ANumero - PremierMessage >= t.Textes.size()) return false;
  // Copied while the lock is held, because a later registration may move the strings of the
  // vector.
  ATexte = t.Textes[ANumero - PremierMessage];
  return true;
}

}  // namespace

uint32_t EnregistrerMessageInterProcessus(StringView ANom, TypeOperationInterProcessus AOperation) {
  // The operation's name is part of the text that travels, so renaming the enumeration value would
  // stop processes with the old and new names from understanding each other.
  return NumeroDe(Format(u"%s#%s", {MinusculesInvariant(ANom), GetEnumName(TypeInfo<TypeOperationInterProcessus>(), AOperation)}));
}

uint32_t EnregistrerMessageInterProcessus(StringView ANom) { return NumeroDe(MinusculesInvariant(ANom)); }

void DiffuserMessageInterProcessus(uint32_t AMessage, bool AAvecSession) {
  String texte;
  if (!TexteDe(AMessage, texte)) return;
  DiffuserCanalLocal(texte, AAvecSession ? IdentifiantSessionCourante() : 0);
}

// The channel's callback holds this, so the receiver must stay at its address. FCanal is declared
// last: it is built once the handler and the list exist, and destroyed before them.
TRecepteurMessagesInterProcessus::TRecepteurMessagesInterProcessus(TBoucleMessages& ABoucle, Traitement ATraitement,
                                                                   std::string ADossier)
    : FTraitement(std::move(ATraitement)),
      FCanal(
          ABoucle, [this](StringView ATexte, uint32_t AParametre) { Recevoir(ATexte, AParametre); },
          std::move(ADossier)) {}

void TRecepteurMessagesInterProcessus::Autoriser(uint32_t AMessage) {
  if (AMessage != 0 && std::find(FAutorises.begin(), FAutorises.end(), AMessage) == FAutorises.end())
    FAutorises.push_back(AMessage);
}

void TRecepteurMessagesInterProcessus::Recevoir(StringView ATexte, uint32_t AParametre) {
  // Only names this process registered itself, and allowed here, get through.
  uint32_t numero;
  {
    // This block releases the lock before the handler runs; the mutex is not recursive, so a
    // handler that registers a message would otherwise block. The lookup uses find, so texts
    // received from outside never add to the table.
    TableMessages& t = Table();
    std::lock_guard verrou(t.Verrou);
    auto it = t.Numeros.find(String(ATexte));
    if (it == t.Numeros.end()) return;
    numero = it->second;
  }
  if (std::find(FAutorises.begin(), FAutorises.end(), numero) == FAutorises.end()) return;
  Traitement traitement = FTraitement;  // the handler may destroy this receiver
  traitement(numero, AParametre);
}

void AutoriserMessagesInterProcessus(TRecepteurMessagesInterProcessus& AFenetre,
                                     std::span<const uint32_t> AMessages) {
  for (uint32_t m : AMessages) AFenetre.Autoriser(m);
}

}  // namespace orv
