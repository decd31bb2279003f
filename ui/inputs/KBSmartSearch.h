// The incremental search box: an edit in which the administrator types a few
// letters or words and gets, in a drop-down list under it, the candidates
// that match best, ignoring case and accents, exact and contiguous matches
// first, words found in any order after, matched letters highlighted. The
// owner gives the candidates (texts with objects) and reads the choice as a
// text and an object. Long popup menus search their commands with it, the
// debugging table overview filters with it, and the list grid's search box
// derives from it (using the results only, without the list).
// The search waits for a 150 ms pause in typing (a timer of the loop, so
// tests drive it with the loop's clock). GUI thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "foundation/containers/TypeListe.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/vcl/OwnerDrawState.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"

namespace orv {

class TKBSmartSearch;
class TKBListBoxForm;
class TGraphic;

// The private messages of the search box and its drop-down: the list's
// selection to set (posted to the drop-down), the selection changed (sent to
// the edit), the edit's focus lost (posted to the edit).
inline constexpr unsigned WM_SELECTION_RECHERCHE = 0x1401;
inline constexpr unsigned WM_SELECTION_CHANGEE = 0x1402;
inline constexpr unsigned WM_FOCUS_RECHERCHE_PERDU = 0x1403;

enum TMatchType : uint8_t { mtPerfect, mtMediumPos, mtLow };

// One candidate found: its object and text, its score (higher is better),
// how it matched, and one mask entry per character of its normalised text,
// 1 where the character belongs to a match.
struct TResultInfo {
  void* FObject = nullptr;
  String FString;
  int FMatchLevel = 0;
  TMatchType FMatchType = mtLow;
  TypeListe<int32_t> FWordMask;
};

// The results of a search, best first once sorted: level descending, then
// text ascending with the ASCII letters' case folded (other characters
// compared as they are).
class TSearchResults {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TResultInfo& Items(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
  void Add(TResultInfo AResult) { FItems.push_back(std::move(AResult)); }
  void Clear() { FItems.clear(); }
  void SetCapacity(int ACapacity) { FItems.reserve(static_cast<size_t>(std::max(ACapacity, 0))); }
  void Sort();
  // The comparer: < 0 when AA comes before AB.
  static int Comparer(const TResultInfo& AA, const TResultInfo& AB);
  std::vector<TResultInfo>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TResultInfo>::const_iterator end() const { return FItems.end(); }

private:
  std::vector<TResultInfo> FItems;
};

// A text as candidates and searches are compared: the user's locale's
// upper case, then without accents.
String NormaliserRecherche(StringView ATexte);
// ATexte without the characters up to the space at both ends.
String RognerRecherche(StringView ATexte);

// How the owner fills the candidates and starts a search.
class IAccesSmartSearch {
public:
  static constexpr Guid IID = Guid::Litteral("{631A5D0C-99B4-4BAD-A32A-D970F1812098}");
  virtual void DebutMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual void FinMiseAJour() = 0;
  virtual void AjouterElement(StringView AS, void* AObj) = 0;
  virtual void Rechercher() = 0;

protected:
  ~IAccesSmartSearch() = default;
};

// Raised before each search with the text searched, so that the owner can
// refill the candidates.
using TUpdateValueEvent = std::function<void(TKBSmartSearch& ASender, const String& AText)>;
// Raised when the list is emptied, with an empty entry.
using TDropDownChangeEvent = std::function<void(TKBSmartSearch& ASender, const String& AItemString, void* AItemObject,
                                                void* APreviewer, int& APreviewHeight)>;
// Lets the owner draw or decorate an entry: a picture (the handler's, not
// freed) or a pictogram to draw before the text, or ADefaultDrawing := false
// to draw it all.
using TDropDownDrawItemEvent =
    std::function<void(TKBSmartSearch& ASender, TCanvas& ACnvs, int AItemIndex, const String& AItemString,
                       void* AItemObject, const TRect& ATxtRect, TOwnerDrawState AState, const TGraphic*& AItemGraphic,
                       TypeInfoChar& APiktFontInfo, bool& ADefaultDrawing)>;
// Raised after each search with its results.
using TSearchDoneEvent =
    std::function<void(TKBSmartSearch& ASender, const String& AText, const TSearchResults& ASearchResults)>;

class TKBSmartSearch : public TKBEdit, public IAccesSmartSearch {
public:
  enum TypeSearchDepth : uint8_t { sdExactContains, sdPosDependant, sdPosIndependant, sdCustom };

  // Hidden drop-down made; the reset pictogram shown once text is typed.
  explicit TKBSmartSearch(TComponent* AOwner);
  ~TKBSmartSearch() override;

  // The candidates (texts and objects): fetching them drops the normalised
  // copies, made again at the next search. Fill them between BeginUpdate
  // and EndUpdate.
  TStrings& GetElements();
  // Sets the text without a search nor OnChange.
  void SetTextSansRecherche(StringView AText);
  bool ListeVisible() const;
  // Starts the pause again: the search runs 150 ms after the last call.
  virtual void LancerRecherche();
  // Hides the drop-down when it is shown; AValider: the entry chosen is
  // taken (or, word by word, a space starts the next word).
  virtual void FermerListe(bool AValider);

