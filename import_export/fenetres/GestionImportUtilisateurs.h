// The entry point of the users import that the users screens call: it opens the window that imports
// users from a directory, or the one that imports them from a text file (the file asked first) or
// from the clipboard, and frees it afterwards. The
// format files are chosen through a chooser a descendant may replace (the server administration's
// remote files). GUI thread only.
#pragma once

#include "administration/controleur/GestionImportUtilisateurs.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class IGestionBaseUtilisateurs;
class IGestionDroitsFonctionnelsAdmin;
class IGUIChoixFichier;
class IInfosPublicationEnCours;

class TGestionImportUtilisateurs : public TObjetInterfacable, public IGestionImportUtilisateurs {
  ORV_CLASSE(TGestionImportUtilisateurs, TObjetInterfacable, IGestionImportUtilisateurs)
public:
  // Made auto-free; each service may be absent.
  TGestionImportUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                             const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                             const Ref<IInfosPublicationEnCours>& APublication);
  ~TGestionImportUtilisateurs() override;

  void ImporterLDAP(const Ref<IActualisable>& AVue) override;
  void ImporterTexte(const Ref<IActualisable>& AVue, bool ADepuisPressePapiers) override;

  // The chooser of the format files: here one of this workstation's files.
  virtual Ref<IGUIChoixFichier> CreerChoixFichierFormat();

protected:
  Ref<IGestionBaseUtilisateurs> FGestionBaseUti;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInfosPublicationEnCours> FPublication;
};

}  // namespace orv
