/*
 * Builds the event journal viewer: a grid between a band of filters and a band of buttons, with
 * one table object holding the rows. Handlers for the period, categories, grouping, sort and
 * refresh change that table, then call ActualiserListeEvenements, which copies its state back into
 * the grid and the controls. Refresh, category and grouping changes also save the selection
 * beforehand and restore it afterwards. The table exists only once Initialiser has run, so these
 * handlers return at once while it is null. The closing function puts the frame in a modal dialog.
 */
#include "screens/parametres/FrameJournalEvenements.h"

#include <algorithm>
#include <cmath>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/time/GroupementMilliers.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/KBSelecStd.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_JournalEvenements.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/controls/ServiceAssistance.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

// Nom is the key by which the grid finds, sorts and hides a column; the two titles go through
// LoadResString only when the column is created, so the array can stay constexpr.
struct TypeDescriptionColonneEvenement {
  StringView Nom;
  StringView TitreCourt;
  StringView TitreLong;
  int32_t Largeur;
  bool ToujoursVisible;
};
// Indexed directly by TypeColListeEvenements, so the entries must stay in the order of the enum
// values. ColonneDeNom makes the reverse trip by casting the index back.
constexpr TypeDescriptionColonneEvenement kColonnes[] = {
    {u"colDate", RS_DateEvenement, RS_DateEvenement, 120, true},
    {u"colNiveau", RS_Niveau, RS_NiveauL, 30, true},
    {u"colCategorie", RS_Categorie, RS_Categorie, 95, false},
    {u"colMessage", RS_Message, RS_Message, 500, true},
};

// Indexed by the event's level, as is the hint array below, so both must keep the same order.
// neAucun has no entry and must be filtered out before any lookup.
constexpr StringView kImagesNiveaux[] = {u"EvenementInformation", u"EvenementAvertissement", u"EvenementErreur"};
constexpr StringView kHintsNiveaux[] = {RS_HintNiveauInformation, RS_HintNiveauAvertissement, RS_HintNiveauErreur};
constexpr StringView kImageAssistance = u"EnvoyerJournalSav";

// An unknown or empty name gives colMessage, the column that cannot be sorted, so the sort handler
// simply ignores it.
TypeColListeEvenements ColonneDeNom(StringView ANom) {
  for (size_t i = 0; i < std::size(kColonnes); ++i)
    if (kColonnes[i].Nom == ANom) return static_cast<TypeColListeEvenements>(i);
  return colMessage;
}

// ATaille is the width of a left or right panel and the height for every other alignment; the
// other dimension is left to the alignment.
TKBSkinPanel& CreerPanneauJournal(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  if (AAlign == alLeft || AAlign == alRight)
    panneau.SetWidth(ATaille);
  else
    panneau.SetHeight(ATaille);
  return panneau;
}

// Looked up again on each call rather than cached. The result can be null, and both users test it
// before relying on it.
Ref<IServiceAssistance> ServiceAssistance() {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IServiceAssistance>(true);
}

}  // namespace

// ---- Columns

TInfoColonneListeEvenements* TInfoColonneListeEvenements::CreateCol(TTableAffEvenement& ATable, TKBSkinListe& AListe,
                                                                    TypeColListeEvenements AColonne) {
  const TypeDescriptionColonneEvenement& d = kColonnes[AColonne];
  TObjetsColonneClient objets;
  objets.Liste = &AListe;
  TInfoColonneListeEvenements* colonne =
      CreateTitre<TInfoColonneListeEvenements>(AListe, objets, d.Nom, LoadResString(d.TitreCourt),
                                               LoadResString(d.TitreLong), d.Largeur, u"", d.ToujoursVisible, nullptr);
  // The table is linked only after CreateTitre has returned, which is why GetInfosCell accepts a
  // null FTable.
  colonne->FTable = &ATable;
  colonne->FColonne = AColonne;
  colonne->FEditable = false;
  return colonne;
}

