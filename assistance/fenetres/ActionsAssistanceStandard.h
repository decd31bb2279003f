// The assistance actions every product of the family offers — the discussion forum, a page of the
// maker's site (the knowledge base), contacting the support service, the update download — and
// the console's variants tied to an administered server: the forum opened signed in and the
// support mail, each asking the server's login first. The providers make them; the assistance
// window shows them and frees them. GUI thread.
#pragma once

#include "comm/tcp/InterfacesGestionSessions.h"
#include "foundation/logging/FichierJointJournalEvenement.h"
#include "foundation/object/Attente.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/I_InformationApplication.h"
#include "system/http/SessionsClientsHttp.h"
#include "ui/controls/ActionAssistance.h"

namespace orv {

class TEntiteAdministrable;

inline constexpr StringView RS_AAS_ForumDiscussion = u"Forum de discussion";
inline constexpr StringView RS_AAS_BaseConnaissances = u"Base de connaissances";
inline constexpr StringView RS_AAS_ContacterAssistance = u"Contacter le service d'assistance";
inline constexpr StringView RS_AAS_ContacterAssistanceBis =
    u"Nous vous répondrons par mail ou par téléphone selon la nature de votre demande et la disponibilité de nos "
    u"techniciens";
inline constexpr StringView RS_AAS_TelechargerMiseAJour = u"Télécharger la mise à jour";
inline constexpr StringView kPageAideEnLigne = u"AssistanceAideEnLigne";
inline constexpr StringView kPageContactMail = u"assistance-email";
// The service name the maker's redirect addresses of the assistance carry.
inline constexpr StringView kServiceAssistance = u"ServiceAssistance";

// The services an action may need; each may be nil.
struct TypeDonneesActionAssistanceCP {
  bool EnModeClient = false;
  Ref<IAttente> Attente;
  Ref<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif;
  Ref<IInformationApplication> InformationApplication;
  Ref<ISessionsClientsHttp> SessionsHttp;
};

// The server the administration-server actions work on (not owned).
struct TypeDonneesActionAssistanceAdminServeur {
  TEntiteAdministrable* EntiteAdministrable = nullptr;
};

class TAAS_AccederForumDiscussionCP : public TActionReponse {
public:
  explicit TAAS_AccederForumDiscussionCP(const TypeDonneesActionAssistanceCP& ADonneesCP);
  // Shown while the forum requests are on in the products' options.
  TypeGenreVisibiliteActionAssistance Visibilite() override;

protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
};

class TAAS_AccederSiteKerbelCP : public TActionReponse {
public:
  TAAS_AccederSiteKerbelCP(const TypeDonneesActionAssistanceCP& ADonneesCP, StringView ACaption, TypeCodeChar ANomImage,
                           TypeLookBouton ALookBouton);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  // Opens the maker's redirect address of the page, in French, for the assistance service.
  void Execute() override;

  String FPage;

protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
};

class TAAS_AccederAideEnLigne : public TAAS_AccederSiteKerbelCP {
public:
  explicit TAAS_AccederAideEnLigne(const TypeDonneesActionAssistanceCP& ADonneesCP);
};

class TAAS_ContacterParMailCP : public TActionService {
public:
  explicit TAAS_ContacterParMailCP(const TypeDonneesActionAssistanceCP& ADonneesCP);

  String FPage;

protected:
  TypeDonneesActionAssistanceCP FDonneesCP;
};

// Never shown by its own visibility; its page is the maker's download link.
class TAAS_AccesTelechargementMiseAJour : public TActionService {
public:
  explicit TAAS_AccesTelechargementMiseAJour(const TypeDonneesActionAssistanceCP& ADonneesCP);
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Invisible; }
  void Execute() override;

private:
  TypeDonneesActionAssistanceCP FDonneesCP;
};

// The forum, opened signed in once the server's login succeeded: shown only while the server is
// connected and the forum requests are on.
class TAAS_AccederForumDiscussionAdminServeur : public TAAS_AccederForumDiscussionCP {
public:
  TAAS_AccederForumDiscussionAdminServeur(const TypeDonneesActionAssistanceCP& ADonneesCP,
                                          const TypeDonneesActionAssistanceAdminServeur& ADonneesServeur)
      : TAAS_AccederForumDiscussionCP(ADonneesCP), FDonneesServeur(ADonneesServeur) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  void Execute() override;

protected:
  TypeDonneesActionAssistanceAdminServeur FDonneesServeur;
};
class TAAS_AccederForumDiscussionAdminServeurOV : public TAAS_AccederForumDiscussionAdminServeur {
public:
  using TAAS_AccederForumDiscussionAdminServeur::TAAS_AccederForumDiscussionAdminServeur;
};

// The support mail with a free-files attachment, shown only while the server is connected.
class TAAS_ContacterParMailAdminServeur : public TAAS_ContacterParMailCP {
public:
  TAAS_ContacterParMailAdminServeur(const TypeDonneesActionAssistanceCP& ADonneesCP,
                                    const TypeDonneesActionAssistanceAdminServeur& ADonneesServeur)
      : TAAS_ContacterParMailCP(ADonneesCP), FDonneesServeur(ADonneesServeur) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  void Execute() override;

protected:
  // Opens the support mail with these attachments, about the base of a data server when AAvecBase.
  void LancerCourrier(const TypePiecesJointesCourrierAssistance& APiecesJointes, bool AAvecBase);

  TypeDonneesActionAssistanceAdminServeur FDonneesServeur;
};

// The screen captured first, then, once logged in, the mail with that capture.
class TAAS_ContacterParMailAdminServeurOV : public TAAS_ContacterParMailAdminServeur {
public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  void Execute() override;
};

// As the previous one; a data server's mail also offers its base.
class TAAS_ContacterParMailAdminServeurOVAvecBase : public TAAS_ContacterParMailAdminServeur {
public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  void Execute() override;
};

}  // namespace orv
