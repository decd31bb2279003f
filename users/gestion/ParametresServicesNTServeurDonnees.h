// The Windows-service parameters of a data server, named from the users base: the service's label
// is the data server's system name when the users base of the given manager knows the server's
// GUID, else the label given, else the GUID itself. The multi-server base class builds the
// service's name and title from it.
#pragma once

#include "system/windows/ParametresServicesNT.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TParametresServicesNTMultiServeurBU : public TParametresServicesNTMultiServeur {
  ORV_CLASSE(TParametresServicesNTMultiServeurBU, TParametresServicesNTMultiServeur)
public:
  // ANomServeur is the data server's GUID; AGestionBase may be nil.
  TParametresServicesNTMultiServeurBU(const Ref<IInformationApplication>& ASourceVersion,
                                      Ref<IDelegueParametresServicesNT> ADelegue, String ANomServeur,
                                      StringView APrefixeIdentifiant, String APrefixeTitre, String ADescription,
                                      String AExecutable, std::vector<String> ADependances,
                                      const TypeLoginOffusque& ACompte, const TypeMotDePasseOffusque& AMotDePasse,
                                      Ref<IGestionBaseUtilisateurs> AGestionBase, String ALibelle);

  String NomServeurAffiche() override;

private:
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  String FLibelle;
};

class TParametresServicesNTServeurDonnees : public TParametresServicesNTMultiServeurBU {
  ORV_CLASSE(TParametresServicesNTServeurDonnees, TParametresServicesNTMultiServeurBU)
public:
  using TParametresServicesNTMultiServeurBU::TParametresServicesNTMultiServeurBU;
};

}  // namespace orv
