/*
 * Provides the windows in which a country, region or town is chosen, and in which these lists are
 * also edited. The choosing functions build a content over the table's name index and pass it to
 * Choisir, which runs the window and turns the selected row into a record number, 0 for "none".
 * The template base holds what the three share: text entry, duplicate checks and deletion. It
 * reaches the fields through Champ and the stored values through NumeroDeValeur, so a derived
 * content mainly describes its columns and its service. Reads come from the local tables; writes
 * go through the services.
 */
#include "screens/utilisateurs/FicheCP_SelecReferencesBU.h"

#include <type_traits>

#include "database/tables/ExceptionArticleInexistant.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/results/Resultat.h"
#include "foundation/text/TypesUtiles.h"
#include "foundation/time/GroupementMilliers.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Format.h"
#include "screens/utilisateurs/Chaines_ReferencesBU.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/inputs/KBChampsSaisie.h"

namespace orv {

namespace {

// Length limits for typed text: the country code has its own, while names and nationalities share
// the second.
constexpr int32_t kLongueurCode = 3;
constexpr int32_t kLongueurNomReference = 30;

// The order of the texts matters, as they are matched by position. The false says that the "all in
// use" message for countries takes no number; the true of the other two has the number of selected
// rows formatted into it.
const TypeTextesReferencesBU kTextesPays{RS_TitrePays, RS_AucunPays,           RS_PaysDejaDansListe, RS_PaysUtilises,
                                         false,        RS_SeulsPaysInutilises, RS_PaysConserve,      RS_PaysConserves};
const TypeTextesReferencesBU kTextesRegions{RS_TitreRegions,
                                            RS_AucuneRegion,
                                            RS_RegionDejaDansListe,
                                            RS_RegionsUtilisees,
                                            true,
                                            RS_SeulesRegionsInutilisees,
                                            RS_RegionConservee,
                                            RS_RegionsConservees};
const TypeTextesReferencesBU kTextesVilles{
    RS_TitreVilles,    RS_AucuneVille,     RS_VilleDejaDansListe, RS_VillesUtilisees, true, RS_SeulesVillesInutilisees,
    RS_VilleConservee, RS_VillesConservees};

// Reads a record that has to exist. One deleted in the meantime raises EExceptionArticleInexistant
// instead of handing back blank fields.
template <class T>
T LireExistant(TCustomXi& ATable, uint32_t ANumero) {
  T contenu{};
  if (!ATable.LireArticle(ANumero, &contenu)) throw EExceptionArticleInexistant(&ATable, ANumero);
  return contenu;
}

// The window over AContenu: its columns editable and entered in order when a row is created.
template <class T>
bool Choisir(TContenuSelecReferencesBU<T>& AContenu, const std::vector<int32_t>& ALargeurs, uint32_t& ANumero) {
  // The window is freed by hand on both ways out: in the catch block when something throws, and
  // after the normal end. Any early return added between them would have to free it as well.
  TKBSelec& fenetre = TKBSelec::Create(AContenu.Textes().Titre, nullptr);
  TModalResult resultat = mrNone;
  try {
    std::vector<int32_t> colonnes;
    // One column per width: {50, 150, 150} gives columns 0, 1 and 2.
    for (int32_t c = 0; c < static_cast<int32_t>(ALargeurs.size()); ++c) colonnes.push_back(c);
    TListeSelec& liste = fenetre.Liste();
    // Set before the columns, which take their editability when they are created.
    liste.SetColonnesEditables(colonnes, colonnes);
    liste.SetColonnes(colonnes, ALargeurs, {}, {});
    liste.SetNombreLignesFixes(1);
    resultat =
        fenetre.Executer(&AContenu, TypeOptionsSelec{cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable},
                         TypeOptionsListeSelec{cSelecAvecMultiSelection, cSelecAvecLigneNouveau, cSelecEditableCrayon,
                                               cSelecSupprPoubelle, cSelecSupprAvecInfoFantome});
  } catch (...) {
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
  if (resultat != mrOk) return false;
  // The choice is read from AContenu, which belongs to the caller and outlives the window freed
  // above.
  const std::vector<uint32_t> choisis = AContenu.GetArticlesChoisis();
  // A record gives its number and the fixed "none" row gives 0. When neither is reported, ANumero
  // keeps its value although the result is true, which callers notice by comparing it with the old
  // number.
  if (!choisis.empty())
    ANumero = choisis.front();
  else if (!AContenu.GetLignesFixesChoisies().empty())
    ANumero = 0;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// What the three windows share

template <class T>
TContenuSelecReferencesBU<T>::TContenuSelecReferencesBU(TBaseXiUTI& ABase, TIndexComparaison_* AIndexNom,
                                                        uint32_t ANumero, const TypeTextesReferencesBU& ATextes)
    : TContenuSelecXiEditable<T>(false, TContenuSelecXi::SurIndex{}, AIndexNom,
                                 ANumero != 0 ? std::vector<uint32_t>{ANumero} : std::vector<uint32_t>{}),
      FBase(ABase),
      FTextes(ATextes) {
  // Adds the "none" row, the one Choisir translates into 0. An ANumero of 0 starts with no record
  // preselected.
  this->SetLignesFixes({String(ATextes.Aucun)}, {}, false);
}

template <class T>
String TContenuSelecReferencesBU<T>::GetTexteColonne(uint32_t, const T& AContenu, int32_t AColonne) {
  // Champ returns a writable pointer because SaisirCellule stores through it, so the read-only
  // record has to be copied here.
  T copie = AContenu;
  int32_t longueur = 0;
  const String* champ = Champ(copie, AColonne, longueur);
  return champ != nullptr ? *champ : String();
}

// Names the record in ALibelle when a single row is to be deleted. Several rows are accepted with
// an empty label, leaving the sorting out to ConfirmerSuppression; a row without record, or whose
// record can't be read, is refused.
template <class T>
bool TContenuSelecReferencesBU<T>::PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& ALibelle) {
  ALibelle.clear();
  if (ALignes.size() != 1) return true;
  uint32_t numero = 0;
  T contenu{};
  if (!this->ArticleDeLigne(ALignes.front(), numero) || !this->GetXi()->LireArticle(numero, &contenu)) return false;
  int32_t longueur = 0;
  const String* nom = Champ(contenu, ColonneNom(), longueur);
  ALibelle = nom != nullptr ? *nom : String();
  return true;
}

// Deletes the selected records that nothing uses, after a question, then reports those that are
// still there. The result is true when the service call went through without an exception, even if
// some records were kept, and false when nothing was deletable, the user declined or the call
// failed.
template <class T>
bool TContenuSelecReferencesBU<T>::ConfirmerSuppression(TListeSelec&, const TypeLignesSelec& ALignes) {
  std::vector<uint32_t> supprimables;
  for (const int32_t ligne : ALignes) {
    uint32_t numero = 0;
    // Rows that stand for no record, such as "none", drop out here together with the records in
    // use.
    if (this->ArticleDeLigne(ligne, numero) && this->GetXi()->SuppressionAutorisee(numero))
      supprimables.push_back(numero);
  }
  const String titre = LoadResString(RS_TitreSuppressionImpossibleReference);
  if (supprimables.empty()) {
    const String texte = LoadResString(FTextes.RienSupprimable);
    // The number shown is that of the selected rows, all of them refused at this point.
    AfficherErreurAvecTitre(
        FTextes.AvecNombre ? Format(texte, {FormaterEntierAvecSeparateurMilliers(static_cast<int64_t>(ALignes.size()))})
                           : texte,
        titre);
    return false;
  }
  // The plain question is asked when the whole selection can go. With 5 rows selected and 3
  // unused, the other text announces that just 3 will be deleted.
  const String question =
      supprimables.size() == ALignes.size()
          ? LoadResString(RS_ConfirmezCetteSuppression)
          : Format(LoadResString(FTextes.SeulsInutilises),
                   {FormaterEntierAvecSeparateurMilliers(static_cast<int64_t>(supprimables.size()))});
  if (PoserQuestionOuiNon(question) != mrYes) return false;
  bool supprime = false;
  try {
    SupprimerSurServeur(supprimables);
    supprime = true;
  } catch (const Exception& e) {
    // Shown without leaving: the count below still tells what became of the records.
    AfficherErreur(e.Message());
  }
  // The deletion continues past errors, so its normal end doesn't prove that the records are gone.
  // Reading them again does: a record that can still be read was kept.
  int64_t restants = 0;
  for (const uint32_t numero : supprimables) {
    T contenu{};
    if (this->GetXi()->LireArticle(numero, &contenu)) ++restants;
  }
  if (restants > 0) {
    // For a single record the message stands alone; otherwise it starts with a fraction, so 2 kept
    // out of 12 gives "2/12" before the text.
    AfficherErreurAvecTitre(supprimables.size() == 1
                                ? LoadResString(FTextes.UnConserve)
                                : FormaterEntierAvecSeparateurMilliers(restants) + u"/" +
                                      FormaterEntierAvecSeparateurMilliers(static_cast<int64_t>(supprimables.size())) +
                                      u" " + LoadResString(FTextes.PlusieursConserves),
                            titre);
  }
  return supprime;
}

// Several rows can be selected in order to delete them, but a choice needs exactly one, the "none"
// row included.
template <class T>
bool TContenuSelecReferencesBU<T>::EstValidable(TListeSelec&, const TypeLignesSelec& ASelectionnees,
                                                const TypeLignesSelec&) {
  return ASelectionnees.size() == 1;
}

// Edits one cell of the record in memory; the result is true when the text changed. Saving is left
// to CreerArticle, ValiderSaisieCellule or EnregistrerArticle.
template <class T>
bool TContenuSelecReferencesBU<T>::SaisirCellule(TListeSelec& AListe, TypeModeEditionSelec, int32_t AColonne, int32_t&,
                                                 T& AContenu) {
  int32_t longueur = 0;
  // Points into AContenu, so the assignment at the end updates the record itself; null means that
  // the column doesn't exist.
  String* champ = Champ(AContenu, AColonne, longueur);
  if (champ == nullptr) return false;
  String saisi = *champ;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteCellule(AListe.Grille(), longueur, true, false, ToucheValidationEntreeTabulation, touche, saisi))
    return false;
  saisi = String(Trim(saisi));
  // An empty text is refused like an unchanged one, so a name can be replaced but not cleared.
  if (saisi.empty() || saisi == *champ) return false;
  *champ = saisi;
  return true;
}

template <class T>
bool TContenuSelecReferencesBU<T>::GererExceptionEdition(int32_t, const Exception& AException) {
  // A refused or cancelled operation is presented as "already in the list", under the title for a
  // failed creation. Any other exception returns false and is left to the caller.
  if (dynamic_cast<const EOperationImpossibleCS*>(&AException) == nullptr &&
      dynamic_cast<const EResultatAnnulation*>(&AException) == nullptr)
    return false;
  AfficherErreurAvecTitre(LoadResString(FTextes.DejaDansListe), LoadResString(RS_TitreCreationImpossibleReference));
  return true;
}

// Tells whether another record already holds the value typed in AColonne, and shows the message
// itself, so callers just stop. With record 7 being edited, a value found on record 12 is refused;
// found on 7 itself it is accepted. A result of 0 means that nobody has it, or that the column
// isn't checked.
template <class T>
bool TContenuSelecReferencesBU<T>::DejaPris(uint32_t ANumero, const T& AContenu, int32_t AColonne) {
  T copie = AContenu;
  int32_t longueur = 0;
  const String* valeur = Champ(copie, AColonne, longueur);
  const uint32_t autre = valeur != nullptr ? NumeroDeValeur(AColonne, *valeur) : 0;
  if (autre == 0 || autre == ANumero) return false;
  AfficherErreurAvecTitre(LoadResString(FTextes.DejaDansListe), LoadResString(RS_TitreModificationImpossibleReference));
  return true;
}

// The member definitions are in this source file, so the types used elsewhere have to be
// instantiated here; a new kind of record needs its own line or it won't link.
template class TContenuSelecReferencesBU<TypePaysBU>;
template class TContenuSelecReferencesBU<TypeRegionBU>;
template class TContenuSelecReferencesBU<TypeVilleBU>;

// ---------------------------------------------------------------------------
// Countries

TContenuSelecPays::TContenuSelecPays(TBaseXiUTI& ABase, uint32_t ANumero)
    : TContenuSelecReferencesBU(ABase, ABase.GetTable<TXiPaysBU>()->FIndexNom, ANumero, kTextesPays) {}

String TContenuSelecPays::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  switch (AColonne) {
    case 0: return LoadResString(RS_ColonneCodePays);
    case 1: return LoadResString(RS_ColonneNomReference);
    case 2: return LoadResString(RS_ColonneNationalite);
    default: return {};
  }
}

// The single place that ties a column to a field: display, typing and duplicate checks all go
// through it. A new column also needs its title, its width in ChoisirPaysBU and its case in
// ValiderSaisieCellule.
String* TContenuSelecPays::Champ(TypePaysBU& AContenu, int32_t AColonne, int32_t& ALongueur) const {
  ALongueur = AColonne == 0 ? kLongueurCode : kLongueurNomReference;
  switch (AColonne) {
    case 0: return &AContenu.Code;
    case 1: return &AContenu.Nom;
    case 2: return &AContenu.Nationalite;
    default: return nullptr;
  }
}

void TContenuSelecPays::CreerArticle(const TypePaysBU& AContenu, uint32_t& ANumero) {
  // Cleared first, so a creation that throws doesn't leave an old number behind.
  ANumero = 0;
  // The service takes name, nationality, code, which is not the order of the columns.
  ServiceBaseUTI<IServicePaysBU>(&FBase)->Creer(AContenu.Nom, AContenu.Nationalite, AContenu.Code, ANumero);
}

// Saves one column of an existing country, and just when it differs from the stored record. The
// name and the nationality must be unique: DejaPris reports a conflict and the method returns
// without writing or throwing.
void TContenuSelecPays::ValiderSaisieCellule(uint32_t ANumero, const TypePaysBU& AContenu, int32_t AColonne) {
  const TypePaysBU stocke = LireExistant<TypePaysBU>(*GetXi(), ANumero);
  switch (AColonne) {
    case 0:
      // Two countries may share a code.
      if (AContenu.Code != stocke.Code) ServiceBaseUTI<IServicePaysBU>(&FBase)->ModifierCode(ANumero, AContenu.Code);
      break;
    case 1:
      if (DejaPris(ANumero, AContenu, 1)) return;
      if (AContenu.Nom != stocke.Nom) ServiceBaseUTI<IServicePaysBU>(&FBase)->ModifierNom(ANumero, AContenu.Nom);
      break;
    case 2:
      if (DejaPris(ANumero, AContenu, 2)) return;
      if (AContenu.Nationalite != stocke.Nationalite)
        ServiceBaseUTI<IServicePaysBU>(&FBase)->ModifierNationalite(ANumero, AContenu.Nationalite);
      break;
    default: break;
  }
}

void TContenuSelecPays::EnregistrerArticle(const TypePaysBU& AContenu, uint32_t ANumero, int32_t) {
  // Both unique columns are checked before the loop. Otherwise a valid code or name could be
  // written before the nationality turned out to be taken, leaving the country half saved.
  if (DejaPris(ANumero, AContenu, 1) || DejaPris(ANumero, AContenu, 2)) return;
  for (int32_t colonne = 0; colonne <= 2; ++colonne) ValiderSaisieCellule(ANumero, AContenu, colonne);
}

// Goes on after an error, so part of the list may remain; ConfirmerSuppression counts what is
// left.
Ref<IResultat> TContenuSelecPays::SupprimerSurServeur(const std::vector<uint32_t>& ANumeros) {
  return ServiceBaseUTI<IServicePaysBU>(&FBase)->SupprimerTableau(ANumeros, OOT_ContinuerSiErreur);
}

// Only the name and the nationality are looked up. The code gives 0, which DejaPris takes as free,
// and that is what lets two countries share one.
uint32_t TContenuSelecPays::NumeroDeValeur(int32_t AColonne, StringView AValeur) const {
  TXiPaysBU& pays = *FBase.GetTable<TXiPaysBU>();
  return AColonne == 1 ? pays.NumeroPaysDeNom(AValeur) : AColonne == 2 ? pays.NumeroPaysDeNationalite(AValeur) : 0;
}

// ---------------------------------------------------------------------------
// Regions and towns

template <class T, class TXi, class I>
TContenuSelecNomBU<T, TXi, I>::TContenuSelecNomBU(TBaseXiUTI& ABase, uint32_t ANumero,
                                                  const TypeTextesReferencesBU& ATextes)
    : TContenuSelecReferencesBU<T>(ABase, ABase.GetTable<TXi>()->FIndexNom, ANumero, ATextes) {}

// Regions and towns have a single column, their name.
template <class T, class TXi, class I>
String TContenuSelecNomBU<T, TXi, I>::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == 0 ? LoadResString(RS_ColonneNomReference) : String();
}

