/*
 * Search edit with a drop-down list of suggestions, and the scoring behind it. A change of the
 * text restarts a short timer; when it runs out the edit hands its text to the drop-down, which
 * normalises it, scores its elements, sorts the results, fills the list and shows or hides itself.
 * Moves in the list are posted to the drop-down as messages; it sets the index, then calls the
 * edit's message method directly. Closing the list with validation puts the chosen entry in the
 * edit, under a silent flag so that the choice does not start a search of its own. Event handlers
 * may destroy the edit, hence the life tokens tested after several of the calls that reach one.
 */
#include "ui/inputs/KBSmartSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/properties/PiktFontCodes.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/Casse.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

// The pause in typing after which the search runs.
constexpr unsigned kPauseRecherche = 150;
// The highlight behind matched letters.
constexpr TColor kCouleurSurlignage = 0xE6D8AD;
// ItemIndex -2: the list was emptied.
constexpr LPARAM kListeVidee = -2;
// No entry selected. It is what Montrer and Masquer post with AutoComplete, where the typed text
// stands and no row is preselected.
constexpr LPARAM kSansPosition = -1;

// Only a to z are folded; accented letters are compared by their code.
char16_t MajusculeAsciiRecherche(char16_t AC) { return AC >= u'a' && AC <= u'z' ? char16_t(AC - 32) : AC; }

// 1-based position of AMot in ATexte from the 1-based ADepart, 0 when
// absent (an empty word is never found).
int PositionRecherche(StringView AMot, StringView ATexte, int ADepart = 1) {
  // A start one past the last character is accepted and finds nothing, so callers can go on from p
  // + 1 or from the end of a word without testing the length first.
  if (AMot.empty() || ADepart < 1 || static_cast<size_t>(ADepart - 1) > ATexte.size()) return 0;
  const size_t p = ATexte.find(AMot, static_cast<size_t>(ADepart - 1));
  return p == StringView::npos ? 0 : static_cast<int>(p) + 1;
}

// A search for one word (or phrase) in many candidates: the Horspool jumps,
// the table indexed by a character's low byte (characters sharing it take the
// smallest jump, which never steps over a match). It finds what
// PositionRecherche finds, the leftmost match, reading a few characters of a
// candidate where a plain scan reads them all.
class ChercheurRecherche {
public:
  // Holds a view, not a copy: the word must outlive the searcher and stay unchanged.
  explicit ChercheurRecherche(StringView AMotif) : FMotif(AMotif) {
    const size_t m = FMotif.size();
    std::fill(std::begin(FSauts), std::end(FSauts), m);
    // The last character is left out: its jump would be 0 and the search would stand still. Later
    // positions overwrite earlier ones, keeping the smallest jump. For "ABCA" the jumps are A 3, B
    // 2, C 1, and 4 for the rest.
    for (size_t i = 0; i + 1 < m; ++i) FSauts[FMotif[i] & 0xFF] = m - 1 - i;
  }
  // As PositionRecherche(motif, ATexte, ADepart).
  int Position(StringView ATexte, int ADepart = 1) const {
    const size_t m = FMotif.size();
    // An empty word leaves here, before m - 1 could wrap round.
    if (m == 0 || ADepart < 1 || static_cast<size_t>(ADepart - 1) > ATexte.size()) return 0;
    const char16_t dernier = FMotif[m - 1];
    const char16_t* texte = ATexte.data();
    for (size_t i = static_cast<size_t>(ADepart - 1); i + m <= ATexte.size();) {
      const char16_t c = texte[i + m - 1];
      // The last character is tested first, the others only when it agrees. "ABCA" in "XXBABCA":
      // at i = 0 the window ends on A but differs, the jump of A is 3, and at i = 3 the match
      // gives position 4.
      if (c == dernier && std::equal(FMotif.data(), FMotif.data() + m - 1, texte + i)) return static_cast<int>(i) + 1;
      i += FSauts[c & 0xFF];
    }
    return 0;
  }

private:
  StringView FMotif;
  size_t FSauts[256];
};

// The words of a search text: runs of blanks separate them, a group between
// double quotes stays one word.
std::vector<String> MotsRecherche(StringView ATexte) {
  TStringList mots;
  mots.SetDelimiter(u' ');
  mots.SetDelimitedText(ATexte);
  std::vector<String> resultat;
  resultat.reserve(static_cast<size_t>(mots.Count()));
  for (int i = 0; i < mots.Count(); ++i) resultat.push_back(mots.Strings(i));
  return resultat;
}

TypeListe<int32_t> EnMasqueRecherche(const std::vector<int32_t>& AMasque) {
  return TypeListe<int32_t>(std::span<const int32_t>(AMasque.data(), AMasque.size()));
}

// The ClientOrigin of an edit: inside its frame.
TPoint OrigineClientRecherche(const TCustomEdit& AEdit) {
  // ClientToScreen gives the corner, and the border is added on both axes. Placer reckons the
  // drop-down's place from this point.
  const int bordure = MargeBordure(AEdit.BorderStyle());
  const TPoint coin = AEdit.ClientToScreen(TPoint{0, 0});
  return TPoint{coin.X + bordure, coin.Y + bordure};
}

}  // namespace

