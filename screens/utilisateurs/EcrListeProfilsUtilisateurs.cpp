/*
 * Shows and edits user profiles: a list of profiles on the left, and on the right the rights, by
 * section, and the automatic disconnection of those selected. The list contents turn clicks, typed
 * names and deletions into calls on the page, which checks its rules, writes through the group
 * service of the base, then reads the base again to refresh the screen. The page's shared state is
 * the list of selected profile numbers, the current section's category, and two flags that keep
 * changes made by code from being taken for user actions. A selected profile leads to a section,
 * and a section to the rights shown.
 */
#include "screens/utilisateurs/EcrListeProfilsUtilisateurs.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/KBSelecStd.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Splitter.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_ProfilsUtilisateurs.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "users/connexion/QuiUTI.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"

namespace orv {

namespace {

constexpr int32_t kLongueurNomProfil = 32;
// Put on the menu items that are made without a click handler, the "-" lines of the context menu.
constexpr intptr_t kTagSeparateur = -10;
const String kFinLigneProfils = u"\r\n";

// Owner and parent are passed apart: the page owns each panel, while the parent only decides where
// it is laid out.
TKBSkinPanel& CreerPanneauProfils(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetAlign(AAlign);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  return panneau;
}

TKBPanelTitre& CreerTitreProfils(TComponent& AProprietaire, TWinControl& AParent, StringView AAide) {
  TKBPanelTitre& titre = Creer<TKBPanelTitre>(AProprietaire);
  titre.SetParent(&AParent);
  titre.SetAlign(alTop);
  titre.SetHeight(26);
  titre.SetIdentifiantAide(AAide);
  return titre;
}

// The rights a profile receives when it is created and again each time its kind changes, so that
// its stored rights match its kind.
TBytes DroitsParDefautProfil(TypeGenreAutorisation AAutorisation) {
  return OctetsDeDroitsFonctionnels(DroitsFonctionnelsParDefaut(AAutorisation));
}

// The picture of the application's cache; none while no cache is registered (a page made alone).
TGraphic* ImageCache(StringView ANom) {
  return TSingletonDictionnaireExtensions::Connait(IGestionCacheImages::IID) ? GetImageCache(ANom) : nullptr;
}

// Any column other than the first two kinds counts as consultation, even the name column, so the
// callers check that the column lies between cColProfilAdm and cColProfilCons before relying on
// the answer.
TypeGenreAutorisation GenreDeColonne(int32_t AColonne) {
  return AColonne == cColProfilAdm ? GA_Admin : AColonne == cColProfilMod ? GA_Modif : GA_Consult;
}

}  // namespace

String NomGenreProfil(TypeGenreAutorisation AAutorisation) {
  switch (AAutorisation) {
    case GA_Admin: return LoadResString(RS_GenreProfilAdministrateur);
    case GA_Modif: return LoadResString(RS_GenreProfilModifiant);
    default: return LoadResString(RS_GenreProfilConsultant);
  }
}

// AGenre is set to GA_Modif before the choice is shown and keeps that value when nothing is
// chosen, so the caller must test the result and not the value.
bool ChoisirGenreAutorisation(TypeGenreAutorisation& AGenre) {
  AGenre = GA_Modif;
  TRect place{};
  const int32_t position = TSaisieStd::SaisirEnumerationAvecRetourPosition(
      LoadResString(RS_TitreTransformerEn),
      {LoadResString(RS_ChoixGenreAdministration), LoadResString(RS_ChoixGenreModification),
       LoadResString(RS_ChoixGenreConsultation)},
      {}, {}, {}, -1, -1, TypeOptionsSelec{cSelecModale}, TypeOptionsListeSelec{}, place, nullptr);
  // The position is the rank in the list of labels given above: 0 administration, 1 modification,
  // 2 consultation. Changing the order of the labels means changing the mapping on the next line
  // too.
  if (position < 0 || position > 2) return false;
  AGenre = position == 0 ? GA_Admin : position == 1 ? GA_Modif : GA_Consult;
  return true;
}

// ---------------------------------------------------------------------------
// The profiles list

TTableAffProfilsUtilisateurs::TTableAffProfilsUtilisateurs(const Ref<IGestionBaseUtilisateurs>& ABase)
    : TTableAff<TypeAffProfilUtilisateur>(u"FValeurTri", u"", u"", u"", u"", {u"NumeroGroupe"}), FBase(ABase) {}

// Rebuilds the rows from the base, in the order given by the name index. Without a base the table
// ends up empty but its index is still refreshed, so the list shows no rows.
void TTableAffProfilsUtilisateurs::Remplir() {
  Table().Vider();
  TBaseXiUTI* base = FBase ? FBase->GetBaseXiUTI() : nullptr;
  if (base != nullptr) {
    TXiGroupeUtilisateurs& groupes = *base->GetTable<TXiGroupeUtilisateurs>();
    uint32_t rang = 0;
    for (const uint32_t numero : groupes.FIndexNom->TrierNumeros(groupes.GetNumeros(), true)) {
      TypeGroupeUtilisateurs groupe;
      if (!groupes.LireGroupe(numero, groupe)) continue;
      TypeAffProfilUtilisateur ligne;
      Table().InitialiserContenu(ligne);
      ligne.NumeroGroupe = numero;
      // The rank is taken only once the group has been read, so an unreadable one leaves no gap:
      // if the second of three numbers fails, the two rows left get ranks 1 and 2.
      ligne.Rang = ++rang;
      ligne.Nom = groupe.Nom;
      ligne.Autorisations = groupe.Autorisations;
      Table().AjouterArticle(ligne);
    }
  }
  Table().ActualiserIndex();
}

// Compares ranks, not names: Remplir already numbered the rows in name order, so the display order
// is the one of the base's index and no second rule for comparing names is needed here.
int32_t TTableAffProfilsUtilisateurs::ComparerContenus(const TypeAffProfilUtilisateur& AA,
                                                       const TypeAffProfilUtilisateur& AB) {
  return AA.Rang < AB.Rang ? -1 : AA.Rang > AB.Rang ? 1 : 0;
}

// Only the name column has text; the three kind columns are drawn by GetImageCelluleAff.
String TTableAffProfilsUtilisateurs::GetTexteColonne(uint32_t, const TypeAffProfilUtilisateur& AContenu, int32_t ACol) {
  return ACol == cColProfilNom ? AContenu.Nom : String();
}

TContenuProfilsUtilisateurs::TContenuProfilsUtilisateurs(TFicheProfilsUtilisateurs& AFiche,
                                                         std::unique_ptr<TTableAffProfilsUtilisateurs> ATable)
    : TContenuSelecAff<TypeAffProfilUtilisateur>(false, std::move(ATable)), FFiche(AFiche) {}

// Goes from the row to the article of the display table, then to the profile number held in it.
// The result is 0 for a negative row, such as the creation row, and for a row without contents;
// callers treat 0 as "no profile".
uint32_t TContenuProfilsUtilisateurs::ProfilDeLigne(int32_t ALigne) const {
  if (ALigne < 0) return 0;
  const TypeAffProfilUtilisateur* contenu = Table().Table().Contenu(Table().NumeroArticleDeLigne(ALigne));
  return contenu != nullptr ? contenu->NumeroGroupe : 0;
}

// The reverse of ProfilDeLigne, found by walking through the articles. Gives -1 when the profile
// has no article in the table, which happens for a new profile until Remplir has run again.
int32_t TContenuProfilsUtilisateurs::LigneDeProfil(uint32_t AProfil) const {
  for (const uint32_t article : Table().Table().GetNumeros()) {
    const TypeAffProfilUtilisateur* contenu = Table().Table().Contenu(article);
    if (contenu != nullptr && contenu->NumeroGroupe == AProfil) return Table().LigneDeNumeroArticle(article);
  }
  return -1;
}

String TContenuProfilsUtilisateurs::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case cColProfilNom: return LoadResString(RS_ColonneNomProfil);
    case cColProfilAdm: return LoadResString(RS_ColonneAdmProfil);
    case cColProfilMod: return LoadResString(RS_ColonneModProfil);
    case cColProfilCons: return LoadResString(RS_ColonneConsProfil);
    default: return {};
  }
}

