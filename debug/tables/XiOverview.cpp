/*
 * Opens a window on a copy of a list's in-memory table and lets its rows be sorted, grouped and
 * filtered, with links to the calling list in both directions. The opener checks that it can reach
 * a table, then builds the window, which loads the copy, attaches it to the grid and creates the
 * columns. Title menu handlers work on the column recorded when its title button was pressed; they
 * change marks or grouping in the copy, and Actualiser then carries the result to the grid. The
 * calling list holds a small handle object rather than the window, so the window can be destroyed
 * first. The window's screen position is kept in one static record shared by the whole process.
 */
#include "debug/tables/XiOverview.h"

#include <algorithm>
#include <set>

#include "database/tables/IndexComparaison.h"
#include "debug/tables/Chaines_Tables.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/TypesUtiles.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBSmartSearch.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Where the last overview was when it closed; unset before.
struct TPositionOverview {
  bool Definie = false;
  TPoint Point{};
};
// Built on first use and shared by all overviews. The constructor also fills it when it is unset,
// so it can be defined before an overview has closed.
TPositionOverview& PositionOverview() {
  static TPositionOverview position;
  return position;
}

// The operators of the title menu, in menu order.
enum TypeOperateur : int32_t {
  // The values double as positions in FOperateurs and as the Tag of each menu item, which
  // EdFilterItemSelected casts back to this type. A change of order here must be made in the two
  // caption loops of the constructor too.
  opEgal,
  opSuperieur,
  opSuperieurOuEgal,
  opDifferent,
  opInferieurOuEgal,
  opInferieur,
  opContient,
  opNeContientPas,
  opContientStrict,
  opNeContientPasStrict,
};

// Whether a value passes the operator against the one entered.
template <class T>
bool Passe(TypeOperateur AOperateur, T AValeur, T AEntree) {
  // Used for numbers only. The four Contains operators fall to the default and let the value
  // through; the menu hides them on numeric columns.
  switch (AOperateur) {
    case opEgal: return AValeur == AEntree;
    case opDifferent: return AValeur != AEntree;
    case opSuperieur: return AValeur > AEntree;
    case opSuperieurOuEgal: return !(AValeur < AEntree);
    case opInferieur: return AValeur < AEntree;
    case opInferieurOuEgal: return !(AValeur > AEntree);
    default: return true;
  }
}

bool PasseTexte(TypeOperateur AOperateur, const String& ATexte, const String& AEntree) {
  // Filled by the comparison but not read: only the returned flag counts, which is true when the
  // texts differ, hence the negation for opEgal. The order operators reach the default and reject
  // nothing.
  int32_t comparaison = 0;
  switch (AOperateur) {
    case opEgal: return !ComparerTextesSansCasse(ATexte, AEntree, comparaison);
    case opDifferent: return ComparerTextesSansCasse(ATexte, AEntree, comparaison);
    case opContient: return MajusculesLocale(ATexte).find(MajusculesLocale(AEntree)) != String::npos;
    case opNeContientPas: return MajusculesLocale(ATexte).find(MajusculesLocale(AEntree)) == String::npos;
    case opContientStrict: return ATexte.find(AEntree) != String::npos;
    case opNeContientPasStrict: return ATexte.find(AEntree) == String::npos;
    default: return true;
  }
}