template <class T, class TXi, class I>
String* TContenuSelecNomBU<T, TXi, I>::Champ(T& AContenu, int32_t AColonne, int32_t& ALongueur) const {
  ALongueur = kLongueurNomReference;
  return AColonne == 0 ? &AContenu.Nom : nullptr;
}

template <class T, class TXi, class I>
void TContenuSelecNomBU<T, TXi, I>::CreerArticle(const T& AContenu, uint32_t& ANumero) {
  ANumero = 0;
  ServiceBaseUTI<I>(&this->FBase)->Creer(AContenu.Nom, ANumero);
}

// Renames without reading the stored record first, unlike the countries: SaisirCellule already
// returns false for an unchanged name. Other columns and names already taken are left without a
// write.
template <class T, class TXi, class I>
void TContenuSelecNomBU<T, TXi, I>::ValiderSaisieCellule(uint32_t ANumero, const T& AContenu, int32_t AColonne) {
  if (AColonne != 0 || this->DejaPris(ANumero, AContenu, 0)) return;
  ServiceBaseUTI<I>(&this->FBase)->ModifierNom(ANumero, AContenu.Nom);
}

template <class T, class TXi, class I>
Ref<IResultat> TContenuSelecNomBU<T, TXi, I>::SupprimerSurServeur(const std::vector<uint32_t>& ANumeros) {
  return ServiceBaseUTI<I>(&this->FBase)->SupprimerTableau(ANumeros, OOT_ContinuerSiErreur);
}

