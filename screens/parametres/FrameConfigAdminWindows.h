// The system configuration screen: the URL prefixes reserved for the HTTP servers of this machine,
// the bindings of certificates to HTTPS ports, and the maker's services (start, stop, delete). It
// always works on the machine it runs on. A request says which tabs to show and what to do at once
// (reserve a prefix, open a configuration folder to the product's users, copy the HTTP client
// settings to the system's, a service action); its messages are kept and shown, in order, once the
// window is up. Without administrator rights everything is shown and nothing can be changed.
// Hosted by the two forms of the configuration role and of the console. GUI thread only.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "foundation/object/Attente.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/GestionnaireServices.h"
#include "system/http/AdminConfigHttp.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/ParamConfigAdminWindows.h"
#include "system/windows/ServicesNT.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class IEditeurSecurite;
class TKBButton;
class TKBCheckBox;
class TKBEdit;
class TKBGroupBox;
class TKBLabel;
class TKBPageControl;
class TTabSheet;
class TPopupMenu;

// What the frame needs of the machine, replaceable by the tests.
struct TypeMachineConfigAdminWindows {
  bool Administrateur = false;
  // Borrowed, outlives the frame; nil: the system's manager, opened at each use.
  IGestionnaireServices* Services = nullptr;
  // The permissions editor of a reservation's rights; borrowed, outlives the frame; nil: the
  // console's permissions window.
  IEditeurSecurite* EditeurDroits = nullptr;
};

// The application identifier under which the console binds certificates.
inline constexpr StringView kAppIdLiaisonsKerbel = u"{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}";
// The rights given to a new reservation: the product's users may listen.
inline constexpr StringView kSddlReservationUtilisateurs = u"D:(A;;GX;;;BU)";

class TFrameConfigAdminWindows : public TKBSkinFrame {
public:
  TFrameConfigAdminWindows(TComponent* AOwner, const TypeMachineConfigAdminWindows& AMachine);
  ~TFrameConfigAdminWindows() override;

  // Performs what AParam asks and returns whether a display remains (nothing to show: the host ends).
  bool Initialiser(const TypeParamConfigAdminWindows& AParam, const Ref<ISessionsClientsHttp>& ASessions,
                   const Ref<IAttente>& AAttente);
  // The result of the service action of the request (true when none was asked).
  bool ResultatActionService() const { return FResultatActionService; }

  void ActualiserTout();
  void ActualiserServices();
  // The host's close query: false keeps the window open.
  void VerifierFermeture(bool& AFermer);
  // Keeps a message to show once the current event is over; the messages show in the order given.
  void SignalerMessage(StringView ATexte, uint8_t AGenre);
  // The host's key-down: F5 reloads.
  void TraiterTouche(uint16_t AKey);

  // The rows shown.
  const std::vector<TypeReservationUrl>& Reservations() const { return FReservations; }
  const std::vector<String>& DroitsReservations() const { return FDroitsReservations; }
  const std::vector<TypeLiaisonCertificat>& Liaisons() const { return FLiaisons; }
  const std::vector<TypeInfosServiceNT>& Services() const { return FServices; }
  const TypeParamConfigAdminWindows& Param() const { return FParam; }
  bool Administrateur() const { return FMachine.Administrateur; }

  // The operations behind the lists.
  bool ReserverPrefixe(StringView APrefixe);
  void SupprimerReservation(int32_t ALigne);
  // The rights of the reservation of row ALigne through the permissions editor; when they changed,
  // the reservation is made again with them. True when it was. The lists are read again whatever
  // happens; a failure goes on to the caller.
  bool EditerDroitsReservation(int32_t ALigne);
  void SupprimerLiaison(int32_t ALigne);
  void AfficherCertificatLiaison(int32_t ALigne);
  void BtnCreerLiaisonsClick();
  void BtnAssistantImportCertificatsClick();
  void SurChangementTypesLiaisons();
  void ListeServicesSurSelection();
  // The service actions on the selected rows: 4 start, 1 stop, 0 delete.
  void ExecuterActionServices(uint32_t AEtatDemande);
  void MettreAJourActionsServices();
  // The row of that prefix selected (its HTTPS port put in the port entry); false when absent.
  bool SelectionnerPrefixe(StringView APrefixe);

