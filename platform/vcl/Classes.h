// Components: the objects a window is built of and that its owner frees. A
// component created with an owner is destroyed by it, before the owner's own
// state goes; one destroyed earlier leaves its owner's list by itself. Used by
// the controls, forms and timers of the console, from the GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/rtl/Encodages.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

// Raised by the components that need the application (its loop, its windows) when there is none.
inline constexpr char16_t RS_ControleSansApplication[] = u"Un contrôle ne peut être créé sans l'application";

// Raised by TPersistent::Assign when the source cannot be copied into the
// destination (the source's class name, then the destination's).
inline constexpr char16_t RS_AffectationImpossible[] = u"Impossible d'affecter un %s à un %s.";

// An object whose settings can be copied from another by Assign: the source
// copies itself into the destination (AssignTo) when it knows its class, else
// the copy is refused with EConvertError.
class TPersistent {
public:
  TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;
  virtual ~TPersistent() = default;

  virtual void Assign(const TPersistent& ASource) { ASource.AssignTo(*this); }
  // The class name shown by the refusal.
  virtual StringView NomClasse() const = 0;

protected:
  virtual void AssignTo(TPersistent& ADest) const { ADest.AssignError(*this); }
  [[noreturn]] void AssignError(const TPersistent& ASource) const;
};

enum TComponentStateFlag : uint8_t { csLoading, csReading, csDestroying, csDesigning };

// A set of TComponentStateFlag. csDesigning is never set in the console.
class TComponentState {
public:
  bool Contient(TComponentStateFlag AFlag) const { return (FBits >> AFlag) & 1u; }
  void Inclure(TComponentStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits | (1u << AFlag)); }
  void Exclure(TComponentStateFlag AFlag) { FBits = static_cast<uint8_t>(FBits & ~(1u << AFlag)); }

private:
  uint8_t FBits = 0;
};

class TComponent;
using TNotifyEvent = std::function<void(TComponent& ASender)>;

class TComponent {
public:
  // With AOwner the component is registered in its owner, which frees it.
  explicit TComponent(TComponent* AOwner);
  // Frees the components it owns (newest first), then leaves its own owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  void SetName(StringView AName) { FName = String(AName); }
  TComponentState ComponentState() const { return FComponentState; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int AIndex) const { return FComponents.at(static_cast<size_t>(AIndex)); }

  // Steps around the constructors and destructors, for what needs the whole
  // object: AfterConstruction once the most-derived constructor has run
  // (Creer calls it), BeforeDestruction before any destructor runs (every
  // freeing path of the component layer calls it, through Liberer). Nothing
  // here.
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

  // Reading a component's state: csLoading and csReading stay set until
  // EndLoading, which calls Loaded.
  void BeginLoading();
  void EndLoading();

protected:
  virtual void Loaded() {}
  // Marks the component as being destroyed and frees the components it owns;
  // destructors of derived classes call it first, so that owned components
  // go while the owner is still whole.
  void DestroyComponents();

private:
  friend void Liberer(TComponent* AComponent);
  void Retirer(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  bool FAvantDestructionFaite = false;
  String FName;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
};

// Frees a component: BeforeDestruction (once), then its destructors.
// nullptr does nothing.
void Liberer(TComponent* AComponent);

// Creates a component owned by AOwner, which frees it; the reference stays
// valid until the owner frees it or it is destroyed otherwise.
// AfterConstruction runs before it is returned.
template <class T, class... Args>
T& Creer(TComponent& AOwner, Args&&... AArgs) {
  // The owner registers the component in its constructor and deletes it.
  T* composant = new T(&AOwner, std::forward<Args>(AArgs)...);
  try {
    static_cast<TComponent*>(composant)->AfterConstruction();
  } catch (...) {
    Liberer(composant);
    throw;
  }
  return *composant;
}

// --- String lists ---
//
// Lists of texts, each with an object beside it: the entries of list and
// combo boxes, search candidates, dictionary words. TStrings holds what every
// list does (adding, finding, the text as lines or split by a delimiter,
// files); TStringList keeps them, sorted or not, with or without duplicates.
// A list's objects are borrowed unless it owns them (PossederObjets).

// Raised (EListError) by Insert into a sorted list; a refused duplicate
// raises SGenericDuplicateItem, an index outside the list SListIndexError.
inline constexpr char16_t RS_OperationListeTriee[] = u"Opération non permise sur une liste de chaînes triée";
// Raised by LoadFromFile for a file larger than what a list reads.
inline constexpr char16_t RS_FichierListeTropGrand[] = u"Le fichier %s est trop grand pour être lu (%d octets au plus)";

// What Add does with a text already in a sorted list.
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

class TStrings;
using TNotifyEventListe = std::function<void(TStrings& ASender)>;

class TStrings {
public:
  TStrings() = default;
  virtual ~TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  // The largest file LoadFromFile reads.
  static constexpr int64_t kTailleMaxFichier = 16 * 1024 * 1024;

  virtual int Count() const = 0;
  // Raise EListError for an index outside [0, Count).
  virtual const String& Strings(int AIndex) const = 0;
  virtual void* Objects(int AIndex) const = 0;
  virtual void SetStrings(int AIndex, StringView AValue) = 0;
  virtual void SetObjects(int AIndex, void* AObject) = 0;

  // The index of the new entry (in a sorted list: where it went; -1 when a
  // duplicate was ignored).
  int Add(StringView AS) { return AddObject(AS, nullptr); }
  virtual int AddObject(StringView AS, void* AObject);
  void Insert(int AIndex, StringView AS) { InsertObject(AIndex, AS, nullptr); }
  virtual void InsertObject(int AIndex, StringView AS, void* AObject) = 0;
  virtual void Delete(int AIndex) = 0;
  virtual void Clear() = 0;
  // -1 when absent; texts compared as CompareStrings says.
  virtual int IndexOf(StringView AS) const;
  int IndexOfObject(const void* AObject) const;
  // Takes the texts and objects of ASource (one change notification). The
  // objects are shared, not copied: a list that owns its objects is given
  // none that another list owns.
  virtual void Assign(const TStrings& ASource);
  void AddStrings(const TStrings& ASource);

