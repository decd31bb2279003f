/*
 * Attaches client list columns to their grid and fills their settings, looked up by column name,
 * from a display utility. A column goes straight to the grid through Enregistrer, or takes the
 * utility from an interface map and has AppliquerUtilitaire copy its answers.
 */
#include "lists/colonnes/InfoColonneClientGraphique.h"

#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"

namespace orv {

void TKBInfoColonneClientGraphique::Enregistrer(TKBSkinListe& AListe,
                                                std::unique_ptr<TKBInfoColonneClientGraphique> AColonne) {
  // Done before the move below, which leaves AColonne empty.
  AColonne->SetListe(&AListe.Liste());
  AListe.Liste().AjouterColonne(std::move(AColonne));
}

void TKBInfoColonneClientGraphique::RecupererObjetsClient(const TObjetsColonneClient& AObjets) {
  RecupererObjets(AObjets.Objets);
  if (AObjets.Liste && !Liste()) SetListe(&AObjets.Liste->Liste());
}

void TKBInfoColonneClientGraphique::RecupererInterfaces(const TInterfacesColonneClient& AInterfaces) {
  const auto trouve = AInterfaces.find(IUtilitaireAffichageColonneStr::IID);
  // A missing or null entry leaves FUtilColStr as it was, so CreateIO then keeps its defaults.
  if (trouve == AInterfaces.end() || !trouve->second) return;
  FUtilColStr = Interroger<IUtilitaireAffichageColonneStr>(trouve->second);
}

void TKBInfoColonneClientGraphique::AppliquerUtilitaire(IUtilitaireAffichageColonneStr& AUtilitaire) {
  IUtilitaireAffichageColonneStr& u = AUtilitaire;
  DefinirTitres(u.GetTitreCourt(Nom), u.GetTitreLong(Nom));
  Largeur = u.GetLargeur(Nom);
  FLargeurDefautDPI96 = Largeur;
  FDefaultHintCelluleTitre = u.GetHint(Nom);
  Autorisee = true;
  FEditable = u.GetEditable(Nom);
  ToujoursVisible = u.GetToujoursVisible(Nom);
  FImage = u.GetImage(Nom);
  ChaineLargeurInitialeUC = u.GetChaineLargeurInitiale(Nom);
}

}  // namespace orv
