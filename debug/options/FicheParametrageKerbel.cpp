/*
 * Shows the options of one or more wrappers in a sortable list and lets a developer edit, reset,
 * save or delete them. The table copies each wrapper's texts into rows, the columns draw those
 * rows, and an edit goes from a column to the form, then to the wrapper, after which the row is
 * read again. Wrappers must be added before the form is shown, because showing it builds the rows.
 * Afterwards Redessiner brings order, visibility, row count and labels back in step. Live mode
 * owns its wrappers and frees itself on closing; the modal modes borrow theirs.
 */
#include "debug/options/FicheParametrageKerbel.h"

#include <algorithm>

#include "debug/options/Chaines_Parametrage.h"
#include "debug/options/FrameSaisieDiverse.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "shell/options/TestOptionsParametrables.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Where the editor's window placement is kept, under the user's "Windows" key.
constexpr StringView kCheminPlacementOptions = u"Debug";

struct TDefinitionColonne {
  StringView Titre;
  int32_t MaxCaracteres;
};
// Indexed by TypeColonneListe, so the entries must stay in the order of that enumeration.
constexpr TDefinitionColonne kColonnes[] = {{u"", 5},         {RS_ColIdentifiant, 250}, {RS_ColDescription, 500},
                                            {RS_ColType, 15}, {RS_ColValeur, 100},      {RS_ColDefaut, 10}};

// The enumeration name doubles as the column's name in the list. Finding a column and recognising
// the sorted one both compare against it, so they must go through this function too.
String NomColonne(parametrage::TypeColonneListe AColonne) {
  return GetEnumName(TypeInfo<parametrage::TypeColonneListe>(), AColonne);
}