// The kind columns are narrow, so their hint gives the kind's full name; the name column has no
// hint.
String TContenuProfilsUtilisateurs::GetHintTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  if (AColonne < cColProfilAdm || AColonne > cColProfilCons) return {};
  return NomGenreProfil(GenreDeColonne(AColonne));
}

String TContenuProfilsUtilisateurs::GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
  // The creation row stays empty while a name is typed there.
  if (ALigne < 0) return {};
  return TContenuSelecAff<TypeAffProfilUtilisateur>::GetTexteCellule(AListe, AColonne, ALigne);
}

// Draws the kind as a tick in one of three columns. A GA_Modif profile gets nothing under
// cColProfilAdm, the tick under cColProfilMod and nothing under cColProfilCons.
TGraphic* TContenuProfilsUtilisateurs::GetImageCelluleAff(TListeSelec&, uint32_t,
                                                          const TypeAffProfilUtilisateur& AContenu, int32_t AColonne,
                                                          int32_t, TypeOptionsAffichageImageCellule& AOptions) {
  if (AContenu.NumeroGroupe == 0 || AColonne < cColProfilAdm || AColonne > cColProfilCons) return nullptr;
  if (AContenu.Autorisations != GenreDeColonne(AColonne)) return nullptr;
  AOptions.HAlign = taCenter;
  return ImageCache(u"CocheVerte");
}

// While rows are dragged the title is the name of the first selected row's profile, and is empty
// when that row holds none.
String TContenuProfilsUtilisateurs::GetTitreGlisser(TListeSelec& AListe, const TypeCoordListeSelec&) {
  const TypeLignesSelec lignes = AListe.GetLignesSelectionnees();
  const uint32_t profil = lignes.empty() ? 0 : ProfilDeLigne(lignes.front());
  return profil != 0 ? FFiche.Groupe(profil).Nom : String();
}

// Handles two cases differently. A rename is written at once through the page and returns false,
// while a new name is only kept in FNouveau and returns true, the profile being created later by
// SurCreation.
bool TContenuProfilsUtilisateurs::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                                int32_t& ALigne) {
  if (AColonne != cColProfilNom) return false;
  const uint32_t profil = AMode == cEditSelecNouveau ? 0 : ProfilDeLigne(ALigne);
  // The rule on assigned users is asked before the editor opens, so the user does not type a name
  // that would then be turned down.
  if (AMode != cEditSelecNouveau && (profil == 0 || !FFiche.ListeProfilsUtilisateursSurRequeteModification(profil)))
    return false;
  // The creation row starts from FNouveau, which brings back a name that was refused the time
  // before.
  const String depart = profil == 0 ? FNouveau : FFiche.Groupe(profil).Nom;
  String saisi = depart;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), kLongueurNomProfil, true, false, ToucheValidationEntreeTabulation, touche,
                          saisi))
    return false;
  saisi = String(Trim(saisi));
  // Compared after trimming, so adding only spaces around an existing name counts as no change and
  // calls no service.
  if (saisi.empty() || saisi == depart) return false;
  if (AMode == cEditSelecNouveau) {
    FNouveau = saisi;
    return true;
  }
  FFiche.EditerNomProfil(profil, saisi);
  return false;
}

// Follows the life of the creation row. FNouveauEnCours tells whether the name in FNouveau belongs
// to a creation still open: the start of a validation clears the name only when it does not.
void TContenuProfilsUtilisateurs::SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) {
  TContenuSelecAff<TypeAffProfilUtilisateur>::SurCreation(AListe, AEtat);
  switch (AEtat) {
    case cValidationDebut:
      if (!FNouveauEnCours) FNouveau.clear();
      FNouveauEnCours = true;
      FFiche.FCreation = true;
      break;
    case cValidationOk: {
      // The name is copied and both flags lowered before the page is called, because
      // EditerNomProfil refreshes the list. FNouveauEnCours goes up again only if the page returns
      // false.
      const String nom = FNouveau;
      FNouveauEnCours = false;
      FFiche.FCreation = false;
      // A name refused here stays typed in the creation row.
      if (!nom.empty() && !FFiche.EditerNomProfil(0, nom)) FNouveauEnCours = true;
      break;
    }
    // With the flag lowered, the next start of a creation clears the abandoned name.
    case cValidationAbort:
      FNouveauEnCours = false;
      FFiche.FCreation = false;
      break;
    default: break;
  }
}

// A plain click in a kind column changes the profile's kind. Clicks with Shift or Ctrl stop after
// the inherited handling, so that extending a selection over these columns does not alter any
// profile.
void TContenuProfilsUtilisateurs::SurClicCellule(TListeSelec& AListe, int32_t ALigne, int32_t AColonne,
                                                 TShiftState AShift, const TPoint& APoint) {
  TContenuSelecAff<TypeAffProfilUtilisateur>::SurClicCellule(AListe, ALigne, AColonne, AShift, APoint);
  if (AColonne < cColProfilAdm || AColonne > cColProfilCons || AShift.Contient(ssShift) || AShift.Contient(ssCtrl))
    return;
  const uint32_t profil = ProfilDeLigne(ALigne);
  if (profil != 0 && FFiche.ListeProfilsUtilisateursSurRequeteModification(profil))
    FFiche.ChangerGenreProfil(profil, AColonne);
}

