// The confirmation of an archive of a data server's base made from another machine: it offers the
// external files the archive may carry, as check boxes named after their kinds, and asks where the
// archive is made, on the server's machine or on this workstation (the default). The window models
// the base-file client looks up, registered by the screens: this window, and the choice of the
// external files and of the file made on this workstation. GUI thread only, modal.
#pragma once

#include <array>

#include "administration/extensions/FenetresFichierBase.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBCaseLegendeHtml;
class TKBLabel;
class TKBRadioButton;
class TKBSkinPanel;

class TFicheOVParametresArchiveEtCompacter : public TKBSkinForm {
public:
  explicit TFicheOVParametresArchiveEtCompacter(TComponent* AOwner);

  // Offers these kinds, in their order, as unticked boxes.
  void DefinirFichiersAnnexes(TypeFichiersAnnexesArchives AFichiers);
  bool SurServeur() const;
  TypeFichiersAnnexesArchives FichiersAnnexesChoisis() const;
  // The box of a kind; nullptr when it was not offered.
  TKBCaseLegendeHtml* CaseFichier(TypeFichierAnnexeArchive AFichier) const { return FCases[AFichier]; }

  TKBSkinPanel* PanelQuestion = nullptr;
  TKBLabel* Label1 = nullptr;
  TKBRadioButton* RBServeur = nullptr;
  TKBRadioButton* RBAdminServeur = nullptr;
  TKBSkinPanel* PanelBoutton = nullptr;
  TKBButton* CancelBtn = nullptr;
  TKBButton* OKBtn = nullptr;
  TKBSkinPanel* PanelParametres = nullptr;
  TKBLabel* LabelParametres = nullptr;
  TKBSkinPanel* KBSkinPanel1 = nullptr;

private:
  int FHauteurParametres = 0;
  std::array<TKBCaseLegendeHtml*, FAA_ImagePageEtablissement + 1> FCases{};
};

// The window as the base-file client asks for it.
class TFicheParametresArchive : public TObjetInterfacable, public IFicheParametresArchive {
  ORV_CLASSE(TFicheParametresArchive, TObjetInterfacable, IFicheParametresArchive)
public:
  TFicheParametresArchive() : TObjetInterfacable(true) {}
  bool Confirmer(StringView ATitre, StringView ALibelleServeur, StringView ALibelleAdministration,
                 TypeFichiersAnnexesArchives AProposes, TypeFichiersAnnexesArchives& AChoisis,
                 bool& ASurServeur) override;
};

// The choice of the external files and of the file made on this workstation, as the client asks.
class TDialogueSauvegardeFichiersAnnexes : public TObjetInterfacable, public IDialogueSauvegardeFichiersAnnexes {
  ORV_CLASSE(TDialogueSauvegardeFichiersAnnexes, TObjetInterfacable, IDialogueSauvegardeFichiersAnnexes)
public:
  TDialogueSauvegardeFichiersAnnexes() : TObjetInterfacable(true) {}
  bool ChoisirFichiersExternesEtDestination(String& AFichier, StringView ARepertoire, StringView AExtension,
                                            const TypeDefinitionsFiltre& AFiltres, TOpenOptions AOptions,
                                            TypeFichiersAnnexesArchives AProposes,
                                            TypeFichiersAnnexesArchives& AChoisis) override;
};

}  // namespace orv
