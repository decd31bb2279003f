// The password rules of one kind of user of a users base: the minimum length, the four complexity
// criteria (three at least kept, mixed case needing letters), the passwords' maximum lifetime in
// months and, when asked, the recovery of forgotten passwords by e-mail. Each change goes to the
// server at once through the policy service; the frame keeps no copy of the policy and reads the
// base's each time. The window TFicheParametresSecuriteMotDePasse hosts it for the users list.
// GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/properties/I_InformationApplication.h"
#include "screens/communs/EditeurPolitiqueMotDePasse.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/forms/KBSkinFrame.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBComboBox;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBSkinPanel;
class TKBSpinEdit;

// Told of the recovery option's surroundings by the screen that shows it.
class IObservateurRecuperationMotDePasse : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{B3E05A27-9C41-4F6D-8A12-7D6E3C90B5F1}");
  // Whether the policy now meets the recommendations.
  virtual void PolitiqueConforme(bool AConforme) = 0;
  virtual bool ServeurSmtpDefini() = 0;
  virtual void ClicConditionRecuperation() = 0;

protected:
  ~IObservateurRecuperationMotDePasse() = default;
};

class TFrameParametreMotDePasse : public TKBSkinFrame {
public:
  explicit TFrameParametreMotDePasse(TComponent* AOwner);

  void Initialiser(TypeGenreIndividuAuthentifiable AGenre, const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                   const std::vector<int32_t>& ATaillesPossibles, bool AEditable,
                   const Ref<IInformationApplication>& AInformationApplication, bool AAvecRecuperation,
                   const Ref<IObservateurRecuperationMotDePasse>& AObservateur);

  void CBNbCaracteresChange();
  void CBOptionCaractereNumeriqueClick();
  void CBOptionCaractereLettreClick();
  void CBOptionCaractereSpecialClick();
  void CBOptionMelangerMinusculeMajusculeClick();
  void SpinDureeMaxMdpChange();
  void CBRecuperMdpClick();
  void BoutonConditionRecupMdpClick();

  TKBSkinPanel* PanelComplexite = nullptr;
  TKBSkinPanel* PanelNbCaracteres = nullptr;
  TKBLabel* LabelTailleMdp = nullptr;
  TKBComboBox* CBNbCaracteres = nullptr;
  TKBCheckBox* CBOptionCaractereNumerique = nullptr;
  TKBCheckBox* CBOptionCaractereLettre = nullptr;
  TKBCheckBox* CBOptionMelangerMinusculeMajuscule = nullptr;
  TKBCheckBox* CBOptionCaractereSpecial = nullptr;
  TKBSkinPanel* PanelPolitiqueExpirationMotDePasse = nullptr;
  TKBLabel* LabelPolitiqueMotDePasse = nullptr;
  TKBSkinPanel* PanelDureeVieMaximaleMdp = nullptr;
  TKBLabel* LabelDureeMaxMdp = nullptr;
  TKBSpinEdit* SpinDureeMaxMdp = nullptr;
  TKBLabel* LabelMois = nullptr;
  TKBCheckBox* CBRecuperMdp = nullptr;
  TKBSkinPanel* PanelConditionMdP = nullptr;
  TKBLabel* LabelConditionPourRecupMdp = nullptr;
  TKBFlatBoutonImage* BoutonConditionRecupMdp = nullptr;

protected:
  void ApresCreation() override;

private:
  // The policy of the frame's kind as the users base holds it now (empty without base).
  TypePolitiqueSecurite LirePolitique() const;
  TBaseXiUTI* Base() const;
  void ChargerCriteres(TypeOptionsGenerationMotDePasse AOptions);
  void CritereModifie();
  void InformerObservateur();

  TypeGenreIndividuAuthentifiable FGenre = GIAU_Administratif;
  std::vector<int32_t> FTaillesPossibles;
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IInformationApplication> FInformationApplication;
  Ref<IObservateurRecuperationMotDePasse> FObservateur;
};

// The modal window over the frame, with "Fermer" only: every change is already sent.
class TFicheParametresSecuriteMotDePasse : public TKBSkinForm {
public:
  explicit TFicheParametresSecuriteMotDePasse(TComponent* AOwner);

  void Initialiser(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                   const Ref<IInformationApplication>& AInformationApplication, TypeGenreIndividuAuthentifiable AGenre);
  void FormShow();

  TFrameParametreMotDePasse* Frame() const { return FFrame; }
  TKBSkinPanel* PanelBtn = nullptr;
  TKBButton* BtnFermer = nullptr;

private:
  TFrameParametreMotDePasse* FFrame = nullptr;  // owned by the form
  Ref<IGestionBaseUtilisateurs> FGestionBase;
  Ref<IInformationApplication> FInformationApplication;
  TypeGenreIndividuAuthentifiable FGenre = GIAU_Administratif;
};

// The window above as the users list opens it from its password column, for administrative users;
// registered in the application's extension dictionary.
class TEditeurPolitiqueMotDePasseConsole : public TObjetInterfacable, public IEditeurPolitiqueMotDePasse {
  ORV_CLASSE(TEditeurPolitiqueMotDePasseConsole, TObjetInterfacable, IEditeurPolitiqueMotDePasse)
public:
  TEditeurPolitiqueMotDePasseConsole() : TObjetInterfacable(true) {}
  void Editer(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
              const Ref<IInformationApplication>& AInformationApplication) override;
};

}  // namespace orv
