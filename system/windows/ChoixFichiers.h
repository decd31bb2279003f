// The file and folder choosers the screens ask when they need a file or a folder: the same calls
// whether the file lies on this workstation (the local choosers of the controls) or on an
// administered server (the remote choosers browsing its file service). Paths are the chooser's
// own: this machine's for the local ones, the server's for the remote ones.
#pragma once

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class IGUIChoixFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C58937EB-4F8B-400F-88D7-1285A3A1241B}");
  // Asks for an existing file, starting from AFichier (its folder, else ARepertoireInitial);
  // true when one was confirmed, then in AFichier. With AEtendreNom the name comes back complete
  // (absolute and canonical), chosen or not. AAvecFichiersCaches shows hidden files where the
  // chooser can hide them; callers that have no say pass false.
  virtual bool ChoisirFichierAOuvrir(String& AFichier, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton,
                                     StringView ARepertoireInitial, StringView AExtension,
                                     const TypeDefinitionsFiltre& AFiltres, bool AAvecFichiersCaches = false) = 0;
  // Whether the file can be read (it exists) or, APourEcrire, written (missing or writable, in a
  // folder where a file can really be created). An empty name fails.
  virtual bool VerifierFichier(StringView AFichier, bool APourEcrire) = 0;
  // The whole file; false on any error.
  virtual bool LireFichier(StringView AFichier, TBytes& AContenu) = 0;
  // Asks for a name to write, the overwrite of an existing file confirmed by the person.
  virtual bool ChoisirFichierAEnregistrer(String& AFichier, bool AEtendreNom, StringView ATitre,
                                          StringView ALibelleBouton, StringView ARepertoireInitial,
                                          StringView AExtension, const TypeDefinitionsFiltre& AFiltres) = 0;
  // Replaces the file by the bytes (its folders created); false on any error.
  virtual bool EcrireFichier(StringView AFichier, const TBytes& AContenu) = 0;

protected:
  ~IGUIChoixFichier() = default;
};

class IGUIChoixRepertoire : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2FFB6BE1-86E4-446E-A651-282CC3381B07}");
  // Asks for a folder, starting at ARepertoire; true when one was confirmed, then in ARepertoire
  // with a trailing separator. AEtendreNom as for the files.
  virtual bool ChoisirRepertoire(String& ARepertoire, bool AEtendreNom, StringView ATitre,
                                 StringView ALibelleBouton) = 0;
  // Whether the folder exists and, APourEcrire, a file can really be created in it.
  virtual bool VerifierRepertoire(StringView ARepertoire, bool APourEcrire) = 0;
  // Shows the folder part of the path in the file manager.
  virtual void OuvrirDansExplorateur(StringView AChemin) = 0;

protected:
  ~IGUIChoixRepertoire() = default;
};

}  // namespace orv
