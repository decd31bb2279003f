// The two small dialogs of the support form: the choice between the maker's web service and the
// user's SMTP server (offered only when the application lets the user choose), and the change of
// the support address (a hidden gesture of the form, for the maker's staff). GUI thread only.
#pragma once

#include "assistance/courrier/CourrierAssistance.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBEdit;
class TKBRadioButton;

inline constexpr StringView RS_FCPA_Titre = u"Paramètres avancés";
inline constexpr StringView RS_FCPA_ParServiceWeb = u"Envoyer par service Web dédié";
inline constexpr StringView RS_FCPA_ParEmail = u"Envoyer par e-mail (nécessite la saisie des paramètres SMTP)";
inline constexpr StringView RS_FCPA_Valider = u"Valider";
inline constexpr StringView RS_FCAC_Titre = u"E-mail du destinataire :";

class TFicheCourrierParamAvances : public TKBSkinForm {
public:
  explicit TFicheCourrierParamAvances(TComponent* AOwner);
  // The method's radio checked, without event.
  void Initialiser(TCourrierAssistance::TypeMethodeEnvoi AMethode);
  TCourrierAssistance::TypeMethodeEnvoi Methode() const { return FMethode; }

  TKBRadioButton* RadioHttp = nullptr;
  TKBRadioButton* RadioSmtp = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

private:
  TCourrierAssistance::TypeMethodeEnvoi FMethode = TCourrierAssistance::me_Http;
};

class TFicheChangementAdresseContact : public TKBSkinForm {
public:
  explicit TFicheChangementAdresseContact(TComponent* AOwner);
  void Initialiser(StringView AAdresse);
  const String& Adresse() const { return FAdresse; }
  // Whichever button closes it, only on a well-formed address list.
  bool CloseQuery() override;

  TKBEdit* EditAdresse = nullptr;
  TKBButton* BtnValider = nullptr;
  TKBButton* BtnAnnuler = nullptr;

private:
  String FAdresse;
};

}  // namespace orv