// Returns false when there is nothing to draw: no table linked yet, no event behind the article
// number, or an event without a level.
bool TInfoColonneListeEvenements::GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) {
  const TypeAffEvenement* evenement = FTable ? FTable->Contenu(AArticle) : nullptr;
  if (!evenement) return false;
  switch (FColonne) {
    case colDate:
      AInfos.CreateDate(evenement->Date, TypeDateTimeFormat{dfAnnee4Digits, dfAvecHeures});
      AInfos.FTxtHAlign = taCenter;
      break;
    case colNiveau:
      // Must come before the image lookup, since neAucun has no entry in the two level arrays.
      if (evenement->Niveau == neAucun) return false;
      AInfos.CreateImage(kImagesNiveaux[evenement->Niveau], taCenter, LoadResString(kHintsNiveaux[evenement->Niveau]),
                         taVerticalCenter);
      break;
    case colCategorie: AInfos.CreateStd(evenement->Categorie, taLeftJustify); break;
    case colMessage: AInfos.CreateStd(evenement->Msg, taLeftJustify); break;
  }
  return true;
}

// ---- Frame

TFrameJournalDesEvenements::TFrameJournalDesEvenements(TComponent* AOwner, TTableAffEvenement::THorloge AMaintenant)
    : TKBSkinFrame(AOwner), FMaintenant(AMaintenant ? std::move(AMaintenant) : TTableAffEvenement::THorloge(&Now)) {
  // Only the controls are built here. The columns need the table, so they wait for Initialiser.
  SetBounds(0, 0, 600, 300);
  PanelHaut = &CreerPanneauJournal(*this, *this, alTop, 28);
  PanelBas = &CreerPanneauJournal(*this, *this, alBottom, 28);

  BtnRafraichir =
      &CreerBoutonDialogue(*this, *PanelBas, LoadResString(RS_RafraichirJournal), mrNone, alLeft, TRect{4, 3, 4, 3});
  BtnRafraichir->SetWidth(77);
  BtnRafraichir->OnClick = [this](TComponent&) { Rafraichir(); };
  BtnAssistance = &Creer<TKBFlatBoutonImage>(*this);
  BtnAssistance->SetParent(PanelBas);
  BtnAssistance->SetAutosize(false);
  BtnAssistance->SetImagePng(kImageAssistance);
  // Sits 8 pixels to the right of the refresh button. The 77 repeats the width given to that
  // button above, so the two must change together.
  BtnAssistance->SetBounds(BtnRafraichir->Left() + 77 + 8, 5, 20, 18);
  BtnAssistance->TControl::SetHint(LoadResString(RS_HintAssistance));
  BtnAssistance->SetShowHint(true);
  BtnAssistance->OnClick = [this](TComponent&) { BtnAssistanceClick(); };
  // Without the assistance installed there is no one to send the journal to.
  BtnAssistance->SetVisible(static_cast<bool>(ServiceAssistance()));

  AjouterControles();

  LabelDu = &CreerLibelleDialogue(*this, *PanelHaut, LoadResString(RS_Du), 6, 7);
  DCDu = &Creer<TKBEditDateCalendar>(*this);
  DCDu->SetParent(PanelHaut);
  // Each control of the band is placed from the right edge of the one before it, so a longer
  // translated label pushes the rest along instead of covering them. The 80 used further on is
  // this field's width.
  DCDu->SetBounds(LabelDu->Left() + LabelDu->Width() + 6, 3, 80, 22);
  LabelAu = &CreerLibelleDialogue(*this, *PanelHaut, LoadResString(RS_Au), DCDu->Left() + 80 + 10, 7);
  DCAu = &Creer<TKBEditDateCalendar>(*this);
  DCAu->SetParent(PanelHaut);
  DCAu->SetBounds(LabelAu->Left() + LabelAu->Width() + 6, 3, 80, 22);
  for (TKBEditDateCalendar* champ : {DCDu, DCAu}) {
    // The whole part of a date value is the day and the fraction is the time, so floor turns
    // 45000.75 into 45000: the latest day accepted is today, without a time.
    champ->SetDateMax(std::floor(FMaintenant()));
    champ->OnDateChange = [this](TComponent&) { DCDateChange(); };
  }
  PanelCat = &Creer<TKBSkinPanel>(*this);
  PanelCat->SetParent(PanelHaut);
  PanelCat->SetBevelOuter(bvNone);
  PanelCat->SetShowCaption(false);
  PanelCat->SetParentColor(true);
  PanelCat->SetBounds(DCAu->Left() + 80 + 12, 0, 135, 28);
  PanelCat->SetShowHint(true);
  BtnCategorie = &Creer<TKBFlatBoutonImage>(*this);
  BtnCategorie->SetParent(PanelCat);
  BtnCategorie->AppliquerStyleSimple();
  BtnCategorie->SetBounds(0, 4, 20, 20);
  BtnCategorie->OnClick = [this](TComponent&) { BtnCategorieClick(); };
  // Starts as "all"; ActualiserListeEvenements rewrites the caption from the table's real choice.
  LabelCat = &CreerLibelleDialogue(*this, *PanelCat, Format(LoadResString(RS_Categories_S), {LoadResString(RS_Toutes)}),
                                   24, 7);

  ListeEvenements = CreerSkinListe<TKBSkinListe>(this);
  ListeEvenements->SetParent(this);
  ListeEvenements->SetAlign(alClient);
  ListeEvenements->SetScrollBars(ssVertical);
  ListeEvenements->SetShowHintTitre(true);
  ListeEvenements->SetAvecBouton(bRecherche, true);
  ListeEvenements->SetAvecBouton(bCumulEnListe, true);
  ListeEvenements->SetAvecBouton(bDeploiement, true);
  ListeEvenements->LibelleExtraction().SetVisible(true);
  ListeEvenements->LibelleExtraction().SetAutomatique(false);
  ListeEvenements->LibelleExtraction().SetAlignment(taCenter);
  ListeEvenements->LibelleSelection().SetVisible(false);
  TKerbelListe& liste = ListeEvenements->Liste();
  liste.SetDefaultMinColWidth(0);
  liste.SetFixedCols(0);
  ListeEvenements->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
  ListeEvenements->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ListeEvenementsSurTrierColonnes();
  };
  ListeEvenements->OnAutoriserTri = [this](TComponent&, int32_t, int32_t, StringView ANomColonne, bool& AAccepte) {
    AAccepte = ListeEvenementsSurAutoriserTri(ANomColonne);
  };
  ListeEvenements->OnBoutonFamillesClick = [this](TComponent&) { BoutonFamillesClick(); };
  TKBFlatBoutonImage& grouper = ListeEvenements->GetBoutonInterne(bCumulEnListe);
  // The general, released and pressed hints get the same text, so the hint does not change with
  // the button's state.
  grouper.TControl::SetHint(LoadResString(RS_CumulParCat));
  grouper.SetHintNonEnfonce(LoadResString(RS_CumulParCat));
  grouper.SetHintEnfonce(LoadResString(RS_CumulParCat));
}

