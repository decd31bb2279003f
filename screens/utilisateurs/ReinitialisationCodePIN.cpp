#include "screens/utilisateurs/ReinitialisationCodePIN.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/affichages/TableAffOV_Utilisateurs.h"
#include "platform/win/Ressources.h"
#include "screens/communs/ConfirmationCodePIN.h"
#include "screens/utilisateurs/Chaines_OperationsUtilisateurs.h"
#include "screens/utilisateurs/FrameEchangeMessage.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "ui/dialogs/GestionnaireInterlocuteursOV.h"
#include "users/connexion/DroitsUTI.h"
#include "users/evenements/ServicesUTI.h"

namespace orv {

bool ReinitialiserCodePINUtilisateur(TBaseXiUTI& ABase, const Ref<IInformationApplication>& AInformationApplication,
                                     uint32_t ANumeroUtilisateur) {
  if (AInformationApplication && AInformationApplication->GetGenre() == GAI_Client && !VerifierControleurConnecte())
    return false;
  Ref<IDroitGestionSecuriteUTI> droits;
  if (!TryGetDroitGestionSecuriteUTI(&ABase, droits) || !droits || !droits->EstSuperAdministrateur()) {
    AfficherInformation(LoadResString(RS_PINSeulSPR), u"");
    return false;
  }
  TXiUtilisateur& utilisateurs = *ABase.GetTable<TXiUtilisateur>();
  TypeUtilisateur utilisateur;
  if (!utilisateurs.LireUtilisateur(ANumeroUtilisateur, utilisateur)) return false;
  if (utilisateur.GestionDoubleAuthentification.Mode != MGDA_SaisieCodePIN) {
    AfficherInformation(LoadResString(RS_PINStrategieAbsente), u"");
    return false;
  }
  bool oublierAppareils = true;
  if (!ConfirmerNouveauCodePIN(LoadResString(RS_PINQuestionGeneration), oublierAppareils)) return false;
  try {
    const TypeMotDePasseOffusque pin =
        ServiceBaseUTI<IServiceGestionDoubleAuthentification>(&ABase)->ReInitialiserCodePIN(ANumeroUtilisateur,
                                                                                            oublierAppareils);
    typeInfoDestinataireEchange destinataire;
    destinataire.Genre = ED_Utilisateur;
    destinataire.Civilite = utilisateur.Civilite;
    destinataire.Nom = utilisateur.Nom;
    destinataire.Prenom = utilisateur.Prenom;
    destinataire.AccepteMail = true;
    destinataire.AccepteSMS = true;
    // The users' records are enciphered by their table's provider.
    if (const Ref<IFournisseurChiffreurs> fournisseur = utilisateurs.GetFournisseurChiffreurs()) {
      destinataire.AdresseMail = utilisateur.Email.DechiffrerAvecFournisseur(*fournisseur);
      destinataire.Telephone = utilisateur.TelephonePortable.GetNumero(*fournisseur);
    }
    TFrameEchangeMessage::AfficherMessagePIN(pin.ValeurEnClair(), destinataire, AInformationApplication);
    return true;
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
    return false;
  }
}

}  // namespace orv
