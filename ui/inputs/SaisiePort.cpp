/*
 * Opens an in-place entry for a port and accepts the result only after a check. SaisirPortCellule
 * and SaisirPortSurPlace first make sure that a running entry can be left, then pass what was
 * typed to ValiderTextePort or ValiderNumeroPort. These show the message of the check and return
 * its verdict, and the caller's port is written only on success.
 */
#include "ui/inputs/SaisiePort.h"

#include <algorithm>

#include "comm/channels/Ports.h"
#include "foundation/affichage/GestionMessageSimple.h"

namespace orv {

namespace {

// A port is written in at most this many characters (a service name included).
constexpr int kLongueurTextePort = 30;

void AfficherMessagePort(const String& AMessage, bool AModal) {
  if (AMessage.empty()) return;
  AfficherMessageSimple(true, AMessage, u"", GM_Information, BM_OK, nullptr, false, AModal, EM_ParDefaut, false);
}

}  // namespace

bool ValiderNumeroPort(uint16_t APort, bool ASansAvertissementReserve, bool AModal,
                       std::span<const uint16_t> APortsInterdits) {
  String message;
  const bool valide = VerifierPort(APort, ASansAvertissementReserve, APortsInterdits, message);
  // Shown before the verdict is returned and whatever it is, because an accepted port may still
  // carry a warning.
  AfficherMessagePort(message, AModal);
  return valide;
}

bool ValiderTextePort(String& ATexte, bool ASansAvertissementReserve, std::span<const uint16_t> APortsInterdits,
                      uint16_t& APort, bool AModal) {
  // Removes spaces inside the text as well as around it: "80 80" is checked as 8080.
  std::erase(ATexte, u' ');
  String message;
  uint16_t port = 0;
  const bool valide = VerifierTextePort(ATexte, ASansAvertissementReserve, APortsInterdits, port, message);
  AfficherMessagePort(message, AModal);
  // A refused port leaves the caller's setting as it was.
  if (valide) APort = port;
  return valide;
}

bool SaisirPortCellule(uint16_t& APort, ISaisieTexteCellule& AListe, TypeToucheDeValidation& ATouche,
                       bool AAnnulerSiVide, std::span<const uint16_t> APortsInterdits) {
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  String texte = TexteDePort(APort);
  if (!AListe.SaisirTexteCellule(kLongueurTextePort, true, AAnnulerSiVide, ToucheValidationEntreeTabulation, ATouche,
                                 texte, nullptr))
    return false;
  // The first true silences the reserved-port warning, so 80 typed in a cell passes without a
  // notice; the last makes messages modal.
  return ValiderTextePort(texte, true, APortsInterdits, APort, true);
}

bool SaisirPortSurPlace(uint16_t& APort, TWinControl* AControle, TRect ARect, TypeToucheDeValidation& ATouche,
                        bool AModeTexte, bool ASansAvertissementReserve, bool AModal, bool AAnnulerSiVide,
                        std::span<const uint16_t> APortsInterdits) {
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  if (AModeTexte) {
    String texte = TexteDePort(APort);
    if (!OuvrirChampSaisie(AControle, ARect, kLongueurTextePort, true, AAnnulerSiVide, ToucheValidationEntreeTabulation,
                           ATouche, texte, nullptr, false))
      return false;
    return ValiderTextePort(texte, ASansAvertissementReserve, APortsInterdits, APort, AModal);
  }
  int valeur = APort;
  if (!SaisirEntierSimple(AControle, ARect, false, 1, 65535, true, AAnnulerSiVide, ToucheValidationEntreeTabulation,
                          ATouche, valeur, false, u"", true))
    return false;
  // Clamped before narrowing: a bare cast would turn 70000 into 4464.
  const auto port = static_cast<uint16_t>(std::clamp(valeur, 0, 65535));
  // An optional port left empty needs no check.
  if (port == 0 && !AAnnulerSiVide) {
    // Returns before ValiderNumeroPort, which refuses 0. With AAnnulerSiVide true, a 0 does go on
    // to that check.
    APort = 0;
    return true;
  }
  if (!ValiderNumeroPort(port, ASansAvertissementReserve, AModal, APortsInterdits)) return false;
  APort = port;
  return true;
}

}  // namespace orv