// --- Normalisation and results ---

String NormaliserRecherche(StringView ATexte) { return SupprimerAccents(MajusculesLocale(ATexte)); }

// Trims both ends of anything up to the space, tabs and control characters included; blanks inside
// stay. A text of blanks alone gives an empty string.
String RognerRecherche(StringView ATexte) {
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && ATexte[debut] <= u' ') ++debut;
  while (fin > debut && ATexte[fin - 1] <= u' ') --fin;
  return String(ATexte.substr(debut, fin - debut));
}

namespace {

// The text order of the comparer: ASCII letters' case folded.
int ComparerTextesRecherche(const char16_t* AA, size_t ANA, const char16_t* AB, size_t ANB) {
  const size_t n = std::min(ANA, ANB);
  // Results of one text share long prefixes: equal runs are skipped four
  // characters at a time, and equal characters skip the folding.
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t a;
    uint64_t b;
    // Copied rather than read through a cast pointer, as the characters need not be aligned for a
    // 64-bit read.
    std::memcpy(&a, AA + i, sizeof a);
    std::memcpy(&b, AB + i, sizeof b);
    // Leaves i at the start of the differing block, which the next loop takes character by
    // character: the blocks may differ in case alone.
    if (a != b) break;
  }
  for (; i < n; ++i) {
    if (AA[i] == AB[i]) continue;
    const int d = int(MajusculeAsciiRecherche(AA[i])) - int(MajusculeAsciiRecherche(AB[i]));
    if (d != 0) return d;
  }
  // With one text the beginning of the other, the shorter comes first: "ABC" against "abcd" gives
  // -1.
  return int(ANA) - int(ANB);
}

// What the sort reads of a result, side by side in one array.
struct CleTriRecherche {
  int Niveau;
  uint32_t Index;
  // Borrowed from the result's string, so valid only until the results start to move; after the
  // sort nothing but Index is read.
  const char16_t* Texte;
  size_t Longueur;
};

}  // namespace

// Negative when AA goes first: the higher level wins, then the text order.
int TSearchResults::Comparer(const TResultInfo& AA, const TResultInfo& AB) {
  if (AA.FMatchLevel != AB.FMatchLevel) return AA.FMatchLevel > AB.FMatchLevel ? -1 : 1;
  return ComparerTextesRecherche(AA.FString.data(), AA.FString.size(), AB.FString.data(), AB.FString.size());
}

void TSearchResults::Sort() {
  // Keys are sorted, then the results moved once into their order: a search
  // may find thousands, and moving a result (its text and mask) at every
  // step of the merge cost more than comparing them. The order is the one a
  // stable sort of the results by Comparer gives.
  const size_t n = FItems.size();
  if (n < 2) return;
  std::vector<CleTriRecherche> cles(n);
  for (size_t i = 0; i < n; ++i)
    cles[i] = CleTriRecherche{FItems[i].FMatchLevel, static_cast<uint32_t>(i), FItems[i].FString.data(),
                              FItems[i].FString.size()};
  // Stable, so results equal in level and text stay in the order they were added. The test must
  // stay in step with Comparer.
  std::stable_sort(cles.begin(), cles.end(), [](const CleTriRecherche& AA, const CleTriRecherche& AB) {
    if (AA.Niveau != AB.Niveau) return AA.Niveau > AB.Niveau;
    return ComparerTextesRecherche(AA.Texte, AA.Longueur, AB.Texte, AB.Longueur) < 0;
  });
  std::vector<uint32_t> ordre(n);
  for (size_t i = 0; i < n; ++i) ordre[i] = cles[i].Index;
  // In place, cycle by cycle: position k takes the result at ordre[k].
  for (size_t k = 0; k < n; ++k) {
    // Either the result is in place already or an earlier cycle put it there and marked it by
    // setting ordre[j] to j.
    if (ordre[k] == k) continue;
    TResultInfo mis = std::move(FItems[k]);
    size_t j = k;
    for (;;) {
      // Read before the mark overwrites it. With ordre {2, 0, 1}: result 0 is set aside, 2 goes to
      // position 0, 1 to position 2, and the one set aside closes the cycle at position 1.
      const size_t suivant = ordre[j];
      ordre[j] = static_cast<uint32_t>(j);
      if (suivant == k) {
        FItems[j] = std::move(mis);
        break;
      }
      FItems[j] = std::move(FItems[suivant]);
      j = suivant;
    }
  }
}

// --- TKBSmartSearch ---

TKBSmartSearch::TKBSmartSearch(TComponent* AOwner) : TKBEdit(AOwner) {
  FDropDown = &Creer<TKBListBoxForm>(*this, this);
  TControlStyle style = ControlStyle();
  // With csSetCaption, naming the component would write its name into the edit as text.
  style.Exclure(csSetCaption);
  SetControlStyle(style);
  SetShowResetButton(true);
}

TKBSmartSearch::~TKBSmartSearch() {
  // The drop-down goes first, while the edit it speaks to is whole.
  DestroyComponents();
}