// Returns false on every path: the list must not remove rows by itself, because the page asks the
// question, calls the service and reloads the list from the base.
bool TContenuProfilsUtilisateurs::ConfirmerSuppression(TListeSelec&, const TypeLignesSelec& ALignes) {
  std::vector<int32_t> lignes(ALignes.begin(), ALignes.end());
  // Sorted so that the profiles reach the page in the order shown, whatever the order in which the
  // rows were selected.
  std::sort(lignes.begin(), lignes.end());
  std::vector<uint32_t> profils;
  for (const int32_t ligne : lignes)
    if (const uint32_t profil = ProfilDeLigne(ligne)) profils.push_back(profil);
  if (profils.empty()) return false;
  // The single row asked: the last administration profile and the rule of the assigned users first.
  if (profils.size() == 1) {
    if (FFiche.EstDernierProfilAdministration(profils.front())) {
      AfficherInformation(LoadResString(RS_DernierProfilAdministration), u"");
      return false;
    }
    if (!FFiche.ListeProfilsUtilisateursSurRequeteModification(profils.front())) return false;
  }
  FFiche.ListeProfilsUtilisateursSurSuppression(profils);
  return false;
}

// ---------------------------------------------------------------------------
// The sections list and the hosts of the lists

class TFicheProfilsUtilisateurs::TContenuCategories : public TContenuSelecSimple {
public:
  explicit TContenuCategories(TFicheProfilsUtilisateurs& AFiche) : TContenuSelecSimple(false), FFiche(AFiche) {}
  // The sections are asked from the page at each call, because they depend on the kind of the
  // first selected profile. A row beyond the current sections gives an empty text instead of
  // reading past their end.
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override {
    const auto rubriques = FFiche.Rubriques();
    return ALigne >= 0 && static_cast<size_t>(ALigne) < rubriques.size() ? LoadResString(rubriques[ALigne].Libelle)
                                                                         : String();
  }
  String GetTitreColonne(TListeSelec&, int32_t, TypeLigneTitre) override {
    return LoadResString(RS_ColonneCategorieProfil);
  }

private:
  TFicheProfilsUtilisateurs& FFiche;
};

// Passes the selection changes of the two navigation lists on to the page. The page owns this
// object and gives the lists a plain pointer to it.
class TFicheProfilsUtilisateurs::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  explicit THote(TFicheProfilsUtilisateurs& AFiche) : TObjetInterfacable(false), FFiche(AFiche) {}
  void SurChangementSelection(TListeSelec& AListe) override {
    // Selections set by the page's own code are ignored. The handlers below end up selecting rows
    // again through ActualiserProfils, so without this test a change could call its own handler
    // over and over.
    if (FFiche.FDansSelection) return;
    if (&AListe == FFiche.ListeProfilsUtilisateurs)
      FFiche.ListeProfilsUtilisateursSurSelection();
    else if (&AListe == FFiche.ListeCategorie)
      FFiche.ListeCategorieSurSelection();
  }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFicheProfilsUtilisateurs& FFiche;
};

// ---------------------------------------------------------------------------
// The page