  TKBPageControl* Onglets = nullptr;
  TTabSheet* OngletReservations = nullptr;
  TTabSheet* OngletLiaisons = nullptr;
  TTabSheet* OngletServices = nullptr;
  TKBLabel* LabelExplicationReservations = nullptr;
  TListeSelec* ListeReservations = nullptr;
  TKBLabel* LabelExplicationLiaisons = nullptr;
  TKBGroupBox* GroupBoxImport = nullptr;
  TKBLabel* LabelImportCertificats = nullptr;
  TKBButton* BtnAssistantImportCertificats = nullptr;
  TKBGroupBox* GroupBoxCreation = nullptr;
  TKBLabel* LabelPortTcp = nullptr;
  TKBEdit* EdPortTcp = nullptr;
  TKBLabel* lbTypeLiaison = nullptr;
  TKBCheckBox* cbHote = nullptr;
  TKBEdit* edHote = nullptr;
  TKBCheckBox* cbDefautIpV4 = nullptr;
  TKBCheckBox* cbDefautIpV6 = nullptr;
  TKBButton* BtnCreerLiaisons = nullptr;
  TListeSelec* ListeLiaisons = nullptr;
  TKBLabel* LabelTitreListeServices = nullptr;
  TKBButton* KBbsSkinButtonRefresh = nullptr;
  TListeSelec* ListeServices = nullptr;
  TKBGroupBox* KBSkinGroupBoxInfoService = nullptr;
  TKBLabel* LabelExecutable = nullptr;
  TKBEdit* EditExecutable = nullptr;
  TKBLabel* LabelDescription = nullptr;
  TKBLabel* LabelContenuDescription = nullptr;
  TKBButton* BtnFermer = nullptr;
  TAction* ActionLancerService = nullptr;
  TAction* ActionArreterService = nullptr;
  TAction* ActionSupprimerService = nullptr;

  // Closes the hosting form (set by the host).
  std::function<void()> OnFermer;

private:
  class TConteneurServices;
  class TContenuReservations;
  class TContenuLiaisons;
  class TContenuServices;

  void CreerControles();
  void AfficherMessagesEnAttente();
  void AfficherOnglets();
  // The services selected that the state change applies to.
  std::vector<TypeInfosServiceNT> ServicesEligibles(uint32_t AEtatDemande) const;
  bool ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande);
  // The system's manager when none was given; nil when it cannot be reached.
  IGestionnaireServices* GestionnaireServices();
  bool AvecServeurHttp() const { return FParam.Affichages.Contient(cawServeurHttp); }

  TypeMachineConfigAdminWindows FMachine;
  std::unique_ptr<IGestionnaireServices> FServicesSysteme;
  std::unique_ptr<TAdminConfigHttp> FAdminConfigHttp;
  TypeParamConfigAdminWindows FParam;
  Ref<ISessionsClientsHttp> FSessions;
  Ref<IAttente> FAttente;
  bool FResultatActionService = true;
  std::vector<TypeReservationUrl> FReservations;
  std::vector<String> FDroitsReservations;
  std::vector<TypeLiaisonCertificat> FLiaisons;
  std::vector<TypeInfosServiceNT> FServices;
  struct TypeMessageEnAttente {
    String Texte;
    uint8_t Genre = 0;
  };
  std::deque<TypeMessageEnAttente> FMessages;
  bool FAffichageMessagesDemande = false;
  std::unique_ptr<TConteneurServices> FConteneurServices;
  std::unique_ptr<TContenuReservations> FContenuReservations;
  std::unique_ptr<TContenuLiaisons> FContenuLiaisons;
  std::unique_ptr<TContenuServices> FContenuServices;
  // Shared with the tasks posted to the loop: false once the frame is gone.
  std::shared_ptr<bool> FVivante = std::make_shared<bool>(true);
};

}  // namespace orv