// The caller may change the list it receives, so the normalised texts are dropped at each access
// and made again by the next search. Ask for the list anew before a change rather than keep the
// reference: PreparerNormalises compares nothing but the counts.
TStrings& TKBSmartSearch::GetElements() {
  FDropDown->OublierNormalises();
  return FDropDown->Elements();
}

// While the flag is up, Change returns without starting the timer or telling the listeners. The
// flag must come down on an exception too, or later typing would no longer search.
void TKBSmartSearch::SetTextSansRecherche(StringView AText) {
  FSilencieux = true;
  try {
    SetText(AText);
  } catch (...) {
    FSilencieux = false;
    throw;
  }
  FSilencieux = false;
}

bool TKBSmartSearch::ListeVisible() const { return FDropDown->Visible(); }

void TKBSmartSearch::ArreterMinuterie() {
  if (!FMinuterie) return;
  // The field is emptied before the timer is released, so a second call finds nothing to do.
  // FinPause comes here from the timer's own event.
  TTimer* minuterie = std::exchange(FMinuterie, nullptr);
  minuterie->SetEnabled(false);
  Liberer(minuterie);
}

void TKBSmartSearch::LancerRecherche() {
  // Dropping the old timer restarts the pause: changes at 0, 100 and 200 ms give one search, at
  // about 350 ms.
  ArreterMinuterie();
  // Without a window there is nothing to search in yet: the next change will.
  if (HandleAllocated()) {
    FMinuterie = &Creer<TTimer>(*this);
    FMinuterie->SetInterval(kPauseRecherche);
    FMinuterie->OnTimer = [this](TComponent&) { FinPause(); };
  }
  // The reset pictogram depends on the text.
  MettreAJourIcone();
}

void TKBSmartSearch::MettreAJourIcone() { Invalidate(); }

void TKBSmartSearch::FinPause() {
  ArreterMinuterie();
  // Blank before and blank now: nothing to search or empty. A text just erased goes on, as
  // FDernierTexte still holds the old one, and Rechercher then empties the list. AutoComplete
  // searches in either case.
  if (RognerRecherche(FDernierTexte).empty() && RognerRecherche(Text()).empty() && !AutoComplete) return;
  // The handlers called from here may destroy the edit. No member may be touched after them
  // without testing this token.
  const std::weak_ptr<const bool> vie = JetonVie();
  const int curseur = SelStart();
  FDernierTexte = Text();
  if (OnUpdateValueNeeded) {
    OnUpdateValueNeeded(*this, FDernierTexte);
    if (vie.expired()) return;
  }
  // Read again, since the handler may have replaced the text.
  const String texte = Text();
  FDropDown->Rechercher(texte);
  if (vie.expired()) return;
  // Hiding the list can hand the focus back to the edit and disturb its cursor.
  SetSelStart(curseur);
  if (OnSearchDone) OnSearchDone(*this, texte, FDropDown->Resultats());
}

// Does nothing on a hidden list, so the several paths that close it may overlap without validating
// twice. The list is hidden before the choice is applied.
void TKBSmartSearch::FermerListe(bool AValider) {
  if (!FDropDown->Visible()) return;
  FDropDown->Masquer();
  FDropDown->FSourisAppuyee = false;
  if (AValider) Valider();
}

// With AutoComplete, moves in the list have already applied the choice, so what remains is to
// empty the list and add a space: "rue" becomes "rue " with the cursor after it. Otherwise the
// selected entry is taken now.
void TKBSmartSearch::Valider() {
  if (AutoComplete) {
    FDropDown->ListBox().Items().Clear();
    // A normal change: the next word starts a search of its own.
    if (!Text().empty()) SetText(Text() + u" ");
    SetSelStart(static_cast<int>(Text().size()));
    SetSelLength(0);
  } else {
    AppliquerSelection();
  }
}

void TKBSmartSearch::AppliquerSelection() {
  TKBListBox& liste = FDropDown->ListBox();
  const int index = liste.ItemIndex();
  // No valid row: the former choice is forgotten and OnItemSelected is not raised.
  if (index < 0 || index >= liste.Items().Count()) {
    FSelectedText.clear();
    FSelectedObject = nullptr;
    return;
  }
  // Set silently, or the chosen entry would start a search for itself. With AutoComplete the text
  // is left alone, and FSelectedText below takes it as it stands.
  if (!AutoComplete) SetTextSansRecherche(liste.Items().Strings(index));
  FSelectedText = Text();
  FSelectedObject = liste.Items().Objects(index);
  SetSelStart(static_cast<int>(Text().size()));
  SetSelLength(0);
  if (OnItemSelected) OnItemSelected(*this);
}

void TKBSmartSearch::SetShowResetButton(bool AValue) {
  FShowResetButton = AValue;
  if (AValue)
    DefinirIcone(String(1, static_cast<char16_t>(C_icon_fermeture_widget)), clNone);
  else
    SupprimerIcone();
}

void TKBSmartSearch::SetAlwaysShowButton(bool AValue) {
  FAlwaysShowButton = AValue;
  if (AValue)
    DefinirIcone(String(1, static_cast<char16_t>(C_icon_fermeture_widget)), clNone);
  else
    SupprimerIcone();
}