String SansPremierEtCommercial(const String& ACaption) {
  // Turns a menu caption into plain hint text. Only the first ampersand goes: "&Contains" gives
  // "Contains", and "A && B" gives "A & B".
  String texte = ACaption;
  const size_t position = texte.find(u'&');
  if (position != String::npos) texte.erase(position, 1);
  return texte;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window as the calling list holds it

class TXiOverview::TFicheVisu : public TObjetInterfacable, public IFicheVisuTableAff {
  ORV_CLASSE(TXiOverview::TFicheVisu, TObjetInterfacable, IFicheVisuTableAff)
public:
  explicit TFicheVisu(TXiOverview* AFiche) : TObjetInterfacable(true), FFiche(AFiche) {}
  // Null once the window has been destroyed, so a holder of this object must test the result.
  TCustomForm* GetFiche() override { return FFiche; }
  void AfficherArticle(uint32_t ANumero) override {
    if (FFiche != nullptr) FFiche->AfficherArticle(ANumero);
  }
  // The window goes: the list may keep this object a while.
  void Detacher() { FFiche = nullptr; }

private:
  // Borrowed. The window's destructor clears it through Detacher, after which AfficherArticle does
  // nothing.
  TXiOverview* FFiche;
};

// ---------------------------------------------------------------------------
// The copy

TTableAffDebug::TTableAffDebug(TCustomXi* ATable, Ref<IInterfaceurListe> AInterfaceur)
    : FTable(ATable), FInterfaceur(std::move(AInterfaceur)) {
  ChargerTable(ATable);
  // The index is non-unique because several rows can carry the same source number: group rows all
  // have 0.
  FIndexNumeroDistant = TIndexComparaison_::Installer<TIndexComparaison_>(
      this, TComparateurChamps::CreerDepuisChamps({u"FNumeroDistant"}, GetInfosChamps()),
      TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
}

TNumerosArticles TTableAffDebug::LignesDeArticle(uint32_t ANumero) {
  // Without this test, 0 would match the group rows, which copy no source article.
  if (ANumero == 0) return {};
  // A blank row serves as the search key; only the indexed field needs a value.
  TypeLigneTable clef;
  clef.FNumeroDistant = ANumero;
  return FIndexNumeroDistant->ChercherArticles(&clef, 1);
}

// ---------------------------------------------------------------------------
// Columns

TInfoColonneDebug::TInfoColonneDebug(StringView ANom, StringView ALong, TTableAffDebug* AAffichageXi,
                                     TInfoChamp* AChamp, int32_t AIndexChamp, TKBCustomSkinListe* AListeAppelante)
    : TInfoColXi(ANom, ALong, AAffichageXi, AChamp, AIndexChamp),
      FAffichageDebug(AAffichageXi),
      FListeAppelante(AListeAppelante) {}

TInfoColonneDebug& TInfoColonneDebug::CreateColDbg(TKBCustomSkinListe& AListe, TTableAffDebug* AAffichageXi,
                                                   StringView ALong, TInfoChamp* AChamp) {
  const String titre = TitreColonne(ALong, AChamp);
  // The number of columns already present serves twice: as a suffix that keeps names distinct when
  // two fields share a title, and as the initial cell index. With three columns in place, a title
  // "Code" gives the name "Code3" and cell 3. ConstruireColonnes later replaces the index for
  // field columns.
  const int32_t nombre = AListe.Liste().NombreColonnes();
  auto colonne =
      CreerColonne<TInfoColonneDebug>(titre + IntToStr(nombre), titre, AAffichageXi, AChamp, nombre, nullptr);
  // Taken before the column is handed to the list, since the local pointer must not be used after
  // the move.
  TInfoColonneDebug& resultat = *colonne;
  AListe.AjouterColonne(std::move(colonne));
  return resultat;
}

bool TInfoColonneDebug::GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) {
  // The base class fills the cell first; the colour is an addition. When the calling interface,
  // the row or the calling list panel is missing, the cell is still valid and the result stays
  // true.
  if (!TInfoColXi::GetInfosCell(AArticle, AEtat, AInfos)) return false;
  IInterfaceurListe* appelant = FAffichageDebug->InterfaceurAppelant();
  const TypeLigneTable* ligne = FAffichageDebug->Contenu(AArticle);
  if (appelant == nullptr || ligne == nullptr || FListeAppelante == nullptr) return true;
  TypeInfoCumul cumul;
  // The source article's number, not the copy's, is what the calling interface understands. The
  // colour is computed by the calling list itself, so both lists agree. A row whose level equals
  // the maximum keeps its normal background.
  if (appelant->GetInfoCumul(ligne->FNumeroDistant, cumul) && cumul.FLevel != cumul.FLevelMax)
    AInfos.SetCustomBkgColor(FListeAppelante->Liste().CouleurFondCumul(AEtat, cumul.FLevel, cumul.FLevelMax));
  return true;
}

// ---------------------------------------------------------------------------
// The window

TXiOverview::TXiOverview(TComponent* AProprietaire, TPoint APosition, TCustomXi* ATable,
                         Ref<IInterfaceurListe> AInterfaceur, Ref<IHandlerEventFicheVisuTableAff> AHandler,
                         TKBSkinData* ASkinData, bool ANonModale, TComponent* AAppelant)
    : TKBSkinForm(AProprietaire, SansRessource{}, LoadResString(RS_TitreApercuXi), 1),
      FFicheVisu(Creer<TFicheVisu>(this)),
      FListeAppelante(dynamic_cast<TKBCustomSkinListe*>(AAppelant)) {
  if (ASkinData != nullptr) SetKBSkinData(ASkinData);
  DefinirTailleClient(*this, 622, 458);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetResizeable(true);
  SetMaximiser(true);
  SetKeyPreview(true);
  TPositionOverview& position = PositionOverview();
  // APosition counts only while nothing is remembered. If the first overview opens at (100, 100)
  // and is closed at (300, 200), the next one opens at (300, 200) whatever position it is given.
  if (!position.Definie) {
    position.Point = APosition;
    position.Definie = true;
  }
  PlacerEn(position.Point);

  FPanelSearch = &Creer<TKBSkinPanel>(*this);
  FPanelSearch->SetParent(this);
  FPanelSearch->SetAlign(alTop);
  FPanelSearch->SetHeight(25);
  FPanelSearch->SetBevelOuter(bvNone);
  FPanelSearch->SetShowCaption(false);
  // Stays hidden until an operator is chosen in a title menu; BtnCancelFilterClick hides it again.
  FPanelSearch->SetVisible(false);
  FBtnCancelFilter = &Creer<TKBButton>(*this);
  FBtnCancelFilter->SetParent(FPanelSearch);
  FBtnCancelFilter->SetAlign(alRight);
  FBtnCancelFilter->SetWidth(104);
  FBtnCancelFilter->SetCaption(LoadResString(RS_AnnulerFiltrage));
  FBtnCancelFilter->OnClick = [this](TComponent&) { BtnCancelFilterClick(); };
  FEdFilter = &Creer<TKBSmartSearch>(*this);
  FEdFilter->SetParent(FPanelSearch);
  FEdFilter->SetAlign(alClient);
  FEdFilter->SetMaxResults(8);
  FEdFilter->OnItemSelected = [this](TComponent&) { EdFilterItemSelected(); };

  FLBlPasDIndex = &Creer<TKBLabel>(*this);
  FLBlPasDIndex->SetParent(this);
  FLBlPasDIndex->SetAlign(alBottom);
  FLBlPasDIndex->SetAutoSize(false);
  FLBlPasDIndex->SetWordWrap(true);
  FLBlPasDIndex->SetHeight(112);
  FLBlPasDIndex->SetCaption(LoadResString(RS_PasDIndexAffichage));
  // This visibility also serves as a flag: MenuItemListeOrigineClick reads it to know that the
  // calling list has no display index and that no jump can be made.
  FLBlPasDIndex->SetVisible(AInterfaceur == nullptr || AInterfaceur->GetIndexAffichage() == nullptr);

  FPopupMenuCols = &Creer<TKBPopupMenu>(*this);
  FMnuGroupBy = &FPopupMenuCols->AjouterItem(LoadResString(RS_GroupBy), [this](TComponent&) { MnuGroupByClick(); });
  FPopupMenuCols->AjouterItem(u"-", nullptr);
  // Same order as TypeOperateur, with the four Contains captions of the next loop completing it.
  for (const StringView caption : {StringView(u"="), StringView(u">"), StringView(u">="), StringView(u"<>"),
                                   StringView(u"<="), StringView(u"<")}) {
    TMenuItem& item = FPopupMenuCols->AjouterItem(caption, nullptr);
    FOperateurs.push_back(&item);
  }
  for (const StringView caption : {RS_Contient, RS_NeContientPas, RS_ContientStrict, RS_NeContientPasStrict})
    FOperateurs.push_back(&FPopupMenuCols->AjouterItem(LoadResString(caption), nullptr));
  for (size_t i = 0; i < FOperateurs.size(); ++i) {
    FOperateurs[i]->SetTag(static_cast<intptr_t>(i));
    // Each handler captures its own item pointer by value. The item has to exist first, which is
    // why the items are created without a handler and receive it here.
    TMenuItem* item = FOperateurs[i];
    item->OnClick = [this, item](TComponent&) { MnuOperatorClick(*item); };
  }
  FPopupMenuCols->OnInitBeforePopup = [this](TComponent&) { PopupMenuColsInitBeforePopup(); };

  FListeValeurs = CreerSkinListe<TKBSkinListe>(this);
  FListeValeurs->SetParent(this);
  FListeValeurs->SetAlign(alClient);
  TKerbelListe& liste = FListeValeurs->Liste();
  liste.SetFixedCols(0);
  liste.SetOptions(TListOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goColMoving,
                                goThumbTracking});
  liste.SetDefaultMinColWidth(5);
  FListeValeurs->SetShowHintTitre(true);
  FListeValeurs->SetAvecBouton(bCle, true);
  FListeValeurs->SetAvecBouton(bRecherche, true);
  FListeValeurs->LibelleExtraction().SetAlignment(taCenter);
  FListeValeurs->LibelleSelection().SetAlignment(taCenter);
  FListeValeurs->LibelleExtraction().SetAutomatique(false);

  // The interface is passed as a copy of the reference, and the table copy keeps it for the row
  // colours. The table must exist before the grid is attached to it and before ConstruireColonnes
  // and Actualiser, which both use it.
  FTable = std::make_unique<TTableAffDebug>(ATable, AInterfaceur);
  FListeValeurs->SetInterfaceurListe(Ref<IInterfaceurListe>(FTable->Interfaceur().get()));
  FListeValeurs->SetAvecBouton(bVisuTableAff, false);
  FListeValeurs->LibelleExtraction().SetCaption(IntToStr(ATable != nullptr ? ATable->NombreArticles() : 0));

  ConstruireColonnes();
  FListeValeurs->SetNombreTris(1);
  liste.SetHauteursTitre(2 * liste.DefaultRowHeight(), liste.HauteurTitreGroupe());
  FListeValeurs->SurTrierColonnes = [this](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    ListeValeursSurTrierColonnes();
  };
  if (TAbstractInfoColonne* numero = FListeValeurs->InfoColonneParNom(liste.GetInfoColonne(1)->Nom))
    FListeValeurs->GetCurseurTri(1).Placer(numero->Numero, 1);
  Actualiser();

  // Only a window that leaves the calling list usable gets the jump command and keeps the handler.
  if (ANonModale) {
    TKBPopupMenu& menu = FListeValeurs->GetPopupMenu();
    FMenuItemListeOrigine = &menu.AjouterItem(LoadResString(RS_RechercherDansListeAppelante),
                                              [this](TComponent&) { MenuItemListeOrigineClick(); });
    menu.OnInitBeforePopup = [this](TComponent&) { ListeValeursInitBeforePopup(); };
    FHandler = std::move(AHandler);
  } else {
    // Callers must not use MenuItemListeOrigine() on a modal window, as it dereferences this
    // pointer.
    FMenuItemListeOrigine = nullptr;
  }
}

