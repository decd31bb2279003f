// The application notifications of the users base: messages of a kind (a course change, a survey,
// a security alert...) with an enciphered title and text, a creation and an expiry date. Their
// targets (TableUTI_CibleNotificationApplicative) address them to users with a read flag each;
// their contexts (TableUTI_ContexteNotificationApplicative) say what they are about.
#pragma once

#include <cstdint>

#include "platform/rtl/DateTime.h"
#include "system/crypto/ChaineChiffree.h"
#include "users/schema/XiCSType.h"

namespace orv {

ORV_ENUMERATION(TypeGenreNotificationApplicative, uint8_t, GNotifApp_ModifCours, GNotifApp_Sondage,
                GNotifApp_ReservationSalle, GNotifApp_ConvocationVS, GNotifApp_DemandeDocument, GNotifApp_Securite,
                GNotifApp_TravauxMaintenance, GNotifApp_TravauxSecretariat, GNotifApp_ObservationEleve,
                GNotifApp_DepotCorrige, GNotifApp_ConseilSecurite, GNotifApp_TravauxInformatique,
                GNotifApp_NouveauDocumentTelechargeable, GNotifApp_DroitsIENAValider,
                GNotifApp_DroitsCollectiviteAValider, GNotifApp_CommEtablissement, GNotifApp_AnalyseSecurite,
                GNotifApp_NouveauBilletBlog, GNotifApp_SynchroCloudKerbel, GNotifApp_DossierStageDisponible,
                GNotifApp_NotifPartenaire, GNotifApp_RelanceActu, GNotifApp_Devoir, GNotifApp_Rencontre,
                GNotifApp_Periscolaire, GNotifApp_VerifSuperpositionCours, GNotifApp_VerifCoursPLG,
                GNotifApp_ImportExportAuto, GNotifApp_DeclarationDAbsence, GNotifApp_DocSignatureFinalise,
                GNotifApp_RendezVous, GNotifApp_EmargementNumerique, GNotifApp_VoteElecReinitMdp,
                GNotifApp_VoteElecModifCoord);
static_assert(GNotifApp_VoteElecModifCoord == 33);

struct TypeNotificationApplicativeCP {
  uint32_t Ident = 0;
  TypeGenreNotificationApplicative GenreNotifApp = GNotifApp_ModifCours;
  TypeChaineChiffree Titre{};
  TypeChaineChiffree Message{};
  TDateTime DateExpiration = 0;
  TDateTime DateCreation = 0;
};
ORV_ENREGISTREMENT(TypeNotificationApplicativeCP, Ident, GenreNotifApp, Titre, Message, DateExpiration, DateCreation);

class TXiNotificationApplicativeCP_Base : public TXiClientServeur<TypeNotificationApplicativeCP> {
  ORV_CLASSE(TXiNotificationApplicativeCP_Base, TXiClientServeur<TypeNotificationApplicativeCP>)
public:
  TXiNotificationApplicativeCP_Base();

  // Kind, title.
  TIndexComparaison<TypeNotificationApplicativeCP>* FIndexGenreTitre;
  TIndexComparaison<TypeNotificationApplicativeCP>* FIndexDateCreation;
};

class TXiNotificationApplicativeCP : public TXiNotificationApplicativeCP_Base {
  ORV_CLASSE(TXiNotificationApplicativeCP, TXiNotificationApplicativeCP_Base)
};

// The table of the users base.
class TXiNotificationApplicative : public TXiNotificationApplicativeCP {
  ORV_CLASSE(TXiNotificationApplicative, TXiNotificationApplicativeCP)
};

}  // namespace orv
