// Every choice of a local file or folder in the console: a folder, one file, several files, a
// file to save, produced documents saved under a name, a file deleted, a folder shown in the
// file manager. The dialogs open over the top-most visible form. Paths are this machine's ("/"
// separated); what the person or a caller gives is only ever used as a path, never as a command.
// GUI thread only.
#pragma once

#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/FileDialog.h"

namespace orv {

// The older open options callers give, as the dialogs' options: fourteen have a counterpart, the
// others none.
TFileDialogOptions ConvertirOptionsOuverture(TOpenOptions AOptions);
// The file types of a filter string "description|mask|description|mask…": one type per pair; a
// last description without its mask is left out.
std::vector<TFileTypeItem> TypesFichiersDuFiltre(StringView AFiltre);
// The path complete: absolute, "." and ".." resolved, links resolved where they exist. Empty stays
// empty.
String CheminComplet(StringView AChemin);

class TKBDialogueFichiers {
public:
  TKBDialogueFichiers() = delete;

  // A folder that exists. Confirmed: ANomPath is the folder with a trailing "/", and with
  // AActualiseCurrentDir also the process's current folder.
  static bool ChoisirRepertoire(String& ANomPath, StringView ATitre, StringView ALabelButton, TComponent* AOwner,
                                bool AActualiseCurrentDir);
  // A file to open: the dialog starts in the folder of ANomFile (else AInitialRep) with its name
  // filled in. Confirmed: ANomFile is the chosen file.
  static bool ChoisirFichier(String& ANomFile, StringView AFilter, StringView AExtension, StringView AInitialRep,
                             StringView ATitre, StringView ALabelButton, TOpenOptions AOptions,
                             TComponent* AOwner = nullptr);
  // The same for several files, starting in the folder of the first entry of AFiles, which the
  // chosen files replace.
  static bool ChoisirFichiers(TStrings& AFiles, StringView AFilter, StringView AExtension, StringView AInitialRep,
                              StringView ATitre, StringView ALabelButton, TOpenOptions AOptions,
                              TComponent* AOwner = nullptr);
  // A name to save under; AExtension without its first "." is the extension a bare name takes.
  static bool ChoisirFichierPourSauvegarde(String& ANomFile, StringView AFilter, StringView AExtension,
                                           StringView AInitialRep, StringView ATitre, StringView ALabelButton,
                                           TOpenOptions AOptions, TComponent* AOwner = nullptr);
  // Saves produced documents: the name made a plain file name, the dialog starting in
  // ANomRepertoire (created when missing, else a folder of the application's own tree named after
  // the extension), showing only files of that mask suffix. Confirmed: ANomFichier is the chosen
  // path without its extension, ANomRepertoire the chosen folder; cancelled: ANomRepertoire is
  // emptied. A folder made for the dialog goes again unless the chosen file lies inside it. Any
  // error gives false.
  static bool EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier, bool AConfirmationEcrasement,
                                       StringView AExtension, StringView ASuffixeMasque);
  // Deletes the file when it exists. A link is removed itself, never the file it points to (which
  // may lie anywhere). False when nothing is there or it cannot be deleted.
  static bool SupprimerFichierExistant(StringView ANomFichier);
  // Shows the folder in the desktop's file manager.
  static void OuvertureExplorateur(StringView ARepertoire);
};

}  // namespace orv