TXiOverview::~TXiOverview() {
  // The calling list may still hold the handle, so it is cut off first. FTable is a member and is
  // destroyed right after this body, before the base class part of the form, which is why the grid
  // must be detached from it here.
  FFicheVisu->Detacher();
  // The grid lets the table go before the table goes.
  if (FListeValeurs != nullptr) FListeValeurs->SetInterfaceurListe(Ref<IInterfaceurListe>());
}

Ref<IFicheVisuTableAff> TXiOverview::Interface() const { return Ref<IFicheVisuTableAff>(FFicheVisu.get()); }

bool TXiOverview::PositionMemorisee(TPoint& APosition) {
  // Written in both cases; when the result is false it receives the default point and has no
  // meaning.
  APosition = PositionOverview().Point;
  return PositionOverview().Definie;
}

// The next overview will again open at the position passed to it.
void TXiOverview::OublierPosition() { PositionOverview() = TPositionOverview{}; }

void TXiOverview::ConstruireColonnes() {
  // Runs once, from the constructor. A later call would also have to reset FColonneMenu, which
  // points at one of the columns cleared here.
  TKerbelListe& liste = FListeValeurs->Liste();
  FListeValeurs->DebutMiseAJourPanneau();
  liste.ViderColonnes();
  TCustomXi* table = FTable->Table();
  // The first column shows the row's number and has no field. It gets no title menu, so it can't
  // be grouped or filtered. CreateColDbg leaves the calling list null, so it is set on each column
  // afterwards.
  TInfoColonneDebug::CreateColDbg(*FListeValeurs, FTable.get(), kNomColonneNumero, nullptr).FListeAppelante =
      FListeAppelante;
  if (table != nullptr) {
    const std::vector<String> noms = ListeNomsChamps(*table);
    // Starts at 1 because cell 0 belongs to the number column created above.
    for (size_t i = 1; i < noms.size(); ++i) {
      TInfoChamp* champ = table->GetInfosChamps().GetInfoChamp(noms[i]);
      if (champ == nullptr) continue;
      TInfoColonneDebug& colonne = TInfoColonneDebug::CreateColDbg(*FListeValeurs, FTable.get(), noms[i], champ);
      colonne.FListeAppelante = FListeAppelante;
      // The cell index must follow the position in the name list, not the column count. With names
      // 0 to 3 and no field information for name 2, the last column is created with count 2 but
      // must read cell 3.
      colonne.FIndexChamp = static_cast<int32_t>(i);
      // The handler captures this pointer by value; it stays valid as long as the column does.
      TInfoColonneDebug* c = &colonne;
      colonne.DeclarerBtnTitrePopup(FPopupMenuCols, u"", [this, c](TComponent&) { TitreColonnePopup(*c); });
    }
  }
  FListeValeurs->AppliquerColonnes();
  FListeValeurs->FinMiseAJourPanneau();
}

