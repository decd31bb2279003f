// The users base loaded as the console loads a server's at every reload: through a users-base
// manager, the base freed, a new one created by the client instanciator, the transfer stream read
// into it (the base file as a block, then the servers' run states). Also writes that stream for a
// base filled through its tables. The secret of every base is that of a certificate side of fixed
// keys (real AES, or ciphers that give back their input), handed to the instanciator with the
// extensions. Shared by the loading benchmark and its test, which give the manager and the
// instanciator (the console's, from a higher layer).
#pragma once

#include <functional>

#include "platform/rtl/Stream.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/BancBaseUTIEssai.h"

namespace orv::test {

// A client instanciator whose working copy (remote kind 0) has no administered server to connect to.
template <class TInstanciateur>
class TInstanciateurSansServeurBancUTI : public TInstanciateur {
public:
  using TInstanciateur::TInstanciateur;
  void ConnecterBase(TNetBase&) override {}
  void SurVerrouillageCommandes(TNetBase&, bool) override {}
};

// The console's manager (TGestion) over its client instanciator (TInstanciateur) without a server:
// no invokers, no file, option 0.
template <class TGestion, class TInstanciateur>
Ref<IGestionNetBaseUtilisateurs> GestionConsoleBancUTI(const TypeExtensionsBaseAvecSession& AExtensions) {
  Ref<IInstanciateurBase> instanciateur(Creer<TInstanciateurSansServeurBancUTI<TInstanciateur>>(
                                            true, AExtensions, uint8_t{0}, uint8_t{0}, nullptr, 0, nullptr)
                                            .get());
  return Ref<IGestionNetBaseUtilisateurs>(Creer<TGestion>(AExtensions.FInformationApplication, std::move(instanciateur),
                                                          nullptr, nullptr, nullptr, u"", uint8_t{0}));
}

class TChargementBancUTIEssai {
public:
  // Makes the manager over an instanciator of these extensions (the console's: no invokers, no
  // file; the instanciator sets the base's version and product).
  using TFabriqueGestionBancUTI =
      std::function<Ref<IGestionNetBaseUtilisateurs>(const TypeExtensionsBaseAvecSession& AExtensions)>;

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