// FAlwaysShowButton lifts just the condition on the text; without FShowResetButton the pictogram
// stays hidden.
bool TKBSmartSearch::IconeAffichable() { return FShowResetButton && (FAlwaysShowButton || !Text().empty()); }

void TKBSmartSearch::IconeEnfoncee() {
  // The reset button: OnButtonDown is not raised. The list of the text
  // erased goes with it.
  FermerListe(false);
  if (!TexteAide().empty()) SetSelStart(0);
  SetText(u"");
  // Erasing the text is an ordinary change and starts the timer. With the last text blank as well,
  // FinPause returns at once unless AutoComplete is on, which is why OnSearchDone is raised here,
  // with emptied results.
  FDernierTexte.clear();
  if (OnSearchDone) {
    FDropDown->ViderResultats();
    FDropDown->ListBox().Items().Clear();
    OnSearchDone(*this, String(), FDropDown->Resultats());
  }
}

void TKBSmartSearch::Change() {
  if (!FSilencieux) {
    LancerRecherche();
    TKBEdit::Change();
  }
}

bool TKBSmartSearch::WantSpecialKey(Word AKey) {
  // Enter and Escape stay the list's while it is shown.
  if ((AKey == VK_RETURN || AKey == VK_ESCAPE) && ListeVisible()) return true;
  return TKBEdit::WantSpecialKey(AKey);
}

// Keys the list uses are set to 0 so that nothing else acts on them. Moves are posted to the
// drop-down instead of applied here, with 1 as the first parameter to mark a deliberate move.
void TKBSmartSearch::KeyDown(Word& AKey, TShiftState AShift) {
  TKBListBox& liste = FDropDown->ListBox();
  const bool visible = ListeVisible();
  const int n = liste.Items().Count();
  switch (AKey) {
    case VK_RETURN:
      // Swallowed even when the list is hidden.
      AKey = 0;
      if (visible) FermerListe(true);
      return;
    case VK_ESCAPE:
      if (visible) {
        AKey = 0;
        SetSelStart(static_cast<int>(Text().size()));
        FermerListe(false);
      }
      return;
    // The page keys move by FMaxResults rows and stop at the ends: from row 3 of 10 with 8 results
    // a page, down gives min(11, 9) = 9 and up gives max(-5, 0) = 0.
    case VK_PRIOR:
      AKey = 0;
      if (visible && n > 0)
        PostMessage(*FDropDown, WM_SELECTION_RECHERCHE, 1, std::max(liste.ItemIndex() - FMaxResults, 0));
      return;
    case VK_NEXT:
      AKey = 0;
      if (visible && n > 0)
        PostMessage(*FDropDown, WM_SELECTION_RECHERCHE, 1, std::min(liste.ItemIndex() + FMaxResults, n - 1));
      return;
    case VK_UP:
      AKey = 0;
      if (visible) {
        // Going up from the first row, or from no row, closes the list without taking an entry.
        if (liste.ItemIndex() < 1)
          FermerListe(false);
        else
          PostMessage(*FDropDown, WM_SELECTION_RECHERCHE, 1, std::max(liste.ItemIndex() - 1, 0));
      }
      return;
    case VK_DOWN:
      // Without a drop-down the key is left to the base edit. With one, it reopens a hidden list
      // that still has entries, without a new search.
      if (!AcceptDropDown) break;
      AKey = 0;
      if (visible)
        PostMessage(*FDropDown, WM_SELECTION_RECHERCHE, 1, std::min(liste.ItemIndex() + 1, n - 1));
      else if (n > 0)
        FDropDown->Montrer();
      return;
    default: break;
  }
  TKBEdit::KeyDown(AKey, AShift);
}

void TKBSmartSearch::FocusPerdu() {
  TKBEdit::FocusPerdu();
  // Posted, because the focus has not yet reached its new owner. When the message comes back, the
  // list closes unless the focus is in the edit or the drop-down, or a mouse press on the list is
  // under way.
  PostMessage(*this, WM_FOCUS_RECHERCHE_PERDU, 0, 0);
}

// Claiming the request as handled keeps the context menu from opening.
void TKBSmartSearch::DoContextPopup(TPoint, bool& AHandled) { AHandled = true; }

void TKBSmartSearch::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  TKBEdit::MessagePersonnalise(AId, AWParam, ALParam);
  // The second parameter is the row, or -1 or -2; the first is 1 for a deliberate move and 0 for
  // the mouse passing over. Without AutoComplete, moving through the rows leaves the text alone
  // until the list is validated.
  if (AId == WM_SELECTION_CHANGEE) {
    if (ALParam >= 0) {
      FDropDown->Placer();
      if (AutoComplete && AWParam == 1) AppliquerSelection();
    } else if (ALParam == kSansPosition) {
      if (AutoComplete && AWParam == 1) AppliquerSelection();
    } else if (ALParam == kListeVidee) {
      const std::weak_ptr<const bool> vie = JetonVie();
      if (OnDropDownChange) {
        int hauteur = 0;
        OnDropDownChange(*this, String(), nullptr, nullptr, hauteur);
        if (vie.expired()) return;
      }
      // The list is empty by now, so this forgets the last choice.
      AppliquerSelection();
    }
  } else if (AId == WM_FOCUS_RECHERCHE_PERDU) {
    // The focus went to none of the edit, the drop-down or its list.
    if (!FDropDown->ListBox().Focused() && !FDropDown->Focused() && !Focused() && !FDropDown->FSourisAppuyee)
      FermerListe(false);
  }
}