  // Nested: OnChange fires once, at the last EndUpdate, when anything
  // changed meanwhile.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TNotifyEventListe OnChange;
  TNotifyEventListe OnChanging;

  // The entries as lines, each ended by CR LF; set: split at CR LF, LF or CR
  // (a last line without end counts, an empty end does not).
  String Text() const;
  void SetText(StringView AText);

  // The entries joined by Delimiter, quoted with QuoteChar when they hold
  // the delimiter, the quote or a blank (unless StrictDelimiter); a lone
  // empty entry is two quotes, and so is an empty entry between blank
  // delimiters, which would otherwise be lost. Set: split by the same rules (a quoted group is one entry, a doubled
  // quote inside it one quote; without StrictDelimiter, blanks and control
  // characters also separate and runs of them count once).
  String DelimitedText() const;
  void SetDelimitedText(StringView AText);
  char16_t Delimiter() const { return FDelimiter; }
  void SetDelimiter(char16_t AValue) { FDelimiter = AValue; }
  char16_t QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char16_t AValue) { FQuoteChar = AValue; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool AValue) { FStrictDelimiter = AValue; }
  // The entries joined by ", " as Delphi's CommaText: delimiter ",", quote '"'.
  String CommaText() const;
  void SetCommaText(StringView AText);

  // Files: the encoding comes from the byte-order mark (UTF-8, UTF-16 little
  // or big endian); without one the bytes are UTF-8. The encoding read is
  // kept, with its mark, for the next save. LoadFromFile raises EFOpenError
  // for a file it cannot open and EReadError for one larger than
  // kTailleMaxFichier, leaving the list as it was. SaveToFile replaces the
  // file whole or not at all.
  void LoadFromFile(const String& AFileName);
  void SaveToFile(const String& AFileName) const;
  // The same from bytes in memory, whatever they hold (no size limit: the
  // caller's).
  void LoadFromBytes(std::span<const uint8_t> ABytes);
  TBytes SaveToBytes() const;
  // The encoding the next save writes: UTF-8 without mark until a file with
  // a mark was read or one is set.
  const TEncoding& Encoding() const { return *FEncoding; }
  bool WriteBOM() const { return FWriteBOM; }
  void SetEncoding(const TEncoding& AEncoding, bool AWriteBOM) {
    FEncoding = &AEncoding;
    FWriteBOM = AWriteBOM;
  }

protected:
  // Compares two entries' texts: < 0, 0 or > 0. Case ignored here, through
  // the invariant case folding.
  virtual int CompareStrings(StringView AA, StringView AB) const;
  // Before and after every change; OnChanging and OnChange outside updates.
  virtual void Changing();
  virtual void Changed();
  // Raises EListError naming AIndex.
  [[noreturn]] static void ErreurIndex(int AIndex);

private:
  int FUpdateCount = 0;
  bool FModifieEnMiseAJour = false;
  char16_t FDelimiter = u',';
  char16_t FQuoteChar = u'"';
  bool FStrictDelimiter = false;
  const TEncoding* FEncoding = &TEncoding::UTF8();
  bool FWriteBOM = false;
};

class TStringList : public TStrings {
public:
  TStringList() = default;
  // Frees the objects it owns.
  ~TStringList() override;

  int Count() const override { return static_cast<int>(FEntrees.size()); }
  const String& Strings(int AIndex) const override;
  void* Objects(int AIndex) const override;
  void SetStrings(int AIndex, StringView AValue) override;
  void SetObjects(int AIndex, void* AObject) override;
  int AddObject(StringView AS, void* AObject) override;
  // Raises EListError in a sorted list.
  void InsertObject(int AIndex, StringView AS, void* AObject) override;
  void Delete(int AIndex) override;
  void Clear() override;
  // A sorted list searches by halves.
  int IndexOf(StringView AS) const override;
  // In a sorted list: true and the index of AS, or false and where it would go.
  bool Find(StringView AS, int& AIndex) const;

  // Setting it sorts the list at once; entries then go in order.
  bool Sorted() const { return FSorted; }
  void SetSorted(bool AValue);
  void Sort();
  // What Add does with a text already in a sorted list.
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  // False (the default): comparisons ignore case. A sorted list sorts again.
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue);

  // The list frees the objects of its entries as they go (deleted, cleared,
  // replaced, the list freed): they are of type T. Objects are borrowed
  // otherwise (the default).
  template <class T>
  void PossederObjets() {
    FLiberateur = [](void* AObjet) { delete static_cast<T*>(AObjet); };
  }
  bool OwnsObjects() const { return FLiberateur != nullptr; }
  void CesserPossederObjets() { FLiberateur = nullptr; }

protected:
  int CompareStrings(StringView AA, StringView AB) const override;
  // Where every new entry goes in; descendants bound to a control hear of it.
  virtual void InsertItem(int AIndex, StringView AS, void* AObject);

private:
  struct Entree {
    String Texte;
    void* Objet = nullptr;
  };
  void LibererObjet(void* AObjet) const;
  void VerifierIndex(int AIndex) const;

  std::vector<Entree> FEntrees;
  bool FSorted = false;
  TDuplicates FDuplicates = dupIgnore;
  bool FCaseSensitive = false;
  void (*FLiberateur)(void*) = nullptr;
};

}  // namespace orv
