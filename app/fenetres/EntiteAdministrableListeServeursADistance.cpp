/*
 * Keeps what the remote servers' tab needs and turns it into a display on request. The constructor
 * stores the list, the port and the captions; CreerCollectionAffichage later hands them to a frame
 * instantiator attached to a single tab. The title and the unlocking answer are worked out at each
 * call.
 */
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"

#include "administration/entites/MoteurAffichageAS.h"
#include "app/fenetres/Chaines_ListeServeursADistance.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Format.h"
#include "screens/serveurs/FrameASListeServeursADistance.h"

namespace orv {

TEntiteAdministrableListeServeursADistance::TEntiteAdministrableListeServeursADistance(
    const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
    const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere, StringView ANom, StringView ATitreOnglet,
    StringView AIcone, StringView AIcone64, const Ref<IListeServeursAdministresADistance>& AListeServeurs,
    uint16_t APortDefaut, StringView ATitreListe, StringView ALibelleNouveau)
    : TEntiteAdministrable(AVerrouillage, AGestionTraitementDiffere, AIcone, AIcone64),
      FListeServeurs(AListeServeurs),
      FTitreOnglet(ATitreOnglet),
      FPortDefaut(APortDefaut),
      FTitreListe(ATitreListe),
      FLibelleNouveau(ALibelleNouveau) {
  // An inherited member, so it cannot stand in the initialiser list above and is assigned here.
  FNom = String(ANom);
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  FInformationApplication = dictionnaire.Get<IInformationApplication>(true);
  FDossierSpecial = dictionnaire.Get<IDossierSpecial>(true);
}

// Each call builds a new collection, which the caller then owns; the entity keeps no pointer to
// it.
std::unique_ptr<TCollectionAffichage> TEntiteAdministrableListeServeursADistance::CreerCollectionAffichage() {
  auto onglets = std::make_unique<TCollectionAffichage>(nullptr);
  // The list's title and the "new" caption are passed on even when empty; only the tab's caption
  // gets its default here.
  const Ref<IInstanciateurFrameAS> instanciateur(Creer<TInstanciateurFrameASListeServeursADistance>(
                                                     this, FListeServeurs, FPortDefaut, FTitreListe, FLibelleNouveau)
                                                     .get());
  TOngletAS* onglet = onglets->Creer<TOngletAS>(kOngletListeServeursADistance, this, instanciateur);
  // The default goes to the tab alone: FTitreOnglet stays empty, and so does what TitreOnglet()
  // returns.
  onglet->Libelle = FTitreOnglet.empty() ? String(RS_AffListeServeursADistance) : FTitreOnglet;
  onglet->SetIcone(kIconeOngletListeServeursADistance);
  return onglets;
}

String TEntiteAdministrableListeServeursADistance::GetTitre() {
  // The base class must be named: a plain GetTitre() would call this override again without end.
  return Format(u"%s - %s", {TEntiteAdministrable::GetTitre(), RS_AdministrationADistance});
}

bool TEntiteAdministrableListeServeursADistance::Deverrouiller() {
  // The list's own operations need no login; the console's lock stays as it is, since releasing it
  // here would open every other server without one.
  return true;
}

}  // namespace orv
