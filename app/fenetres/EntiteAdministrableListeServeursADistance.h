// The first entity of the server bar in remote administration: it stands for the list of the
// remote servers itself. Its one tab shows that list, from which the administrator switches the
// console to a server; it is always reachable, needs no login and has no lock button. Made by the
// console's windows at start-up in remote mode and owned by the registry of administered servers.
// GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/serveurs/ListeServeursAdministresADistance.h"

namespace orv {

inline constexpr StringView kOngletListeServeursADistance = u"LISTESERVEURSADISTANCE";
inline constexpr StringView kIconeOngletListeServeursADistance = u"ConsoleListeServeur";

class TEntiteAdministrableListeServeursADistance : public TEntiteAdministrable {
  ORV_CLASSE(TEntiteAdministrableListeServeursADistance, TEntiteAdministrable)
public:
  // Made by CreerPossede. ANom: the name in the server bar. Empty captions take their defaults:
  // the tab's "Liste des serveurs", the list's title and "new" row caption theirs. The application
  // information and the special folders come from the application's dictionary.
  TEntiteAdministrableListeServeursADistance(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                             const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                             StringView ANom, StringView ATitreOnglet, StringView AIcone,
                                             StringView AIcone64,
                                             const Ref<IListeServeursAdministresADistance>& AListeServeurs,
                                             uint16_t APortDefaut, StringView ATitreListe, StringView ALibelleNouveau);

  // One tab, "LISTESERVEURSADISTANCE", whose frame is the list.
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  // Only kept.
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  bool EstConnecte() override { return true; }
  uint8_t GetTypeEntite() override { return 1; }
  // The application's title, then "Administration à distance".
  String GetTitre() override;
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return String(); }
  // True: the list's own operations need nobody to log in. The console's lock is left as it is.
  bool Deverrouiller() override;
  bool BoutonVerrouVisible() override { return false; }

  const Ref<IListeServeursAdministresADistance>& ListeServeurs() const { return FListeServeurs; }
  const String& TitreOnglet() const { return FTitreOnglet; }
  uint16_t PortDefaut() const { return FPortDefaut; }
  const String& TitreListe() const { return FTitreListe; }
  const String& LibelleNouveau() const { return FLibelleNouveau; }

private:
  Ref<IListeServeursAdministresADistance> FListeServeurs;
  String FTitreOnglet;
  uint16_t FPortDefaut;
  String FTitreListe;
  String FLibelleNouveau;
};

}  // namespace orv