void TXiOverview::Actualiser() {
  // Marks and groupings show up in the grid only after this sequence. The index is refreshed again
  // after the visibility is recomputed, so that the levels and row count read next match the new
  // state.
  FTable->ActualiserIndex();
  FTable->RecalculerVisibilite();
  FTable->ActualiserIndex();
  FListeValeurs->SetNombreNiveaux(FTable->NombreNiveaux());
  FListeValeurs->SetNombreLignesDonnees(FTable->NombreArticlesIndex(), 0);
  FListeValeurs->Invalidate();
}

void TXiOverview::AvantAjustement() {
  TKBSkinForm::AvantAjustement();
  // The columns are spread first because the total width is read just below. The client area
  // follows the content up to 900 by 700: a list 1200 wide and 500 high, with the 112-high label
  // showing, gives 900 by 612.
  FListeValeurs->RepartirLargeurColonnes();
  const int32_t hauteur = FListeValeurs->HauteurTotale() + (FLBlPasDIndex->Visible() ? FLBlPasDIndex->Height() : 0);
  DefinirTailleClient(*this, std::min(900, FListeValeurs->LargeurTotale()), std::min(700, hauteur));
}

void TXiOverview::DoPostResize() {
  TKBSkinForm::DoPostResize();
  FListeValeurs->RepartirLargeurColonnes();
}

