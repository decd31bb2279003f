// The "Configuration" menu of the main window: its commands (HTTP settings,
// the machine's settings, the configuration folder, languages, about...)
// grouped in sectors, so that an entity's banner can add its own at a chosen
// place. The main window makes one for each selected entity, attaches it to
// its menu item and frees it at the next change. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/fenetres/GestionStructureMenu.h"
#include "foundation/object/Attente.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/ParamConfigAdminWindows.h"

namespace orv {

// A service another product gives the menu (its holiday file, its messaging
// profiles, its connection tester): whether its command is offered, and the
// command. None of them exists in this console.
class IServiceMenuProduit : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5C0A7E21-8D34-4F6B-9A12-3E7B0C4D9F58}");
  virtual bool Disponible() = 0;
  virtual void Executer() = 0;

protected:
  ~IServiceMenuProduit() = default;
};

inline constexpr char16_t kSecteurMenuConfiguration[] = u"SecteurMenuConfiguration";
inline constexpr char16_t kSecteurConfigurationKerbel1[] = u"SecteurConfigurationKerbel1";
inline constexpr char16_t kSecteurConfigurationKerbel2[] = u"SecteurConfigurationKerbel2";
inline constexpr char16_t kSecteurConfigurationTuto[] = u"SecteurConfigurationTuto";
inline constexpr char16_t kSecteurConfigurationConfig[] = u"SecteurConfigurationConfig";
inline constexpr char16_t kSecteurConfigurationAdmin[] = u"SecteurConfigurationAdmin";
inline constexpr char16_t kSecteurAPropos[] = u"SecteurAPropos";

class TGestionMenuConfiguration : public TComponent {
public:
  // AAdministrateur: whether the process runs as an administrator (asked of
  // the system when not given).
  TGestionMenuConfiguration(TComponent* AOwner, bool AAvecMessagerie, bool AAvecAProposDeLaBase,
                            Ref<IServiceMenuProduit> AServiceVacances, Ref<IServiceMenuProduit> AServicesMessagerie,
                            Ref<IDossierSpecial> ADossiersSpeciaux,
                            Ref<IInformationApplication> AInformationApplication,
                            Ref<IServiceMenuProduit> ATesteurPerformances, Ref<IInterface> AInterlocuteur,
                            Ref<ISessionsClientsHttp> ASessionsClientsHttp, Ref<IAttente> AAttente,
                            TypeAffichagesConfigAdminWindows APagesConfigAdminWindows,
                            std::optional<bool> AAdministrateur = std::nullopt);
  ~TGestionMenuConfiguration() override;

  // Renders into AMenu from now on (its sub-menu images, when it has none,
  // become the actions').
  void Attacher(TMenuItem& AMenu);
  // Puts AAction into the manager's list and into the sector, then renders.
  void AjouterAction(StringView AConteneur, TAction& AAction, TypePositionDansSecteur APosition);
  void MettreAJour();

  TActionList& ActionsMenuConfiguration;
  TAction& Action_GestionProfilMessagerie;
  TAction& Action_ConfigClientsHttp;
  TAction& Action_TesterPerformancesConnexion;
  TAction& Action_MettreAJourFichierVacances;
  TAction& Action_AdministrerParametresWindows;
  TAction& Action_AccederFichiersConfiguration;
  TAction& Action_APropos;
  TAction& Action_AProposDeLaBase;
  TAction& Action_ChoixLangues;

  TypeAffichagesConfigAdminWindows FPagesConfigAdminWindows;
  TStructureMenu& Structure() { return *FStructure; }

  // The published handlers, in slot order.
  virtual void Action_TelechargerGuideEnseignantUpdate() {}
  virtual void Action_TelechargerGuideVSUpdate() {}
  virtual void Action_GestionProfilMessagerieUpdate();
  virtual void Action_MettreAJourFichierVacancesUpdate();
  virtual void Action_AdministrerParametresWindowsUpdate() {}
  virtual void Action_AccederFichiersConfigurationUpdate() {}
  virtual void Action_AProposUpdate() {}
  virtual void Action_AProposDeLaBaseUpdate();
  virtual void Action_ChoixLanguesUpdate();
  virtual void Action_RenouvelerMonContratDHebergementExecute() {}
  // The mail profiles window over the interlocutor's profile service; any failure is reported as
  // an action not possible now.
  virtual void Action_GestionProfilMessagerieExecute();
  virtual void Action_MettreAJourFichierVacancesExecute();
  virtual void Action_AdministrerParametresWindowsExecute();
  virtual void Action_AccederFichiersConfigurationExecute();
  virtual void Action_AProposExecute() {}
  virtual void Action_AProposDeLaBaseExecute() {}
  // The window of the interface language.
  virtual void Action_ChoixLanguesExecute();
  void Action_TesterPerformancesConnexionUpdate();
  void Action_TesterPerformancesConnexionExecute();
  // The HTTP configuration window of the graphical sessions, owned by the main window.
  void Action_ConfigClientsHttpExecute();

protected:
  // The number of interface languages the program offers.
  virtual int32_t NombreLanguesInterface() const;
  // The folder the configuration command opens; empty when unknown.
  String DossierConfiguration() const;

  std::unique_ptr<TStructureMenu> FStructure;
  TMenuItem* FMenu = nullptr;
  std::weak_ptr<const bool> FMenuVivant;
  bool FAvecAProposDeLaBase;
  bool FAvecMessagerie;
  Ref<IServiceMenuProduit> FServiceVacances;
  Ref<IServiceMenuProduit> FServicesMessagerie;
  Ref<IDossierSpecial> FDossiersSpeciaux;
  Ref<IInformationApplication> FInformationApplication;
  Ref<ISessionsClientsHttp> FSessionsClientsHttp;
  Ref<IAttente> FAttente;
  Ref<IServiceMenuProduit> FTesteurPerformances;
  Ref<IInterface> FInterlocuteur;
  TImageList& FImages;
};

}  // namespace orv
