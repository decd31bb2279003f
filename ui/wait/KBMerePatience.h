// The wait window: a small borderless window over the active form while a long
// operation runs on the main thread, with a title of one or more lines, the
// busy gauge (which may carry progress figures), the line "Veuillez
// patienter." and, when asked for, an "&Interrompre" button. The operation
// never handles the window itself: it drives it through an IProgression handle
// and the factory of KBFichePatience.h, which creates and frees the window.
// While shown, the window disables the other forms (DesactivateurFenetres.h)
// and stays usable itself; value changes let the application handle its
// pending messages only when the options ask for it. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/serialisation/Progression.h"
#include "ui/forms/KBSkinForm.h"
#include "ui/wait/DesactivateurFenetres.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBSkinPanel;
class TKBGaugeInfinie;

// What a long operation of the console drives directly (no factory).
class IProgressable {
public:
  static constexpr Guid IID = Guid::Litteral("{690B61A2-08CF-4D2F-BF35-5397EECEADE2}");
  // Maximum AMax, minimum and value 0, no options, then shown.
  virtual void Commencer(int32_t AMax) = 0;
  // Adds AAjoutMax to the maximum (when not 0), steps by APas, then lets the
  // application handle its pending messages.
  virtual void Progresser(int32_t APas, int32_t AAjoutMax) = 0;
  virtual void SetTitre(const String& ATexte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t AValeur) = 0;
  // The screen's hourglass on or off.
  virtual void SetSablier(bool AActif) = 0;

protected:
  ~IProgressable() = default;
};

// What a wait window tells its factory: it is going away.
class IFabriqueMerePatience : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0C682417-D0A4-4848-8B40-EA7EF4903EFD}");
  // Forgets the window of AIdentifiant without freeing anything.
  virtual void RetirerMerePatience(const Guid& AIdentifiant) = 0;
};

class TKBMerePatience : public TKBSkinForm, public IProgressable, public IRequeteFenetreDesactivable {
  ORV_CLASSE(TKBMerePatience, TKBSkinForm)
public:
  // Without ADesactivateur, the window makes its own and disables the other
  // forms at each show. An empty ACaption gives "Traitement en cours...".
  TKBMerePatience(TComponent* AOwner, Ref<IDesactivateurFenetres> ADesactivateur, Ref<IFabriqueMerePatience> AFabrique,
                  const Guid& AIdentifiant, StringView ACaption, TKBPatienceOptions AOptions);
  // Tells the factory, then releases the disabler (which enables the forms
  // it disabled once nobody else holds it).
  ~TKBMerePatience() override;

  // --- What the factory drives ---
  void SetTitre(const String& ATexte) override;
  void SetTexteInfo(const String& ATexte);
  void SetOptions(TKBPatienceOptions AOptions);
  void SetValeurMin(int32_t AValeur);
  void SetValeurMax(int32_t AValeur);
  // Nothing when unchanged; a value between the bounds lets the application
  // handle its messages with KBPOAvecInterruption or KBPOForcerProcessMessage.
  void SetValeur(int32_t AValeur) override;
  // Counts down with KBPODecroissant (never below 0), then kept within the
  // bounds.
  void Avancer(int32_t APas);
  void Afficher();
  void Masquer();
  // Lets the application handle its messages first while not interrupted
  // (the button's click is one of them).
  bool EstInterrompue();
  void EffacerInterruption() { FInterrompue = false; }

  // --- IProgressable ---
  void Commencer(int32_t AMax) override;
  void Progresser(int32_t APas, int32_t AAjoutMax) override;
  int32_t GetValeur() override { return FValeur; }
  void SetSablier(bool AActif) override;

  // The wait window stays usable while the others are disabled.
  bool DoitResterActive() override { return true; }
  // Never modal, even while it disables the others.
  bool EstModale() override { return false; }

  const Guid& Identifiant() const { return FIdentifiant; }
  int32_t ValeurMin() const { return FValeurMin; }
  int32_t ValeurMax() const { return FValeurMax; }
  TKBPatienceOptions Options() const { return FOptions; }
  TKBLabel* LabelTitre() const { return FLabelTitre; }
  TKBLabel* LabelPatientez() const { return FLabelPatientez; }
  TKBGaugeInfinie* JaugeInfinie() const { return FJaugeInfinie; }
  TKBSkinPanel* PanelPlaceBouton() const { return FPanelPlaceBoutonStatique; }
  TKBButton* BoutonInterrompre() const { return FBoutonInterrompre; }

protected:
  void DoCreate() override;
  void PositionnerFiche() override;
  void BeforeDestruction() override;
  void DoShow() override;
  void DoHide() override;
  void Paint() override;

private:
  void KBSkinFormCreate();
  void MettreAJourAffichage();
  void MettreAJourJauge();
  void MiseEnPageCompacte();
  // Pending messages, never from inside themselves.
  void TraiterMessages();
  // With KBPOAvecInterruption or KBPOForcerProcessMessage only.
  void TraiterMessagesSelonOptions();
  void SourisAppuyee(TMouseButton AButton);

  TKBLabel* FLabelTitre = nullptr;
  TKBGaugeInfinie* FJaugeInfinie = nullptr;
  TKBLabel* FLabelPatientez = nullptr;
  TKBSkinPanel* FPanelPlaceBoutonStatique = nullptr;
  TKBButton* FBoutonInterrompre = nullptr;

  Ref<IDesactivateurFenetres> FDesactivateur;
  bool FDesactiverAuAffichage = false;
  Ref<IFabriqueMerePatience> FFabrique;
  Guid FIdentifiant;
  String FCaptionInitiale;
  TKBPatienceOptions FOptions;
  bool FInterrompue = false;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  int32_t FValeur = 0;
  String FTexteInfo;
  String FTexteTitre;
  bool FEnDestruction = false;
  bool FTraitementMessages = false;
};

}  // namespace orv
