// The one spell-checking engine the console shares: its interface (IKerbelSpellChecker), the
// process-wide holder the console fills at start-up (TSpellKerbel), the errors a check returns,
// one user dictionary file of the system (TFileDicObj, a language folder of the per-user
// spelling folder) and the message shown when a language cannot be loaded. The rich edits, the
// correction dialog and the dictionaries editor fetch the engine from the holder each time they
// need it, and do nothing without one. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"

namespace orv {

// One error of a check.
struct TSpellingErrorRec {
  uint32_t Start = 0;  // 0-based offset in the checked text (UTF-16 units)
  uint32_t Length = 0;
  // 0 none, 1 get suggestions, 2 replace, 3 delete (a repeated word).
  uint32_t CorrectiveAction = 0;
  String Word;  // the characters, lower-cased in the locale
};
using TListeErreursOrthographe = std::vector<TSpellingErrorRec>;

inline constexpr uint32_t CORRECTIVE_ACTION_NONE = 0;
inline constexpr uint32_t CORRECTIVE_ACTION_GET_SUGGESTIONS = 1;
inline constexpr uint32_t CORRECTIVE_ACTION_REPLACE = 2;
inline constexpr uint32_t CORRECTIVE_ACTION_DELETE = 3;

// One user dictionary of the system: a language folder of the spelling folder and its file
// "default.dic".
class TFileDicObj {
public:
  TFileDicObj();
  TFileDicObj(const TFileDicObj&) = delete;
  TFileDicObj& operator=(const TFileDicObj&) = delete;

  // Whether the file FilePath exists.
  bool DicIsPresent() const;
  // Whether the entry stands for a real language (it has a display name).
  bool IsALang() const { return !UIName.empty(); }
  // Reads FilePath into FileLines (nothing changes when the file is missing); the encoding comes
  // from the byte-order mark; a first line holding "#LID" goes to DicFileHeaderLangID. A file
  // larger than the string list's limit raises EReadError and leaves the words as they were.
  void LoadDic();
  // Writes FileLines to FilePath in the encoding read; a file never read is written in UTF-16
  // little endian with its mark, as the system's own dictionaries are.
  void SaveDic();

  String DicFileHeaderLangID;
  String DictLangName;  // the language tag: the folder's name (fr-FR)
  String UIName;        // the language's display name
  String FilePath;      // the folder's "default.dic"; empty for a language without folder
  // The words: duplicates ignored, unsorted, case-insensitive.
  std::unique_ptr<TStringList> FileLines;
  bool Modified = false;
  bool Default = false;
  bool RepertoireDicoIdentifie = true;

private:
  bool FLu = false;
};
using TListeDicos = std::vector<std::unique_ptr<TFileDicObj>>;

// Where an engine keeps its on/off flag across sessions, when the application attaches one.
class IStockageActivationOrthographe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E2B7A-3C51-4D8E-9F3A-7E41C2D96B10}");
  virtual bool LireActif() = 0;
  virtual void EcrireActif(bool AValeur) = 0;

protected:
  ~IStockageActivationOrthographe() = default;
};

class IKerbelSpellChecker : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2CD1C397-CB5B-4A25-9CCE-0CBAB7FCD836}");
  // Checking on or off for the whole application.
  virtual void SetActive(bool AValue) = 0;
  virtual bool GetActive() = 0;
  // The display name of the language in use; empty without one.
  virtual String GetLanguageUIName() = 0;
  // Chooses the dictionary whose tag equals ALangName (case counts).
  virtual void SetLanguage(StringView ALangName) = 0;
  virtual String GetLanguage() = 0;
  // Whether a checker of the current language is loaded.
  virtual bool IsLoaded() = 0;
  // The known dictionaries (owned by the engine, in scan order); false without a list.
  virtual bool GetDictionaries(TListeDicos*& AList) = 0;
  // Adds the word to the user dictionary of the current language.
  virtual void AddWord(StringView AWord) = 0;
  // True when at least one suggestion came.
  virtual bool Suggest(StringView AWord, std::vector<String>& ASuggestions) = 0;
  // When the check runs, AErrors is emptied and filled in text order; true when it ran.
  virtual bool Check(StringView AText, TListeErreursOrthographe& AErrors) = 0;
  // The words are no longer reported until the engine is released.
  virtual void IgnoreWords(const std::vector<String>& AWords) = 0;
  // 0: scan the dictionaries again; 1: scan again and reload every file; 2: forget the ignored
  // words and load the current language again; any other value: nothing.
  virtual void Refresh(uint8_t AKind) = 0;
  // Attaches the store of the on/off flag (read at once, written by every SetActive).
  virtual void SetActiveStore(const Ref<IStockageActivationOrthographe>& AStore) = 0;

protected:
  ~IKerbelSpellChecker() = default;
};

// The application's engine.
class TSpellKerbel : public TClasseFinalisable {
public:
  // Holds AKerbelSpellChecker in place of any previous engine.
  static void Init(const Ref<IKerbelSpellChecker>& AKerbelSpellChecker);
  static void SetNil();
  // A new reference to the engine held; false and nil without one.
  static bool TryGet(Ref<IKerbelSpellChecker>& AKerbelSpellChecker);
  static void Finaliser();
};

class TGenHTML : public TClasseNonInstanciable {
public:
  // The message of a language (ALangue, its display name) whose checker cannot be loaded, with a
  // link to the system's language settings (AParametreWnd): three sentences joined by "<br />".
  static String SpellCheckerNotSupported(StringView ALangue, StringView AParametreWnd);
};

// The system's settings pages the spelling menu and its messages lead to: the typing settings and
// the languages settings, machine settings (ReglageSysteme) empty by default. An item or a button
// whose address is empty is hidden; a message keeps its sentence with the empty link.
inline constexpr StringView kReglageAdresseParametresSaisie = u"AdresseParametresSaisie";
inline constexpr StringView kReglageAdresseParametresLangues = u"AdresseParametresLangues";
String AdresseParametresSaisie();
String AdresseParametresLangues();

}  // namespace orv
