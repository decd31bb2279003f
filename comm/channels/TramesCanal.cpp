#include "comm/channels/TramesCanal.h"

#include <algorithm>
#include <cstring>

#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

uint32_t TailleMaxTrameCanal() {
  TCleRegistre cle;
  TValeurRegistre valeur;
  uint32_t taille = 0;
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 &&
      cle.LireValeur(kValeurTailleMaxTrameCanal, valeur) == 0 && valeur.LireEntier32(taille) && taille != 0)
    return taille;
  return kTailleMaxTrameParDefaut;
}

TBytes MessageEncapsule(const TBytes& ADonnees) {
  const uint64_t n = static_cast<uint32_t>(ADonnees.size());
  TBytes trame(kTailleEnTeteTrame + ADonnees.size());
  std::memcpy(trame.data(), kSignatureTrame, sizeof kSignatureTrame);
  const uint64_t longueur = n * kMultiplicateurLongueurTrame;
  for (size_t i = 0; i < 8; ++i) trame[8 + i] = static_cast<uint8_t>(longueur >> (8 * i));
  if (!ADonnees.empty()) std::memcpy(trame.data() + kTailleEnTeteTrame, ADonnees.data(), ADonnees.size());
  return trame;
}

void EncapsulerMessage(TBytes& ADonnees) { ADonnees = MessageEncapsule(ADonnees); }

TTamponReception::TTamponReception(TBytes&& AOctets) : FOctets(std::move(AOctets)), FFin(FOctets.size()) {}

uint8_t* TTamponReception::PreparerLecture(size_t ATaille) {
  const size_t gardes = Taille();
  if (FFin + ATaille > FOctets.size()) {
    if (gardes + ATaille <= FOctets.size()) {
      std::memmove(FOctets.data(), FOctets.data() + FDebut, gardes);
    } else {
      // One step of slack: the next read of the same frame, rounded up, still fits.
      TBytes octets(gardes + ATaille + kTailleLectureCanal);
      if (gardes) std::memcpy(octets.data(), FOctets.data() + FDebut, gardes);
      FOctets = std::move(octets);
    }
    FDebut = 0;
    FFin = gardes;
  }
  return FOctets.data() + FFin;
}

void TTamponReception::ValiderLecture(size_t ANbOctets) { FFin = std::min(FFin + ANbOctets, FOctets.size()); }

void TTamponReception::Ajouter(TBytes&& AOctets) {
  if (EstVide()) {
    *this = TTamponReception(std::move(AOctets));
    return;
  }
  const size_t n = AOctets.size();
  std::memcpy(PreparerLecture(n), AOctets.data(), n);
  ValiderLecture(n);
}

void TTamponReception::Consommer(size_t ANombre) {
  FDebut += std::min(ANombre, Taille());
  if (FDebut == FFin) FDebut = FFin = 0;
}

TBytes TTamponReception::PrendreTout() {
  TBytes octets;
  if (FDebut == 0) {
    FOctets.resize(FFin);
    octets = std::move(FOctets);
  } else {
    octets.assign(Donnees(), Donnees() + Taille());
  }
  *this = TTamponReception();
  return octets;
}

TBytes TTamponReception::Prendre(size_t ASauter, size_t ANombre) {
  ASauter = std::min(ASauter, Taille());
  ANombre = std::min(ANombre, Taille() - ASauter);
  TBytes octets;
  // A frame of at least a read step takes the buffer along rather than being copied; a smaller one
  // is copied, and the buffer stays for the next read, which then allocates and fills nothing.
  if (ASauter + ANombre == Taille() && ANombre >= kTailleLectureCanal) {
    std::memmove(FOctets.data(), Donnees() + ASauter, ANombre);
    FOctets.resize(ANombre);
    octets = std::move(FOctets);
    *this = TTamponReception();
    return octets;
  }
  octets.assign(Donnees() + ASauter, Donnees() + ASauter + ANombre);
  Consommer(ASauter + ANombre);
  return octets;
}

namespace {

// A size rounded up to the step of the reads.
size_t ArrondiLecture(size_t ATaille) {
  return (ATaille + kTailleLectureCanal - 1) / kTailleLectureCanal * kTailleLectureCanal;
}

}  // namespace

bool ExtraireMessage(TTamponReception& ADonnees, uint32_t& ATaille, TBytes& AMessage, bool& AIncorrect,
                     uint32_t ATailleMax) {
  AMessage.clear();
  AIncorrect = false;
  const size_t recus = ADonnees.Taille();
  if (recus <= kTailleEnTeteTrame) return false;
  const uint8_t* octets = ADonnees.Donnees();
  if (std::memcmp(octets, kSignatureTrame, sizeof kSignatureTrame) != 0) {
    AIncorrect = true;
    return false;
  }
  uint64_t longueur = 0;
  for (size_t i = 0; i < 8; ++i) longueur |= static_cast<uint64_t>(octets[8 + i]) << (8 * i);
  const uint64_t n = longueur / kMultiplicateurLongueurTrame;
  if (n > INT32_MAX || n * kMultiplicateurLongueurTrame != longueur || n > ATailleMax) {
    AIncorrect = true;
    return false;
  }
  const size_t total = static_cast<size_t>(n) + kTailleEnTeteTrame;
  if (total > recus) {
    // The next read asks for the bytes still missing, within the room the buffer has left; when
    // less than a step is left, for no more than the bytes already received, which the buffer then
    // grows by. The room thus doubles at most once the bytes received filled it: a header alone
    // costs one step whatever length it announces, and a frame that arrives in short reads is
    // copied a few times in all, not once a read.
    const size_t manquants = ArrondiLecture(total - recus);
    const size_t libre = ADonnees.Libre() / kTailleLectureCanal * kTailleLectureCanal;
    const size_t croissance = std::max(ArrondiLecture(recus), size_t{kTailleLectureCanal});
    ATaille = static_cast<uint32_t>(std::min(manquants, libre != 0 ? libre : croissance));
    return false;
  }
  AMessage = ADonnees.Prendre(kTailleEnTeteTrame, static_cast<size_t>(n));
  ATaille = kTailleLectureCanal;
  return true;
}

}  // namespace orv
