// The users base loaded as the console loads a server's at every reload: through a users-base
// manager, the base freed, a new one created by the client instanciator, the transfer stream read
// into it (the base file as a block, then the servers' run states). Also writes that stream for a
// base filled through its tables. The secret of every base is that of a certificate side of fixed
// keys (real AES, or ciphers that give back their input). Shared by the loading benchmark and its
// test, which give the manager.
#pragma once

#include <functional>

#include "platform/rtl/Stream.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"

namespace orv::test {

class TChargementBancUTIEssai {
public:
  // Makes the manager of the application and the instanciator given (the console's: no invokers,
  // no file).
  using TFabriqueGestionBancUTI = std::function<Ref<IGestionNetBaseUtilisateurs>(
      Ref<IInformationApplication> AInformationApplication, Ref<IInstanciateurBase> AInstanciateur)>;

  TChargementBancUTIEssai(bool APassage, const TFabriqueGestionBancUTI& AFabrique);
  ~TChargementBancUTIEssai();
  TChargementBancUTIEssai(const TChargementBancUTIEssai&) = delete;
  TChargementBancUTIEssai& operator=(const TChargementBancUTIEssai&) = delete;

  // The transfer stream of a new base of version 13 filled with ADonnees (the rows' run states
  // included).
  TBytes EcrireImage(const TypeDonneesBancUTIEssai& ADonnees);
  // LibererBase, CreerBase, LireBaseEtEtats: errors propagate.
  void Recharger(TStream& AFlux);
  // The tables of the current base (nil rows when there is none).
  const TTablesSchemaUTI& Tables() const;
  // The ciphers of every base's secret.
  IChiffreur& Chiffreur(TypeSensibiliteDonnees ASensibilite) const { return *FAsym->Chiffreurs()[ASensibilite]; }

private:
  Ref<TGestionAsymBancUTIEssai> FAsym;
  Ref<IGestionNetBaseUtilisateurs> FGestion;
};

}  // namespace orv::test