template <class T>
int32_t Signe(T AA, T AB) {
  // Needs only "<", so it also orders booleans: false against true gives -1.
  return AA < AB ? -1 : AB < AA ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The rows

TTableAffOptions::TTableAffOptions() {
  // Fields are named as text and by position, with empty strings for the places left unused.
  // Renaming one of these fields in TypeOption means changing its text here as well.
  DeclarerChamps(u"FNumeroPere", u"", u"", u"FEstDeploye", u"FChampTri", u"FVisible");
}

// Needs FWrapper and FIdxWrapper already set. The identifier and default columns get no text here:
// their cells are drawn from FIdxWrapper and FDefault.
void TTableAffOptions::RemplirTextes(TypeOption& ALigne) {
  TOptionsWrapper& w = *ALigne.FWrapper;
  const int32_t i = ALigne.FIdxWrapper;
  ALigne.FInfos[colDesc] = w.GetDescription(i);
  ALigne.FInfos[colProp] = w.GetNomOption(i);
  ALigne.FInfos[colType] = w.GetNomType(i);
  ALigne.FInfos[colVal] = w.GetValeurTexte(i);
  ALigne.FDefault = w.EstValeurParDefaut(i);
}

// Drops the old rows, then adds the root, and each wrapper row followed by its options. If the
// root gets number 1 and a wrapper 2, that wrapper's options keep 2 in FPereBackup and have 2 as
// parent when grouped, 1 when flat.
void TTableAffOptions::ChargerWrappers(const std::vector<TOptionsWrapper*>& AWrappers) {
  Vider();
  // The root has no parent either, so EstLigneWrapper is true for it as well; code that must tell
  // them apart tests FRootCumul first.
  TypeOption racine;
  racine.FRootCumul = true;
  racine.FEstDeploye = true;
  FRacine = AjouterArticle(&racine);
  for (TOptionsWrapper* wrapper : AWrappers) {
    // Runs before the options are counted and their texts read.
    wrapper->Initialiser();
    TypeOption ligneWrapper;
    ligneWrapper.FVisible = true;
    ligneWrapper.FEstDeploye = true;
    ligneWrapper.FWrapper = wrapper;
    ligneWrapper.FInfos[colDesc] = wrapper->FNom;
    const uint32_t numeroWrapper = AjouterArticle(&ligneWrapper);
    for (int32_t i = 0; i < wrapper->NbOptions(); ++i) {
      TypeOption option;
      // Kept whatever the grouping: it lets SetGroupe find the wrapper row again, and its non-zero
      // value marks the row as an option.
      option.FPereBackup = numeroWrapper;
      option.FNumeroPere = FGroupe ? numeroWrapper : FRacine;
      option.FWrapper = wrapper;
      option.FIdxWrapper = i;
      RemplirTextes(option);
      AjouterArticle(&option);
    }
  }
  Actualiser();
}

void TTableAffOptions::Actualiser() {
  RecalculerVisibilite();
  ActualiserIndex();
}

// Changes a copy and hands it back to the table. The index is not rebuilt here, so a caller must
// follow with Actualiser for the row to move to its sorted place.
void TTableAffOptions::ActualiserOption(uint32_t ANumero) {
  const TypeOption* ligne = Contenu(ANumero);
  if (ligne == nullptr || ligne->EstLigneWrapper()) return;
  TypeOption copie = *ligne;
  RemplirTextes(copie);
  ModifierArticle(ANumero, &copie);
}

void TTableAffOptions::ReinitialiserOption(uint32_t ANumero) {
  const TypeOption* ligne = Contenu(ANumero);
  // Also stops the root, whose FWrapper is null.
  if (ligne == nullptr || ligne->EstLigneWrapper()) return;
  ligne->FWrapper->RetablirValeurParDefaut(ligne->FIdxWrapper);
  ActualiserOption(ANumero);
}

void TTableAffOptions::SetGroupe(bool AGroupe, bool ADeploye) {
  FGroupe = AGroupe;
  // The rule reads the grouping, which no record holds.
  InvaliderVisibilite();
  for (const uint32_t numero : GetNumeros()) {
    TypeOption copie = *Contenu(numero);
    // The root must stay expanded: with ADeploye false it would otherwise collapse, and the flat
    // list, whose options hang from it, would be empty.
    if (copie.FRootCumul) continue;
    if (copie.EstLigneWrapper())
      copie.FEstDeploye = ADeploye;
    else
      copie.FNumeroPere = AGroupe ? copie.FPereBackup : FRacine;
    ModifierArticle(numero, &copie);
  }
  Actualiser();
}

int32_t TTableAffOptions::NombreOptions() {
  // When flat, wrapper rows are hidden and the index holds options alone. When grouped, rows
  // without a parent, meaning the root and the wrappers, are left out of the count.
  if (!FGroupe) return NombreArticlesIndex();
  int32_t nombre = 0;
  for (const uint32_t numero : Numeros())
    if (Contenu(numero)->FNumeroPere != 0) ++nombre;
  return nombre;
}

void TTableAffOptions::SetColonneTri(parametrage::TypeColonneListe AColonne) {
  FColonneTri = AColonne;
  // Visibility does not depend on the sort column, so rebuilding the index is enough.
  ActualiserIndex();
}

bool TTableAffOptions::ArticleVisible(uint32_t ANumero) {
  const TypeOption* ligne = Contenu(ANumero);
  // Tested before the wrapper case, which would otherwise show the root when grouped.
  if (ligne == nullptr || ligne->FRootCumul) return false;
  if (ligne->EstLigneWrapper()) return FGroupe;
  // One rule serves both layouts: the parent is the wrapper row when grouped and the expanded root
  // when flat, so flat mode shows every option.
  const TypeOption* pere = Contenu(ligne->FNumeroPere);
  return pere != nullptr && pere->FEstDeploye;
}

bool TTableAffOptions::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TypeOption* ligne = Contenu(ANumero);
  // Only wrapper rows in grouped mode become group headings; for other rows AInfosCumul is left
  // untouched.
  if (!FGroupe || ligne == nullptr || ligne->FRootCumul || !ligne->EstLigneWrapper()) return false;
  AInfosCumul = TypeInfoCumul::CreateLevel(ligne->FEstDeploye, 1, 2, dcLigne);
  AInfosCumul.Texte = ligne->FInfos[colDesc];
  AInfosCumul.Initialized = true;
  return true;
}

int32_t TTableAffOptions::ComparerContenus(const TypeOption& AA, const TypeOption& AB) {
  int32_t resultat = 0;
  // Looks at AA alone, so it counts on AB being a wrapper row too.
  if (AA.EstLigneWrapper()) {
    // Wrappers by name, always ascending.
    ComparerTextesSansCasse(AA.FInfos[colDesc], AB.FInfos[colDesc], resultat);
    return resultat;
  }
  switch (FColonneTri) {
    case colId: resultat = Signe(AA.FIdxWrapper, AB.FIdxWrapper); break;
    // Before the sort direction is applied, changed options (false) come ahead of those at their
    // default (true).
    case colDefault: resultat = Signe(AA.FDefault, AB.FDefault); break;
    default: ComparerTextesSansCasse(AA.FInfos[FColonneTri], AB.FInfos[FColonneTri], resultat); break;
  }
  // The direction of the single sort key is applied here, which the wrapper branch above has
  // already bypassed.
  return resultat * SensTri(1);
}

