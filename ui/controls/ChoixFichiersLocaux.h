// The file and folder choosers of this workstation: the dialogs of the console behind the chooser
// interfaces, so that the import and server screens use the same calls for a local file as for a
// file on a remote server. Reading and writing errors become false answers. GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "platform/vcl/FileDialog.h"
#include "system/windows/ChoixFichiers.h"

namespace orv {

class TGUIChoixFichierLocal : public TObjetInterfacable, public IGUIChoixFichier {
  ORV_CLASSE(TGUIChoixFichierLocal, TObjetInterfacable, IGUIChoixFichier)
public:
  // AOptions: those of the choice of a file to open.
  explicit TGUIChoixFichierLocal(TOpenOptions AOptions) : TObjetInterfacable(true), FOptions(AOptions) {}

  bool ChoisirFichierAOuvrir(String& AFichier, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton,
                             StringView ARepertoireInitial, StringView AExtension,
                             const TypeDefinitionsFiltre& AFiltres, bool AAvecFichiersCaches = false) override;
  bool VerifierFichier(StringView AFichier, bool APourEcrire) override;
  bool LireFichier(StringView AFichier, TBytes& AContenu) override;
  bool ChoisirFichierAEnregistrer(String& AFichier, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton,
                                  StringView ARepertoireInitial, StringView AExtension,
                                  const TypeDefinitionsFiltre& AFiltres) override;
  bool EcrireFichier(StringView AFichier, const TBytes& AContenu) override;

private:
  TOpenOptions FOptions;
};

class TGUIChoixRepertoireLocal : public TObjetInterfacable, public IGUIChoixRepertoire {
  ORV_CLASSE(TGUIChoixRepertoireLocal, TObjetInterfacable, IGUIChoixRepertoire)
public:
  // AActualiseCurrentDir: a chosen folder also becomes the process's current folder.
  explicit TGUIChoixRepertoireLocal(bool AActualiseCurrentDir)
      : TObjetInterfacable(true), FActualiseCurrentDir(AActualiseCurrentDir) {}

  bool ChoisirRepertoire(String& ARepertoire, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton) override;
  bool VerifierRepertoire(StringView ARepertoire, bool APourEcrire) override;
  void OuvrirDansExplorateur(StringView AChemin) override;

private:
  bool FActualiseCurrentDir;
};

}  // namespace orv
