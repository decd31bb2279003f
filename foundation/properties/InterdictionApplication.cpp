#include "foundation/properties/InterdictionApplication.h"

namespace orv {

namespace {

// Index of a kind in the table: the server for every kind that is not one of
// the five connecting programs.
int32_t IndiceGenre(TypeParametreSecuriteClientServeur AGenre) {
  switch (AGenre) {
    case ParametreSecurite_AdresseServeurHttp: return 1;
    case ParametreSecurite_AdresseRelais: return 2;
    case ParametreSecurite_AdresseServiceWeb: return 3;
    case ParametreSecurite_AdresseClientEchangeData: return 4;
    case ParametreSecurite_AdresseClient: return 5;
    default: return 0;
  }
}

// Row: the serving kind; column: the connecting kind.
constexpr uint32_t kBits[6][6] = {
    {0, 1, 2, 4, 128, 8},  // server
    {0, 0, 0, 0, 0, 16},   // HTTP server
    {0, 0, 0, 0, 0, 32},   // relay
    {0, 0, 0, 0, 0, 64},   // web service
    {0, 0, 0, 0, 0, 256},  // exchange-data client
    {0, 0, 0, 0, 0, 0},    // client
};

uint32_t Bit(TypeParametreSecuriteClientServeur AServeur, TypeParametreSecuriteClientServeur AConnectant) {
  return kBits[IndiceGenre(AServeur)][IndiceGenre(AConnectant)];
}

}  // namespace

bool TypeParametreInterdictionApplication::EstInterdit(TypeParametreSecuriteClientServeur AServeur,
                                                       TypeParametreSecuriteClientServeur AConnectant) const {
  const uint32_t bit = Bit(AServeur, AConnectant);
  return bit != 0 && (FValeur & bit) != 0;
}

void TypeParametreInterdictionApplication::AffecterInterdiction(TypeParametreSecuriteClientServeur AServeur,
                                                                TypeParametreSecuriteClientServeur AConnectant,
                                                                bool AInterdit) {
  const uint32_t bit = Bit(AServeur, AConnectant);
  if (AInterdit)
    FValeur |= bit;
  else
    FValeur &= ~bit;
}

}  // namespace orv