// ---------------------------------------------------------------------------
// Columns

TInfoColonneOption::TInfoColonneOption(parametrage::TypeColonneListe AType, TTableAffOptions* ATable,
                                       TKBFicheParametrageKerbel* AFiche)
    : TInfoColonne(NomColonne(AType), 25), FType(AType), FTableAffOptions(ATable), FFiche(AFiche) {
  DefinirTitres(u"", LoadResString(kColonnes[AType].Titre));
  NombreMaxChar = kColonnes[AType].MaxCaracteres;
  FEditable = true;
}

bool TInfoColonneOption::GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) {
  const TypeOption* ligne = FTableAffOptions->Contenu(AArticle);
  // Wrapper rows have no ordinary cells; their text comes from CompleterInfosCumul.
  if (ligne == nullptr || ligne->EstLigneWrapper()) return false;
  switch (FType) {
    // The index counts from zero and is shown from one: option 0 reads "1".
    case colId: AInfos.CreateStd(IntToStr(ligne->FIdxWrapper + 1), taRightJustify); break;
    case colDefault:
      if (ligne->FDefault)
        AInfos.CreateImage(u"CocheVerte", taCenter, u"", taVerticalCenter);
      else
        AInfos.CreateStd(u"");
      break;
    default:
      AInfos.CreateStd(ligne->FInfos[FType]);
      // Bold text marks an option whose value differs from its default.
      if (!ligne->FDefault) AInfos.SetFontStyle(TFontStyles{fsBold});
      break;
  }
  // The alternate shades start again under each parent.
  const int32_t rang = FTableAffOptions->RangArticle(AArticle);
  const int32_t rangPere = FTableAffOptions->RangArticle(ligne->FNumeroPere);
  // With the parent at rank 4, options at ranks 5, 6 and 7 give 1, 2 and 3, so the first and third
  // are shaded whatever came before the group.
  AInfos.Alterne = (rang - rangPere) % 2 != 0;
  return true;
}

bool TInfoColonneOption::CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul&, TypeInfosCell& AInfos) {
  const TypeOption* ligne = FTableAffOptions->Contenu(AArticle);
  if (ligne == nullptr) return false;
  AInfos.CreateStd(ligne->FInfos[colDesc]);
  return true;
}

// Sends the edit to the form instead of letting the list go on with its own. Any column but the
// default mark leads to editing the option's value.
bool TInfoColonneOption::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&, bool& AContinuer) {
  AContinuer = false;
  // Turns a grid row into a data row counted from 1: with two fixed rows, grid row 2 gives 1. A
  // fixed row gives 0 or less, for which ArticleDeLigne returns 0.
  const uint32_t article = FFiche->ArticleDeLigne(ARow - Liste()->FixedRows() + 1);
  if (article != 0) FFiche->EditerOption(article, FType);
  return true;
}

// ---------------------------------------------------------------------------
// The value dialog of the form's wrappers

class TKBFicheParametrageKerbel::TSaisie : public TObjetInterfacable, public IOptionSaisiesDiverses {
  ORV_CLASSE(TKBFicheParametrageKerbel::TSaisie, TObjetInterfacable, IOptionSaisiesDiverses)
public:
  explicit TSaisie(TKBFicheParametrageKerbel* AFiche) : TObjetInterfacable(true), FFiche(AFiche) {}
  bool SaisirValeur(TypeValeurProp& AValeur, StringView ATitre, TForm*, const std::vector<String>& AListeEnum,
                    int32_t AMinEnum) override {
    // A wrapper can hold a reference to this object for longer than the form exists; once
    // detached, the request is refused instead of reaching a destroyed form.
    if (FFiche == nullptr) return false;
    return SaisirValeurProp(FFiche->GetKBSkinData(), AValeur, ATitre, FFiche, AListeEnum, AMinEnum);
  }
  void Detacher() { FFiche = nullptr; }

private:
  TKBFicheParametrageKerbel* FFiche;
};

// ---------------------------------------------------------------------------
// The form