TFicheProfilsUtilisateurs::TFicheProfilsUtilisateurs(TComponent* AOwner, Ref<IGestionBaseUtilisateurs> ABase,
                                                     Ref<IGestionDroitsFonctionnelsAdmin> ADroits,
                                                     Ref<IInformationApplication> AInformation)
    : TKBSkinFrame(AOwner),
      FBase(std::move(ABase)),
      FDroits(std::move(ADroits)),
      FInformation(AInformation ? std::move(AInformation) : GetInformationApplication(true)),
      FHote(std::make_unique<THote>(*this)) {
  SetBounds(0, 0, 900, 560);
  PanelPrincipal = &CreerPanneauProfils(*this, *this, alClient);
  PanelGauche = &CreerPanneauProfils(*this, *PanelPrincipal, alLeft);
  PanelGauche->SetWidth(260);
  TitreListeProfils = &CreerTitreProfils(*this, *PanelGauche, u"MFicheProfilsUtilisation");
  TitreListeProfils->SetCaption(u" " + LoadResString(RS_TitreListeProfils));
  // Aligned to the same side as the left panel, since a TSplitter resizes the control it lies
  // against; the right panel then fills what remains.
  Splitter = &Creer<TSplitter>(*this);
  Splitter->SetParent(PanelPrincipal);
  Splitter->SetAlign(alLeft);
  Splitter->SetWidth(8);
  Splitter->SetMinSize(10);
  PanelDroit = &CreerPanneauProfils(*this, *PanelPrincipal, alClient);
  PanelDroit->SetAlignWithMargins(true);
  PanelDroit->Margins().SetBounds(10, 0, 0, 0);
  PanelTitreAutorisations = &CreerTitreProfils(*this, *PanelDroit, u"MFicheProfil");
  PanelTitreAutorisations->SetCaption(u" " + LoadResString(RS_AutorisationsProfilModification));
  PanelDetailsAutorisations = &CreerPanneauProfils(*this, *PanelDroit, alClient);
  // Hidden until at least one profile is selected; ActualiserProfils decides this at each refresh.
  PanelDetailsAutorisations->SetVisible(false);
  GBDeconnexionAutomatique = &Creer<TKBGroupBox>(*this);
  GBDeconnexionAutomatique->SetParent(PanelDetailsAutorisations);
  GBDeconnexionAutomatique->SetAlign(alBottom);
  GBDeconnexionAutomatique->SetHeight(54);
  GBDeconnexionAutomatique->SetCaption(LoadResString(RS_DeconnexionAutomatique));
  CBDeconnexionAutomatique = &Creer<TKBCheckBox>(*this);
  CBDeconnexionAutomatique->SetParent(GBDeconnexionAutomatique);
  EditDelaiDeconnexion = &Creer<TKBPanelEdit>(*this);
  EditDelaiDeconnexion->SetParent(GBDeconnexionAutomatique);
  EditDelaiDeconnexion->SetWidth(38);
  LabelFinDeconnexionAutomatique = &Creer<TKBLabel>(*this);
  LabelFinDeconnexionAutomatique->SetParent(GBDeconnexionAutomatique);
  // The sentence is cut around its number: the box says the start, the label the end.
  const String phrase = LoadResString(RS_DeconnecterUtilisateursInactivite);
  // For a text such as "Log out after %d minutes" the mark is found at 13: the box gets "Log out
  // after" and the label, from position 16, " minutes" with its leading space. Without the mark
  // the whole sentence goes to the box and the label stays empty.
  const size_t coupure = phrase.find(u" %d ");
  CBDeconnexionAutomatique->SetCaption(coupure == String::npos ? phrase : phrase.substr(0, coupure));
  LabelFinDeconnexionAutomatique->SetCaption(coupure == String::npos ? String() : phrase.substr(coupure + 3));
  // Needs the caption set above, as the width is measured from it, with 24 pixels added. The field
  // and the label are then placed from their left neighbour: a text of 200 pixels gives a box of
  // 224, the field at 238 and the label at 280.
  CBDeconnexionAutomatique->SetBounds(
      10, 24, GBDeconnexionAutomatique->Canvas().TextWidth(CBDeconnexionAutomatique->Caption()) + 24, 20);
  EditDelaiDeconnexion->SetLeft(CBDeconnexionAutomatique->Left() + CBDeconnexionAutomatique->Width() + 4);
  EditDelaiDeconnexion->SetTop(22);
  LabelFinDeconnexionAutomatique->SetLeft(EditDelaiDeconnexion->Left() + EditDelaiDeconnexion->Width() + 4);
  LabelFinDeconnexionAutomatique->SetTop(26);
  CBDeconnexionAutomatique->OnClick = [this](TComponent&) { CBDeconnexionAutomatiqueClick(); };
  LabelFinDeconnexionAutomatique->OnClick = [this](TComponent&) { LabelFinDeconnexionAutomatiqueClick(); };
  EditDelaiDeconnexion->OnClick = [this](TComponent&) { EditDelaiDeconnexionEdit(); };
  PanelAutorisation = &CreerPanneauProfils(*this, *PanelDetailsAutorisations, alClient);
  PanelAutorisation->SetAlignWithMargins(true);
  PanelAutorisation->Margins().SetBounds(10, 0, 0, 0);

  // The profiles.
  FContenuProfils =
      std::make_unique<TContenuProfilsUtilisateurs>(*this, std::make_unique<TTableAffProfilsUtilisateurs>(FBase));
  // Created with the page as owner, which frees it as a component; the contents and the host stay
  // with the page's own pointers.
  ListeProfilsUtilisateurs = new TListeSelec(this, FHote.get());
  ListeProfilsUtilisateurs->SetParent(PanelGauche);
  ListeProfilsUtilisateurs->SetAlignWithMargins(true);
  ListeProfilsUtilisateurs->Margins().SetBounds(0, 5, 0, 5);
  ListeProfilsUtilisateurs->SetAlign(alClient);
  ListeProfilsUtilisateurs->SetNombreLignesFixes(1);
  ListeProfilsUtilisateurs->SetLibellesCreation(LoadResString(RS_CreationNouveauProfil),
                                                LoadResString(RS_CreationProfilLongue));
  ListeProfilsUtilisateurs->SetColonnesEditables({cColProfilNom}, {cColProfilNom});
  ListeProfilsUtilisateurs->SetColonnes({cColProfilNom, cColProfilAdm, cColProfilMod, cColProfilCons},
                                        {150, 35, 35, 35}, {}, {});
  ListeProfilsUtilisateurs->SetFournisseurMenuContextuel(
      [this](TPopupMenu& AMenu, TListeSelec&, const TypeLignesSelec&) { SurMenuPopupProfils(AMenu); });
  FContenuProfils->GetTable().Remplir();
  ListeProfilsUtilisateurs->SetContenu(FContenuProfils.get(),
                                       TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecAvecLigneNouveau,
                                                             cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome});

  // The sections.
  FContenuCategories = std::make_unique<TContenuCategories>(*this);
  // Gets no contents here: ActualiserProfils attaches them once a selected profile tells which
  // sections apply.
  ListeCategorie = new TListeSelec(this, FHote.get());
  ListeCategorie->SetParent(PanelDetailsAutorisations);
  ListeCategorie->SetAlign(alLeft);
  ListeCategorie->SetWidth(160);
  ListeCategorie->SetNombreLignesFixes(1);
  ListeCategorie->SetColonnes({0}, {132}, {}, {});

  // The rights of the selected profiles.
  FContenuDroits = std::make_unique<TContenuAutorisationUtilisateur>(FInformation, SuperAdministrateur());
  FContenuDroits->DefinirImages(ImageCache(u"infos"), ImageCache(u"AttentionPetit"),
                                ImageCache(u"IdentificationApplicationServeurHttpOV"));
  // Made without the page's host, so selecting rights does not reach the page's selection
  // handlers.
  ListeDroits = new TListeSelec(this);
  ListeDroits->SetName(u"FFrame");
  ListeDroits->SetParent(PanelAutorisation);
  ListeDroits->SetAlign(alClient);
  ListeDroits->SetNombreLignesFixes(1);
  ListeDroits->SetColonnes({0}, {200}, {}, {});
  ListeDroits->SetContenu(FContenuDroits.get(), TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecAvecCheck});

  // Brings the title and the details panel to their state without a selection, when a base is
  // present.
  ActualiserProfils();
}

TFicheProfilsUtilisateurs::~TFicheProfilsUtilisateurs() {
  // The contents go first; the lists are the page's components and go with it.
  for (TListeSelec* liste : {ListeProfilsUtilisateurs, ListeCategorie, ListeDroits})
    if (liste != nullptr) liste->DetacherContenu();
  // Must come after the loop above: the lists hold plain pointers to these contents and live on
  // until the base class destroys the page's components.
  FContenuDroits.reset();
  FContenuCategories.reset();
  FContenuProfils.reset();
}

// Asked again at each use rather than kept. It may be null, and each method here that uses it
// tests for that first.
TBaseXiUTI* TFicheProfilsUtilisateurs::Base() const { return FBase ? FBase->GetBaseXiUTI() : nullptr; }

// Gives a copy. When there is no base or the profile cannot be read, the result is a default
// record, not an error, so a caller that must know the difference uses LireGroupe itself.
TypeGroupeUtilisateurs TFicheProfilsUtilisateurs::Groupe(uint32_t AProfil) const {
  TypeGroupeUtilisateurs groupe;
  if (TBaseXiUTI* base = Base()) base->GetTable<TXiGroupeUtilisateurs>()->LireGroupe(AProfil, groupe);
  return groupe;
}