TFrameJournalDesEvenements::~TFrameJournalDesEvenements() {
  // The destructor body runs before the members are destroyed, so the grid is shut down while
  // FTable still exists. The columns hold a raw pointer to that table.
  if (ListeEvenements) ListeEvenements->Liste().Terminer();
}

void TFrameJournalDesEvenements::Initialiser(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                                             std::vector<String> ADescripteurs, TEntiteAdministrable* AEntite) {
  // Copied before ASource is moved into the table; BtnAssistanceClick needs the source later for
  // the attachment.
  FSource = ASource;
  FEntite = AEntite;
  // Read before ACategories is moved away in the next statement; afterwards its size would mean
  // nothing.
  const bool uneCategorie = ACategories.size() == 1;
  FTable = std::make_unique<TTableAffEvenement>(std::move(ASource), std::move(ACategories), std::move(ADescripteurs),
                                                CreerFabriqueMerePatience(true), FMaintenant);
  FTable->SetGroupeParCategorie(false);
  ConstruireColonnes();
  // With a single category the column would repeat one value on every row. All four columns are
  // built first and this one is then taken out, so later code has to check that it exists.
  if (uneCategorie) ListeEvenements->SupprimerColonne(kColonnes[colCategorie].Nom);
  // Loading comes after the columns are in place, and the redraw after the loading, because the
  // row count and the category list are read from the loaded table.
  FTable->AfficherLesPremiersEvenements();
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::ConstruireColonnes() {
  TKerbelListe& liste = ListeEvenements->Liste();
  // The selection and the old columns are dropped before new ones are created, so a repeated call
  // does not double them.
  liste.AnnulerSelection();
  ListeEvenements->ViderColonnes();
  for (const TypeColListeEvenements colonne : {colDate, colNiveau, colCategorie, colMessage})
    TInfoColonneListeEvenements::CreateCol(*FTable, *ListeEvenements, colonne);
  // The 4 has to match the number of columns created just above; the single row is the title row,
  // which the next line makes fixed.
  liste.SetDimensions(4, 1, false);
  liste.SetFixedRows(1);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FTable->Interfaceur().get()));
  FElargissements.Clear();
  // Only the message column is registered for widening, so it alone takes up the free width.
  FElargissements.DefinirElargissement(kColonnes[colMessage].Nom, 1, 0);
  // One sort level, by date at the start. ListeEvenementsSurTrierColonnes reads this same level 1.
  ListeEvenements->SetNombreTris(1);
  ListeEvenements->SetColonneTri(1, kColonnes[colDate].Nom);
}

