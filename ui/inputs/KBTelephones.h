// The telephone numbers of a person edited at once: under a "Téléphones"
// title, one line for each kind the owner shows (landline, mobile, office,
// fax), made of the kind's pictogram, a dialling-code field, a number field
// and, on the mobile line when the owner offers it, an "SMS" box saying
// whether the person accepts text messages. Each number is kept as a
// telephone record (digits only); every change is reported by three events.
// GUI thread only.
#pragma once

#include <array>
#include <functional>

#include "foundation/text/Telephone.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TKBLabel;
class TKBCheckBox;
class TKBEditMask;
class TKBTelephonesEdit;

inline constexpr StringView RS_Telephones = u"Téléphones";
inline constexpr StringView RS_SMS = u"SMS";

using TProcedureNumeroDuGenreChanged = std::function<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureIndicatifDuGenreChanged = std::function<void(TypeGenreTelephone AGenre, const String& AValeur)>;
using TProcedureAccepteSMSChanged = std::function<void(bool AAccepteSMS)>;

// One line of the editor: the pictogram of its kind, the dialling code, the
// number and the SMS box.
class TPanelTelephoneEdition : public TKBCustomSkinPanel {
public:
  TPanelTelephoneEdition(TKBTelephonesEdit& AEditeur, TypeGenreTelephone AGenre);

  TypeGenreTelephone Genre() const { return FGenre; }
  const String& Numero() const { return FNumero; }
  void SetNumero(StringView AValue);
  const String& Indicatif() const { return FIndicatif; }
  void SetIndicatif(StringView AValue);
  bool SMSPropose() const { return FSMSPropose; }
  void SetSMSPropose(bool AValue);
  bool SMSAccepte() const { return FSMSAccepte; }
  void SetSMSAccepte(bool AValue);
  // The room the line needs: the number field's right edge, and the SMS box
  // when it shows.
  int LargeurNecessaire();
  // Height and field widths at the line's resolution.
  void Dimensionner();

  TKBEditMask& ChampIndicatif() { return *FEditIndicatif; }
  TKBEditMask& ChampNumero() { return *FEditNumero; }
  TKBCheckBox& CaseSMS() { return *FCheckBoxSMS; }

  TNotifyEvent OnAccepteSMSChange;
  TNotifyEvent OnNumeroChange;
  TNotifyEvent OnIndicatifChange;

protected:
  void Paint() override;
  void ChangeScale(int AM, int AD) override;

private:
  void Actualiser();

  TKBEditMask* FEditNumero = nullptr;
  TKBEditMask* FEditIndicatif = nullptr;
  TKBCheckBox* FCheckBoxSMS = nullptr;
  String FNumero;
  String FIndicatif;
  TypeGenreTelephone FGenre;
  bool FSMSPropose = false;
  bool FSMSAccepte = false;
};

class TKBTelephonesEdit : public TKBCustomSkinPanel {
public:
  explicit TKBTelephonesEdit(TComponent* AOwner);
  ~TKBTelephonesEdit() override;

  // The record's digits; nothing for a kind out of the four.
  String GetNumero(TypeGenreTelephone AGenre) const;
  String GetIndicatif(TypeGenreTelephone AGenre) const;
  // The record takes the digits of AValue; the layout is done again only
  // when they differ from the stored ones.
  void SetNumero(TypeGenreTelephone AGenre, StringView AValue);
  void SetIndicatif(TypeGenreTelephone AGenre, StringView AValue);
  TypeGenresTelephones GenreTelephones() const { return FGenreTelephones; }
  void SetGenreTelephones(TypeGenresTelephones AValue);
  bool GestionSMS() const { return FGestionSMS; }
  void SetGestionSMS(bool AValue);
  bool AccepteSMS() const { return FAccepteSMS; }
  // Whether the lines wait to be laid out again.
  bool MiseEnPageAFaire() const { return FMiseEnPageAFaire; }
  // Lays the lines out and fits the control's size to them.
  void MettreEnPage();

  TPanelTelephoneEdition& Ligne(TypeGenreTelephone AGenre) { return *FLignes[AGenre]; }
  TKBLabel& Titre() { return *FTitre; }

  TProcedureNumeroDuGenreChanged NumeroDuGenreChanged;
  TProcedureIndicatifDuGenreChanged IndicatifDuGenreChanged;
  TProcedureAccepteSMSChanged AccepteSMSChanged;

protected:
  void Paint() override;
  void ChangeScale(int AM, int AD) override;

private:
  void InvaliderMiseEnPage();
  static bool GenreValide(TypeGenreTelephone AGenre) { return AGenre <= TGTFax; }

  bool FGestionSMS = false;
  bool FAccepteSMS = false;
  TKBLabel* FTitre = nullptr;
  std::array<TypeTelephone, 4> FTelephones;
  bool FMiseEnPageAFaire = true;
  bool FMiseEnPageEnCours = false;
  std::array<TPanelTelephoneEdition*, 4> FLignes{};
  TypeGenresTelephones FGenreTelephones{TGTFixe, TGTMobile, TGTBureau};
};

}  // namespace orv