void TKBSmartSearch::DebutMiseAJour() { GetElements().BeginUpdate(); }
void TKBSmartSearch::Vider() { GetElements().Clear(); }
void TKBSmartSearch::FinMiseAJour() { GetElements().EndUpdate(); }
void TKBSmartSearch::AjouterElement(StringView AS, void* AObj) { GetElements().AddObject(AS, AObj); }

// --- TKBListBoxForm ---

TKBListBoxForm::TKBListBoxForm(TComponent* AOwner, TKBSmartSearch* AEdit) : TKBSkinPanel(AOwner), FEdit(AEdit) {
  SetVisible(false);
  SetBorderStyle(bsSingle);
  SetParentColor(false);
  SetColor(GetCouleurFond());
  // The window takes no activation, so typing goes on in the edit while the list is shown.
  DefinirFenetreSurgissante({osSansActivation, osFenetreOutil, osDessus, osOmbre}, AEdit);
  FListBox = new TKBListBox(this);
  FListBox->SetName(u"ListBox");
  FListBox->SetParent(this);
  FListBox->SetAlign(alClient);
  // This style asks for row heights through OnMeasureItem, set below.
  FListBox->SetStyle(lbOwnerDrawVariable);
  FListBox->SetBorderStyle(bsNone);
  FListBox->SetExtendedSelect(false);
  FListBox->SetAutoComplete(false);
  // Otherwise the list would round its height to whole rows and no longer fill the panel sized by
  // Placer.
  FListBox->SetIntegralHeight(false);
  InitialiserPoliceGras(&FListBox->Font(), clWindowText);
  FListBox->OnMeasureItem = [this](TWinControl&, int, int& AHeight) { AHeight = HauteurEntree(); };
  FListBox->OnDrawItem = [this](TWinControl&, int AIndex, const TRect& ARect, TOwnerDrawState AState) {
    DessinerEntree(AIndex, ARect, AState);
  };
  FListBox->OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) { AppuiListe(AButton); };
  FListBox->OnMouseUp = [this](TComponent&, TMouseButton AButton, TShiftState, int, int) { RelacheListe(AButton); };
}

TKBListBoxForm::~TKBListBoxForm() = default;

int TKBListBoxForm::HauteurEntree() const { return AdapterAuDPIEcran(FEdit->DropDownItemHeight()); }

// For callers holding the normalised texts in a string list: copies them and leaves the scoring to
// EvaluerNormalises.
void TKBListBoxForm::Evaluer(const TStrings& AElements, const TStrings& ANormalises, StringView ANormalise,
                             TKBSmartSearch::TypeSearchDepth ADepth, int AMaxResults, TSearchResults& AResultats) {
  std::vector<String> normalises;
  normalises.reserve(static_cast<size_t>(ANormalises.Count()));
  for (int i = 0; i < ANormalises.Count(); ++i) normalises.push_back(ANormalises.Strings(i));
  EvaluerNormalises(AElements, normalises, ANormalise, ADepth, AMaxResults, AResultats);
}