namespace {

// The form is the component owner, while AParent only decides where the button is displayed.
TKBButton& Bouton(TKBSkinForm& AFiche, TWinControl& AParent, TAlign AAlign, int32_t ALargeur, StringView ACaption) {
  TKBButton& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&AParent);
  bouton.SetAlign(AAlign);
  bouton.SetWidth(ALargeur);
  bouton.SetCaption(LoadResString(ACaption));
  return bouton;
}

TKBSkinPanel& Bande(TKBSkinForm& AFiche) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  panneau.SetAlign(alBottom);
  panneau.SetHeight(26);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  return panneau;
}

}  // namespace

// Builds the controls in code, with no form resource, then connects the list to the table, adds
// the columns and sets the handlers. No rows exist yet: Charger creates them when the form is
// shown.
TKBFicheParametrageKerbel::TKBFicheParametrageKerbel(TComponent* AOwner, StringView ACaption, TKBSkinData* ASkinData,
                                                     bool ADemo, bool AListes, bool ALive)
    : TKBSkinForm(AOwner, SansRessource{}, ACaption.empty() ? LoadResString(RS_TitreParametrage) : String(ACaption), 1),
      FTable(std::make_unique<TTableAffOptions>()),
      FSaisie(Creer<TSaisie>(this)),
      FLive(ALive),
      FListes(AListes) {
  if (ASkinData != nullptr) SetKBSkinData(ASkinData);
  DefinirTailleClient(*this, 1167, 624);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetResizeable(true);
  SetMaximiser(true);
  Padding().SetBounds(3, 3, 3, 3);
  SetPosition(poOwnerFormCenter);

  PanelBouton = &Bande(*this);
  BtnFermer = &Bouton(*this, *PanelBouton, alRight, 69, RS_Ok);
  BtnFermer->SetModalResult(mrOk);
  // In a modal dialog the button's modal result closes the window. The live window is not modal,
  // so it has to be closed explicitly.
  BtnFermer->OnClick = [this](TComponent&) {
    if (FLive) Close();
  };
  BtnAnnuler = &Bouton(*this, *PanelBouton, alRight, 69, RS_AnnulerParametrage);
  BtnAnnuler->SetModalResult(mrCancel);
  BtnDemo = &Bouton(*this, *PanelBouton, alLeft, 70, RS_Exemple);
  BtnDemo->SetVisible(ADemo);
  BtnDemo->OnClick = [this](TComponent&) { BtnDemoClick(); };
  PanelValeursParDefaut = &Bande(*this);
  BtnValeursParDefaut = &Bouton(*this, *PanelValeursParDefaut, alLeft, 256, RS_ValeursParDefautDeployes);
  BtnValeursParDefaut->OnClick = [this](TComponent&) { BtnValeursParDefautClick(); };
  BtnSave = &Bouton(*this, *PanelValeursParDefaut, alLeft, 93, RS_Sauvegarder);
  BtnSave->SetHint(LoadResString(RS_SauvegarderOptions));
  BtnSave->OnClick = [this](TComponent&) { BtnSaveClick(); };
  BtnDelete = &Bouton(*this, *PanelValeursParDefaut, alLeft, 140, RS_SupprimerSauvegarde);
  // The same hint as the save button's, as the system has it.
  BtnDelete->SetHint(LoadResString(RS_SauvegarderOptions));
  BtnDelete->OnClick = [this](TComponent&) { BtnDeleteClick(); };

  PopUpListe = &Creer<TKBPopupMenu>(*this);
  PopUpListe->AjouterItem(LoadResString(RS_ValeurParDefaut), [this](TComponent&) { CmdValeurParDefautClick(); });

  ListeParam = CreerSkinListe<TKBSkinListe>(this);
  ListeParam->SetParent(this);
  ListeParam->SetAlign(alClient);
  TKerbelListe& liste = ListeParam->Liste();
  liste.SetFixedCols(0);
  liste.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecModification});
  liste.SetOptions(
      TListOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goThumbTracking});
  ListeParam->SetPopupMenuListe(PopUpListe);
  ListeParam->SetAvecBouton(bDeploiement, true);
  ListeParam->SetAvecBouton(bRecherche, true);
  // One sort key and one grouping level: the table's SensTri(1) and the cursor number 1 used below
  // rely on this.
  ListeParam->SetNombreTris(1);
  ListeParam->SetNombreNiveaux(1);
  ListeParam->SetNiveauCourant(1);
  ListeParam->SetInterfaceurListe(Ref<IInterfaceurListe>(FTable->Interfaceur().get()));
  for (int c = colId; c <= colDefault; ++c)
    ListeParam->AjouterColonne(
        CreerColonne<TInfoColonneOption>(static_cast<parametrage::TypeColonneListe>(c), FTable.get(), this));
  ListeParam->AppliquerColonnes();
  // colProp is 1 and columns here count from 1, so this marks column 2. It must agree with the
  // table's initial FColonneTri, also colProp, or the marked column would not be the one sorted.
  ListeParam->GetCurseurTri(1).Placer(colProp + 1, 1);
  ListeParam->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ListeParamSurTrierColonnes();
  };
  ListeParam->OnBoutonNiveauClick = [this](TComponent&) { ListeParamBoutonNiveauClick(); };
  ListeParam->OnAfficherInfos = [this](TComponent&) { ActualiserLibelles(); };
  // Restricts selection to option rows, so resetting the selection does not meet wrapper headings.
  ListeParam->SurRequeteSelectionEvt = [this](TComponent&, const TListCoord& ACellule) {
    const TypeOption* ligne = FTable->Contenu(ArticleDeLigne(ACellule.Y - ListeParam->Liste().FixedRows() + 1));
    return ligne != nullptr && !ligne->EstLigneWrapper();
  };
  // The hint is the option's description, or the wrapper's name on a heading, since both are
  // stored under colDesc.
  ListeParam->SurAccederHintEvt = [this](TComponent&, int32_t, int32_t ARow, StringView, int32_t&) {
    const TypeOption* ligne = FTable->Contenu(ArticleDeLigne(ARow - ListeParam->Liste().FixedRows() + 1));
    return ligne != nullptr ? ligne->FInfos[colDesc] : String();
  };
}