void TXiOverview::DoClose(TCloseAction& AAction) {
  // Recorded before the base class acts on the close. When several overviews are open, the last
  // one closed decides the next position.
  PositionOverview().Point = TPoint{Left(), Top()};
  PositionOverview().Definie = true;
  TKBSkinForm::DoClose(AAction);
}

// --- Title menu, filters, grouping ---

void TXiOverview::TitreColonnePopup(TInfoColonneDebug& AColonne) { FColonneMenu = &AColonne; }

void TXiOverview::PopupMenuColsInitBeforePopup() {
  // All field columns share one menu, so its state is rebuilt at each opening for the column that
  // TitreColonnePopup recorded. Without a recorded column the items stay as they are.
  if (FColonneMenu == nullptr) return;
  FMnuGroupBy->SetChecked(FTable->EstGroupBy(FColonneMenu->FChamp));
  const bool nombre = FColonneMenu->FTypeAff == sFloat || FColonneMenu->FTypeAff == sInt;
  // Equality and difference suit every type. A numeric column shows items 0 to 5; any other column
  // shows 0, 3 and 6 to 9.
  for (size_t i = 0; i < FOperateurs.size(); ++i) {
    switch (static_cast<TypeOperateur>(i)) {
      case opEgal:
      case opDifferent: FOperateurs[i]->SetVisible(true); break;
      case opSuperieur:
      case opSuperieurOuEgal:
      case opInferieur:
      case opInferieurOuEgal: FOperateurs[i]->SetVisible(nombre); break;
      default: FOperateurs[i]->SetVisible(!nombre); break;
    }
  }
}