  bool ShowResetButton() const { return FShowResetButton; }
  void SetShowResetButton(bool AValue);
  bool AlwaysShowButton() const { return FAlwaysShowButton; }
  void SetAlwaysShowButton(bool AValue);
  bool AutosizeListWidth() const { return FAutosizeListWidth; }
  void SetAutosizeListWidth(bool AValue) { FAutosizeListWidth = AValue; }
  int MaxResults() const { return FMaxResults; }
  void SetMaxResults(int AValue) { FMaxResults = AValue; }
  // At 96 DPI; never below 16.
  int DropDownItemHeight() const { return FDropDownItemHeight; }
  void SetDropDownItemHeight(int AValue) { FDropDownItemHeight = std::max(AValue, 16); }
  TypeSearchDepth SearchDepth() const { return FSearchDepth; }
  void SetSearchDepth(TypeSearchDepth AValue) { FSearchDepth = AValue; }
  const String& SelectedText() const { return FSelectedText; }
  void* SelectedObject() const { return FSelectedObject; }
  // The text of the last search run.
  const String& DernierTexteRecherche() const { return FDernierTexte; }
  TKBListBoxForm& DropDown() const { return *FDropDown; }

  // IAccesSmartSearch.
  void DebutMiseAJour() override;
  void Vider() override;
  void FinMiseAJour() override;
  void AjouterElement(StringView AS, void* AObj) override;
  void Rechercher() override { LancerRecherche(); }

  // The selection changed in the list (sent by the drop-down), the focus
  // lost (posted by the edit itself).
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

  TUpdateValueEvent OnUpdateValueNeeded;
  TNotifyEvent OnItemSelected;
  TDropDownChangeEvent OnDropDownChange;
  TDropDownDrawItemEvent OnDropDownDrawItem;
  TSearchDoneEvent OnSearchDone;
  // Whether the search fills the drop-down's list (the list grid's search
  // box only reads the results).
  bool RemplirListe = true;
  // Word by word: Enter ends a word with a space and searches the next,
  // the text never replaced by the entry chosen.
  bool AutoComplete = false;
  bool AcceptDropDown = true;
  bool HighLightWords = true;
  // The shortest trimmed text that starts a search.
  int MinSearchLength = 2;

protected:
  // The reset: the text, the last search and the results emptied.
  void IconeEnfoncee() override;
  bool IconeAffichable() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;
  void Change() override;
  void FocusPerdu() override;
  // No context menu: it would take the focus and close the list.
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

private:
  friend class TKBListBoxForm;
  // The pause is over: the search runs.
  void FinPause();
  void ArreterMinuterie();
  void AppliquerSelection();
  void Valider();
  void MettreAJourIcone();

  String FSelectedText;
  void* FSelectedObject = nullptr;
  bool FSilencieux = false;
  int FDropDownItemHeight = 16;
  int FMaxResults = 8;
  bool FShowResetButton = true;
  bool FAlwaysShowButton = false;
  bool FAutosizeListWidth = true;
  // The pause's timer while it runs, nullptr otherwise (owned).
  TTimer* FMinuterie = nullptr;
  TypeSearchDepth FSearchDepth = sdPosIndependant;
  String FDernierTexte;
  TKBListBoxForm* FDropDown = nullptr;  // owned as a component
};

// The drop-down of the search box: a framed popup window on top, without a
// task-bar entry, with a shadow, never activated (the caret stays in the
// edit), holding the list of the best candidates.
class TKBListBoxForm : public TKBSkinPanel {
public:
  TKBListBoxForm(TComponent* AOwner, TKBSmartSearch* AEdit);
  ~TKBListBoxForm() override;

  TKBListBox& ListBox() const { return *FListBox; }
  TStringList& Elements() { return FElements; }
  // Fetching the candidates to change them drops the normalised copies.
  void OublierNormalises() { FNormalises.clear(); }
  const TSearchResults& Resultats() const { return FResultats; }
  const String& TexteRecherche() const { return FTexteRecherche; }
  // How many candidates were normalised since the drop-down was made.
  int64_t Normalisations() const { return FNormalisations; }

  // Searches ATexte among the candidates and fills the list (steps of the
  // search), then shows or hides the drop-down.
  void Rechercher(StringView ATexte);
  // Makes the normalised copies of the candidates again when their count
  // differs from the candidates' (or there are none).
  void PreparerNormalises();
  void Montrer();
  void Masquer();
  // Places the drop-down under (or above) the edit, sized for its entries.
  void Placer();
  void ViderResultats() { FResultats.Clear(); }

  // $1401: the selection to set.
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

  // Scores the candidates AElements (their normalised texts ANormalises, in
  // the same order) against the normalised search text ANormalise: the
  // results, not sorted. Pass 2 (words in any order) only when pass 1 found
  // fewer than AMaxResults.
  static void Evaluer(const TStrings& AElements, const TStrings& ANormalises, StringView ANormalise,
                      TKBSmartSearch::TypeSearchDepth ADepth, int AMaxResults, TSearchResults& AResultats);

protected:
  void ModeAnnule() override;

private:
  friend class TKBSmartSearch;
  int HauteurEntree() const;
  void DessinerEntree(int AIndex, const TRect& ARect, TOwnerDrawState AState);
  void AppuiListe(TMouseButton AButton);
  void RelacheListe(TMouseButton AButton);
  // Evaluer over the normalised texts as they lie in memory: one search
  // reads every one of them.
  static void EvaluerNormalises(const TStrings& AElements, std::span<const String> ANormalises, StringView ANormalise,
                                TKBSmartSearch::TypeSearchDepth ADepth, int AMaxResults, TSearchResults& AResultats);

  TKBListBox* FListBox = nullptr;  // a child, freed with the drop-down
  TStringList FElements;
  std::vector<String> FNormalises;
  TSearchResults FResultats;
  String FTexteRecherche;
  TKBSmartSearch* FEdit;
  bool FSourisAppuyee = false;
  int64_t FNormalisations = 0;
};

}  // namespace orv
