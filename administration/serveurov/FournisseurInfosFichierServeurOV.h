// The product's facts about a data server's base files, which the base-file extension asks for:
// the base's extension, the open dialog's filters, and the annex files an archive may or must
// carry. Made by the data-server entity for its base-file extension.
#pragma once

#include "administration/extensions/GestionASFichierBase.h"

namespace orv {

class TFournisseurInfosFichierServeurOV : public TObjetInterfacable, public IFournisseurInfosFichier {
  ORV_CLASSE(TFournisseurInfosFichierServeurOV, TObjetInterfacable, IFournisseurInfosFichier)
public:
  TFournisseurInfosFichierServeurOV() : TObjetInterfacable(true) {}

  // ".orv".
  String GetExtensionBase() override;
  // "Bases" for ".orv", ".bak", ".sauv" and ".arch", without the all-files entry; none with
  // ASansFiltre.
  TypeDefinitionsFiltre GetFiltresOuverture(bool ASansFiltre) override;
  TypeFichiersAnnexesArchives GetFichiersAnnexesProposes() override;
  TypeFichiersAnnexesArchives GetFichiersAnnexesObligatoires() override;
};

}  // namespace orv