template <class T, class TXi, class I>
uint32_t TContenuSelecNomBU<T, TXi, I>::NumeroDeValeur(int32_t AColonne, StringView AValeur) const {
  if (AColonne != 0) return 0;
  TXi& table = *this->FBase.template GetTable<TXi>();
  // Each table offers the lookup of its own kind only. With if constexpr the other branch isn't
  // instantiated; an ordinary if would fail to compile for both tables.
  if constexpr (std::is_same_v<TXi, TXiRegionBU>)
    return table.NumeroRegionDeNom(AValeur);
  else
    return table.NumeroVilleDeNom(AValeur);
}

// As for the base class above, these are the two combinations that other source files can link
// against.
template class TContenuSelecNomBU<TypeRegionBU, TXiRegionBU, IServiceRegionBU>;
template class TContenuSelecNomBU<TypeVilleBU, TXiVilleBU, IServiceVilleBU>;

// ---------------------------------------------------------------------------
// The windows

bool ChoisirPaysBU(TBaseXiUTI& ABase, uint32_t& ANumero) {
  // Lives on the stack for the whole call, so Choisir can still read the choice after freeing its
  // window.
  TContenuSelecPays contenu(ABase, ANumero);
  // Widths of the code, name and nationality columns; their number also sets how many columns are
  // shown.
  return Choisir(contenu, {50, 150, 150}, ANumero);
}

bool ChoisirRegionBU(TBaseXiUTI& ABase, uint32_t& ANumero) {
  TContenuSelecRegionBU contenu(ABase, ANumero, kTextesRegions);
  return Choisir(contenu, {200}, ANumero);
}

bool ChoisirVilleBU(TBaseXiUTI& ABase, uint32_t& ANumero) {
  TContenuVilleBU contenu(ABase, ANumero, kTextesVilles);
  return Choisir(contenu, {200}, ANumero);
}

}  // namespace orv