// The one place where the screen is brought in line with the table. Every action that changes the
// table must end here, and it must run before RestaurerSelection, since the ranks used there refer
// to the rows set here.
void TFrameJournalDesEvenements::ActualiserListeEvenements() {
  if (!FTable) return;
  ListeEvenements->DefinirNombreLignes(FTable->NombreArticlesIndex(), 2, 0);

  const std::vector<String> connues = FTable->GetCategories();
  std::vector<String> choisies = FTable->GetCategoriesSelectionnees();
  // With no category or only one there is nothing to filter or group, so the category panel and
  // the two grouping buttons are hidden.
  const bool plusieurs = connues.size() > 1;
  PanelCat->SetVisible(plusieurs);
  TKBFlatBoutonImage& grouper = ListeEvenements->GetBoutonInterne(bCumulEnListe);
  ListeEvenements->SetAvecBouton(bCumulEnListe, plusieurs);
  ListeEvenements->SetAvecBouton(bDeploiement, plusieurs);
  // Shows "all" when as many categories are chosen as are known, otherwise a ratio: 2 chosen out
  // of 5 gives "2/5".
  LabelCat->SetCaption(
      Format(LoadResString(RS_Categories_S),
             {choisies.size() == connues.size()
                  ? LoadResString(RS_Toutes)
                  : Format(u"%d/%d", {static_cast<int64_t>(choisies.size()), static_cast<int64_t>(connues.size())})}));
  std::sort(choisies.begin(), choisies.end());
  String hint;
  // One label per line in sorted order. Empty labels are skipped so that no blank line appears:
  // "B", "" and "A" give "A", a line break, then "B".
  for (const String& libelle : choisies) {
    if (libelle.empty()) continue;
    if (!hint.empty()) hint += u"\r\n";
    hint += libelle;
  }
  PanelCat->SetHint(hint);

  // The grouping button may still be pressed when it is hidden for lack of categories, so its
  // state counts only while there are several.
  const bool groupe = plusieurs && grouper.EstEnfonce();
  ListeEvenements->GetBoutonInterne(bDeploiement).SetEnabled(groupe);
  TKerbelListe& liste = ListeEvenements->Liste();
  // The column is absent when Initialiser removed it for a single category. Otherwise it shows
  // only for several ungrouped categories, and its visibility is set only when it really changes.
  if (liste.InfoColonneParNom(kColonnes[colCategorie].Nom)) {
    const bool visible = plusieurs && !groupe;
    if (liste.ColonneAffichee(kColonnes[colCategorie].Nom) != visible)
      liste.SetColonneVisible(kColonnes[colCategorie].Nom, visible);
  }
  ListeEvenements->LibelleExtraction().SetCaption(
      FormaterEntierAvecSeparateurMilliers(FTable->NombreEvenementsVisibles()));
  // Has to follow the change of column visibility, because the free width depends on the total
  // width of the columns shown.
  ElargirMessage();

  // The first loaded day is a true lower limit only once everything is loaded; until then older
  // events may still be waiting in the source.
  if (FTable->ToutCharge() && FTable->PremierJourCharge() != 0) {
    DCDu->SetDateMin(FTable->PremierJourCharge());
    DCAu->SetDateMin(FTable->PremierJourCharge());
  }
  // The two fields limit each other so that the period cannot be reversed. The start of the period
  // is applied after the first loaded day and so replaces it as the minimum of DCAu. A value of 0
  // means no limit on that side.
  if (FTable->FinPeriode() != 0) DCDu->SetDateMax(FTable->FinPeriode());
  if (FTable->DebutPeriode() != 0) DCAu->SetDateMin(FTable->DebutPeriode());
  // The silent setter keeps DCDateChange from running, which would filter again and call this
  // method from within itself.
  if (FTable->DebutPeriode() != 0) DCDu->SetDateSansEvenement(FTable->DebutPeriode());
  if (FTable->FinPeriode() != 0) DCAu->SetDateSansEvenement(FTable->FinPeriode());
  const bool avecLignes = FTable->NombreArticles() > 0;
  DCDu->SetEnabled(avecLignes);
  DCAu->SetEnabled(avecLignes);
  ListeEvenements->Invalidate();
}

