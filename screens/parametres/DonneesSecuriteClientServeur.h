// What a server's client/server security settings screen holds and exchanges with the server: the
// control level, the mode (forbid or control every address), the filtering of the connecting
// applications, the nine IP block lists, the boxes that forbid a list's addresses to a kind of
// application, and the server's verdict on whether any client can still connect. Loading reads the
// server's service and sends nothing; saving sends every setting, in the order the server expects.
//
// The bits of the interdiction value that no box shows are kept as the server last gave them: a
// save never clears what the screen cannot show. GUI thread only (the calls block).
#pragma once

#include <array>
#include <cstdint>

#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "screens/parametres/EditionBlocsIp.h"

namespace orv {

// The boxes of the screen that each forbid one list's addresses to one kind of application.
enum TypeCaseInterdiction : uint8_t {
  ciServeurInterdireServeurhttp,
  ciServeurInterdireServiceWeb,
  ciServeurInterdireClient,
  ciServeurInterdireEchangeData,
  ciPointNetInterdireClient,
  ciRelaisInterdireClient,
  ciServiceWebInterdireClient,
  ciEchangeDataInterdireClient,
};
inline constexpr size_t kNombreCasesInterdiction = 8;
// The bit of each box.
inline constexpr std::array<uint32_t, kNombreCasesInterdiction> kBitsCasesInterdiction = {0x1,  0x4,  0x8,  0x80,
                                                                                          0x10, 0x20, 0x40, 0x100};

// The title and the three lines the slider's position shows.
struct TypeTextesNiveauSecurite {
  String Titre;
  String Protection;
  String Journalisation;
  String Limitation;
};
TypeTextesNiveauSecurite TextesNiveauSecurite(int32_t ANiveau);

struct TDonneesSecuriteClientServeur {
  int32_t NiveauSecurite = 3;
  bool FiltrageDesApplications = false;
  bool GererParInterdiction = false;  // true: "Contrôler toutes les adresses"
  std::array<bool, kNombreCasesInterdiction> Cases{};
  uint32_t BitsSansCase = 0;  // the server's bits no box shows, sent back unchanged
  bool Consistant = true;
  std::array<TypeEditionBlocsIp, kNombreListesBlocsIpSecurite> Listes;

  // Reads the server's settings (the texts of the lists rebuilt); nothing is sent.
  void Charger(IServiceSecuriteServeurTCP& AService);
  // Sends the blocks, the level, the options and the interdiction value, in that order.
  void Enregistrer(IServiceSecuriteServeurTCP& AService) const;
  uint32_t ValeurInterdiction() const;
  // The list the second list of the screen shows: controlled addresses in forbid mode, forbidden
  // ones in control mode.
  TypeParametreSecuriteClientServeur ListeControleesOuInterdites() const {
    return GererParInterdiction ? ParametreSecurite_AdresseInterdite : ParametreSecurite_AdresseControlee;
  }
};

}  // namespace orv
