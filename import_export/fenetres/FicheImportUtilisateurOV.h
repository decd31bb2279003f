// The directory import window of the users base: the users views over the services it is given,
// the users format files, a question before leaving with a format not saved, the controller's
// check before an import on a client workstation, and its caller told after each import.
// GUI thread only.
#pragma once

#include "import_export/fenetres/FicheImportLDAP.h"

namespace orv {

class IActualisable;
class IGestionBaseUtilisateurs;
class IGestionDroitsFonctionnelsAdmin;
class IGUIChoixFichier;
class IInfosPublicationEnCours;

class TFicheImportUtilisateurOV : public TFicheImportLDAP {
public:
  // Each service may be absent.
  TFicheImportUtilisateurOV(TComponent* AOwner, const Ref<IActualisable>& AAppelant,
                            const Ref<IGestionBaseUtilisateurs>& AGestionBaseUti,
                            const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits,
                            const Ref<IInfosPublicationEnCours>& APublication,
                            const Ref<IGUIChoixFichier>& AChoixFormat);
  ~TFicheImportUtilisateurOV() override;

protected:
  void CreerVueBase() override;
  void LibererServices() override;
  Ref<IGestionFormatImportExport> CreerGestionFormat(StringView AChemin) override;
  bool ConfirmerEnregistrementFormat() override;
  void ApresImport() override;
  String NomFormatDefaut() const override;
  String ValeurRegistreFormat() const override;
  bool ImportAutorise(StringView ANomTable) override;

private:
  Ref<IActualisable> FAppelant;
  Ref<IGestionBaseUtilisateurs> FGestionBaseUti;
  Ref<IGestionDroitsFonctionnelsAdmin> FDroits;
  Ref<IInfosPublicationEnCours> FPublication;
  Ref<IGUIChoixFichier> FChoixFormat;
};

}  // namespace orv