// Adds the matches to AResultats, neither clearing nor sorting it. Levels: 100 or 99 for the whole
// text, 49 down to 1 for the phrase by its position, below 0 for separate words. ANormalises must
// follow the order of AElements, and ANormalise must be normalised the same way.
void TKBListBoxForm::EvaluerNormalises(const TStrings& AElements, std::span<const String> ANormalises,
                                       StringView ANormalise, TKBSmartSearch::TypeSearchDepth ADepth, int AMaxResults,
                                       TSearchResults& AResultats) {
  const std::vector<String> mots = MotsRecherche(ANormalise);
  String phrase;
  for (const String& mot : mots) {
    if (!phrase.empty()) phrase += u' ';
    phrase += mot;
  }
  // Guards against lists of different lengths: the surplus is ignored.
  const int n = std::min(AElements.Count(), static_cast<int>(ANormalises.size()));
  std::vector<uint8_t> trouves(static_cast<size_t>(n), 0);
  // One word is the phrase itself: pass 2 finds it where pass 1 did, so
  // pass 1's position serves (a phrase beyond position 49 scored nothing).
  const bool motSeul = mots.size() == 1;
  std::vector<int> positionsPhrase(motSeul ? static_cast<size_t>(n) : 0, 0);
  std::vector<int32_t> masque;
  const ChercheurRecherche chercheurPhrase(phrase);

  // Pass 1: the whole text, exactly or as a phrase.
  for (int i = 0; i < n; ++i) {
    const String& c = ANormalises[static_cast<size_t>(i)];
    int niveau = 0;
    TMatchType type = mtLow;
    if (c == ANormalise) {
      type = mtPerfect;
      // 100 when the element itself is written in normalised form: for "PARIS", the element
      // "PARIS" gets 100 and "Paris" 99.
      niveau = AElements.Strings(i) == ANormalise ? 100 : 99;
      masque.assign(c.size(), 1);
    } else if (const int p = chercheurPhrase.Position(c); p > 0) {
      if (motSeul) positionsPhrase[static_cast<size_t>(i)] = p;
      // The phrase's own length: a text typed with double spaces is found
      // with single ones, and only the letters found are marked.
      masque.assign(c.size(), 0);
      std::fill(masque.begin() + (p - 1), masque.begin() + (p - 1 + static_cast<int>(phrase.size())), 1);
      type = mtMediumPos;
      // The earlier the better: "RUE" in "GRANDE RUE" is at 8 and scores 42. From position 50 on
      // the level is no longer positive, so the element is left to pass 2.
      niveau = 50 - p;
    }
    if (niveau > 0) {
      AResultats.Add(TResultInfo{AElements.Objects(i), AElements.Strings(i), niveau, type, EnMasqueRecherche(masque)});
      trouves[static_cast<size_t>(i)] = 1;
    }
  }

  // Pass 2: the words one by one, in order first, then anywhere.
  if (AResultats.Count() >= AMaxResults || ADepth == TKBSmartSearch::sdExactContains || mots.empty()) return;
  const ChercheurRecherche chercheurPremier(mots[0]);
  for (int i = 0; i < n; ++i) {
    if (trouves[static_cast<size_t>(i)]) continue;
    const String& c = ANormalises[static_cast<size_t>(i)];
    // The first word decides most candidates: no mask made for them.
    int p = motSeul ? positionsPhrase[static_cast<size_t>(i)] : chercheurPremier.Position(c);
    if (p == 0) continue;
    masque.assign(c.size(), 0);
    int somme = 0;
    bool horsOrdre = false;
    bool echec = false;
    for (size_t k = 0; k < mots.size() && !echec; ++k) {
      const String& mot = mots[k];
      // The next word is sought past the end of the previous one, at least one character further.
      // "RUE PAIX" in "RUE DE LA PAIX": RUE at 1, PAIX sought from 5 and found at 11, level -12.
      if (k > 0) p = PositionRecherche(mot, c, p + static_cast<int>(mots[k - 1].size()) + 1);
      // Once one word was out of order, the following ones are sought from the start too.
      // sdPosDependant refuses the element instead.
      if (p == 0 || horsOrdre) {
        if (k == 0 || ADepth == TKBSmartSearch::sdPosDependant) {
          echec = true;
          break;
        }
        // Anywhere, on letters no other word took.
        int q = PositionRecherche(mot, c);
        // An occurrence overlapping letters already marked is passed over, so a word typed twice
        // needs two separate places in the element.
        while (q > 0 && std::any_of(masque.begin() + (q - 1), masque.begin() + (q - 1 + static_cast<int>(mot.size())),
                                    [](int32_t AM) { return AM != 0; }))
          q = PositionRecherche(mot, c, q + 1);
        if (q == 0) {
          echec = true;
          break;
        }
        p = q;
        horsOrdre = true;
      }
      std::fill(masque.begin() + (p - 1), masque.begin() + (p - 1 + static_cast<int>(mot.size())), 1);
      somme += p;
    }
    if (echec) continue;
    // Being out of order costs 50 more: "PAIX RUE" in "RUE PAIX" adds 5 and 1 and gets -56.
    const int niveau = horsOrdre ? -50 - somme : -somme;
    if (niveau != 0)
      AResultats.Add(TResultInfo{AElements.Objects(i), AElements.Strings(i), niveau, mtLow, EnMasqueRecherche(masque)});
  }
}

void TKBListBoxForm::Rechercher(StringView ATexte) {
  TStrings& entrees = FListBox->Items();
  // Custom depth scores nothing: the elements go to the list as they are.
  if (FEdit->SearchDepth() == TKBSmartSearch::sdCustom) {
    FTexteRecherche = String(ATexte);
    entrees.Assign(FElements);
  } else {
    const String t = RognerRecherche(ATexte);
    if (t.empty() || static_cast<int>(t.size()) < FEdit->MinSearchLength) {
      // No search ran: the results of the previous text are not this one's.
      FResultats.Clear();
      // A text too short but not blank leaves the entries in place behind the hidden list; a blank
      // one empties them.
      if (t.empty() && entrees.Count() > 0) {
        // Posted, so it is handled after the Clear below, when no row is left to select.
        PostMessage(*this, WM_SELECTION_RECHERCHE, 1, kListeVidee);
        entrees.Clear();
      }
      Masquer();
      return;
    }
    FTexteRecherche = t;
    FResultats.Clear();
    FResultats.SetCapacity(FElements.Count());
    PreparerNormalises();
    EvaluerNormalises(FElements, FNormalises, NormaliserRecherche(t), FEdit->SearchDepth(), FEdit->MaxResults(),
                      FResultats);
    FResultats.Sort();
    // When this is off, the list keeps its entries and the results reach the outside through
    // OnSearchDone.
    if (FEdit->RemplirListe) {
      entrees.BeginUpdate();
      entrees.Clear();
      for (const TResultInfo& r : FResultats) {
        // The results may exceed the maximum; the list shows the best of them.
        if (entrees.Count() >= FEdit->MaxResults()) break;
        entrees.AddObject(r.FString, r.FObject);
      }
      entrees.EndUpdate();
    }
  }
  if (FEdit->AcceptDropDown) {
    if (entrees.Count() == 0)
      Masquer();
    else
      Montrer();
  }
}

