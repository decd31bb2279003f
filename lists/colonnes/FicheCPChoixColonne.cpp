/*
 * Lets the user choose which columns of a list are shown, in what order, and how many of them
 * group its rows. ConstruireAffichage loads the descriptors, numbers their names and fills a
 * transfer panel of hidden and shown columns, whose events come back to the rule methods here.
 * Three states must agree: the Visible flag of the descriptors, the order FOrdre, which covers
 * hidden columns too, and the panel's lists. RecalculerCumuls derives the grouping columns from
 * the first two, and the cells read them when painting. SetSurcolonnes has to come before
 * ConstruireAffichage, and Reinitialiser before a second build.
 */
#include "lists/colonnes/FicheCPChoixColonne.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/FragmentSgml.h"
#include "lists/colonnes/Chaines_Colonnes.h"
#include "lists/colonnes/KBSkinTransfert.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBGridPanel.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/BalisesPikt.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/html/TexteHtml.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurClient = 467;
constexpr int32_t kHauteurClient = 424;
constexpr int32_t kNombreCumulsParDefaut = 8;
// An exclusive bound: the highest count the combo box can offer is 8.
constexpr int32_t kNombreCumulsLimite = 9;
constexpr TColor kCouleurCachee = static_cast<TColor>(0x808080);
constexpr TColor kCouleurToujoursVisible = static_cast<TColor>(255);
// These two are column names, not texts: DessinerCellule compares Nom with the first to choose
// between the short and the long label.
constexpr StringView kColonneCourte = u"1";
constexpr StringView kColonneLongue = u"2";

