/*
 * Implements owner-driven component lifetimes and the string lists. A component enters its owner's
 * list on construction and is freed with that owner, or takes itself out when it is destroyed
 * first. On the list side, TStrings builds text, delimited and file conversions on a few virtual
 * primitives that TStringList supplies over a vector of text and object pairs. Loading runs from
 * bytes to decoded text to SetText, which refills the list through Clear and Add, and saving runs
 * the other way. Changes are bracketed by Changing and Changed, which BeginUpdate and EndUpdate
 * fold into one notification.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"

namespace orv {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

// Owned components go first, while this one is still in its owner's list. A derived destructor may
// already have called DestroyComponents; the second call then finds an empty list.
TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) FOwner->Retirer(this);
}

void TComponent::DestroyComponents() {
  FComponentState.Inclure(csDestroying);
  // The list is read again on each pass because freeing one component can destroy a sibling, which
  // then removes itself through Retirer.
  while (!FComponents.empty()) {
    TComponent* composant = FComponents.back();
    FComponents.pop_back();
    // The child is already off the list; clearing its owner keeps its destructor from calling
    // Retirer on a list being emptied.
    composant->FOwner = nullptr;
    Liberer(composant);
  }
}

// Runs on the destination: the default AssignTo of the source calls it back with the source as
// argument, hence the order of the two names.
void TPersistent::AssignError(const TPersistent& ASource) const {
  throw EConvertError(Format(RS_AffectationImpossible, {ASource.NomClasse(), NomClasse()}));
}

void Liberer(TComponent* AComponent) {
  if (!AComponent) return;
  if (!AComponent->FAvantDestructionFaite) {
    // Set before the call, so that BeforeDestruction is not run a second time if it throws and the
    // component is freed again later.
    AComponent->FAvantDestructionFaite = true;
    AComponent->BeforeDestruction();
  }
  delete AComponent;
}

void TComponent::Retirer(TComponent* AComponent) {
  auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (it != FComponents.end()) FComponents.erase(it);
}

// The two states are flags, not counters: after nested calls, the first EndLoading ends the
// loading.
void TComponent::BeginLoading() {
  FComponentState.Inclure(csLoading);
  FComponentState.Inclure(csReading);
}

void TComponent::EndLoading() {
  // Both flags are cleared before Loaded runs, so overrides see a component that is no longer
  // loading.
  FComponentState.Exclure(csLoading);
  FComponentState.Exclure(csReading);
  Loaded();
}

// --- TStrings ---

void TStrings::ErreurIndex(int AIndex) { throw EListError(Format(SListIndexError, {AIndex})); }

int TStrings::AddObject(StringView AS, void* AObject) {
  const int index = Count();
  InsertObject(index, AS, AObject);
  return index;
}

// Both texts are folded to lower case before comparing, so the order is that of the lower-case
// forms: "apple" comes before "Zoo", and "_" before any of the letters a to z.
int TStrings::CompareStrings(StringView AA, StringView AB) const {
  return MinusculesInvariant(AA).compare(MinusculesInvariant(AB));
}

int TStrings::IndexOf(StringView AS) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (CompareStrings(Strings(i), AS) == 0) return i;
  return -1;
}

// Compares addresses only. Passing nullptr finds the first entry that has no object.
int TStrings::IndexOfObject(const void* AObject) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (Objects(i) == AObject) return i;
  return -1;
}

void TStrings::Assign(const TStrings& ASource) {
  if (&ASource == this) return;
  BeginUpdate();
  // Ends the update on every way out, including an exception from adding an entry; otherwise the
  // count would stay raised and OnChange would remain silent.
  struct Fin {
    TStrings& Liste;
    ~Fin() { Liste.EndUpdate(); }
  } fin{*this};
  Clear();
  // Only the delimiter settings travel with the entries; the encoding and its mark stay those of
  // this list.
  FDelimiter = ASource.FDelimiter;
  FQuoteChar = ASource.FQuoteChar;
  FStrictDelimiter = ASource.FStrictDelimiter;
  AddStrings(ASource);
}

void TStrings::AddStrings(const TStrings& ASource) {
  BeginUpdate();
  struct Fin {
    TStrings& Liste;
    ~Fin() { Liste.EndUpdate(); }
  } fin{*this};
  // The count is taken once before the loop, so a list added to itself does not chase its own
  // growth.
  for (int i = 0, n = ASource.Count(); i < n; ++i) AddObject(ASource.Strings(i), ASource.Objects(i));
}

void TStrings::BeginUpdate() {
  // Only the outermost call resets the flag; a nested one must keep a change already recorded.
  if (FUpdateCount++ == 0) FModifieEnMiseAJour = false;
}

void TStrings::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count never goes below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FModifieEnMiseAJour) {
    FModifieEnMiseAJour = false;
    Changed();
  }
}

void TStrings::Changing() {
  // OnChanging is dropped during an update, not postponed: unlike OnChange, nothing raises it at
  // the end.
  if (FUpdateCount == 0 && OnChanging) OnChanging(*this);
}

void TStrings::Changed() {
  if (FUpdateCount > 0) {
    FModifieEnMiseAJour = true;
    return;
  }
  if (OnChange) OnChange(*this);
}

String TStrings::Text() const {
  String texte;
  for (int i = 0, n = Count(); i < n; ++i) {
    texte += Strings(i);
    texte += u"\r\n";
  }
  return texte;
}

void TStrings::SetText(StringView AText) {
  BeginUpdate();
  struct Fin {
    TStrings& Liste;
    ~Fin() { Liste.EndUpdate(); }
  } fin{*this};
  Clear();
  size_t debut = 0;
  while (debut < AText.size()) {
    size_t fin = debut;
    while (fin < AText.size() && AText[fin] != u'\r' && AText[fin] != u'\n') ++fin;
    Add(AText.substr(debut, fin - debut));
    // CR and LF are each optional but taken in this order, so CR LF is one line end while LF CR is
    // two. "a", CR LF, CR LF, "b" gives "a", an empty entry and "b".
    if (fin < AText.size() && AText[fin] == u'\r') ++fin;
    if (fin < AText.size() && AText[fin] == u'\n') ++fin;
    debut = fin;
  }
}

namespace {

bool EstBlancDelimite(char16_t AC) { return AC >= 1 && AC <= u' '; }

}  // namespace

String TStrings::DelimitedText() const {
  const int n = Count();
  // Without the quotes, a list of one empty entry would give the same text as an empty list.
  if (n == 1 && Strings(0).empty()) return String(2, FQuoteChar);
  String texte;
  for (int i = 0; i < n; ++i) {
    const String& s = Strings(i);
    // An empty entry between blank delimiters would vanish when read back
    // (runs of blanks count once): it is quoted there.
    const bool aCiter =
        (s.empty() && !FStrictDelimiter && FDelimiter <= u' ') || std::any_of(s.begin(), s.end(), [&](char16_t AC) {
          return AC == 0 || AC == FQuoteChar || AC == FDelimiter || (!FStrictDelimiter && AC <= u' ');
        });
    if (aCiter) {
      texte += FQuoteChar;
      for (char16_t c : s) {
        // A quote inside the entry is doubled so that reading does not take it for the end: a"b is
        // written "a""b".
        if (c == FQuoteChar) texte += FQuoteChar;
        texte += c;
      }
      texte += FQuoteChar;
    } else {
      texte += s;
    }
    if (i + 1 < n) texte += FDelimiter;
  }
  return texte;
}

// Each pass reads one entry, then at most one delimiter. With the default settings, a,b,, gives
// "a", "b" and two empty entries: one read before the last comma, one added after it. A closing
// quote ends its entry even without a delimiter, so "a"b gives "a" and "b".
void TStrings::SetDelimitedText(StringView AText) {
  // A NUL ends the text, as it ends the platform's strings: what follows it
  // is not read.
  if (const size_t nul = AText.find(char16_t(0)); nul != StringView::npos) AText = AText.substr(0, nul);
  BeginUpdate();
  struct Fin {
    TStrings& Liste;
    ~Fin() { Liste.EndUpdate(); }
  } fin{*this};
  Clear();
  const size_t n = AText.size();
  size_t p = 0;
  auto sauterBlancs = [&] {
    if (!FStrictDelimiter)
      while (p < n && EstBlancDelimite(AText[p])) ++p;
  };
  sauterBlancs();
  while (p < n) {
    String s;
    if (AText[p] == FQuoteChar) {
      // A quoted group: a doubled quote is one quote; an unclosed group
      // runs to the end.
      ++p;
      while (p < n) {
        if (AText[p] == FQuoteChar) {
          if (p + 1 < n && AText[p + 1] == FQuoteChar) {
            s += FQuoteChar;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += AText[p++];
      }
    } else {
      const size_t debut = p;
      while (p < n && AText[p] != FDelimiter && (FStrictDelimiter || AText[p] > u' ')) ++p;
      s.assign(AText.substr(debut, p - debut));
    }
    Add(s);
    sauterBlancs();
    if (p < n && AText[p] == FDelimiter) {
      // A delimiter at the very end leaves one empty entry after it.
      if (p + 1 == n) Add(u"");
      ++p;
      sauterBlancs();
    }
  }
}

String TStrings::CommaText() const {
  // AddStrings copies no settings, so the copy keeps the default comma, double quote and
  // non-strict splitting, whatever this list uses. It is unsorted, which preserves order and
  // duplicates, and it does not own the objects it shares.
  TStringList copie;
  copie.AddStrings(*this);
  return copie.DelimitedText();
}

void TStrings::SetCommaText(StringView AText) {
  const char16_t delimiteur = FDelimiter, citation = FQuoteChar;
  const bool strict = FStrictDelimiter;
  FDelimiter = u',', FQuoteChar = u'"', FStrictDelimiter = false;
  // Puts the list's own settings back even when the parsing throws.
  struct Fin {
    TStrings& Liste;
    char16_t Delimiteur, Citation;
    bool Strict;
    ~Fin() { Liste.FDelimiter = Delimiteur, Liste.FQuoteChar = Citation, Liste.FStrictDelimiter = Strict; }
  } fin{*this, delimiteur, citation, strict};
  SetDelimitedText(AText);
}

void TStrings::LoadFromBytes(std::span<const uint8_t> ABytes) {
  const TEncoding* encodage = nullptr;
  const int marque = TEncoding::DetecterBOM(ABytes, encodage);
  // Decoding is finished before SetText clears the list, so a failure here leaves the entries in
  // place. The mark's bytes are skipped, as they are not part of the text.
  const String texte = (encodage ? *encodage : TEncoding::UTF8()).GetString(ABytes.subspan(marque));
  SetText(texte);
  FEncoding = encodage ? encodage : &TEncoding::UTF8();
  FWriteBOM = encodage != nullptr;
}

TBytes TStrings::SaveToBytes() const {
  TBytes octets;
  if (FWriteBOM) {
    const auto marque = FEncoding->GetPreamble();
    octets.assign(marque.begin(), marque.end());
  }
  const TBytes texte = FEncoding->GetBytes(Text());
  octets.insert(octets.end(), texte.begin(), texte.end());
  return octets;
}

void TStrings::LoadFromFile(const String& AFileName) {
  TFileStream flux(AFileName, fmOpenRead);
  const int64_t taille = flux.Size();
  // The size is checked on the open file before anything is read or
  // allocated for it.
  if (taille > kTailleMaxFichier) throw EReadError(Format(RS_FichierListeTropGrand, {AFileName, kTailleMaxFichier}));
  TBytes octets(static_cast<size_t>(taille));
  flux.ReadBuffer(octets.data(), taille);
  // A file that grew between the size and the read is read as far as the
  // size said: what was appended waits for the next load.
  LoadFromBytes(octets);
}

void TStrings::SaveToFile(const String& AFileName) const {
  // The bytes are complete before the replacement is opened, so an encoding failure happens before
  // the file is involved.
  const TBytes octets = SaveToBytes();
  TRemplacementFichier remplacement(AFileName);
  remplacement.Flux().WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  remplacement.Remplacer(-1);
}

// --- TStringList ---

TStringList::~TStringList() {
  // Objects are freed directly rather than through Clear, so no change event fires from a list
  // being destroyed.
  if (FLiberateur)
    for (Entree& e : FEntrees) LibererObjet(e.Objet);
}

void TStringList::LibererObjet(void* AObjet) const {
  if (FLiberateur && AObjet) FLiberateur(AObjet);
}

void TStringList::VerifierIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) ErreurIndex(AIndex);
}

const String& TStringList::Strings(int AIndex) const {
  VerifierIndex(AIndex);
  return FEntrees[static_cast<size_t>(AIndex)].Texte;
}

void* TStringList::Objects(int AIndex) const {
  VerifierIndex(AIndex);
  return FEntrees[static_cast<size_t>(AIndex)].Objet;
}

void TStringList::SetStrings(int AIndex, StringView AValue) {
  // A text replaced in place could break the order that Find relies on. SetObjects has no such
  // limit, since objects play no part in the order.
  if (FSorted) throw EListError(RS_OperationListeTriee);
  VerifierIndex(AIndex);
  Changing();
  FEntrees[static_cast<size_t>(AIndex)].Texte = String(AValue);
  Changed();
}

void TStringList::SetObjects(int AIndex, void* AObject) {
  VerifierIndex(AIndex);
  Entree& e = FEntrees[static_cast<size_t>(AIndex)];
  // Storing the same object again must stop here: an owning list would otherwise free it and keep
  // the dangling pointer.
  if (e.Objet == AObject) return;
  Changing();
  LibererObjet(e.Objet);
  e.Objet = AObject;
  Changed();
}

int TStringList::AddObject(StringView AS, void* AObject) {
  int index = Count();
  // As the platform's list: duplicates are looked for in a sorted list only.
  if (FSorted && Find(AS, index)) {
    if (FDuplicates == dupIgnore) {
      // The entry stays as it was; an owned object offered with the
      // duplicate would otherwise be lost.
      if (AObject != FEntrees[static_cast<size_t>(index)].Objet) LibererObjet(AObject);
      return index;
    }
    if (FDuplicates == dupError) throw EListError(String(SGenericDuplicateItem));
  }
  InsertItem(index, AS, AObject);
  return index;
}

void TStringList::InsertObject(int AIndex, StringView AS, void* AObject) {
  if (FSorted) throw EListError(RS_OperationListeTriee);
  // Count itself is accepted, unlike in VerifierIndex: inserting there appends.
  if (AIndex < 0 || AIndex > Count()) ErreurIndex(AIndex);
  InsertItem(AIndex, AS, AObject);
}

// Checks neither the index nor the order; AddObject and InsertObject do so before calling it.
void TStringList::InsertItem(int AIndex, StringView AS, void* AObject) {
  Changing();
  FEntrees.insert(FEntrees.begin() + AIndex, Entree{String(AS), AObject});
  Changed();
}

void TStringList::Delete(int AIndex) {
  VerifierIndex(AIndex);
  Changing();
  // The entry leaves the list before its object is freed, so the object's destructor cannot reach
  // it through the list.
  void* objet = FEntrees[static_cast<size_t>(AIndex)].Objet;
  FEntrees.erase(FEntrees.begin() + AIndex);
  LibererObjet(objet);
  Changed();
}

void TStringList::Clear() {
  if (FEntrees.empty()) return;
  Changing();
  std::vector<Entree> anciennes;
  // The list is already empty when the objects are freed, so code run by their destructors finds
  // no dangling entries.
  anciennes.swap(FEntrees);
  for (Entree& e : anciennes) LibererObjet(e.Objet);
  Changed();
}

int TStringList::CompareStrings(StringView AA, StringView AB) const {
  return FCaseSensitive ? AA.compare(AB) : TStrings::CompareStrings(AA, AB);
}

// Halving search that needs the entries in CompareStrings order and does not check FSorted itself.
// On return, AIndex is the first entry not below AS: in "a", "c", looking for "b" gives false and
// 1.
bool TStringList::Find(StringView AS, int& AIndex) const {
  int bas = 0, haut = Count() - 1;
  bool trouve = false;
  while (bas <= haut) {
    const int milieu = bas + (haut - bas) / 2;
    const int c = CompareStrings(FEntrees[static_cast<size_t>(milieu)].Texte, AS);
    if (c < 0) {
      bas = milieu + 1;
    } else {
      haut = milieu - 1;
      if (c == 0) {
        trouve = true;
        // With duplicates accepted the first of them is found.
        if (FDuplicates != dupAccept) bas = milieu;
      }
    }
  }
  AIndex = bas;
  return trouve;
}

int TStringList::IndexOf(StringView AS) const {
  if (!FSorted) return TStrings::IndexOf(AS);
  int index = 0;
  return Find(AS, index) ? index : -1;
}

void TStringList::SetSorted(bool AValue) {
  if (AValue == FSorted) return;
  // Sorting comes before the flag, so a sort that throws does not leave the list marked as sorted.
  // Equal texts already present are kept, whatever Duplicates says.
  if (AValue) Sort();
  FSorted = AValue;
}

void TStringList::SetCaseSensitive(bool AValue) {
  if (AValue == FCaseSensitive) return;
  // Must change before the sort, since CompareStrings reads it; a sorted list left in the old
  // order would mislead Find.
  FCaseSensitive = AValue;
  if (FSorted) Sort();
}

void TStringList::Sort() {
  Changing();
  // The stable sort keeps entries with equal texts in their current order, each with its own
  // object.
  std::stable_sort(FEntrees.begin(), FEntrees.end(),
                   [this](const Entree& AA, const Entree& AB) { return CompareStrings(AA.Texte, AB.Texte) < 0; });
  Changed();
}

}  // namespace orv