void TKBListBoxForm::PreparerNormalises() {
  // The texts are reused while their count agrees with the elements'. Replacing a text by another
  // does not change the count, hence the forgetting in GetElements.
  if (!FNormalises.empty() && static_cast<int>(FNormalises.size()) == FElements.Count()) return;
  FNormalises.clear();
  FNormalises.reserve(static_cast<size_t>(FElements.Count()));
  for (int i = 0; i < FElements.Count(); ++i) FNormalises.push_back(NormaliserRecherche(FElements.Strings(i)));
  FNormalisations += FElements.Count();
}

void TKBListBoxForm::Montrer() {
  const bool bulles = FEdit->ShowHint();
  FListBox->SetShowHint(bulles);
  if (bulles)
    FListBox->OnMouseMove = [this](TComponent&, TShiftState, int AX, int AY) {
      const int index = FListBox->ItemAtPos(TPoint{AX, AY}, true);
      // 0 marks a hover: the row is selected, but the edit does not apply it.
      if (index >= 0) PostMessage(*this, WM_SELECTION_RECHERCHE, 0, index);
    };
  else
    FListBox->OnMouseMove = nullptr;
  // Placed before being shown, so that it does not appear at its former place first.
  Placer();
  SetVisible(true);
  if (FEdit->AutoComplete)
    PostMessage(*this, WM_SELECTION_RECHERCHE, 1, kSansPosition);
  else
    PostMessage(*this, WM_SELECTION_RECHERCHE, 1, std::max(FListBox->Items().IndexOf(FEdit->Text()), 0));
}

void TKBListBoxForm::Masquer() {
  // Read before hiding: a search may hide a list that was not shown, and giving the focus back
  // then would take it from another control.
  const bool visible = Visible();
  SetVisible(false);
  if (visible) FEdit->EssayerDonnerFocus();
  if (FEdit->AutoComplete) PostMessage(*this, WM_SELECTION_RECHERCHE, 1, kSansPosition);
}

void TKBListBoxForm::Placer() {
  const int h = HauteurEntree();
  const int n = FListBox->Items().Count();
  int hauteur = n * h + AdapterAuDPIEcran(2);
  int largeur = FEdit->Width();
  if (FEdit->AutosizeListWidth()) {
    TCanvas& canvas = FListBox->Canvas();
    canvas.Font().Assign(FListBox->Font());
    for (int i = 0; i < n; ++i)
      largeur = std::max(largeur, canvas.TextWidth(FListBox->Items().Strings(i)) + 2 * AdapterAuDPIEcran(2));
  }
  // More rows than the maximum: room is kept for the scroll bar.
  if (n > FEdit->MaxResults()) largeur += GetSystemMetrics(SM_CXVSCROLL);
  const TPoint origine = OrigineClientRecherche(*FEdit);
  int gauche = origine.X - 2;
  int haut = origine.Y + FEdit->Height() - 1;
  if (TMonitor* moniteur = Screen().MonitorFromWindow(*FEdit, mdNearest)) {
    const TRect ecran = moniteur->BoundsRect();
    // Limited to the larger of the spaces above and below the edit. On a screen from 0 to 1000,
    // with the origin at 800 and a height of 24, the list would start at 823; 242 high, it does
    // not fit in the 177 left, so it goes above, at 558.
    hauteur = std::min(hauteur, std::max(origine.Y - ecran.Top, ecran.Bottom - haut));
    if (ecran.Bottom < haut + hauteur) haut = origine.Y - hauteur;
    if (ecran.Right < gauche + largeur) gauche = ecran.Right - largeur;
  }
  const TPoint coin = ClientToScreen(TPoint{0, 0});
  // Called at moves of the selection too: the window is touched only if something changed.
  if (!Visible() || coin.X != gauche || coin.Y != haut || Width() != largeur || Height() != hauteur)
    SetBoundsEcran(gauche, haut, largeur, hauteur);
}

void TKBListBoxForm::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  TKBSkinPanel::MessagePersonnalise(AId, AWParam, ALParam);
  if (AId != WM_SELECTION_RECHERCHE) return;
  // A row already selected is not announced again. The emptied list is, since its -2 is stored as
  // -1 and the edit has to hear of it.
  if (ALParam == FListBox->ItemIndex() && ALParam != kListeVidee) return;
  FListBox->SetItemIndex(static_cast<int>(std::max<LPARAM>(ALParam, -1)));
  // Sent: the edit acts before this message ends.
  FEdit->MessagePersonnalise(WM_SELECTION_CHANGEE, AWParam, ALParam);
}