// Hands over the list's width minus the total width of its columns. With a list of 900 and a total
// of 745 (120 + 30 + 95 + 500), that is 155.
void TFrameJournalDesEvenements::ElargirMessage() {
  // A resize can arrive before the grid or the table exists.
  if (!ListeEvenements || !FTable) return;
  FElargissements.Elargir(ListeEvenements->Liste(), ListeEvenements->Width() - ListeEvenements->LargeurTotale());
}

void TFrameJournalDesEvenements::Resize() {
  TKBSkinFrame::Resize();
  ElargirMessage();
}

// Keeps article numbers rather than ranks, because ranks shift when events are added, filtered or
// grouped. Selected lines count from 1, and a rank that gives article 0 is skipped. The callers
// have already checked that FTable exists.
std::vector<uint32_t> TFrameJournalDesEvenements::SauverSelection() const {
  std::vector<uint32_t> articles;
  const TKerbelListe& liste = ListeEvenements->Liste();
  for (int32_t i = 1; i <= liste.NombreLignesSelectionnees(); ++i)
    if (const uint32_t article = FTable->ArticleAuRang(static_cast<int32_t>(liste.LigneSelectionnee(i))))
      articles.push_back(article);
  std::sort(articles.begin(), articles.end());
  return articles;
}

// An article that the table no longer shows has no positive rank and silently drops out of the
// selection.
void TFrameJournalDesEvenements::RestaurerSelection(const std::vector<uint32_t>& AArticles) {
  ListeEvenements->Liste().AnnulerSelection();
  for (const uint32_t article : AArticles)
    if (const int32_t rang = FTable->RangArticle(article); rang > 0) ListeEvenements->SelectionnerLigne(rang);
}

void TFrameJournalDesEvenements::Rafraichir() {
  if (!FTable) return;
  const std::vector<uint32_t> selection = SauverSelection();
  FTable->Raffraichir();
  ActualiserListeEvenements();
  RestaurerSelection(selection);
}

// Passes both dates whichever one changed; the redraw then adjusts the limits of the two fields to
// the new period. The selection is not carried over here.
void TFrameJournalDesEvenements::DCDateChange() {
  if (!FTable) return;
  FTable->AfficherLesEvements(DCDu->Date(), DCAu->Date());
  ActualiserListeEvenements();
}

