// The console's import of a certificate file into one store of the machine or of the user: the
// file chosen with the file dialog, its pass phrase for a PKCS#12 file, its certificates listed,
// then every one of them added to the store (a PKCS#12 private key goes to the store's key file,
// readable by its owner only). A file that cannot be read writes nothing and says why. GUI thread
// only.
#pragma once

#include <vector>

#include "system/crypto/Certificat.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBEditPassword;
class TKBLabel;
class TKBListView;

class TFicheImportCertificats : public TKBSkinForm {
public:
  TFicheImportCertificats(TComponent* AOwner, StringView ATitre, StringView AMagasin, bool AMachine);

  TKBLabel* LabelFichier = nullptr;
  TKBEdit* EditFichier = nullptr;
  TKBButton* BoutonParcourir = nullptr;
  TKBLabel* LabelMotDePasse = nullptr;
  TKBEditPassword* EditMotDePasse = nullptr;
  TKBButton* BoutonLire = nullptr;
  TKBLabel* LabelCertificats = nullptr;
  TKBListView* ListeCertificats = nullptr;
  TKBLabel* LabelMagasin = nullptr;
  TKBButton* BoutonImporter = nullptr;
  TKBButton* BoutonAnnuler = nullptr;

  // Reads the file with the pass phrase typed and lists its certificates; false (and the reason
  // shown) when it cannot be read.
  bool LireFichier();
  // Reads it again and adds each certificate to the store; false (and the reason shown) when
  // nothing was imported.
  bool Importer();
  void BoutonParcourirClick();

private:
  String FMagasin;
  bool FMachine;
  std::vector<Ref<ICertificat>> FLus;
};

}  // namespace orv