bool Contient(const std::vector<String>& ANoms, StringView ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

// Owner and parent differ on purpose: the window is passed as owner of the controls at any depth,
// while AParent is just the container they are shown in.
template <class T>
T& CreerDans(TComponent& AOwner, TWinControl& AParent) {
  T& controle = Creer<T>(AOwner);
  controle.SetParent(&AParent);
  return controle;
}

// The picture of the cache, nil when the program has none of that name.
TKBPngImage* ImageCache(StringView ANom) {
  // A missing picture must not stop the painting of a cell or the building of the window, so the
  // exception becomes nil and the callers fall back to a text or draw nothing.
  try {
    return GetImageCache(ANom);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Creation

TFicheCPChoixColonne::TFicheCPChoixColonne(TComponent* AOwner, int32_t ANumeroSkin) : TKBSkinForm(AOwner, ANumeroSkin) {
  // Builds the fixed controls alone; the transfer panel waits for ConstruireListes, which is why
  // many methods test ZizSelectionColonnes for nil.
  PreparerControles();
}

TFicheCPChoixColonne::~TFicheCPChoixColonne() {
  // The columns of the lists point to the window: they go first.
  if (ZizSelectionColonnes) ZizSelectionColonnes->ViderColonnes();
  FDecorateur = nullptr;
}

// Creates the footer, the grouping box and the legend, then hooks the window's events. The dynamic
// variant's constructor relies on BtnAnnuler existing once this has run.
void TFicheCPChoixColonne::PreparerControles() {
  SetCaption(RS_ChoixColonnesCaption);
  DefinirTailleClient(*this, kLargeurClient, kHauteurClient);
  SetBorderIcons({biSystemMenu});
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);

  PanelPiedDePage = &CreerDans<TKBSkinPanel>(*this, *this);
  PanelPiedDePage->SetAlign(alBottom);
  PanelPiedDePage->SetHeight(25);
  PanelPiedDePage->SetAlignWithMargins(true);
  PanelPiedDePage->SetBevelOuter(bvNone);
  const auto bouton = [this](StringView ACaption, int32_t ALargeur) -> TKBButton& {
    TKBButton& b = CreerDans<TKBButton>(*this, *PanelPiedDePage);
    b.SetAutoSize(false);
    b.SetCaption(ACaption);
    b.SetWidth(ALargeur);
    b.SetAlign(alRight);
    b.SetAlignWithMargins(true);
    return b;
  };
  BtnAnnuler = &bouton(RS_ChoixColonnesAnnuler, 75);
  BtnAnnuler->SetCancel(true);
  BtnAnnuler->SetModalResult(mrCancel);
  BtnFermer = &bouton(RS_ChoixColonnesValider, 71);
  BtnFermer->SetModalResult(mrOk);
  BtnLargeursParDefaut = &bouton(RS_ChoixColonnesLargeursParDefaut, 195);
  // Stays hidden until SetSurLargeursParDefaut supplies an action for it.
  BtnLargeursParDefaut->SetVisible(false);
  BtnFicheAide = &CreerDans<TKBFlatBoutonImage>(*this, *PanelPiedDePage);
  BtnFicheAide->SetBounds(0, 3, 20, 19);
  BtnFicheAide->SetAlign(alRight);
  // The four controls are aligned to the same side; the order is given explicitly because they
  // were created in another one, with Annuler before Valider.
  OrdonnerControlesAlignes({BtnFermer, BtnAnnuler, BtnLargeursParDefaut, BtnFicheAide});

  GB_DefinitionCumul = &CreerDans<TKBGroupBox>(*this, *this);
  GB_DefinitionCumul->SetAlign(alTop);
  GB_DefinitionCumul->SetHeight(73);
  GB_DefinitionCumul->SetAlignWithMargins(true);
  GB_DefinitionCumul->SetCaption(RS_ChoixColonnesDefinitionCumuls);
  PanelDefinitionCumuls = &CreerDans<TKBGridPanel>(*this, *GB_DefinitionCumul);
  PanelDefinitionCumuls->SetAlign(alTop);
  PanelDefinitionCumuls->SetBevelOuter(bvNone);
  // The collection is emptied first so that the panel has exactly the two columns added here, each
  // with half the width.
  PanelDefinitionCumuls->ColumnCollection().Clear();
  for (int c = 0; c < 2; ++c) {
    TCellItem& colonne = PanelDefinitionCumuls->ColumnCollection().Add();
    colonne.SetSizeStyle(ssPercent);
    colonne.SetValue(50);
  }
  PanelDefinitionCumuls->RowCollection().Clear();
  // The rows take the heights of their controls (Disposer).
  for (int r = 0; r < 2; ++r) PanelDefinitionCumuls->RowCollection().Add().SetSizeStyle(ssAbsolute);
  HTMLViewerDefinitionCumuls = &CreerDans<TKBHTMLViewer>(*this, *PanelDefinitionCumuls);
  HTMLViewerDefinitionCumuls->SetAlign(alTop);
  HTMLViewerDefinitionCumuls->SetRemoveScroll(true);
  HTMLViewerDefinitionCumuls->SetSelectText(false);
  HTMLViewerDefinitionCumuls->SetEditable(false);
  // The legend takes both columns of row 0; the label and the combo box share row 1.
  PanelDefinitionCumuls->ControlCollection().AddControl(*HTMLViewerDefinitionCumuls, 0, 0).SetColumnSpan(2);
  LabelNombreCumuls = &CreerDans<TKBLabel>(*this, *PanelDefinitionCumuls);
  LabelNombreCumuls->SetCaption(RS_ChoixColonnesNombreCumuls);
  LabelNombreCumuls->SetAlign(alLeft);
  LabelNombreCumuls->SetLayout(tlCenter);
  PanelDefinitionCumuls->ControlCollection().AddControl(*LabelNombreCumuls, 0, 1);
  CBNombresCumuls = &CreerDans<TKBComboBox>(*this, *PanelDefinitionCumuls);
  CBNombresCumuls->SetStyle(csDropDownList);
  CBNombresCumuls->SetWidth(60);
  CBNombresCumuls->SetAlign(alLeft);
  CBNombresCumuls->OnChange = [this](TComponent&) { CBNombresCumulsChange(); };
  PanelDefinitionCumuls->ControlCollection().AddControl(*CBNombresCumuls, 1, 1);

  const TRect marges{0, 0, 0, 0};
  const TKBPngImage* sigma = ImageCache(u"Sigma");
  // The tag is inserted as markup while the legend is escaped; without the picture the sign is
  // written as text, so the legend still makes sense.
  const String balise = sigma ? GetBaliseImgCache(u"Sigma", marges, u"", u"") : String(u"(\u03A3)");
  HTMLViewerDefinitionCumuls->ChargerHtml(Format(u"<div style=\"text-overflow:clip;\"> %s %s </div>",
                                                 {balise, EchapperCaracteresHtml(RS_ChoixColonnesLegende, false)}));
  OnPostResize = [this](TComponent&) { Disposer(); };
  // The columns hold a reference to this window, so they are dropped as soon as it closes; the
  // destructor does it again for a window that was not closed.
  OnClose = [this](TComponent&, TCloseAction&) {
    if (ZizSelectionColonnes) ZizSelectionColonnes->ViderColonnes();
  };
}

// Gives the grouping box the height its content needs. The legend wraps, so its height is measured
// at the current width: with a legend 32 high and a combo box 21 high, the rows are 32 and 25 and
// the panel 57. Nothing is done while the box is hidden, which is the case for a list without
// grouping levels.
void TFicheCPChoixColonne::Disposer() {
  if (!GB_DefinitionCumul || !GB_DefinitionCumul->Visible()) return;
  const int largeur = std::max(1, PanelDefinitionCumuls->ClientWidth());
  const TRect taille = HTMLViewerDefinitionCumuls->CalculerTailleDocument(largeur);
  // An empty or very small measure still leaves a row of 16.
  const int hauteurLegende = std::max(taille.Height(), 16);
  HTMLViewerDefinitionCumuls->SetHeight(hauteurLegende);
  const int hauteurCombo = CBNombresCumuls->Height() + 4;
  PanelDefinitionCumuls->RowCollection().Items(0).SetValue(hauteurLegende);
  PanelDefinitionCumuls->RowCollection().Items(1).SetValue(hauteurCombo);
  PanelDefinitionCumuls->SetHeight(hauteurLegende + hauteurCombo);
  GB_DefinitionCumul->AjusterHauteur(PanelDefinitionCumuls->Height());
  // Laid out again at the width its cell now has.
  HTMLViewerDefinitionCumuls->Recharger();
}

HRESULT TFicheCPChoixColonne::QueryInterface(const Guid& AIid, void** AObj) {
  // Both identifiers answer the same interface pointer, with one reference added for the caller,
  // who has to release it. For another identifier the result is nil and no reference is taken.
  if (AIid == IFicheCPChoixColonne::IID || AIid == IInterface::IID) {
    _AddRef();
    *AObj = static_cast<IFicheCPChoixColonne*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

int32_t TFicheCPChoixColonne::_AddRef() { return ++FRefCount; }

// The last release destroys the window, so it must be created with new and without an owner that
// would also delete it. The count is kept in a local because the member is gone after the delete.
int32_t TFicheCPChoixColonne::_Release() {
  const int32_t reste = --FRefCount;
  if (reste == 0) delete this;
  return reste;
}

// ---------------------------------------------------------------------------
// Names and items

uint32_t TFicheCPChoixColonne::Element(StringView ANom) const {
  // An item number is the position in FListeNoms plus one: the third name is 3, and 0 means
  // unknown. The panel stores these numbers, so while it is filled names may be appended to
  // FListeNoms but not sorted, inserted or removed.
  const auto trouve = std::find(FListeNoms.begin(), FListeNoms.end(), ANom);
  return trouve == FListeNoms.end() ? 0 : static_cast<uint32_t>(trouve - FListeNoms.begin()) + 1;
}

String TFicheCPChoixColonne::NomElement(uint32_t AElement) const {
  // The inverse of Element; 0 or a number past the end gives an empty name, for which the lookups
  // that follow find nothing.
  return AElement >= 1 && AElement <= FListeNoms.size() ? FListeNoms[AElement - 1] : String();
}

const TypeDescriptifColonne* TFicheCPChoixColonne::Descriptif(StringView ANom) const {
  // Nil for an unknown name. The pointer leads into FDescriptifs, so it must not be kept across
  // Reinitialiser.
  const auto trouve = FDescriptifs.find(String(ANom));
  return trouve == FDescriptifs.end() ? nullptr : &trouve->second;
}

std::vector<String> TFicheCPChoixColonne::NomsAffiches() const {
  // Follows the order of the panel's shown list, not FOrdre, so position i here is row i + 1 on
  // the screen. Empty before the panel exists.
  std::vector<String> noms;
  if (!ZizSelectionColonnes) return noms;
  for (uint32_t e : ZizSelectionColonnes->GetDestination()) noms.push_back(NomElement(e));
  return noms;
}

String TFicheCPChoixColonne::GetNomColonne(TypeListeSelection AZone, int32_t ALigne) {
  // Rows count from 1 here. A row outside the list gives an empty name, which DessinerCellule
  // paints as an empty cell.
  if (!ZizSelectionColonnes || ALigne < 1) return {};
  if (AZone == Destination) {
    const std::vector<uint32_t> d = ZizSelectionColonnes->GetDestination();
    return ALigne <= static_cast<int32_t>(d.size()) ? NomElement(d[static_cast<size_t>(ALigne - 1)]) : String();
  }
  const TypeEnsemble<uint32_t> o = ZizSelectionColonnes->GetOrigine();
  return ALigne <= o.Count() ? NomElement(o.GetItem(ALigne - 1)) : String();
}

bool TFicheCPChoixColonne::EstCumulee(StringView ANom) const { return Contient(FColonnesCumulees, ANom); }

// ---------------------------------------------------------------------------
// Building

void TFicheCPChoixColonne::ConstruireAffichage(const std::vector<TypeDescriptifColonne>& ADescriptifs,
                                               int32_t ANombreCumulables, StringView ACaption, bool AAvecAucunCumul,
                                               int32_t ANombreCumuls, int32_t ANombreNiveauxMax, bool ADeuxColonnes) {
  // The order of the steps matters: the count is settled before the combo box is filled from it,
  // the descriptors are loaded before their names are sorted, and the names are sorted before
  // ConstruireListes turns them into item numbers.
  FAvecAucunCumul = AAvecAucunCumul;
  FNombreCumuls = ANombreCumuls;
  FNombreNiveauxMax = ANombreNiveauxMax;
  FNombreCumulables = ANombreCumulables;
  if (FNombreNiveauxMax > 0) {
    // Without the choice of no grouping, the smallest count the combo box offers is 1, so a
    // request for 0 is raised to it.
    if (FNombreCumuls == 0 && !FAvecAucunCumul) FNombreCumuls = 1;
    RemplirComboCumuls(ANombreCumulables);
  } else {
    GB_DefinitionCumul->SetVisible(false);
    // Without grouping levels the count has to be 0, otherwise RecalculerCumuls would still mark
    // columns as grouping.
    FNombreCumuls = 0;
  }
  ChargerDescriptifs(ADescriptifs);
  FDeuxColonnes = ADeuxColonnes;
  FListeNoms.clear();
  for (const auto& [nom, d] : FDescriptifs) FListeNoms.push_back(nom);
  // The item numbers follow the long labels in the user's language, ignoring case; equal labels
  // keep the order in which the map gave them.
  std::stable_sort(FListeNoms.begin(), FListeNoms.end(), [this](const String& AA, const String& AB) {
    const String& a = FDescriptifs.at(AA).LibelleLong;
    const String& b = FDescriptifs.at(AB).LibelleLong;
    return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()), b.data(),
                         static_cast<int32_t>(b.size())) == CSTR_LESS_THAN;
  });
  ConstruireListes();
  Modifie();
  // Checks the requested count against the columns now shown; an impossible one is ignored and the
  // count left by ConstruireListes stays.
  SetNombreCumuls(FNombreCumuls);
  SetCaption(ACaption);
  // FOrdreFige is known only once ChargerDescriptifs has counted the fixed columns.
  DefinirAide(FOrdreFige ? RS_AideChoixColonnesOrdreFige : RS_AideChoixColonnes, BtnFicheAide);
  Disposer();
}

int32_t TFicheCPChoixColonne::ItemCombo() const {
  // Turns the count into a combo position. If the entries start at 0, count 3 is item 3; if they
  // start at 1, it is item 2.
  return !FAvecAucunCumul && FNombreCumuls > 0 ? FNombreCumuls - 1 : FNombreCumuls;
}

void TFicheCPChoixColonne::RemplirComboCumuls(int32_t ANombreCumulables) {
  // Offers the counts up to the smallest of three limits: the cumulable columns, 8, and the levels
  // the list allows. With 12 cumulable columns and 5 levels the entries end at 5; with 3 and 5
  // they end at 3. A number of 0 cumulable columns is taken as 8, not as an empty choice.
  int32_t n = ANombreCumulables;
  if (n == 0 || n > kNombreCumulsParDefaut) n = kNombreCumulsParDefaut;
  TStrings& items = CBNombresCumuls->Items();
  items.Clear();
  for (int32_t i = FAvecAucunCumul ? 0 : 1; i <= n; ++i)
    if (i < kNombreCumulsLimite && i <= FNombreNiveauxMax) items.Add(IntToStr(i));
  CBNombresCumuls->SetItemIndex(ItemCombo());
  CBNombresCumuls->SetLeft(LabelNombreCumuls->Canvas().TextWidth(LabelNombreCumuls->Caption()) +
                           LabelNombreCumuls->Margins().Left());
}

// Adds to FOrdre and FDescriptifs without clearing them, so loading again without Reinitialiser
// would meet the same names and raise the duplicate error. Sub-columns get no entry of their own:
// they are represented by their group, placed in the order where its first sub-column appears.
void TFicheCPChoixColonne::ChargerDescriptifs(const std::vector<TypeDescriptifColonne>& ADescriptifs) {
  int32_t fixes = 0;
  std::vector<int32_t> indices;
  const auto ajouter = [this, &fixes](const TypeDescriptifColonne& AD) {
    // The name is the key of the window's lookups, so a second descriptor of the same name is
    // refused by an exception.
    if (!FDescriptifs.emplace(AD.Nom, AD).second) throw EListError(String(SGenericDuplicateItem));
    if (AD.Fixe) ++fixes;
  };
  for (const TypeDescriptifColonne& d : ADescriptifs) {
    if (d.Nom.empty()) continue;
    if (FAvecSurcolonnes && d.IndexSurcolonne > 0) {
      auto trouve = FSurcolonnes.find(d.IndexSurcolonne);
      // A group not given by SetSurcolonnes is generated from its first sub-column and then grows
      // with each further one; a given group is used as it is and just takes its place in the
      // order, once.
      if (trouve == FSurcolonnes.end()) {
        TypeDescriptifColonne s = TypeDescriptifColonne::CreateSurcol(d.LibelleCourt, d);
        s.EstAutogen = true;
        FOrdre.push_back(s.Nom);
        trouve = FSurcolonnes.emplace(d.IndexSurcolonne, std::move(s)).first;
      } else if (trouve->second.EstAutogen) {
        trouve->second.AjouterSouscolonne(d);
      } else if (!Contient(FOrdre, trouve->second.Nom)) {
        FOrdre.push_back(trouve->second.Nom);
      }
      // Notes the groups met in this load; a group given by SetSurcolonnes but without a
      // sub-column here gets no descriptor.
      if (std::find(indices.begin(), indices.end(), d.IndexSurcolonne) == indices.end())
        indices.push_back(d.IndexSurcolonne);
      continue;
    }
    FOrdre.push_back(d.Nom);
    ajouter(d);
  }
  std::sort(indices.begin(), indices.end());
  // Groups are added after the loop because a generated one is complete only when its last
  // sub-column has been read; adding it earlier would store a partial copy.
  for (int32_t i : indices) ajouter(FSurcolonnes.at(i));
  // A generated group was named before its further sub-columns joined it.
  for (int32_t i : indices) {
    const TypeDescriptifColonne& s = FSurcolonnes.at(i);
    // Has to be the name CreateSurcol gives a new group, Surcol_3 for index 3; otherwise the entry
    // in FOrdre is not found and keeps a name without descriptor.
    const String premier = Format(u"Surcol_%d", {i});
    if (s.Nom != premier) std::replace(FOrdre.begin(), FOrdre.end(), premier, s.Nom);
  }
  // The order is frozen when every descriptor is fixed; a single movable column is enough to free
  // it. An empty load also counts as frozen.
  FOrdreFige = fixes == static_cast<int32_t>(FDescriptifs.size());
}

// Creates the panel the first time and empties it afterwards, then sets its columns, connects its
// events to the rules and deals the columns out to the two lists.
void TFicheCPChoixColonne::ConstruireListes() {
  if (!ZizSelectionColonnes) {
    ZizSelectionColonnes = new TKBSkinTransfert(this);
    ZizSelectionColonnes->SetParent(this);
    ZizSelectionColonnes->ToutSelectionnerSurToutTransferer = true;
  } else {
    ZizSelectionColonnes->Vider();
  }
  TKBSkinTransfert& z = *ZizSelectionColonnes;
  for (bool destination : {false, true}) {
    const StringView titre = destination ? RS_ChoixColonnesAffichees : RS_ChoixColonnesCachees;
    const TypeListeSelection zone = destination ? Destination : Origine;
    // The two widths, 50 and 130, add up to the 180 of the single column, so both layouts take the
    // same room.
    if (FDeuxColonnes) {
      z.AjouterColonne(destination, CreerColonne<TInfoColonneChoixColonne>(*this, zone, kColonneCourte, titre, 50));
      z.AjouterColonne(destination, CreerColonne<TInfoColonneChoixColonne>(*this, zone, kColonneLongue, titre, 130));
    } else {
      z.AjouterColonne(destination, CreerColonne<TInfoColonneChoixColonne>(*this, zone, kColonneLongue, titre, 180));
    }
  }
  if (FDeuxColonnes) z.GrouperTitresColonnes();
  z.SetAlign(alClient);
  z.SetAlignWithMargins(true);
  z.SetTabOrder(1);
  z.SetLibellesBoutonsTout(RS_ChoixColonnesToutes, RS_ChoixColonnesAucune);

  // The grouping is worked out before the notification, since RecalculerCumuls can lower
  // FNombreCumuls and the decorator is handed that count.
  z.OnListeChange = [this](TComponent&) {
    RecalculerCumuls();
    Modifie();
  };
  z.SurRequetePassage = [this](TComponent&, uint32_t AElement, TypeRequete ARequete) {
    return PassageAutorise(AElement, ARequete);
  };
  // Accepts every pair of items; the limits on leaving or entering a list are in PassageAutorise.
  z.SurRequeteTransfert = [](TComponent&, uint32_t, uint32_t) { return true; };
  z.OnAcceptMove = [this](TComponent&, int32_t AOld, int32_t ANew) {
    // The panel counts rows from 0; the rules count them from 1.
    return DeplacementAutorise(AOld + 1, ANew + 1);
  };
  const auto infoDrag = [this](TypeListeSelection AZone) {
    return [this, AZone](TComponent&, int32_t, int32_t ARow) { return LibelleGlisser(GetNomColonne(AZone, ARow + 1)); };
  };
  z.SurInfoDragDestination = infoDrag(Destination);
  z.SurInfoDragOrigine = infoDrag(Origine);
  // RecalculerCumuls reads the Visible flag and not the panel's lists, so each pass has to be
  // copied into the descriptors, here and in the next handler.
  z.SurPassageVersOrigine = [this](TComponent&, const std::vector<uint32_t>& AElements) {
    for (uint32_t e : AElements)
      if (auto d = FDescriptifs.find(NomElement(e)); d != FDescriptifs.end()) d->second.Visible = false;
  };
  z.SurPassageVersDestination = [this](TComponent&, const std::vector<uint32_t>& AElements) {
    for (uint32_t e : AElements)
      if (auto d = FDescriptifs.find(NomElement(e)); d != FDescriptifs.end()) d->second.Visible = true;
    // A column shown again goes back to its place in the order.
    ZizSelectionColonnes->TrierDestination([this](uint32_t AA, uint32_t AB) {
      // The panel's items are compared by their place in FOrdre, where a hidden column keeps its
      // position: with the order A, B, C and B hidden, showing B again gives A, B, C and not A, C,
      // B.
      const auto ia = std::find(FOrdre.begin(), FOrdre.end(), NomElement(AA));
      const auto ib = std::find(FOrdre.begin(), FOrdre.end(), NomElement(AB));
      return ia < ib;
    });
  };
  // The first selected row of the shown list, counted from 1, or 0 when nothing is selected.
  const auto premiereLigne = [this]() {
    const TypeEnsemble<uint32_t> s = ZizSelectionColonnes->GetSelectionDestination();
    return s.Count() > 0 ? static_cast<int32_t>(s.GetItem(0)) : 0;
  };
  z.SurAutoriserBoutonHaut = [this, premiereLigne](TComponent&) {
    const int32_t r = premiereLigne();
    // The test on r is needed because DeplacementAutorise looks at the selected rows alone, and an
    // empty selection gives it nothing to refuse.
    return r > 0 && DeplacementAutorise(r, r - 1);
  };
  z.SurAutoriserBoutonBas = [this, premiereLigne](TComponent&) {
    const int32_t r = premiereLigne();
    return r > 0 && DeplacementAutorise(r, r + 1);
  };
  z.SetOnMoveItem([this](TComponent&, uint32_t AElement, uint32_t ACible) { DeplacerElement(AElement, ACible); });

  z.ViderHints();
  // Dealing out in the order of FOrdre makes the shown list start in the saved order.
  for (const String& nom : FOrdre) {
    const TypeDescriptifColonne* d = Descriptif(nom);
    if (!d) continue;
    const uint32_t e = Element(nom);
    // A column fixed at the right belongs to the shown list even when its flag says otherwise, in
    // line with PassageAutorise, which does not let it leave.
    if (d->Visible || d->FixedRight)
      z.AjouterDestination(e);
    else
      z.AjouterOrigine(e);
    z.AjouterHint(e, d->Hint.empty() ? d->LibelleLong : d->Hint);
  }
  RecalculerCumuls();
  z.Actualiser();
}

// ---------------------------------------------------------------------------
// Grouping

void TFicheCPChoixColonne::RecalculerCumuls() {
  // Rebuilds the list from nothing at each change. With a count of 0 the list is full at once and
  // stays empty.
  FColonnesCumulees.clear();
  const auto plein = [this] { return static_cast<int32_t>(FColonnesCumulees.size()) >= FNombreCumuls; };
  if (!FCumulsLibres) {
    for (const String& nom : FOrdre) {
      if (plein()) break;
      const TypeDescriptifColonne* d = Descriptif(nom);
      if (!d || !d->Visible) continue;
      // Grouping columns have to lead the shown ones without a gap, so the first shown column that
      // is not cumulable ends the list and lowers the count. With a count of 3 and A and B
      // cumulable but C not, the result is A, B and a count of 2.
      if (!d->Cumulable) {
        FNombreCumuls = static_cast<int32_t>(FColonnesCumulees.size());
        // The combo box has no entries when the list has no grouping levels, and then there is no
        // item to select.
        if (CBNombresCumuls->Items().Count() > 0) CBNombresCumuls->SetItemIndex(ItemCombo());
        break;
      }
      FColonnesCumulees.push_back(nom);
    }
  } else {
    // In free mode the columns already marked as grouping come first and the others fill the rest.
    // With A, B, C cumulable, C marked and a count of 2, the result is C, A, so C is level 1.
    for (const String& nom : FOrdre) {
      if (plein()) break;
      const TypeDescriptifColonne* d = Descriptif(nom);
      if (d && d->Visible && d->Cumulee) FColonnesCumulees.push_back(nom);
    }
    for (const String& nom : FOrdre) {
      if (plein()) break;
      const TypeDescriptifColonne* d = Descriptif(nom);
      if (d && d->Visible && d->Cumulable && !EstCumulee(nom)) FColonnesCumulees.push_back(nom);
    }
  }
  // The cells take their bold text and level from FColonnesCumulees while painting, so a new list
  // shows only after a repaint.
  if (ZizSelectionColonnes) ZizSelectionColonnes->Invalidate();
}

// In fixed mode the first ANombre shown columns must all be cumulable; in free mode it is enough
// that so many are shown anywhere. For A and C cumulable with B between them, 2 is refused in
// fixed mode and accepted in free mode. A count of 0 passes in both.
bool TFicheCPChoixColonne::NombreCumulsPossible(int32_t ANombre) const {
  const std::vector<String> affiches = NomsAffiches();
  if (!FCumulsLibres) {
    if (static_cast<int32_t>(affiches.size()) < ANombre) return false;
    for (int32_t i = 0; i < ANombre; ++i) {
      const TypeDescriptifColonne* d = Descriptif(affiches[static_cast<size_t>(i)]);
      if (!d || !d->Cumulable) return false;
    }
    return true;
  }
  const auto cumulables = std::count_if(affiches.begin(), affiches.end(), [this](const String& ANom) {
    const TypeDescriptifColonne* d = Descriptif(ANom);
    return d && d->Cumulable;
  });
  return cumulables >= ANombre;
}

void TFicheCPChoixColonne::SetNombreCumuls(int32_t ANombre) {
  // An impossible count changes nothing and raises no error; a caller that has to tell the user
  // asks NombreCumulsPossible first, as CBNombresCumulsChange does.
  if (!NombreCumulsPossible(ANombre)) return;
  FNombreCumuls = ANombre;
  RecalculerCumuls();
}

void TFicheCPChoixColonne::CBNombresCumulsChange() {
  // The reverse of ItemCombo: item 2 means 2 when the entries start at 0, and 3 when they start at
  // 1.
  const int32_t n = CBNombresCumuls->ItemIndex() + (FAvecAucunCumul ? 0 : 1);
  if (NombreCumulsPossible(n)) {
    SetNombreCumuls(n);
    Modifie();
    return;
  }
  // The box already shows the refused choice; it is put back to the count in force before the
  // message opens.
  CBNombresCumuls->SetItemIndex(ItemCombo());
  AfficherInformation(RS_ChoixColonnesCumulImpossible, RS_ChoixColonnesModificationImpossible);
}

// ---------------------------------------------------------------------------
// Moves and passes

bool TFicheCPChoixColonne::DeplacementAutorise(int32_t AOld, int32_t ANew) const {
  // In free mode the position of a column does not decide its grouping, so no move is refused
  // here, not even for a fixed column or a row past the end.
  if (FCumulsLibres) return true;
  const std::vector<String> affiches = NomsAffiches();
  const auto n = static_cast<int32_t>(affiches.size());
  // The distance is applied to the whole selection, not just to the row that was moved. With rows
  // 2 and 3 selected, a move from 2 to 4 sends them to 4 and 5, and is refused in a list of four
  // rows.
  const int32_t delta = ANew - AOld;
  const auto fixe = [this](StringView ANom) {
    const TypeDescriptifColonne* d = Descriptif(ANom);
    return d && (d->Fixe || d->FixedRight);
  };
  const auto cumulable = [this](StringView ANom) {
    const TypeDescriptifColonne* d = Descriptif(ANom);
    return d && d->Cumulable;
  };
  for (uint32_t ligne : ZizSelectionColonnes->GetSelectionDestination().Elements()) {
    const auto r = static_cast<int32_t>(ligne);
    if (r < 1 || r > n) return false;
    const String& a = affiches[static_cast<size_t>(r - 1)];
    if (fixe(a)) return false;
    const int32_t cible = r + delta - 1;
    if (cible < 0 || cible >= n) return false;
    const String& b = affiches[static_cast<size_t>(cible)];
    // A fixed column may not be pushed from its place by another one either.
    if (ANew != AOld && fixe(b)) return false;
    // When at least one grouping is required, a column that is not cumulable may not take the
    // place of a grouping one.
    if (!FAvecAucunCumul && !cumulable(a) && EstCumulee(b)) return false;
    // A grouping column that moves below the grouping rows lets the next column slide up into
    // them, so that one must be cumulable. With a count of 2 and the rows A, B, C, moving A to row
    // 3 makes C the second grouping column. The test against n keeps the index inside the list.
    if (FNombreCumuls > 0 && ANew > FNombreCumuls && EstCumulee(a) && FNombreCumuls < n &&
        !cumulable(affiches[static_cast<size_t>(FNombreCumuls)]))
      return false;
  }
  return true;
}

// Puts AElement in the place of ACible, in the panel and in FOrdre alike, since the two orders are
// kept separately. An item that is not in the shown list ends the move before anything has
// changed.
void TFicheCPChoixColonne::DeplacerElement(uint32_t AElement, uint32_t ACible) {
  if (FOrdreFige) return;
  const std::vector<uint32_t> d = ZizSelectionColonnes->GetDestination();
  const auto de = static_cast<int32_t>(std::find(d.begin(), d.end(), AElement) - d.begin());
  const auto vers = static_cast<int32_t>(std::find(d.begin(), d.end(), ACible) - d.begin());
  if (de >= static_cast<int32_t>(d.size()) || vers >= static_cast<int32_t>(d.size())) return;
  // Positions in the panel's list count from 0 and the rules count rows from 1.
  if (!DeplacementAutorise(de + 1, vers + 1)) return;
  ZizSelectionColonnes->DeplacerDestination(de, vers);
  const String nom = NomElement(AElement);
  const String cible = NomElement(ACible);
  const auto i = std::find(FOrdre.begin(), FOrdre.end(), nom);
  const auto j = std::find(FOrdre.begin(), FOrdre.end(), cible);
  if (i != FOrdre.end() && j != FOrdre.end()) {
    // The target's index is taken before the removal, which makes j invalid. In A, B, C, D, moving
    // A to C gives B, C, A, D, and moving D to B gives A, D, B, C: the column ends at the target's
    // old index in both directions.
    const auto indiceCible = j - FOrdre.begin();
    FOrdre.erase(i);
    FOrdre.insert(FOrdre.begin() + indiceCible, nom);
  }
  Modifie();
  if (const TypeDescriptifColonne* c = Descriptif(cible); c && c->Cumulable) RecalculerCumuls();
}

// Decides whether a column may change lists. Columns that are always visible or fixed at the right
// stay where they are, and one that does not group passes freely; a grouping one needs the search
// below.
bool TFicheCPChoixColonne::PassageAutorise(uint32_t AElement, TypeRequete ARequete) const {
  const String nom = NomElement(AElement);
  const TypeDescriptifColonne* e = Descriptif(nom);
  if (!e) return false;
  if (e->ToujoursVisible || e->FixedRight) return false;
  if (FNombreCumuls <= 0 || !EstCumulee(nom)) return true;
  // A grouping column leaves only when a shown cumulable column can take its place.
  std::vector<String> s;
  const std::vector<String> affiches = NomsAffiches();
  // The names of the other selected rows: they may leave in the same transfer, so they do not
  // count as replacements.
  for (uint32_t ligne : ZizSelectionColonnes->GetSelectionDestination().Elements())
    if (ligne >= 1 && ligne <= affiches.size()) s.push_back(affiches[ligne - 1]);
  auto i = static_cast<size_t>(std::find(FOrdre.begin(), FOrdre.end(), nom) - FOrdre.begin());
  // Walks the order after the column: k counts the grouping places to fill, starting with its own,
  // and j the shown cumulable columns that remain. With A and B grouping, C cumulable and A
  // leaving, B makes k 2 and j 1, then C makes j 2, which is enough.
  int32_t j = 0, k = 1;
  const TypeDescriptifColonne* c = nullptr;
  String nomC;
  for (;;) {
    if (c && c->Visible && !EstCumulee(nomC) && !Contient(s, nomC) && j >= k) break;
    if (i + 1 >= FOrdre.size()) break;
    nomC = FOrdre[i + 1];
    c = Descriptif(nomC);
    if (!c) break;
    if (c->Visible && EstCumulee(nomC)) ++k;
    if (c->Visible && c->Cumulable && !Contient(s, nomC)) ++j;
    // A shown column that is not cumulable closes the search, because a replacement behind it
    // could not join the leading grouping columns.
    if (c->Visible && !c->Cumulable) break;
    ++i;
  }
  // Also refuses the last column of the order, which has no successor and leaves c nil.
  if (!c || !c->Cumulable) return false;
  if (i + 1 < FDescriptifs.size()) return true;
  // Reached at the end of the order, where the loop stopped before testing the last column as a
  // replacement; the same conditions are checked here.
  if (j < k || !c->Visible || EstCumulee(nomC)) return false;
  if (EstTransfertSelection(ARequete) && Contient(s, nomC)) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Results

int32_t TFicheCPChoixColonne::GetColonnesAffichees(std::vector<std::pair<String, bool>>& AColonnes) {
  AColonnes.clear();
  int32_t affichees = 0;
  if (!ZizSelectionColonnes) return 0;
  const std::vector<uint32_t> destination = ZizSelectionColonnes->GetDestination();
  const TypeEnsemble<uint32_t> origine = ZizSelectionColonnes->GetOrigine();
  // Follows FOrdre so that hidden columns keep their place among the shown ones. The flag tells
  // whether a column is shown, and the answer is the number of shown ones. A column in neither
  // list, such as one taken out by ChoisirNombre, is left out.
  for (const String& nom : FOrdre) {
    const uint32_t e = Element(nom);
    if (std::find(destination.begin(), destination.end(), e) != destination.end()) {
      AColonnes.emplace_back(nom, true);
      ++affichees;
    } else if (origine.Contient(e)) {
      AColonnes.emplace_back(nom, false);
    }
  }
  return affichees;
}

std::vector<String> TFicheCPChoixColonne::GetNomsColonnesAffichees() { return NomsAffiches(); }

// Opens each group into its sub-columns again and ranks the result from 1. decalage carries the
// extra places: for A, a group of three, then B, the ranks are 1, then 2 to 4, which leaves
// decalage at 2, then 5 for B.
std::vector<TypeDescriptifColonne> TFicheCPChoixColonne::GetDescriptifs() {
  std::vector<TypeDescriptifColonne> resultat;
  const std::vector<String> affiches = NomsAffiches();
  int32_t decalage = 0;
  for (size_t i = 0; i < FOrdre.size(); ++i) {
    const TypeDescriptifColonne* d = Descriptif(FOrdre[i]);
    if (!d) continue;
    const bool affiche = Contient(affiches, FOrdre[i]);
    const bool cumulee = EstCumulee(FOrdre[i]);
    if (FAvecSurcolonnes && d->IndexSurcolonne > 0 && !d->Souscolonnes.empty()) {
      bool premiere = true;
      int32_t position = 0;
      for (const TypeDescriptifColonne& sous : d->Souscolonnes) {
        TypeDescriptifColonne r = sous;
        r.Rang = static_cast<int32_t>(i) + decalage + position + 1;
        r.Visible = affiche;
        // A grouping group hands its mark to one sub-column, the first cumulable one; marking
        // several would add grouping levels that were not counted.
        r.Cumulee = cumulee && premiere && sous.Cumulable;
        if (r.Cumulee) premiere = false;
        resultat.push_back(std::move(r));
        ++position;
      }
      decalage += position - 1;
      continue;
    }
    TypeDescriptifColonne r = *d;
    r.Rang = static_cast<int32_t>(i) + decalage + 1;
    r.Visible = affiche;
    r.Cumulee = cumulee;
    resultat.push_back(std::move(r));
  }
  return resultat;
}

String TFicheCPChoixColonne::LibelleGlisser(StringView ANom) const {
  const TypeDescriptifColonne* d = Descriptif(ANom);
  if (!d) return {};
  // Takes the first label that is not empty, from the long one to the hint. An unknown name has
  // already given an empty text.
  const String& libelle = !d->LibelleLong.empty()    ? d->LibelleLong
                          : !d->LibelleCourt.empty() ? d->LibelleCourt
                                                     : d->Hint;
  // Group columns are titled from names typed on the server: the label is text, never markup.
  String html = EchapperCaracteresHtml(libelle, false);
  if (d->InfoPiktFont.Initialized()) {
    html = ConstruireBalisePikt(d->InfoPiktFont, u"", 0, u"", u"") + u" " + html;
  } else if (const auto* png = dynamic_cast<const TPngImage*>(d->Image.get())) {
    html = ConstruireBaliseImgPng(png, 0, TRect{0, 0, 0, 0}, u"", u"") + u" " + html;
  }
  return MarquerTexteHtml(html, 0);
}

// ---------------------------------------------------------------------------
// The other operations

void TFicheCPChoixColonne::SetSurLargeursParDefaut(std::function<void()> AAction) {
  // Makes the button available and replaces any earlier action; an empty action leaves it visible
  // but without effect.
  BtnLargeursParDefaut->SetVisible(true);
  BtnLargeursParDefaut->OnClick = [action = std::move(AAction)](TComponent&) {
    if (action) action();
  };
}

void TFicheCPChoixColonne::SetDecorateur(Ref<IDecorateurChoixColonne> ADecorateur) {
  // Holds a counted reference while the decorator is in place. Its control is put in this window,
  // against the footer or below the grouping box, according to its own alignment.
  FDecorateur = std::move(ADecorateur);
  if (!FDecorateur) return;
  if (TControl* controle = FDecorateur->GetControle()) {
    controle->SetParent(this);
    if (controle->Align() == alBottom)
      controle->SetTop(PanelPiedDePage->Top() - controle->Height());
    else if (controle->Align() == alTop)
      controle->SetTop(GB_DefinitionCumul->Top() + GB_DefinitionCumul->Height());
  }
  // Takes over SurModification. The handler reads FDecorateur at each call, so it becomes silent
  // once the decorator has been withdrawn.
  if (FDecorateur->AvecNotification())
    SurModification = [this] {
      if (FDecorateur) FDecorateur->Notifier(NomsAffiches(), FNombreCumuls);
    };
}

void TFicheCPChoixColonne::RetirerDecorateur() {
  if (!FDecorateur) return;
  // The control is detached while the reference still holds the decorator it comes from; releasing
  // first would leave no way to reach it.
  if (TControl* controle = FDecorateur->GetControle()) controle->SetParent(nullptr);
  FDecorateur = nullptr;
}

void TFicheCPChoixColonne::Reinitialiser() {
  // Required before another ConstruireAffichage, since loading appends to both containers. The
  // groups are kept; SetSurcolonnes replaces them.
  FDescriptifs.clear();
  FOrdre.clear();
  if (ZizSelectionColonnes)
    ZizSelectionColonnes->SetOnMoveItem(
        [this](TComponent&, uint32_t AElement, uint32_t ACible) { DeplacerElement(AElement, ACible); });
  FOrdreFige = false;
}

void TFicheCPChoixColonne::SetSurcolonnes(const std::map<int32_t, TypeDescriptifColonne>& ASurcolonnes,
                                          bool AAvecSurcolonnes) {
  // A copy is kept because ChargerDescriptifs adds generated groups to it and extends them.
  FSurcolonnes = ASurcolonnes;
  FAvecSurcolonnes = AAvecSurcolonnes;
}

int32_t TFicheCPChoixColonne::ShowModal() { return TKBSkinForm::ShowModal(); }

void TFicheCPChoixColonne::Modifie() {
  if (SurModification) SurModification();
}

// ---------------------------------------------------------------------------
// The rows

TInfoColonneChoixColonne::TInfoColonneChoixColonne(TFicheCPChoixColonne& AFiche, TypeListeSelection AZone,
                                                   StringView ANom, StringView ATitre, int32_t ALargeur)
    : TInfoColonne(ANom, ALargeur), FFicheCPChoixColonne(AFiche), FZone(AZone) {
  TitreLong = String(ATitre);
  TitreCourt = String(ATitre);
}

// Paints one cell from the window's current state: background, then picture, pictogram or colour,
// then label, then level mark. Each part that takes room at the left moves r.Left, so the next one
// starts where it ended.
void TInfoColonneChoixColonne::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe* liste = Liste();
  if (!liste) return;
  TFicheCPChoixColonne& f = FFicheCPChoixColonne;
  const int32_t ligne = ARow - liste->FixedRows() + 1;
  const String nom = f.GetNomColonne(FZone, ligne);
  const auto& dico = f.GetDictionnaireDescriptifs();
  const auto trouve = dico.find(nom);
  TListZiZDrawState etat = AEtat;
  etat.Inclure(gdNotEditable);
  // Filled before the descriptor is tested, so that a row without a column still gets its
  // background.
  liste->FillStdCell(ARect, etat);
  if (trouve == dico.end()) return;
  const TypeDescriptifColonne& d = trouve->second;
  const std::vector<String> cumulees = f.GetColonnesCumulees();
  const auto position = std::find(cumulees.begin(), cumulees.end(), nom);
  const bool cumulee = position != cumulees.end();
  const TFontStyles gras = cumulee ? TFontStyles{fsBold} : TFontStyles{};
  TRect r = ARect;
  const int32_t h = r.Height();
  // The picture or the pictogram at the left.
  if (d.Image) {
    TCanvas& canvas = *GetCanvas();
    canvas.Draw(r.Left + 2, r.Top + (h - d.Image->Height()) / 2, *d.Image);
    r.Left += d.Image->Width() + 4;
  } else if (d.InfoPiktFont.Initialized()) {
    liste->DrawPiktFontCell(TRect{r.Left, r.Top, r.Left + h, r.Bottom}, d.InfoPiktFont, etat, taCenter,
                            taVerticalCenter, u"", taLeftJustify, {}, clNone, bsClear);
    r.Left += h;
  }
  if (Nom == kColonneCourte) {
    if (d.FixedRight) {
      liste->DrawTotalCell(r, d.LibelleCourt, etat, taLeftJustify, tsDarkTotal, gras, clNone, taVerticalCenter);
    } else if (!d.AvecImgPaletteCouleur) {
      const TColor couleur = d.Cachee ? kCouleurCachee : d.ToujoursVisible ? kCouleurToujoursVisible : clBlack;
      liste->DrawStdCell(r, d.LibelleCourt, etat, taLeftJustify, gras, couleur, bsClear, taVerticalCenter);
    }
    return;
  }
  // The level of a grouping column, 0 for none. In free mode it is the place in the grouping list;
  // otherwise it is the row itself, since grouping columns lead the shown list.
  int32_t niveau = 0;
  if (cumulee) {
    if (f.GetCumulsLibres())
      niveau = static_cast<int32_t>(position - cumulees.begin()) + 1;
    else if (FZone == Destination && ligne <= f.GetNombreCumuls())
      niveau = ligne;
  }
  if (!d.Image && !d.InfoPiktFont.Initialized()) {
    if (d.AvecImgPaletteCouleur) {
      if (const TKBPngImage* palette = ImageCache(u"PaletteDesCouleurs")) {
        GetCanvas()->Draw(r.Left + 2, r.Top + (h - palette->Height()) / 2, *palette);
        r.Left += palette->Width() + 4;
      }
    } else if (d.Couleur != clNone) {
      TCanvas& canvas = *GetCanvas();
      canvas.Pen().SetColor(clBlack);
      canvas.Brush().SetColor(d.Couleur);
      canvas.Brush().SetStyle(bsSolid);
      // A square inset by 2 on each side: in a row 20 high it is 16 wide, and the label starts 20
      // further right.
      canvas.Rectangle(TRect{r.Left + 2, r.Top + 2, r.Left + h - 2, r.Bottom - 2});
      r.Left += h;
    }
  }
  const TColor couleur = d.ToujoursVisible ? kCouleurToujoursVisible : d.Cachee ? kCouleurCachee : clBlack;
  TRect texte = r;
  // Keeps a square as wide as the row is high free at the right for the level picture drawn last.
  if (niveau >= 1 && niveau <= 10) texte.Right -= h;
  if (d.FixedRight) {
    liste->DrawTotalCell(texte, d.LibelleLong, etat, taLeftJustify, tsDarkTotal, gras, clNone, taVerticalCenter);
  } else if (d.Cumulable && f.GetNombreNiveauxMax() > 0) {
    liste->DrawPicCell(texte, ImageCache(niveau > 0 ? u"Sigma" : u"SigmaInactif"), etat, taLeftJustify,
                       taVerticalCenter, d.LibelleLong, taLeftJustify, gras, couleur, bsClear);
  } else {
    if (f.GetNombreNiveauxMax() > 0)
      if (const TKBPngImage* sigma = ImageCache(u"Sigma")) texte.Left += sigma->Width();
    liste->DrawStdCell(texte, d.LibelleLong, etat, taLeftJustify, gras, couleur, bsClear, taVerticalCenter);
  }
  if (niveau >= 1 && niveau <= 10) {
    const String image = niveau == 10 ? String(u"CumulSans") : Format(u"DeployerPourListe%d", {niveau});
    if (const TKBPngImage* bande = ImageCache(image)) {
      // Each picture is a strip of six states: the first one shows.
      TCanvas& canvas = *GetCanvas();
      // The clip region hides the strip beyond its first state; the saved context has to be
      // restored or the clip would also cut what is drawn afterwards.
      const int niveauDC = canvas.SaveDC();
      canvas.IntersectClipRect(r.Right - h, r.Top, r.Right, r.Bottom);
      canvas.Draw(r.Right - h, r.Top + (h - bande->Height()) / 2, *bande);
      canvas.RestoreDC(niveauDC);
    }
  }
}

// ---------------------------------------------------------------------------
// The dynamic variant

TFicheCPChoixColonneDynamique::TFicheCPChoixColonneDynamique(
    TComponent* AOwner, const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires)
    : TFicheCPChoixColonne(AOwner, 1), FUtilitaires(AUtilitaires) {
  // The states are stored before the panel offers any choice, so that Annuler can bring them back.
  for (const auto& u : FUtilitaires) u->MemoriserEtatInitial();
  ConstruirePanneauDynamique();
}

void TFicheCPChoixColonneDynamique::ConstruirePanneauDynamique() {
  TKBSkinPanel& haut = CreerDans<TKBSkinPanel>(*this, *this);
  haut.SetAlign(alTop);
  haut.SetAlignWithMargins(true);
  haut.SetBevelOuter(bvNone);
  int32_t hauteur = 0;
  for (size_t i = 0; i < FUtilitaires.size(); ++i) {
    IUtilitaireAffichageColonneDynamique& u = *FUtilitaires[i];
    FValeursInitiales.push_back(u.GetNombreCourant());
    const String caption = u.GetCaption();
    if (caption.empty()) {
      // A helper without caption gets no combo box, but the empty entry keeps FCombos at the same
      // indices as FUtilitaires.
      FCombos.push_back(nullptr);
      continue;
    }
    TKBSkinPanel& rangee = CreerDans<TKBSkinPanel>(*this, haut);
    rangee.SetAlign(alTop);
    rangee.SetAlignWithMargins(true);
    rangee.Margins().SetTop(5);
    rangee.SetBevelOuter(bvNone);
    TKBLabel& label = CreerDans<TKBLabel>(*this, rangee);
    label.SetCaption(caption);
    label.SetAlign(alLeft);
    label.SetAlignWithMargins(true);
    label.Margins().SetRight(5);
    TKBComboBox& combo = CreerDans<TKBComboBox>(*this, rangee);
    combo.SetStyle(csDropDownList);
    combo.SetAlign(alLeft);
    // The entries run from 0 without a gap, so the item index is the count itself and goes to
    // ChoisirNombre as it is.
    for (int32_t n = 0; n <= u.GetNombreMax(); ++n) combo.Items().Add(IntToStr(n));
    combo.SetText(IntToStr(u.GetNombreCourant()));
    combo.OnChange = [this, i, &combo](TComponent&) { ChoisirNombre(i, combo.ItemIndex()); };
    rangee.SetHeight(combo.Height());
    hauteur += rangee.Height() + rangee.Margins().Top() + rangee.Margins().Bottom();
    FCombos.push_back(&combo);
  }
  haut.SetHeight(hauteur);
  BtnAnnuler->OnClick = [this](TComponent&) {
    for (const auto& u : FUtilitaires) u->RestaurerEtatInitial();
  };
}

// Brings the panel to the new count of one helper's columns: a higher count adds the columns the
// helper names, a lower one takes the named ones out of the panel, and an equal one just refreshes
// it.
void TFicheCPChoixColonneDynamique::ChoisirNombre(size_t AIndex, int32_t ANombre) {
  if (AIndex >= FUtilitaires.size() || !ZizSelectionColonnes) return;
  IUtilitaireAffichageColonneDynamique& u = *FUtilitaires[AIndex];
  const int32_t courant = u.GetNombreCourant();
  const std::vector<String> noms = u.GetNomsColonnes(ANombre);
  if (ANombre > courant) {
    for (const String& nom : noms) {
      // A new name is appended, which leaves the numbers already held by the panel valid. A column
      // taken out keeps its name and descriptor, so it gets the same number when it returns.
      if (!Descriptif(nom)) {
        FListeNoms.push_back(nom);
        FOrdre.push_back(nom);
      }
      const uint32_t e = Element(nom);
      const bool visible = u.GetVisibleParDefaut(nom);
      FDescriptifs[nom] =
          TypeDescriptifColonne::Create(nom, u.GetLibelleCourt(nom), u.GetLibelleLong(nom), u.GetHint(nom), visible,
                                        false, false, static_cast<int32_t>(e), 0);
      ZizSelectionColonnes->Ajouter(e, visible, false);
    }
  } else if (ANombre < courant) {
    for (const String& nom : noms) ZizSelectionColonnes->Enlever(Element(nom));
  }
  ZizSelectionColonnes->Actualiser();
}

// ---------------------------------------------------------------------------
// The factory

Ref<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::Creer(TForm*) {
  // Created without an owner: the returned reference alone keeps the window alive, and its last
  // release deletes it.
  return Ref<IFicheCPChoixColonne>(new TFicheCPChoixColonne(nullptr, 1));
}

Ref<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerDynamique(
    TForm*, const std::vector<Ref<IUtilitaireAffichageColonneDynamique>>& AUtilitaires) {
  return Ref<IFicheCPChoixColonne>(new TFicheCPChoixColonneDynamique(nullptr, AUtilitaires));
}

}  // namespace orv