TKBFicheParametrageKerbel::~TKBFicheParametrageKerbel() {
  // The dialog object is detached first, because references to it may remain elsewhere. Borrowed
  // wrappers must still exist at this point; owned ones do, as members are destroyed after this
  // body.
  FSaisie->Detacher();
  for (TOptionsWrapper* wrapper : FWrappers)
    if (wrapper->FSaisie.get() == FSaisie.get()) wrapper->FSaisie = Ref<IOptionSaisiesDiverses>();
  // FTable is destroyed with the members, before the base class and the controls it holds, so the
  // list must let go of the table now.
  if (ListeParam != nullptr) ListeParam->SetInterfaceurListe(Ref<IInterfaceurListe>());
}

// Must come before the form is shown. In live mode the pointer passes to a unique_ptr, so it must
// come from new, have no other owner and be added only once.
void TKBFicheParametrageKerbel::AjouterWrapper(TOptionsWrapper* AWrapper) {
  AWrapper->FSaisie = Ref<IOptionSaisiesDiverses>(FSaisie.get());
  FWrappers.push_back(AWrapper);
  if (FLive) FWrappersPossedes.emplace_back(AWrapper);
}

uint32_t TKBFicheParametrageKerbel::ArticleDeLigne(int32_t ALigne) {
  return ALigne > 0 ? FTable->ArticleAuRang(ALigne) : 0;
}

void TKBFicheParametrageKerbel::Charger() {
  FTable->ChargerWrappers(FWrappers);
  // The list keeps its own row count, which is set once the table has its rows.
  ListeParam->SetNombreLignesDonnees(FTable->NombreLignesAffichees(), 0);
  ListeParam->RepartirLargeurColonnes();
  ActualiserLibelles();
}

void TKBFicheParametrageKerbel::DoShow() {
  TKBSkinForm::DoShow();
  // Placement is restored before Charger, which shares out the column widths.
  RestaurerPlacementFenetre({String(kCheminPlacementOptions)}, u"", 1);
  Charger();
}

void TKBFicheParametrageKerbel::FenetreMontree(bool APremiere) {
  TKBSkinForm::FenetreMontree(APremiere);
  // The first show centres a window: a remembered place wins over it.
  TypePlacementFenetre placement;
  // Without a remembered placement the window stays centred.
  if (APremiere && LirePlacementFenetre({String(kCheminPlacementOptions)}, u"", placement))
    RestaurerPlacementFenetre({String(kCheminPlacementOptions)}, u"", 1);
}

void TKBFicheParametrageKerbel::DoClose(TCloseAction& AAction) {
  TKBSkinForm::DoClose(AAction);
  SauverPlacementFenetre(*this, {String(kCheminPlacementOptions)}, u"");
  // The live form is created on the heap and nobody waits for it, so closing frees it along with
  // its wrappers. The modal forms are local variables and must not be freed this way.
  if (FLive) AAction = caFree;
}

