// The remote data servers the console administers by address and TCP port, and the switch that
// puts the console in remote mode, kept in the section "LISTESERVEURSADMINADISTANCE" of the
// console's application parameter file and written whole at every change. The registry of
// administered servers reads it at start and follows its changes through the subscribers; the
// remote-servers screens add, change and remove entries.
//
// The file is outside input: an entry that does not read (a port that is not a number from 1 to
// 65535, a family or retained address that does not convert) is dropped and the section written
// again without it; the other entries keep their order. Identifiers are drawn at each reading and
// never written. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "foundation/results/ServicesCommunication.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "platform/win/Sockets.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

inline constexpr StringView kSectionListeServeursAdminADistance = u"LISTESERVEURSADMINADISTANCE";

struct TypeServeurAdministreADistance {
  // Drawn when the entry is read or added; lives as long as the process.
  String Identifiant;
  String AdresseServeur;
  uint16_t PortServeur = 0;
  String Nom;
  String Description;
  // Family 0: none.
  sockaddr_storage AdresseIPRetenue{};
};

ORV_INTERFACE_INVOCABLE(IAbonneListeServeursAdministresADistance, IInterface, "{931D1BB9-C5FA-404F-97E6-6946C39A2DA5}",
                        (void, SurAjoutServeurAdministreADistance, (const, String, AIdentifiant)),
                        (void, SurModificationServeurAdministreADistance, (const, String, AIdentifiant)),
                        (void, SurSuppressionServeurAdministreADistance, (const, String, AIdentifiant)));

class IListeServeursAdministresADistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{375DB9FC-994A-450B-ABFD-84B831EA04AC}");
  virtual std::vector<TypeServeurAdministreADistance> GetServeurs() = 0;
  // Raises "Serveur administre à distance introuvable" for an unknown identifier.
  virtual TypeServeurAdministreADistance GetServeur(StringView AIdentifiant) = 0;
  // The new entry's identifier (whatever AServeur held).
  virtual String AjouterServeur(const TypeServeurAdministreADistance& AServeur) = 0;
  // A new address or port makes the server leave the list and come back under a new identifier,
  // after the current input; otherwise the name, address, port and description change in place.
  virtual void ModifierServeur(StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur) = 0;
  // Nothing for an unknown identifier.
  virtual void SupprimerServeur(StringView AIdentifiant) = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool AActive) = 0;
  // The ports the connection dialog refuses for a saved server.
  virtual std::vector<uint16_t> GetPortsInterdits() = 0;
  // Of IAbonneListeServeursAdministresADistance.
  virtual Ref<IInvocateurMultiple> GetInvocateurAbonnes() = 0;

protected:
  ~IListeServeursAdministresADistance() = default;
};

// The address family as this file stores it (the original numbering: 2 for IPv4, 23 for IPv6) and
// back; 0 for none; -1 for a family the file cannot hold or a stored number that names none.
int32_t FamilleStockeeDeFamille(uint16_t AFamille);
int32_t FamilleDeFamilleStockee(int64_t AFamilleStockee);

class TListeServeursAdministresADistance : public TObjetInterfacable, public IListeServeursAdministresADistance {
  ORV_CLASSE(TListeServeursAdministresADistance, TObjetInterfacable, IListeServeursAdministresADistance)
public:
  // AGestionTraitements may be nil for a list that is only read and switched (a change of address
  // or port is then made at once).
  TListeServeursAdministresADistance(bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
                                     const Ref<IGestionTraitementDiffere>& AGestionTraitements,
                                     std::vector<uint16_t> APortsInterdits);

  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return FServeurs; }
  TypeServeurAdministreADistance GetServeur(StringView AIdentifiant) override;
  String AjouterServeur(const TypeServeurAdministreADistance& AServeur) override;
  void ModifierServeur(StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur) override;
  void SupprimerServeur(StringView AIdentifiant) override;
  bool GetActive() override { return FActive; }
  void SetActive(bool AActive) override;
  std::vector<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }
  Ref<IInvocateurMultiple> GetInvocateurAbonnes() override { return FAbonnes; }

  // Reads the section again (new identifiers); writes it back when an entry was dropped.
  void Charger();
  // The entry AIdentifiant replaced in place by AServeur under a new identifier, written once,
  // then the removal and the addition told: false when the entry is gone.
  bool RemplacerServeur(StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur);

private:
  void Enregistrer();
  int32_t Indice(StringView AIdentifiant) const;
  IAbonneListeServeursAdministresADistance& Diffuseur();

  Ref<IPersistanceParametresApplicatif> FPersistance;
  std::vector<TypeServeurAdministreADistance> FServeurs;
  std::vector<uint16_t> FPortsInterdits;
  Ref<IInvocateurMultiple> FAbonnes;
  Ref<IGestionTraitementDiffere> FGestionTraitements;
  bool FActive = false;
};

// Queued by a change of address or port: the entry replaced, written once, then both notices.
class TTraitementDiffereRemplacementServeur : public TTraitementDiffere {
  ORV_CLASSE(TTraitementDiffereRemplacementServeur, TTraitementDiffere)
public:
  TTraitementDiffereRemplacementServeur(bool AAutoLiberation, const Ref<TListeServeursAdministresADistance>& AListe,
                                        StringView AIdentifiant, const TypeServeurAdministreADistance& AServeur);
  bool Executer() override;

private:
  Ref<TListeServeursAdministresADistance> FListe;
  String FIdentifiantRemplace;
  TypeServeurAdministreADistance FServeur;
};

void DeclarerInterfacesListeServeursAdministresADistance();

}  // namespace orv
