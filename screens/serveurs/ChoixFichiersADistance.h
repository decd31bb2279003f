// The file and folder choosers of a remote server: what a screen gets from the server's entity
// when the server does not run on this workstation. They browse and check paths through the
// server's file-system service, so that the server, with its own rights, can reach what the user
// picks; they read and write whole files there. Paths are the server's, unchanged (the name
// extension of the local choosers does not apply). Their factory is registered in the process-wide
// extension dictionary with the screens' windows. GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/FenetresServeurAdministre.h"
#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/ObjetInterfacable.h"
#include "screens/serveurs/AppelsSystemeFichiersADistance.h"
#include "system/windows/ChoixFichiers.h"

namespace orv {

// Answered by both remote choosers: the target every call of the service names (empty unless a
// screen sets one).
class IGUISystemeFichiersADistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9A5A8F59-2A24-4A18-94CA-6F50F1058065}");
  virtual void DefinirCible(StringView ACible) = 0;

protected:
  ~IGUISystemeFichiersADistance() = default;
};

// The option bits of a choice: files shown (else a folder is chosen), a name typed for saving,
// hidden files and folders asked from the server.
inline constexpr uint8_t cOptionChoixFichiers = 1;
inline constexpr uint8_t cOptionChoixSauvegarde = 2;
inline constexpr uint8_t cOptionChoixFichiersCaches = 4;

// Whether the chooser form may close on AChemin: a folder at once; a file to open when the server
// reaches it (AChemin + "." + AExtensionParDefaut when the name has no extension); a file to save
// when its folder exists on the server and a name is given, or, when it exists, when the server
// may write it and the user agrees to replace it. Every refusal is told to the user under ATitre;
// a server failure, the time-out and the interruption too. ASansControle: lower-case paths whose
// write right is not asked.
bool AccepterCheminChoisiADistance(TAppelsSystemeFichiersADistance& AAppels, StringView AChemin,
                                   StringView AExtensionParDefaut, uint8_t AOptions,
                                   const TypeEnsemble<String>& ASansControle, StringView ATitre);

class TGUIChoixFichierADistance : public TObjetInterfacable,
                                  public IGUIChoixFichier,
                                  public IGUISystemeFichiersADistance {
  ORV_CLASSE(TGUIChoixFichierADistance, TObjetInterfacable, IGUIChoixFichier, IGUISystemeFichiersADistance)
public:
  TGUIChoixFichierADistance(Ref<IServiceSystemeFichiersADistance> AService, Ref<IAttente> AAttente);

  // The chosen path, the default extension added when the name has none.
  bool ChoisirFichierAOuvrir(String& AFichier, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton,
                             StringView ARepertoireInitial, StringView AExtension,
                             const TypeDefinitionsFiltre& AFiltres, bool AAvecFichiersCaches = false) override;
  // For writing: the folder exists and the server may write in it; else the file exists. A server
  // failure raises.
  bool VerifierFichier(StringView AFichier, bool APourEcrire) override;
  // False for an empty file; a server failure raises.
  bool LireFichier(StringView AFichier, TBytes& AContenu) override;
  bool ChoisirFichierAEnregistrer(String& AFichier, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton,
                                  StringView ARepertoireInitial, StringView AExtension,
                                  const TypeDefinitionsFiltre& AFiltres) override;
  // True, or raises the server's failure.
  bool EcrireFichier(StringView AFichier, const TBytes& AContenu) override;
  void DefinirCible(StringView ACible) override { FAppels.DefinirCible(ACible); }

private:
  bool Choisir(String& AFichier, StringView ATitre, StringView ALibelleBouton, StringView ARepertoireInitial,
               StringView AExtension, const TypeDefinitionsFiltre& AFiltres, bool ASauvegarde, bool ACaches);

  TAppelsSystemeFichiersADistance FAppels;
  // Nothing fills it: every existing file chosen for saving is checked for writing.
  TypeEnsemble<String> FCheminsSansControle;
};

class TGUIChoixRepertoireADistance : public TObjetInterfacable,
                                     public IGUIChoixRepertoire,
                                     public IGUISystemeFichiersADistance {
  ORV_CLASSE(TGUIChoixRepertoireADistance, TObjetInterfacable, IGUIChoixRepertoire, IGUISystemeFichiersADistance)
public:
  TGUIChoixRepertoireADistance(Ref<IServiceSystemeFichiersADistance> AService, Ref<IAttente> AAttente);

  bool ChoisirRepertoire(String& ARepertoire, bool AEtendreNom, StringView ATitre, StringView ALibelleBouton) override;
  // A server failure raises.
  bool VerifierRepertoire(StringView ARepertoire, bool APourEcrire) override;
  // The explorer on the server's files, from AChemin.
  void OuvrirDansExplorateur(StringView AChemin) override;
  void DefinirCible(StringView ACible) override { FAppels.DefinirCible(ACible); }
  // A new folder ANom in ADossierPere on the server (the hosting files' default folder); raises the
  // server's failure.
  void CreerDossier(StringView ADossierPere, StringView ANom) { FAppels.CreerDossier(ADossierPere, ANom); }

private:
  TAppelsSystemeFichiersADistance FAppels;
};

// The factory of both, registered under IFabriqueChoixFichiersADistance.
class TFabriqueChoixFichiersADistance : public TObjetInterfacable, public IFabriqueChoixFichiersADistance {
  ORV_CLASSE(TFabriqueChoixFichiersADistance, TObjetInterfacable, IFabriqueChoixFichiersADistance)
public:
  TFabriqueChoixFichiersADistance() : TObjetInterfacable(true) {}
  Ref<IGUIChoixFichier> ChoixFichier(const Ref<IServiceSystemeFichiersADistance>& AService,
                                     const Ref<IAttente>& AAttente, TOpenOptions AOptions) override;
  Ref<IGUIChoixRepertoire> ChoixRepertoire(const Ref<IServiceSystemeFichiersADistance>& AService,
                                           const Ref<IAttente>& AAttente, TOpenOptions AOptions) override;
};

}  // namespace orv