void TXiOverview::MnuOperatorClick(TMenuItem& AItem) {
  if (FColonneMenu == nullptr) return;
  FOperateurChoisi = &AItem;
  // Choosing an operator filters nothing yet: it offers the column's distinct values and waits for
  // a selection. The set removes duplicates and sorts as text, so "10" comes before "9". Group
  // rows are left out because they are not articles.
  std::set<String> textes;
  for (const uint32_t numero : FTable->GetNumeros()) {
    const TypeLigneTable* ligne = FTable->Contenu(numero);
    if (ligne != nullptr && !ligne->FEstUnPere) textes.insert(ligne->GetStrChamp(FColonneMenu->FIndexChamp));
  }
  FEdFilter->SetTextSansRecherche(u"");
  FEdFilter->SetTextHint(SansPremierEtCommercial(AItem.Caption()));
  TStrings& elements = FEdFilter->GetElements();
  elements.BeginUpdate();
  elements.Clear();
  for (const String& texte : textes) elements.Add(texte);
  elements.EndUpdate();
  FPanelSearch->SetVisible(true);
  if (FEdFilter->CanFocus()) FEdFilter->SetFocus();
}

void TXiOverview::EdFilterItemSelected() {
  if (FColonneMenu == nullptr || FOperateurChoisi == nullptr) return;
  const auto operateur = static_cast<TypeOperateur>(FOperateurChoisi->Tag());
  const TypeAffichable genre = FColonneMenu->FTypeAff;
  String texte = FEdFilter->Text();
  double reel = 0;
  int32_t entier = 0;
  if (genre == sFloat) {
    const TFormatSettings& reglages = TFormatSettings::Processus();
    // A typed point is accepted whatever the process settings: with a decimal comma, "3.5" becomes
    // "3,5" before conversion.
    std::replace(texte.begin(), texte.end(), u'.', reglages.DecimalSeparator);
    // Unreadable numbers end the method before any row is marked, so the filters already in place
    // remain.
    if (!TryStrToFloat(texte, reel, reglages)) return;
  } else if (genre == sInt) {
    if (!TryStrToInt(texte, entier)) return;
  }
  // Blank text is no criterion. The trimmed form serves only for this test; the comparison below
  // uses the text with its spaces.
  if (Trim(texte).empty()) return;
  const int32_t cellule = FColonneMenu->FIndexChamp;
  for (const uint32_t numero : FTable->GetNumeros()) {
    const TypeLigneTable* ligne = FTable->Contenu(numero);
    if (ligne == nullptr || ligne->FEstUnPere) continue;
    bool passe = true;
    if (genre == sFloat || genre == sInt) {
      // A row that lacks this cell is left with the mark it has.
      if (cellule < 0 || static_cast<size_t>(cellule) >= ligne->Champs.size()) continue;
      const TChampInfo& c = ligne->Champs[static_cast<size_t>(cellule)];
      // Numbers are compared by stored value, not by displayed text, so 9 ranks below 10. With ">"
      // and 30, a row holding 30 gets marked and one holding 31 does not.
      passe = genre == sFloat ? Passe(operateur, c.Value, reel) : Passe(operateur, c.IntValue, entier);
    } else {
      passe = PasseTexte(operateur, ligne->GetStrChamp(cellule), texte);
    }
    // Rows that fail are marked, but rows that pass are never unmarked. Successive filters
    // therefore add up: after "> 30" on one column and a Contains on another, a row must satisfy
    // both, until BtnCancelFilterClick clears them.
    if (!passe) FTable->MarquerFiltre(numero, true);
  }
  Actualiser();
}

void TXiOverview::BtnCancelFilterClick() {
  // Takes no column: the filter is cancelled as a whole, not just the last condition.
  FTable->AnnulerFiltre();
  Actualiser();
  FPanelSearch->SetVisible(false);
}

void TXiOverview::MnuGroupByClick() {
  if (FColonneMenu == nullptr || FColonneMenu->FChamp == nullptr) return;
  // Acts as a switch: choosing the command again on a grouped column removes its grouping, in step
  // with the check mark set when the menu opens.
  FTable->BasculerGroupBy(FColonneMenu->FChamp, FColonneMenu->FIndexChamp);
  Actualiser();
}

void TXiOverview::ListeValeursSurTrierColonnes() {
  // The constructor allows a single sort, so the first cursor is the only one to read.
  TCurseurTri* curseur = FListeValeurs->CurseurTriExistant(1);
  if (curseur == nullptr) return;
  auto* colonne = dynamic_cast<TInfoColXi*>(FListeValeurs->GetInfoColonne(curseur->NumeroColonne()));
  // The table sorts by cell index. The grid's column number is not a substitute, because skipped
  // fields make the two differ.
  if (colonne != nullptr) FTable->SetColonneTri(colonne->FIndexChamp);
}

