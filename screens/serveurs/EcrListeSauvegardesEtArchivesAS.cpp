/*
 * Connects the generic list window to one administered server, through the backup client and the
 * display settings found on its entity. Either can be absent, and the methods then fall back to
 * empty results or do nothing. AfficherListeSauvegardesEtArchives drives a whole session, from
 * loading the settings to writing them back.
 */
#include "screens/serveurs/EcrListeSauvegardesEtArchivesAS.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"
#include "screens/serveurs/Type_ColonneSauvegardesEtArchives.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

TFicheListeSauvegardesEtArchivesAS::TFicheListeSauvegardesEtArchivesAS(TComponent* AOwner,
                                                                       TGestionServeurAdministre& AEntite)
    : TFicheListeSauvegardesEtArchives(AOwner),
      FEntite(AEntite),
      FGestionArchivage(AEntite.Get<TGestionASArchivageEtSauvegarde>()) {
  // The base constructor has set no mode, which hides the button. This call shows it, and being
  // made in a constructor it uses LibelleOuvrir as known to this class, not to a further subclass.
  DefinirModes(kModeListeOuverture);
}

bool TFicheListeSauvegardesEtArchivesAS::ConsulterArchive(StringView, TypeFormatFichierArchive, TypeEnumereTypeArchi,
                                                          TDateTime) {
  return false;
}

void TFicheListeSauvegardesEtArchivesAS::MettreEnServiceArchive(StringView ACheminComplet,
                                                                TypeFormatFichierArchive AFormat,
                                                                TypeEnumereTypeArchi ATypeArchi, TDateTime ADateArchi) {
  if (FGestionArchivage) FGestionArchivage->MettreEnServiceBase(ACheminComplet, AFormat, ATypeArchi, ADateArchi);
}

// Without a client a default row is returned, so the bottom row still has an article behind it.
TypeAffichageListeArchi TFicheListeSauvegardesEtArchivesAS::GetLigneBaseCourante() {
  return FGestionArchivage ? FGestionArchivage->ArticleBaseCourante() : TypeAffichageListeArchi{};
}

TArrayOfTypeAffichageListeArchi TFicheListeSauvegardesEtArchivesAS::GetListeDuServeur() {
  if (!FGestionArchivage) return {};
  const Ref<IProgression> progression =
      CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_SA_ChargementEnCours));
  if (progression) progression->Afficher();
  // The wait window is hidden on each handled way out, and before the message so that it does not
  // stay up behind it. EAbort is caught first because it derives from Exception and must end
  // silently.
  try {
    TArrayOfTypeAffichageListeArchi liste = FGestionArchivage->GetListe();
    if (progression) progression->Masquer();
    return liste;
  } catch (const EAbort&) {
    if (progression) progression->Masquer();
  } catch (const Exception& e) {
    // Said rather than dropped: an empty list would otherwise read as a server without backups.
    if (progression) progression->Masquer();
    AfficherInformation(e.Message(), u"");
  }
  return {};
}

// The constructor's mode lacks the settings bit, so the rows are asked of GetListeDuServeur
// instead.
TArrayOfTypeAffichageListeArchi TFicheListeSauvegardesEtArchivesAS::GetListeDepuisParametres(
    const TypeParametresSauvegarde&, const TypeParametresArchivage&) {
  return {};
}

// A null result makes the base class keep the default layout and save nothing.
Ref<IPersistanceColonnes> TFicheListeSauvegardesEtArchivesAS::GetPersistanceColonnes(StringView ACle) {
  auto* affichage = FEntite.Get<TGestionASParametresAffichage>();
  if (!affichage) return nullptr;
  return GetColonnes(affichage->Personnalisations(), ACle).Persistance();
}

void AfficherListeSauvegardesEtArchives(TGestionServeurAdministre& AEntite) {
  TComponent* principale = Application() ? Application()->MainForm() : nullptr;
  TFicheListeSauvegardesEtArchivesAS fiche(principale, AEntite);
  auto* affichage = AEntite.Get<TGestionASParametresAffichage>();
  if (affichage) affichage->ChargerSiNecessaire();
  if (auto* archivage = AEntite.Get<TGestionASArchivageEtSauvegarde>())
    fiche.DefinirParametres(archivage->GetParametresSauvegarde(), archivage->GetParametresArchivage());
  // The settings must be loaded by now, as the stored layout is read here. Closing the window puts
  // the layout back into them, and Enregistrer can then write it.
  fiche.Preparer();
  fiche.ShowModal();
  if (affichage) affichage->Enregistrer();
}

int32_t TColonnesListeSauvegardes::NombreColonnes() { return kNombreColonnesSauvegardesEtArchives; }

String TColonnesListeSauvegardes::NomColonne(int32_t AColonne) {
  // Valid indices run from 0 to the count minus one; the test protects the cast to the
  // enumeration. The names are those Preparer uses for the grid.
  if (AColonne < 0 || AColonne >= kNombreColonnesSauvegardesEtArchives) return {};
  return TUtilitaireColonneSauvegardesEtArchives::NomColonne(static_cast<TypeColonneSauvegardesEtArchives>(AColonne));
}

int32_t TColonnesListeSauvegardes::LargeurParDefaut(int32_t AColonne) {
  if (AColonne < 0 || AColonne >= kNombreColonnesSauvegardesEtArchives) return 0;
  return TUtilitaireColonneSauvegardesEtArchives::LargeurParDefaut(
      static_cast<TypeColonneSauvegardesEtArchives>(AColonne));
}

}  // namespace orv
