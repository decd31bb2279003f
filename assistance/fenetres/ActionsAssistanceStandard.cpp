/*
 * Defines the assistance actions and what a click on them does. The page actions build a redirect
 * address from the application information, a page name, the interface language and a service
 * name, then open it. The variants tied to an administered server hide while it is missing or not
 * connected. The forum and screen-capture variants go on once Deverrouiller has succeeded. The
 * support mails meet in LancerCourrier, which picks the base information and hands everything to
 * TCourrierAssistanceUtile::Lancer.
 */
#include "assistance/fenetres/ActionsAssistanceStandard.h"

#include "administration/entites/ServeurAdministre.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "assistance/courrier/InfosBasePourAssistanceAS.h"
#include "assistance/fenetres/CourrierAssistanceUtile.h"
#include "assistance/modele/FichiersJointsAssistance.h"
#include "assistance/modele/LiensKerbel.h"
#include "assistance/service/AccesSiteClient.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/OptionsCommunProduits.h"
#include "platform/win/Ressources.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

namespace {

constexpr TypeCodeChar kPictoForum = 0xF086;
constexpr TypeCodeChar kPictoAideEnLigne = 0xF128;
constexpr TypeCodeChar kPictoContact = 0xF1D9;
constexpr TypeCodeChar kPictoTelechargement = 0xF019;
// The language of the interface, as the maker's pages are asked for.
constexpr StringView kLangueInterface = u"fr";

// A null entity counts as not connected, so callers can test visibility before a server is chosen.
bool ServeurConnecte(const TypeDonneesActionAssistanceAdminServeur& ADonnees) {
  return ADonnees.EntiteAdministrable && ADonnees.EntiteAdministrable->EstConnecte();
}

}  // namespace

TAAS_AccederForumDiscussionCP::TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& ADonneesCP)
    : TActionReponse(LoadResString(RS_AAS_ForumDiscussion), kPictoForum, lbNoFrameBottomDown), FDonneesCP(ADonneesCP) {}

// The option is read on each call, so a change shows the next time visibility is asked, without
// rebuilding the action.
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionCP::Visibilite() {
  return OptionsCommunProduits().DemandeAccesForum.actif ? GVAA_Visible : GVAA_Invisible;
}

// FPage stays empty here: the derived class or the creator must set it before Execute, which puts
// it in the address.
TAAS_AccederSiteKerbelCP::TAAS_AccederSiteKerbelCP(const TypeDonneesActionAssistanceCP& ADonneesCP, StringView ACaption,
                                                   TypeCodeChar ANomImage, TypeLookBouton ALookBouton)
    : TActionReponse(ACaption, ANomImage, ALookBouton), FDonneesCP(ADonneesCP) {}

void TAAS_AccederSiteKerbelCP::Execute() {
  OuvrirAdresseAssistance(ConstruireUrlRedirectionApplication(FDonneesCP.InformationApplication, FPage,
                                                              kLangueInterface, kServiceAssistance));
}

TAAS_AccederAideEnLigne::TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonneesCP)
    : TAAS_AccederSiteKerbelCP(ADonneesCP, LoadResString(RS_AAS_BaseConnaissances), kPictoAideEnLigne, lbStdRoundRect) {
  // FPage belongs to the base class, so it cannot go in this constructor's initialiser list and is
  // set in the body.
  FPage = String(kPageAideEnLigne);
}

TAAS_ContacterParMailCP::TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& ADonneesCP)
    : TActionService(LoadResString(RS_AAS_ContacterAssistance), LoadResString(RS_AAS_ContacterAssistanceBis),
                     kPictoContact),
      FPage(kPageContactMail),
      FDonneesCP(ADonneesCP) {}

TAAS_AccesTelechargementMiseAJour::TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& ADonneesCP)
    : TActionService(LoadResString(RS_AAS_TelechargerMiseAJour), kPictoTelechargement, lbNoFrameBottomUp),
      FDonneesCP(ADonneesCP) {}

void TAAS_AccesTelechargementMiseAJour::Execute() {
  OuvrirAdresseAssistance(
      LienTelechargementMiseAJour(FDonneesCP.InformationApplication, kLangueInterface, kServiceAssistance));
}

TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeur::Visibilite() {
  // The qualified call runs the parent's option test directly; an unqualified one would come back
  // to this override and recurse without end.
  return TAAS_AccederForumDiscussionCP::Visibilite() == GVAA_Visible && ServeurConnecte(FDonneesServeur)
             ? GVAA_Visible
             : GVAA_Invisible;
}

void TAAS_AccederForumDiscussionAdminServeur::Execute() {
  TEntiteAdministrable* entite = FDonneesServeur.EntiteAdministrable;
  // Session and information are dereferenced below and may be nil. Testing them before
  // Deverrouiller spares the user a login that could lead nowhere.
  if (!entite || !FDonneesCP.SessionsHttp || !FDonneesCP.InformationApplication) return;
  // A refused or abandoned unlock ends the action here, before a forum request is made.
  if (!entite->Deverrouiller()) return;
  IInformationApplication& information = *FDonneesCP.InformationApplication;
  // The console does not know the installation's customer number: the forum asks the user.
  TServiceDemandeAccesForum::DemanderAcces(*FDonneesCP.SessionsHttp,
                                           Creer<TExploitationReponseAccesSiteClientGraphique>(true), u"",
                                           CodePaysDistribution(information.GetPaysDistribution()),
                                           information.GetNomProduit(), information.GetVersion(), true);
}

TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeur::Visibilite() {
  return ServeurConnecte(FDonneesServeur) ? GVAA_Visible : GVAA_Invisible;
}

void TAAS_ContacterParMailAdminServeur::LancerCourrier(const TypePiecesJointesCourrierAssistance& APiecesJointes,
                                                       bool AAvecBase) {
  // Stays nil unless a base is wanted and the server can give one; both the information and the
  // option passed below depend on it.
  Ref<IInfoBasePourEnvoiAssistance> infoBase;
  // Two conditions must hold: the entity is a TGestionServeurAdministre and it carries the
  // file-base extension. The cast gives null for another kind of entity and for a null pointer
  // alike.
  if (AAvecBase)
    if (auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FDonneesServeur.EntiteAdministrable);
        serveur && serveur->Get<TGestionASFichierBase>())
      infoBase = Creer<TInfosBasePourAssistanceAS>(serveur);
  // The option follows infoBase, not AAvecBase. With AAvecBase true on an entity lacking the
  // extension, infoBase is nil, objSansBaseJointe is passed and the mail opens without a base. The
  // result is dropped, so a cancelled form and a failed send look the same to the caller.
  TCourrierAssistanceUtile::Lancer(FDonneesCP.InformationApplication, FDonneesCP.SessionsHttp, FDonneesCP.Attente,
                                   infoBase, nullptr, APiecesJointes,
                                   infoBase ? objBaseJointeEnMemoire : objSansBaseJointe);
}

void TAAS_ContacterParMailAdminServeur::Execute() {
  if (!FDonneesServeur.EntiteAdministrable) return;
  LancerCourrier({Creer<TPieceJointeFichiersLibres>(true)}, false);
}

void TAAS_ContacterParMailAdminServeurOV::Execute() {
  if (!FDonneesServeur.EntiteAdministrable) return;
  // Created before Deverrouiller, so that the picture shows the screen the user was asking about
  // and not a login window.
  const Ref<IPieceJointeCourrierAssistance> capture = Creer<TPieceJointeCaptureEcran>(true);
  // On refusal the local reference releases the capture and no mail opens.
  if (!FDonneesServeur.EntiteAdministrable->Deverrouiller()) return;
  LancerCourrier({capture}, false);
}

void TAAS_ContacterParMailAdminServeurOVAvecBase::Execute() {
  if (!FDonneesServeur.EntiteAdministrable) return;
  // Same order as in the variant without a base: capture, then unlock, then mail.
  const Ref<IPieceJointeCourrierAssistance> capture = Creer<TPieceJointeCaptureEcran>(true);
  if (!FDonneesServeur.EntiteAdministrable->Deverrouiller()) return;
  // True asks for the base as well; LancerCourrier still falls back to a plain mail when the
  // entity has none to offer.
  LancerCourrier({capture}, true);
}

}  // namespace orv