// The user is looked up only when the base has a session. Without a base, a session or a user of
// the expected type the answer is false, which leaves the stricter rules in force.
bool TFicheProfilsUtilisateurs::SuperAdministrateur() const {
  TBaseXiUTI* base = Base();
  auto* qui = base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
  return qui != nullptr && qui->EstSuperAdministrateur();
}

// True when the profile is of the administration kind and the only one of that kind. With two such
// profiles it is false for both; once one is deleted it becomes true for the other.
bool TFicheProfilsUtilisateurs::EstDernierProfilAdministration(uint32_t AProfil) const {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return false;
  TXiGroupeUtilisateurs& groupes = *base->GetTable<TXiGroupeUtilisateurs>();
  TypeGroupeUtilisateurs groupe;
  return groupes.LireGroupe(AProfil, groupe) && groupe.Autorisations == GA_Admin &&
         groupes.NumerosGroupesDAutorisation(GA_Admin).size() == 1;
}

// The first selected profile speaks for the whole selection, which works because
// ListeProfilsUtilisateursSurSelection refuses a selection of mixed kinds. GA_Modif stands in when
// nothing is selected.
TypeGenreAutorisation TFicheProfilsUtilisateurs::GenrePremier() const {
  return FProfilsSelectionnes.empty() ? GA_Modif : Groupe(FProfilsSelectionnes.front()).Autorisations;
}

std::span<const TypeRubriqueDroits> TFicheProfilsUtilisateurs::Rubriques() const {
  return RubriquesDroits(GenreRubriquesDeProfil(GenrePremier()));
}

// Asked before every service call of the page. Only a client application depends on the connection
// to the controller; the other kinds may go on at once.
bool TFicheProfilsUtilisateurs::ControleurPret() const {
  if (FInformation && FInformation->GetGenre() == GAI_Client) return VerifierControleurConnecte();
  return true;
}

// Reads the selection from the list itself and gives the profiles from top to bottom, so the first
// one is the topmost row. Rows without a profile, such as the creation row, are dropped.
std::vector<uint32_t> TFicheProfilsUtilisateurs::ProfilsDesLignesSelectionnees() const {
  TypeLignesSelec lignes = ListeProfilsUtilisateurs->GetLignesSelectionnees();
  std::sort(lignes.begin(), lignes.end());
  std::vector<uint32_t> profils;
  for (const int32_t ligne : lignes)
    if (const uint32_t profil = FContenuProfils->ProfilDeLigne(ligne)) profils.push_back(profil);
  return profils;
}

// Selects by profile number, because a row's position may change when the table is filled again.
// Profiles no longer listed are passed over. It does not touch FProfilsSelectionnes or load the
// rights; the caller does that if needed.
void TFicheProfilsUtilisateurs::SelectionnerProfils(const std::vector<uint32_t>& AProfils) {
  TypeLignesSelec lignes;
  for (const uint32_t profil : AProfils)
    if (const int32_t ligne = FContenuProfils->LigneDeProfil(profil); ligne >= 0) lignes.push_back(ligne);
  FDansSelection = true;
  ListeProfilsUtilisateurs->SetLignesSelectionnees(lignes);
  FDansSelection = false;
}

void TFicheProfilsUtilisateurs::SelectionnerRubrique(int32_t ARang) {
  FDansSelection = true;
  ListeCategorie->SetLignesSelectionnees(TypeLignesSelec{ARang});
  FDansSelection = false;
}

// Used after a change of kind, when the former section may not exist any more. The selection is
// made silently, so the handler is called here to load the rights.
void TFicheProfilsUtilisateurs::PremiereRubrique() {
  SelectionnerRubrique(0);
  ListeCategorieSurSelection();
}

// Brings the screen in line with the base: rows, selection, title, sections and disconnection
// options. It does not reload the rights list, which is the work of ListeCategorieSurSelection.
void TFicheProfilsUtilisateurs::ActualiserProfils() {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return;
  TXiGroupeUtilisateurs& groupes = *base->GetTable<TXiGroupeUtilisateurs>();
  // Profiles that have left the base are removed first, since the title, the kind and the sections
  // below are all taken from this list.
  std::erase_if(FProfilsSelectionnes, [&groupes](uint32_t AProfil) { return !groupes.ArticleExiste(AProfil); });
  FContenuProfils->GetTable().Remplir();
  FDansSelection = true;
  ListeProfilsUtilisateurs->Actualiser(false);
  FDansSelection = false;
  SelectionnerProfils(FProfilsSelectionnes);
  PanelDetailsAutorisations->SetVisible(!FProfilsSelectionnes.empty());
  if (FProfilsSelectionnes.empty()) {
    PanelTitreAutorisations->SetCaption(u" " + LoadResString(RS_AutorisationsProfilModification));
    return;
  }
  const TypeGenreAutorisation genre = GenrePremier();
  String titre = u" " + LoadResString(RS_AutorisationsDuProfil);
  // One profile is named in quotes, as in "Caisse"; for three, the number 3 and a general text
  // take the place of the names. The kind follows in both cases.
  if (FProfilsSelectionnes.size() == 1)
    titre += u" \"" + Groupe(FProfilsSelectionnes.front()).Nom + u"\"";
  else
    titre += u" - " + IntToStr(static_cast<int32_t>(FProfilsSelectionnes.size())) + u" " +
             LoadResString(RS_ProfilsSelectionnes);
  titre += u" - " + LoadResString(RS_TypeProfil) + u" " + NomGenreProfil(genre);
  PanelTitreAutorisations->SetCaption(titre);
  // The sections of the kind, the current one kept selected.
  const auto rubriques = Rubriques();
  // The section is found again by its category and not by its row, as the same category may have
  // another row in another kind. If the new kind lacks it, row 0 is taken.
  int32_t rang = 0;
  for (size_t i = 0; i < rubriques.size(); ++i)
    if (rubriques[i].Categorie == FCategorieCourante) rang = static_cast<int32_t>(i);
  FDansSelection = true;
  ListeCategorie->SetContenuSimple(FContenuCategories.get(), static_cast<int32_t>(rubriques.size()), rang,
                                   TypeOptionsListeSelec{}, ListeCategorie->Width());
  FDansSelection = false;
  AfficherDeconnexionAutomatique();
}

