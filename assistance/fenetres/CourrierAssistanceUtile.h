// The support mail as the console's screens open it: the mail filled from the application and, when
// a screen gives one, from what is known of the base concerned, the support form shown, the base
// copied into the mail's working folder when the user wants it, then the mail sent. GUI thread.
#pragma once

#include "assistance/courrier/CourrierAssistance.h"
#include "assistance/courrier/InfoBasePourEnvoiAssistance.h"
#include "assistance/fenetres/ListeTokenSAV.h"

namespace orv {

inline constexpr StringView RS_CAU_EnvoiEnCours = u"Envoi de l'e-mail en cours";
// How long the copy of a base stays readable, in days, unless the user chooses.
inline constexpr int32_t kJoursValiditeBaseParDefaut = 7;

class TCourrierAssistanceUtile : public TCourrierAssistance {
public:
  TCourrierAssistanceUtile(const Ref<IInformationApplication>& AInformationApplication,
                           const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                           const Ref<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                           const TypePiecesJointesCourrierAssistance& APiecesJointes);

  // Prepares the mail, shows the support form and sends on its confirmation; true when sent.
  static bool Lancer(const Ref<IInformationApplication>& AInformationApplication,
                     const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                     const Ref<IInfoBasePourEnvoiAssistance>& AInfoBasePourAssistance,
                     const Ref<IGestionnaireListeTokenSAV>& AGestionnaireListeToken,
                     const TypePiecesJointesCourrierAssistance& APiecesJointes, TypeOptionBaseJointe AOptionBaseJointe);

  void Init() override;
  String TexteDesignationApplication() override;
  void ActualiserVersionBase() override;

  // Copies the base (the served one when AEnMemoire) into the working folder as "<safe name>.zip";
  // on success NomFichierZip names it. False, and no base attached, on failure.
  bool CopierBase(bool AEnMemoire, int32_t ANbJours);

  const Ref<IInfoBasePourEnvoiAssistance>& InfoBasePourAssistance() const { return FInfoBasePourAssistance; }
  // The progress window of the send and of the copy; nil until Init.
  const Ref<IProgression>& Progression() const { return FProgressionEnvoi; }

private:
  Ref<IInfoBasePourEnvoiAssistance> FInfoBasePourAssistance;
  Ref<IProgression> FProgressionEnvoi;
};

}  // namespace orv
