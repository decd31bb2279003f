// The users base loaded as the console loads a server's at every reload: the base freed, a new one
// created by the client instanciator, the transfer stream read into it (the base file as a block,
// then the servers' run states). Also writes that stream for a base filled through its tables.
// The secret of every base is that of a certificate side of fixed keys (real AES, or ciphers that
// give back their input). Shared by the loading benchmark and its test.
#pragma once

#include <memory>

#include "platform/rtl/Stream.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/NetBaseUTI.h"
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"

namespace orv::test {

class TChargementBancUTIEssai {
public:
  explicit TChargementBancUTIEssai(bool APassage);
  ~TChargementBancUTIEssai();
  TChargementBancUTIEssai(const TChargementBancUTIEssai&) = delete;
  TChargementBancUTIEssai& operator=(const TChargementBancUTIEssai&) = delete;

  // The transfer stream of a new base of version 13 filled with ADonnees (the rows' run states
  // included).
  TBytes EcrireImage(const TypeDonneesBancUTIEssai& ADonnees);
  // Frees the current base (when any), creates a new one and reads the transfer stream into it
  // from its start; errors propagate.
  void Recharger(TStream& AFlux);
  // The tables of the current base (nil rows when there is none).
  const TTablesSchemaUTI& Tables() const;
  TNetBaseUTI* NetBase() const { return FNetBase.get(); }
  // The ciphers of every base's secret.
  IChiffreur& Chiffreur(TypeSensibiliteDonnees ASensibilite) const { return *FAsym->Chiffreurs()[ASensibilite]; }

private:
  void LibererBase();
  void CreerBase();

  Ref<TGestionAsymBancUTIEssai> FAsym;
  Ref<TInstanciateurBaseUTIClient> FInstanciateur;
  std::unique_ptr<TBaseXiUTI> FBaseXi;
  std::unique_ptr<TNetBaseUTI> FNetBase;
};

}  // namespace orv::test