void TFrameJournalDesEvenements::BtnCategorieClick() {
  if (!FTable) return;
  const std::vector<String> connues = FTable->GetCategories();  // sorted
  const std::vector<String> choisies = FTable->GetCategoriesSelectionnees();
  // The dialog works with positions in connues, so the chosen labels become indexes: with A, B, C
  // known and A, C chosen, positions 0 and 2 are ticked.
  std::vector<int32_t> cochees;
  for (size_t i = 0; i < connues.size(); ++i)
    if (std::binary_search(choisies.begin(), choisies.end(), connues[i])) cochees.push_back(static_cast<int32_t>(i));
  // The dialog is anchored to the button, so the button's corner is converted to screen
  // coordinates.
  const TPoint coin = BtnCategorie->ClientToScreen(TPoint{0, 0});
  const TRect ancre{coin.X, coin.Y, coin.X + BtnCategorie->Width(), coin.Y + BtnCategorie->Height()};
  TModalResult resultat = mrNone;
  const std::vector<int32_t> choix = TSaisieStd::SaisirEnumerationsAvecRetourModalResult(
      LoadResString(RS_SelectionCategories), connues, {}, {}, {}, cochees, ancre, {cSelecModale},
      {cSelecAvecCheck, cSelecSelectionVideNonValidable}, LoadResString(RS_Categorie), nullptr, resultat);
  // Any way out other than OK leaves the filter and the selection as they were.
  if (resultat != mrOk) return;
  const std::vector<uint32_t> selection = SauverSelection();
  std::vector<String> libelles;
  // Turns the positions back into labels, leaving out any that fall outside the list.
  for (const int32_t i : choix)
    if (i >= 0 && static_cast<size_t>(i) < connues.size()) libelles.push_back(connues[static_cast<size_t>(i)]);
  FTable->ChoisirCategories(libelles);
  ActualiserListeEvenements();
  RestaurerSelection(selection);
}

// The button's pressed state decides the grouping; the redraw then hides or shows the category
// column to match.
void TFrameJournalDesEvenements::BoutonFamillesClick() {
  if (!FTable) return;
  const std::vector<uint32_t> selection = SauverSelection();
  FTable->SetGroupeParCategorie(ListeEvenements->GetBoutonInterne(bCumulEnListe).EstEnfonce());
  ActualiserListeEvenements();
  RestaurerSelection(selection);
}

void TFrameJournalDesEvenements::ListeEvenementsSurTrierColonnes() {
  if (!FTable) return;
  const TypeColListeEvenements colonne = ColonneDeNom(ListeEvenements->GetColonneTri(1));
  // Reached for the message column and for a name that ColonneDeNom does not know; the table keeps
  // its current order.
  if (colonne == colMessage) return;
  FTable->DefinirColonneTri(colonne);
  ActualiserListeEvenements();
}

// The grid asks this before sorting. It refuses the same column that the sort handler ignores, so
// the two must stay in agreement.
bool TFrameJournalDesEvenements::ListeEvenementsSurAutoriserTri(StringView ANomColonne) const {
  return ANomColonne != kColonnes[colMessage].Nom;
}

void TFrameJournalDesEvenements::BtnAssistanceClick() {
  const Ref<IServiceAssistance> assistance = ServiceAssistance();
  // FSource is null until Initialiser has run, and the service is looked up again because it may
  // be absent.
  if (!assistance || !FSource) return;
  // The attachment is built on the source and not on FTable, so the period and categories chosen
  // on screen are not passed to it.
  assistance->LancerCourrierAssistance(
      FEntite, {Ref<IPieceJointeCourrierAssistance>(Creer<TPieceJointeJournalEvenement>(true, FSource).get())});
}

bool AfficherJournalEvenements(StringView ATitre, Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                               std::vector<String> ADescripteurs, TEntiteAdministrable* AEntite) {
  // Owns the frame, and also the dialog when there is no window to put it over.
  TComponent proprietaireFrame(nullptr);
  auto& frame = Creer<TFrameJournalDesEvenements>(proprietaireFrame);
  // The journal is loaded before the dialog exists, so an error from the source leaves the
  // function without a window having been shown.
  frame.Initialiser(std::move(ASource), std::move(ACategories), std::move(ADescripteurs), AEntite);
  TComponent* dessus = FicheDuDessusOuApplication();
  auto& boite =
      Creer<TKBBoiteDeDialogueGenerale>(dessus ? *dessus : proprietaireFrame, TKBBDBoutons{KBBFermer}, ATitre, &frame);
  frame.SetAlign(alClient);
  boite.SetBorderStyle(bsSizeable);
  boite.ShowModal();
  // The dialog may belong to the window beneath it, which lives on, so it is freed here rather
  // than left to that owner.
  Liberer(&boite);
  return true;
}

}  // namespace orv