void TKBListBoxForm::ModeAnnule() {
  TKBSkinPanel::ModeAnnule();
  // The edit's window moved, or another application took the activation.
  FEdit->FermerListe(false);
}

// Keeps the loss of focus caused by the press from closing the list before the button is released.
void TKBListBoxForm::AppuiListe(TMouseButton) { FSourisAppuyee = true; }

void TKBListBoxForm::RelacheListe(TMouseButton AButton) {
  if (AButton != mbLeft) return;
  // The token is the edit's: it owns this form, so if a handler destroys the edit, this form goes
  // too.
  const std::weak_ptr<const bool> vie = FEdit->JetonVie();
  if (FEdit->AutoComplete) FEdit->MessagePersonnalise(WM_SELECTION_CHANGEE, 1, FListBox->ItemIndex());
  if (vie.expired()) return;
  FEdit->FermerListe(true);
}

void TKBListBoxForm::DessinerEntree(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  TCanvas& canvas = FListBox->Canvas();
  const bool selectionnee = AState.Contient(odSelected);
  const TColor fond = selectionnee ? GetCouleurSelection() : GetCouleurFondClair();
  canvas.Font().SetColor(selectionnee ? GetCouleurTexteSelection() : GetCouleurTexte(FListBox->Enabled()));
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.FillRect(ARect);
  int x = ARect.Left + AdapterAuDPIEcran(2);

  const String texte = FListBox->Items().Strings(AIndex);
  void* objet = FListBox->Items().Objects(AIndex);
  const TGraphic* image = nullptr;
  TypeInfoChar picto;
  bool parDefaut = true;
  if (FEdit->OnDropDownDrawItem) {
    FEdit->OnDropDownDrawItem(*FEdit, canvas, AIndex, texte, objet, ARect, AState, image, picto, parDefaut);
    // The handler has drawn the entry itself, over the background already filled.
    if (!parDefaut) return;
  }
  const int cote = ARect.Height();
  if (image) {
    DessinerImageDansRect(canvas, Rect(x, ARect.Top, x + cote, ARect.Bottom), image, 1, 1);
    x += cote + AdapterAuDPIEcran(2);
  } else if (picto.Initialized()) {
    DessinerPictogramme(canvas, Rect(x, ARect.Top, x + cote, ARect.Bottom), picto, taCenter, taVerticalCenter, fond);
    x += cote + AdapterAuDPIEcran(2);
  }
  // Centred by the height of "0", so that rows share one line position whatever their letters.
  const int y = ARect.Top + (ARect.Height() - canvas.TextHeight(u"0")) / 2;
  canvas.Brush().SetStyle(bsClear);
  if (!FEdit->HighLightWords || selectionnee) {
    canvas.TextOut(x, y, texte);
    return;
  }

  // The runs of highlighted characters, 0-based [debut, fin).
  std::vector<std::pair<int, int>> plages;
  // Row n shows result n, as Rechercher fills the list from the sorted results in their order.
  // Other rows have their words sought again below.
  if (AIndex < FResultats.Count() && FEdit->SearchDepth() != TKBSmartSearch::sdCustom) {
    const TypeListe<int32_t>& masque = FResultats.Items(AIndex).FWordMask;
    int debut = -1;
    // Runs one step past the end, to close a run that reaches the last character: the mask 0 1 1 0
    // 1 gives [1, 3) and [4, 5).
    for (int j = 0; j <= masque.Count(); ++j) {
      const bool marque = j < masque.Count() && masque.GetItem(j) == 1;
      if (marque && debut < 0) debut = j;
      if (!marque && debut >= 0) {
        plages.emplace_back(debut, j);
        debut = -1;
      }
    }
  } else {
    const String entree = NormaliserRecherche(texte);
    for (const String& mot : MotsRecherche(NormaliserRecherche(FTexteRecherche))) {
      // Starting again at p + 1 keeps overlapping occurrences: "ANA" in "BANANA" gives [1, 4) and
      // [3, 6).
      for (int p = PositionRecherche(mot, entree); p > 0; p = PositionRecherche(mot, entree, p + 1))
        plages.emplace_back(p - 1, p - 1 + static_cast<int>(mot.size()));
    }
  }
  // Each run filled from the widths of the text before its ends: the rest
  // of the entry has its background already, and measuring prefixes costs
  // two measures a run instead of one a character.
  const int hauteurTexte = canvas.TextHeight(texte);
  const auto largeurAvant = [&canvas, &texte](int AFin) {
    return AFin <= 0 ? 0 : canvas.TextWidth(StringView(texte).substr(0, static_cast<size_t>(AFin)));
  };
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kCouleurSurlignage);
  const int longueur = static_cast<int>(texte.size());
  for (const auto& [debut, fin] : plages) {
    // The runs were counted on the normalised text; what lies beyond the end of the displayed one
    // is skipped or cut.
    if (debut >= longueur) continue;
    canvas.FillRect(Rect(x + largeurAvant(debut), y, x + largeurAvant(std::min(fin, longueur)), y + hauteurTexte));
  }
  // The text is drawn once over the coloured runs, with a clear brush so that it does not cover
  // them.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(x, y, texte);
}

}  // namespace orv