void TKBFicheParametrageKerbel::Redessiner() {
  // An edit can change the sort order and a change of grouping the number of rows, so the index is
  // rebuilt before the count is passed on and the list repainted.
  FTable->Actualiser();
  ListeParam->SetNombreLignesDonnees(FTable->NombreLignesAffichees(), 0);
  ListeParam->Invalidate();
  ActualiserLibelles();
}

void TKBFicheParametrageKerbel::EditerOption(uint32_t ANumero, parametrage::TypeColonneListe AColonne) {
  const TypeOption* ligne = FTable->Contenu(ANumero);
  if (ligne == nullptr || ligne->EstLigneWrapper()) return;
  // A click on the default mark resets the option; it does nothing when the value is already the
  // default.
  if (AColonne == colDefault) {
    if (!ligne->FDefault) FTable->ReinitialiserOption(ANumero);
  } else {
    TOptionsWrapper* wrapper = ligne->FWrapper;
    wrapper->ModifierOption(ligne->FIdxWrapper, nullptr);
    if (FLive) wrapper->Appliquer();
    // The row holds copies of the wrapper's texts, so it is read again whether or not the value
    // changed.
    FTable->ActualiserOption(ANumero);
  }
  Redessiner();
}

// Takes row numbers, not ranks. Wrapper rows in the list are skipped by ReinitialiserOption. In
// live mode each wrapper is applied once after all the resets, not once per option.
void TKBFicheParametrageKerbel::ReinitialiserLignes(const std::vector<uint32_t>& ANumeros) {
  for (const uint32_t numero : ANumeros) FTable->ReinitialiserOption(numero);
  if (FLive)
    for (TOptionsWrapper* wrapper : FWrappers) wrapper->Appliquer();
  Redessiner();
}

void TKBFicheParametrageKerbel::BtnValeursParDefautClick() {
  std::vector<uint32_t> numeros;
  // Ranks count from 1 and cover the index only, which leaves out hidden rows.
  for (int32_t r = 1; r <= FTable->NombreArticlesIndex(); ++r) numeros.push_back(FTable->ArticleAuRang(r));
  ReinitialiserLignes(numeros);
}

void TKBFicheParametrageKerbel::CmdValeurParDefautClick() {
  std::vector<uint32_t> numeros;
  TKerbelListe& liste = ListeParam->Liste();
  for (int32_t i = 1; i <= liste.NombreLignesSelectionnees(); ++i)
    numeros.push_back(ArticleDeLigne(static_cast<int32_t>(liste.LigneSelectionnee(i))));
  ReinitialiserLignes(numeros);
}

// In lists mode nothing is written: the wrapper's name moves into the set to save and out of the
// set to delete. The two sets stay disjoint and the last click wins, so Save then Delete leaves
// the name only in FNomsASupprimer.
void TKBFicheParametrageKerbel::BtnSaveClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (FListes) {
      FNomsASupprimer.Enlever(wrapper->FNom);
      FNomsASauver.Ajouter(wrapper->FNom);
    } else {
      wrapper->Sauver();
    }
  }
}

void TKBFicheParametrageKerbel::BtnDeleteClick() {
  for (TOptionsWrapper* wrapper : FWrappers) {
    if (FListes) {
      FNomsASauver.Enlever(wrapper->FNom);
      FNomsASupprimer.Ajouter(wrapper->FNom);
    } else {
      wrapper->SupprimerFichier();
    }
  }
}

void TKBFicheParametrageKerbel::BtnDemoClick() {
  TOptionsWrapperTest demo;
  demo.FNom = u"Test";
  demo.Initialiser();
  // The example wrapper is a local borrowed by the nested modal editor; its values are applied
  // only after OK.
  if (OuvrirJeuxDeTests(demo, LoadResString(RS_JeuxDeTests), GetKBSkinData()) == mrOk) demo.Appliquer();
}