// Rebuilds FProfilsSelectionnes from the selected rows. The first profile sets the kind; at the
// first one that differs, say GA_Admin then GA_Modif, the whole selection is dropped and the right
// panel says why.
void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSelection() {
  FProfilsSelectionnes.clear();
  // Removes the message left by an earlier refused selection.
  PanelDroit->SetShowCaption(false);
  bool premier = true;
  TypeGenreAutorisation genre = GA_Modif;
  for (const uint32_t profil : ProfilsDesLignesSelectionnees()) {
    const TypeGenreAutorisation celui = Groupe(profil).Autorisations;
    if (!premier && celui != genre) {
      FProfilsSelectionnes.clear();
      FDansSelection = true;
      ListeProfilsUtilisateurs->SetLignesSelectionnees({});
      FDansSelection = false;
      PanelDroit->SetCaption(LoadResString(RS_ProfilsPasMemeType));
      PanelDroit->SetShowCaption(true);
      break;
    }
    FProfilsSelectionnes.push_back(profil);
    genre = celui;
    premier = false;
  }
  // With nothing selected the refresh hides the details panel, which leaves the right panel's own
  // message in view, and no rights are loaded.
  if (FProfilsSelectionnes.empty()) {
    ActualiserProfils();
    return;
  }
  ActualiserProfils();
  const auto rubriques = Rubriques();
  const auto courante = std::find_if(rubriques.begin(), rubriques.end(), [this](const TypeRubriqueDroits& ARubrique) {
    return ARubrique.Categorie == FCategorieCourante;
  });
  // Keeps the user in the same section when moving from profile to profile, if the kind has it.
  // The selection is silent, so the next line loads the rights explicitly.
  SelectionnerRubrique(courante == rubriques.end() ? 0 : static_cast<int32_t>(courante - rubriques.begin()));
  ListeCategorieSurSelection();
}

// Loads the rights of the selected profiles for the chosen section. It stops early when none of
// these profiles is in the base any more, so callers that also need the list refreshed call
// ActualiserProfils themselves.
void TFicheProfilsUtilisateurs::ListeCategorieSurSelection() {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return;
  TXiGroupeUtilisateurs& groupes = *base->GetTable<TXiGroupeUtilisateurs>();
  if (std::none_of(FProfilsSelectionnes.begin(), FProfilsSelectionnes.end(),
                   [&groupes](uint32_t AProfil) { return groupes.ArticleExiste(AProfil); }))
    return;
  const TypeLignesSelec lignes = ListeCategorie->GetLignesSelectionnees();
  const auto rubriques = Rubriques();
  // No selected row, or a row outside the current sections, falls back to the first section. Each
  // kind must therefore have at least one.
  const int32_t rang = !lignes.empty() && lignes.front() >= 0 && static_cast<size_t>(lignes.front()) < rubriques.size()
                           ? lignes.front()
                           : 0;
  // Must be stored before ActualiserProfils, which selects the section again from this category
  // and would otherwise go back to the former one.
  FCategorieCourante = rubriques[static_cast<size_t>(rang)].Categorie;
  ActualiserProfils();
  // The contents are told which profiles they work on before a section is chosen. The section is
  // then chosen through the method of the kind, because a row only has a meaning within that
  // kind's sections.
  FContenuDroits->Configurer(FBase, FDroits, FProfilsSelectionnes, SuperAdministrateur());
  switch (GenrePremier()) {
    case GA_Admin: FContenuDroits->ChoisirRubriqueAdministration(rang); break;
    case GA_Modif: FContenuDroits->ChoisirRubriqueModification(rang); break;
    default: FContenuDroits->ChoisirRubriqueConsultation(rang); break;
  }
  ListeDroits->Actualiser(false);
}

// Number 0 creates a profile, any other renames it. False means the request was stopped before the
// service was called; true means it was attempted, even if the server refused and its message was
// shown.
bool TFicheProfilsUtilisateurs::EditerNomProfil(uint32_t AProfil, const String& ANom) {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return false;
  const uint32_t existant = base->GetTable<TXiGroupeUtilisateurs>()->NumeroGroupeDeNom(ANom);
  // Finding the name under the profile's own number is not a clash, so only another profile's name
  // stops the request.
  if (existant != 0 && existant != AProfil) {
    AfficherInformation(LoadResString(RS_CreationProfilImpossible) + kFinLigneProfils + kFinLigneProfils +
                            LoadResString(RS_ProfilExisteDeja),
                        u"");
    return false;
  }
  if (!ControleurPret()) return false;
  try {
    const Ref<IServiceGroupeUtilisateurs> service = ServiceBaseUTI<IServiceGroupeUtilisateurs>(base);
    if (AProfil == 0) {
      // Starts from an empty set of permissions in which a single kind of client is then allowed.
      // A new profile is always of the modification kind, with the default rights of that kind.
      TypeConnexionAutoriseeGenreClientMetier connexion{};
      connexion[GCM_Tabrix] = true;
      uint32_t cree = 0;
      service->Creer(GA_Modif, ANom, connexion, DroitsParDefautProfil(GA_Modif), cree);
    } else {
      service->ModifierNom(AProfil, ANom);
    }
  } catch (const Exception& e) {
    // The server's refusal is meant for the user; the refresh shows what the base holds.
    AfficherErreur(e.Message());
  }
  ActualiserProfils();
  return true;
}

