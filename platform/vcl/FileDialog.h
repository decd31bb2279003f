// The file and folder dialogs of the console: a person chooses a file to open,
// files, a file to save under or a folder, in the toolkit's own dialog (the
// same on every desktop), among file types, from a starting folder. The
// options that matter here are honoured (the overwrite prompt, folder
// picking, multiple selection, "must exist"); the others are accepted and
// have no effect. Tests answer the dialogs without a person
// (RemplacerDialogueFichiers). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/OptionsDialogues.h"

namespace orv {

class TWinControl;

enum TFileDialogOption : uint8_t {
  fdoOverWritePrompt,
  fdoStrictFileTypes,
  fdoNoChangeDir,
  fdoPickFolders,
  fdoForceFileSystem,
  fdoNoValidate,
  fdoAllowMultiSelect,
  fdoPathMustExist,
  fdoFileMustExist,
  fdoCreatePrompt,
  fdoShareAware,
  fdoNoReadOnlyReturn,
  fdoNoTestFileCreate,
  fdoNoDereferenceLinks,
  fdoDontAddToRecent,
  fdoForceShowHidden
};
using TFileDialogOptions = TEnsembleOptions<TFileDialogOption>;

// One file type of a dialog: its name for the person ("Texte") and its mask,
// masks separated by ";" ("*.txt;*.csv").
struct TFileTypeItem {
  String DisplayName;
  String FileMask;
};

// What a dialog asks, as the test's answer sees it.
struct TDemandeDialogueFichiers {
  bool Enregistrement = false;
  String Titre;
  String Dossier;     // where the dialog starts
  String NomFichier;  // the name proposed, without its folder
  std::vector<TFileTypeItem> Types;
  int IndexType = 1;          // 1-based
  String ExtensionParDefaut;  // without its "."
  String LibelleOk;
  TFileDialogOptions Options;
};

// What the person chose: nothing (cancelled), or paths, absolute or relative
// to the dialog's folder, and the file type last chosen (0: unchanged).
struct TReponseDialogueFichiers {
  bool Confirme = false;
  std::vector<String> Chemins;
  int IndexType = 0;
};

using TRepondeurDialogueFichiers = std::function<TReponseDialogueFichiers(const TDemandeDialogueFichiers&)>;

// The common part of the open and save dialogs.
class TCustomFileDialog : public TComponent {
public:
  explicit TCustomFileDialog(TComponent* AOwner) : TComponent(AOwner) {}

  TFileDialogOptions Options() const { return FOptions; }
  void SetOptions(TFileDialogOptions AOptions) { FOptions = AOptions; }
  std::vector<TFileTypeItem>& FileTypes() { return FFileTypes; }
  const std::vector<TFileTypeItem>& FileTypes() const { return FFileTypes; }
  // The file type shown, 1-based; after Execute, the one the person chose.
  int FileTypeIndex() const { return FFileTypeIndex; }
  void SetFileTypeIndex(int AIndex) { FFileTypeIndex = AIndex; }
  // Added to a chosen name that has no extension ("csv" or ".csv").
  const String& DefaultExtension() const { return FDefaultExtension; }
  void SetDefaultExtension(StringView AValue) { FDefaultExtension = String(AValue); }
  const String& DefaultFolder() const { return FDefaultFolder; }
  void SetDefaultFolder(StringView AValue) { FDefaultFolder = String(AValue); }
  // Before Execute, the name proposed (with a folder, the dialog starts
  // there); after a confirmed Execute, the path chosen (the first one).
  const String& FileName() const { return FFileName; }
  void SetFileName(StringView AValue) { FFileName = String(AValue); }
  // The paths chosen by the last confirmed Execute.
  const TStrings& Files() const { return FFiles; }
  const String& Title() const { return FTitle; }
  void SetTitle(StringView AValue) { FTitle = String(AValue); }
  const String& OkButtonLabel() const { return FOkButtonLabel; }
  void SetOkButtonLabel(StringView AValue) { FOkButtonLabel = String(AValue); }

  // Shows the dialog over AOwner's window (nullptr: the active form's) and
  // waits for the person: true when a choice was confirmed, which then
  // fills FileName, Files and FileTypeIndex; false leaves them as they were.
  // A choice the options refuse (a missing folder, say) is explained to the
  // person, and the dialog comes back.
  bool Execute(TWinControl* AOwner = nullptr);

protected:
  virtual bool Enregistrement() const = 0;

private:
  TDemandeDialogueFichiers Demande() const;
  // Checks a confirmed choice against the options and takes it; otherwise
  // the reason it is refused, for the person.
  String Conclure(const TDemandeDialogueFichiers& ADemande, const TReponseDialogueFichiers& AReponse);

  TFileDialogOptions FOptions;
  std::vector<TFileTypeItem> FFileTypes;
  int FFileTypeIndex = 1;
  String FDefaultExtension;
  String FDefaultFolder;
  String FFileName;
  TStringList FFiles;
  String FTitle;
  String FOkButtonLabel;
};

class TFileOpenDialog : public TCustomFileDialog {
public:
  using TCustomFileDialog::TCustomFileDialog;

protected:
  bool Enregistrement() const override { return false; }
};

class TFileSaveDialog : public TCustomFileDialog {
public:
  using TCustomFileDialog::TCustomFileDialog;

protected:
  bool Enregistrement() const override { return true; }
};

// --- For tests ---
// Every dialog from now on is answered by ARepondeur instead of a person
// (nullptr: by a person again); the answer goes through the same checks as
// the person's.
void RemplacerDialogueFichiers(TRepondeurDialogueFichiers ARepondeur);

}  // namespace orv