// Switches between grouped and flat, returning to grouped with every wrapper expanded.
void TKBFicheParametrageKerbel::ListeParamBoutonNiveauClick() {
  const bool groupe = !FTable->Groupe();
  FTable->SetGroupe(groupe, true);
  TKerbelListe& liste = ListeParam->Liste();
  // Identifiers start again at 1 under each wrapper, so in a flat list several options could show
  // the same number; the column is therefore hidden there.
  if (TAbstractInfoColonne* id = ListeParam->InfoColonneParNom(NomColonne(colId)))
    liste.SetColonneVisibleNumero(id->Numero, groupe);
  ListeParam->LibelleExtraction().SetVisible(groupe);
  ListeParam->AppliquerColonnes();
  Redessiner();
  ListeParam->RepartirLargeurColonnes();
}

// Translates the list's sort column, known by name, back to the enumeration. With no cursor or no
// matching name, the table keeps its current order.
void TKBFicheParametrageKerbel::ListeParamSurTrierColonnes() {
  TCurseurTri* curseur = ListeParam->CurseurTriExistant(1);
  if (curseur == nullptr) return;
  const String nom = curseur->GetNomColonne();
  for (int c = colId; c <= colDefault; ++c)
    if (NomColonne(static_cast<parametrage::TypeColonneListe>(c)) == nom)
      FTable->SetColonneTri(static_cast<parametrage::TypeColonneListe>(c));
}

void TKBFicheParametrageKerbel::ActualiserLibelles() {
  TKerbelListe& liste = ListeParam->Liste();
  if (FTable->Groupe()) {
    // With nothing selected the line is 0, no row is found and the previous wrapper name stays in
    // the label.
    const uint32_t ligne = liste.NombreLignesSelectionnees() > 0 ? liste.LigneSelectionnee(1) : 0;
    const TypeOption* option = FTable->Contenu(ArticleDeLigne(static_cast<int32_t>(ligne)));
    if (option != nullptr && option->FWrapper != nullptr)
      ListeParam->LibelleExtraction().SetCaption(option->FWrapper->FNom);
  }
  // Reads as selected over total: "3 / 12" for three selected options out of twelve.
  ListeParam->LibelleSelection().SetCaption(
      Format(u"%d / %d", {liste.NombreLignesSelectionnees(), FTable->NombreOptions()}));
}

// ---------------------------------------------------------------------------
// Opening

void AfficherOptionsDynamiques(std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers, StringView ACaption,
                               TKBSkinData* ASkinData, bool ADemo) {
  TComponent* proprietaire = Application() != nullptr ? Application()->MainForm() : nullptr;
  // The window needs an owner even when there is no main form yet.
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  auto& fiche = Creer<TKBFicheParametrageKerbel>(*proprietaire, ACaption, ASkinData, ADemo, false, true);
  // Edits take effect as they are made, so there is no Cancel, and the remaining button only
  // closes. Its modal result is cleared because the window is not run modally.
  fiche.BtnAnnuler->SetVisible(false);
  fiche.BtnFermer->SetCaption(LoadResString(RS_FermerParametrage));
  fiche.BtnFermer->SetModalResult(mrNone);
  // Ownership passes from the vector to the form, which keeps the wrappers after this function
  // returns with the window still open.
  for (auto& wrapper : AWrappers) fiche.AjouterWrapper(wrapper.release());
  fiche.Show();
}

bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& AWrappers, StringView ACaption,
                          std::vector<String>& ANomsASauver, std::vector<String>& ANomsASupprimer) {
  TKBFicheParametrageKerbel fiche(Application() != nullptr ? Application()->MainForm() : nullptr, ACaption, nullptr,
                                  false, true);
  for (TOptionsWrapper* wrapper : AWrappers) fiche.AjouterWrapper(wrapper);
  // On any other result both output vectors keep what the caller had in them; after OK their
  // contents are replaced.
  if (fiche.ShowModal() != mrOk) return false;
  const auto a = fiche.NomsASauver().Elements();
  const auto s = fiche.NomsASupprimer().Elements();
  ANomsASauver.assign(a.begin(), a.end());
  ANomsASupprimer.assign(s.begin(), s.end());
  return true;
}

// Loads the wrapper before the editor opens and only borrows it. The modal result goes back to the
// caller, who decides whether to apply the values.
TModalResult OuvrirJeuxDeTests(TOptionsWrapper& AWrapper, StringView ACaption, TKBSkinData* ASkinData) {
  AWrapper.Charger();
  TKBFicheParametrageKerbel fiche(Application() != nullptr ? Application()->MainForm() : nullptr, ACaption, ASkinData,
                                  false, false);
  fiche.AjouterWrapper(&AWrapper);
  return fiche.ShowModal();
}

}  // namespace orv