// Applies a click in a kind column. Clicking the column already ticked does nothing, and the last
// administration profile keeps its kind so that one always remains.
void TFicheProfilsUtilisateurs::ChangerGenreProfil(uint32_t AProfil, int32_t AColonne) {
  TBaseXiUTI* base = Base();
  if (base == nullptr || AProfil == 0) return;
  const TypeGenreAutorisation nouveau = GenreDeColonne(AColonne);
  const TypeGroupeUtilisateurs groupe = Groupe(AProfil);
  if (groupe.Autorisations == nouveau) return;
  if (EstDernierProfilAdministration(AProfil)) {
    AfficherInformation(LoadResString(RS_AuMoinsUnProfilAdministration),
                        LoadResString(RS_TitreModificationProfilImpossible));
    return;
  }
  // A profile becomes an administration one only when no user is assigned to it. This also holds
  // for a super administrator, whom ListeProfilsUtilisateursSurRequeteModification lets through.
  if (nouveau == GA_Admin && !base->GetTable<TXiAffectationUtilisateur>()->AffectationsDuGroupe(AProfil).empty()) {
    AfficherInformation(LoadResString(RS_EnleverUtilisateursAvantAdministration),
                        LoadResString(RS_TitreModificationProfilImpossible));
    return;
  }
  if (!ControleurPret()) return;
  try {
    const Ref<IServiceGroupeUtilisateurs> service = ServiceBaseUTI<IServiceGroupeUtilisateurs>(base);
    service->ModifierAutorisation(AProfil, nouveau);
    // The rights of the former kind are replaced by the defaults of the new one. If changing the
    // kind raised an error, this line is not reached and the rights stay as they were.
    service->ModifierDroits(AProfil, DroitsParDefautProfil(nouveau));
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
  PremiereRubrique();
  // Needed besides the line above, which stops before refreshing the list when no existing profile
  // is selected.
  ActualiserProfils();
}

// A super administrator may change any profile; others only one without assigned users, and they
// are told so here. Callers just stop on false, with no message of their own.
bool TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurRequeteModification(uint32_t AProfil) {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return false;
  if (SuperAdministrateur() || base->GetTable<TXiAffectationUtilisateur>()->GroupeSansAffectation(AProfil)) return true;
  AfficherInformation(LoadResString(RS_ProfilAvecUtilisateursAffectes),
                      LoadResString(RS_TitreModificationProfilImpossible));
  return false;
}

// Takes the last administration profile out of the request and goes on with the others. With three
// profiles, one of them that last one and one of the others in use, the question recalls the rule,
// then says that 1 of the 2 to delete has users.
void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSuppression(const std::vector<uint32_t>& AProfils) {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return;
  TXiAffectationUtilisateur& affectations = *base->GetTable<TXiAffectationUtilisateur>();
  std::vector<uint32_t> aSupprimer;
  bool dernierAdministrationExclu = false;
  int32_t avecUtilisateurs = 0;
  for (const uint32_t profil : AProfils) {
    if (EstDernierProfilAdministration(profil)) {
      dernierAdministrationExclu = true;
      continue;
    }
    aSupprimer.push_back(profil);
    if (!affectations.GroupeSansAffectation(profil)) ++avecUtilisateurs;
  }
  if (aSupprimer.empty()) {
    AfficherInformation(LoadResString(RS_DernierProfilAdministration), u"");
    return;
  }
  String question;
  if (dernierAdministrationExclu) question = LoadResString(RS_DernierProfilAdministration) + kFinLigneProfils;
  if (avecUtilisateurs == 0)
    question += LoadResString(RS_ConfirmezSuppressionProfils);
  else if (aSupprimer.size() == 1)
    question += LoadResString(RS_UtilisateursDansProfilSelectionne) + kFinLigneProfils +
                LoadResString(RS_ConfirmezSuppressionProfils);
  else
    question += Format(LoadResString(RS_UtilisateursDansProfilsSelectionnes_DD),
                       {avecUtilisateurs, static_cast<int32_t>(aSupprimer.size())}) +
                kFinLigneProfils + LoadResString(RS_ConfirmezSuppressionProfils);
  if (PoserQuestionOuiNon(question) != mrYes) return;
  if (!ControleurPret()) return;
  try {
    // Sent as one call that asks the server to continue after an error, so one refused profile
    // need not stop the others.
    ServiceBaseUTI<IServiceGroupeUtilisateurs>(base)->SupprimerTableau(aSupprimer, OOT_ContinuerSiErreur);
  } catch (const Exception&) {
    // The refresh shows what the server kept.
  }
  // Cleared before the refresh, so that the page comes back with no row selected and the details
  // hidden.
  FProfilsSelectionnes.clear();
  SelectionnerProfils({});
  ActualiserProfils();
}

void TFicheProfilsUtilisateurs::SurMenuPopupProfils(TPopupMenu& AMenu) {
  AMenu.Items().Clear();
  // The cell being edited is closed before the entries are added. If that is refused the menu
  // stays empty, and no command can act on a list still being edited.
  if (!TSingletonGestionSaisies::SortirSiEnSaisie(false)) return;
  // An entry without a handler becomes a separator: "-" is the caption that the VCL draws as a
  // line.
  const auto ajouter = [&AMenu](StringView ACaption, TNotifyEvent AOnClick) {
    TMenuItem& item = AMenu.Items().Add(std::make_unique<TMenuItem>(nullptr));
    item.SetCaption(ACaption);
    if (AOnClick)
      item.OnClick = std::move(AOnClick);
    else
      item.SetTag(kTagSeparateur);
  };
  ajouter(LoadResString(RS_TouteSelectionProfils), [this](TComponent&) {
    ListeProfilsUtilisateurs->Grille().SelectionnerTout();
    // Called directly after the grid's selection, so that FProfilsSelectionnes and the rights
    // follow the rows just selected.
    ListeProfilsUtilisateursSurSelection();
  });
  ajouter(LoadResString(RS_DupliquerProfils), [this](TComponent&) { DupliquerSelection(); });
  ajouter(u"-", nullptr);
  ajouter(LoadResString(RS_TransformerProfils), [this](TComponent&) { TransformerSelection(); });
  ajouter(u"-", nullptr);
  ajouter(LoadResString(RS_SupprimerSelectionProfils),
          [this](TComponent&) { ListeProfilsUtilisateursSurSuppression(ProfilsDesLignesSelectionnees()); });
}

// Duplicates the selected profiles and leaves the copies selected, ready to be renamed or changed.
// After a refusal or an error there are no new numbers, so no row is selected at the end.
void TFicheProfilsUtilisateurs::DupliquerSelection() {
  TBaseXiUTI* base = Base();
  if (base == nullptr || !ControleurPret()) return;
  const std::vector<uint32_t> profils = ProfilsDesLignesSelectionnees();
  std::vector<uint32_t> nouveaux;
  if (!profils.empty() && PoserQuestionOuiNon(LoadResString(RS_ConfirmezDuplicationSelection)) == mrYes) {
    try {
      ServiceBaseUTI<IServiceGroupeUtilisateurs>(base)->DupliquerTableau(profils, nouveaux, OOT_ContinuerSiErreur);
    } catch (const Exception&) {
      nouveaux.clear();
    }
  }
  // The table must be filled before SelectionnerProfils, which looks the new numbers up in it and
  // would not find the copies otherwise.
  FContenuProfils->GetTable().Remplir();
  ListeProfilsUtilisateurs->Actualiser(false);
  SelectionnerProfils(nouveaux);
  ListeProfilsUtilisateursSurSelection();
  ActualiserProfils();
}

// Gives one chosen kind to every selected profile, leaving aside the last administration profile.
// Closing the choice writes nothing, but the page is still refreshed.
void TFicheProfilsUtilisateurs::TransformerSelection() {
  TBaseXiUTI* base = Base();
  if (base == nullptr || !ControleurPret()) return;
  std::vector<uint32_t> candidats;
  for (const uint32_t profil : FProfilsSelectionnes)
    if (!EstDernierProfilAdministration(profil)) candidats.push_back(profil);
  if (candidats.empty()) {
    AfficherInformation(LoadResString(RS_ToujoursUnProfilAdministration),
                        LoadResString(RS_TitreModificationProfilImpossible));
    return;
  }
  TypeGenreAutorisation genre = GA_Modif;
  if (ChoisirGenreAutorisation(genre)) {
    String erreurs;
    for (const uint32_t profil : candidats) {
      // Each profile has its own try, so a refusal for one does not stop the next. The messages
      // are gathered one per line and shown once at the end.
      try {
        const Ref<IServiceGroupeUtilisateurs> service = ServiceBaseUTI<IServiceGroupeUtilisateurs>(base);
        service->ModifierAutorisation(profil, genre);
        service->ModifierDroits(profil, DroitsParDefautProfil(genre));
      } catch (const Exception& e) {
        if (!erreurs.empty()) erreurs += kFinLigneProfils;
        erreurs += e.Message();
      }
    }
    if (!erreurs.empty()) AfficherErreur(erreurs);
  }
  PremiereRubrique();
  ActualiserProfils();
}

// Sums up the options of the selected profiles in one box and one field. The profiles that cannot
// be read are not counted, so they do not make the box look mixed.
void TFicheProfilsUtilisateurs::AfficherDeconnexionAutomatique() {
  TBaseXiUTI* base = Base();
  if (base == nullptr) return;
  TXiGroupeUtilisateurs& groupes = *base->GetTable<TXiGroupeUtilisateurs>();
  int32_t actives = 0;
  int32_t lus = 0;
  bool delaisEgaux = true;
  uint32_t delai = 0;
  for (const uint32_t profil : FProfilsSelectionnes) {
    TypeGroupeUtilisateurs groupe;
    if (!groupes.LireGroupe(profil, groupe)) continue;
    // Each delay is compared with the one read before it: 600, 600, 900 is found unequal at the
    // third. The test on lus keeps the first from being compared with the starting 0.
    if (lus > 0 && groupe.DelaiDeconnexion != delai) delaisEgaux = false;
    delai = groupe.DelaiDeconnexion;
    if (groupe.DeconnexionAuto) ++actives;
    ++lus;
  }
  // With three profiles read, 0 active gives an empty box, 3 a ticked one, and 1 or 2 a grayed
  // one. When none could be read the box is empty.
  const TCheckBoxState etat = actives == 0 ? cbUnchecked : actives == lus ? cbChecked : cbGrayed;
  // Changing the state by code may raise the box's click event. The flag makes
  // CBDeconnexionAutomatiqueClick return at once, without which showing the options would write
  // them back to the base.
  FMiseAJour = true;
  CBDeconnexionAutomatique->SetAllowGrayed(etat == cbGrayed);
  CBDeconnexionAutomatique->SetState(etat);
  FMiseAJour = false;
  EditDelaiDeconnexion->SetEnabled(etat == cbChecked);
  // The base holds seconds and the field shows whole minutes: 600 gives 10, and 90 gives 1.
  // Unequal delays show a text instead of a number.
  EditDelaiDeconnexion->SetCaption(delaisEgaux ? IntToStr(static_cast<int32_t>(delai / 60))
                                               : LoadResString(RS_DelaisDifferents));
}

// Writes the box's new state to each selected profile. Each profile's delay is read again and sent
// back unchanged, so profiles with different delays keep them.
void TFicheProfilsUtilisateurs::CBDeconnexionAutomatiqueClick() {
  if (FMiseAJour) return;
  TBaseXiUTI* base = Base();
  if (base == nullptr) return;
  if (ControleurPret()) {
    const bool active = CBDeconnexionAutomatique->State() == cbChecked;
    for (const uint32_t profil : FProfilsSelectionnes) {
      TypeGroupeUtilisateurs groupe;
      if (!base->GetTable<TXiGroupeUtilisateurs>()->LireGroupe(profil, groupe)) continue;
      try {
        ServiceBaseUTI<IServiceGroupeUtilisateurs>(base)->ModifierOptionsDeconnexionAutomatique(
            profil, active, groupe.DelaiDeconnexion);
      } catch (const Exception&) {
        // The refresh shows what the server kept.
      }
    }
  }
  // Also done when the controller was not ready or a write failed: the box, already changed by the
  // click, returns to what the base holds.
  AfficherDeconnexionAutomatique();
}

// Makes the end of the sentence act like the box itself; the label writes nothing on its own.
void TFicheProfilsUtilisateurs::LabelFinDeconnexionAutomatiqueClick() {
  CBDeconnexionAutomatique->SetChecked(!CBDeconnexionAutomatique->Checked());
}

// The entry starts from the first selected profile's delay in minutes, accepts 0 to 9999, and
// writes nothing if it is given up.
void TFicheProfilsUtilisateurs::EditDelaiDeconnexionEdit() {
  if (FProfilsSelectionnes.empty()) return;
  int minutes = static_cast<int>(Groupe(FProfilsSelectionnes.front()).DelaiDeconnexion / 60);
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirEntierSurControle(EditDelaiDeconnexion, false, 0, 9999, true, false, ToucheValidationEntreeTabulation,
                               touche, minutes, false, u""))
    return;
  AppliquerDelaiDeconnexion(minutes);
}

void TFicheProfilsUtilisateurs::AppliquerDelaiDeconnexion(int32_t AMinutes) {
  TBaseXiUTI* base = Base();
  if (base == nullptr || FProfilsSelectionnes.empty() || !ControleurPret()) return;
  // One activation state is sent for all, taken from the first profile. The field is enabled only
  // when the box is fully ticked, that is when the profiles agree on it.
  const bool active = Groupe(FProfilsSelectionnes.front()).DeconnexionAuto;
  for (const uint32_t profil : FProfilsSelectionnes) {
    try {
      // Minutes are turned back into seconds: 15 gives 900, and the largest entry, 9999, gives
      // 599940, far below the limit of the type.
      ServiceBaseUTI<IServiceGroupeUtilisateurs>(base)->ModifierOptionsDeconnexionAutomatique(
          profil, active, static_cast<uint32_t>(AMinutes) * 60);
    } catch (const Exception&) {
      // The refresh shows what the server kept.
    }
  }
  EditDelaiDeconnexion->SetCaption(IntToStr(AMinutes));
}

}  // namespace orv