// --- The calling list ---

void TXiOverview::ListeValeursInitBeforePopup() {
  FNumeroMenuContextuel = 0;
  const uint32_t ligne = FListeValeurs->Liste().LigneSelectionnee(1);
  const uint32_t article = ligne > 0 ? FTable->ArticleAuRang(static_cast<int32_t>(ligne)) : 0;
  const TypeLigneTable* contenu = article != 0 ? FTable->Contenu(article) : nullptr;
  if (FMenuItemListeOrigine != nullptr) FMenuItemListeOrigine->SetVisible(contenu != nullptr);
  // A group row copies no article, so the number stays 0 although the menu item is visible.
  if (contenu != nullptr) FNumeroMenuContextuel = contenu->FEstUnPere ? 0 : contenu->FNumeroDistant;
}

void TXiOverview::MenuItemListeOrigineClick() {
  if (FLBlPasDIndex->Visible()) {
    AfficherInformation(LoadResString(RS_DeclarerIndexAffichage), Caption());
    return;
  }
  // An absent handler and an article the calling list can't find give the same message.
  if (!FHandler || !FHandler->TrouverArticle(FNumeroMenuContextuel))
    AfficherInformation(LoadResString(RS_ArticleNonVisible), Caption());
}

void TXiOverview::AfficherArticle(uint32_t ANumero) {
  const TNumerosArticles lignes = FTable->LignesDeArticle(ANumero);
  TKerbelListe& liste = FListeValeurs->Liste();
  // Done before the search, so an unknown article leaves nothing selected instead of the previous
  // row.
  liste.DeselectionnerTout();
  if (lignes.empty()) return;
  const int32_t rang = FTable->RangArticle(lignes.front());
  // A row without a position in the current display order can't be selected, and the selection
  // stays empty.
  if (rang <= 0) return;
  liste.SelectionnerLigne(static_cast<uint32_t>(rang));
  liste.MontrerSelection();
}

// ---------------------------------------------------------------------------
// The opener

Ref<IFicheVisuTableAff> TInstanciateurVisualisateurTableAffXi::CreerFicheVisu(
    TComponent& AAppelant, TPoint APosition, Ref<IInterfaceurListe> AInterfaceur,
    Ref<IHandlerEventFicheVisuTableAff> AHandler, TKBSkinData* ASkinData, bool ANonModale) {
  // The three checks go from the interface to its table access and then to the table itself. Each
  // failure shows its own message and returns an empty reference, so the window's constructor is
  // reached only with a table.
  if (!AInterfaceur) {
    AfficherInformation(LoadResString(RS_SansIInterfaceurListe), u"");
    return {};
  }
  Ref<IGetCustomXi> acces;
  if (!Supports<IGetCustomXi>(AInterfaceur.get(), acces)) {
    AfficherInformation(LoadResString(RS_SansIGetCustomXi), u"");
    return {};
  }
  TCustomXi* table = acces->GetCustomXi();
  if (table == nullptr) {
    AfficherInformation(LoadResString(RS_FXiNonAssigne), u"");
    return {};
  }
  // Over the caller's form, else the main form.
  TComponent* proprietaire = nullptr;
  // Climbs the parents until a form is met. A caller that is not a control skips the loop and
  // falls back to the main form, then to the application component, so the owner is never null
  // below.
  for (auto* c = dynamic_cast<TControl*>(&AAppelant); c != nullptr && proprietaire == nullptr; c = c->Parent())
    proprietaire = dynamic_cast<TCustomForm*>(c);
  if (proprietaire == nullptr && Application() != nullptr) proprietaire = Application()->MainForm();
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  if (!ANonModale) {
    // A local object: the window is destroyed on return, which is why the modal case has no handle
    // to give back.
    TXiOverview fiche(proprietaire, APosition, table, std::move(AInterfaceur), std::move(AHandler), ASkinData, false,
                      &AAppelant);
    fiche.ShowModal();
    return {};
  }
  // Created under its owner and left open when this method returns. The caller receives the
  // handle, whose link to the window is cut when the window is destroyed.
  TXiOverview& fiche = Creer<TXiOverview>(*proprietaire, APosition, table, std::move(AInterfaceur), std::move(AHandler),
                                          ASkinData, true, &AAppelant);
  fiche.Show();
  return fiche.Interface();
}

}  // namespace orv
