/*
 * Turns the command line into a role, the role into constructor arguments, and those into an
 * application object that is run and then destroyed. ExecuterPointEntree drives the chain through
 * CreerApplication, which calls ChoisirRole, looks up the factory at the role's index and passes
 * it the result of ParametresRole. No state is kept between calls, and an exception thrown while
 * the object is created or run becomes an exit code.
 */
#include "app/coeur/RolesApplication.h"

#include <iostream>

#include "app/coeur/Chaines_Coeur.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/text/LigneDeCommande.h"
#include "system/environnement/InformationApplication.h"

namespace orv {

namespace {

constexpr StringView kParamConfigAdminWindows = u"CONFIG_ADMIN_WINDOWS";
constexpr StringView kCommutateurMiseAJour = u"maj";
constexpr StringView kParamInstallationAdminADistance = u"INSTALLATION_ADMINADISTANCE";
constexpr StringView kParamFermetureApplicationsSoeurs = u"FERMETUREAPPSOEURS";

constexpr int32_t kCodeRoleNonDisponible = 3;
constexpr int32_t kCodeExceptionNonTraitee = 1;

void EcrireErreur(StringView ATexte) {
  std::cerr << UTF8Encode(ATexte) << '\n';
  std::cerr.flush();
}

}  // namespace

Ref<IInformationApplication> CreerInformationApplication() {
  return Ref<IInformationApplication>(Creer<TInformationApplicationCommuneKerbel>(
      true, PKB_OV, GAI_AdminServeurDonnees, true, FRANCE, kSourceEnvironnementAucune));
}

Ref<IInformationApplication> CreerInformationApplicationConsole() { return CreerInformationApplication(); }

TypeRoleApplication ChoisirRole() {
  // Parameter 1 is compared exactly, letter case included.
  const String parametre1 = TLigneDeCommande::ParamStr(1);
  // The first match wins: CONFIG_ADMIN_WINDOWS followed by the maj switch gives
  // raConfigAdminWindows, while INSTALLATION_ADMINADISTANCE followed by it gives raMiseAJour.
  if (parametre1 == kParamConfigAdminWindows) return raConfigAdminWindows;
  if (TLigneDeCommande::ParametrePresent(kCommutateurMiseAJour)) return raMiseAJour;
  if (parametre1 == kParamInstallationAdminADistance) return raInstallationAdminADistance;
  if (parametre1 == kParamFermetureApplicationsSoeurs) return raFermetureApplicationsSoeurs;
  return raConsole;
}

TypeParametresRole ParametresRole(TypeRoleApplication ARole) {
  TypeParametresRole parametres;
  parametres.Role = ARole;
  if (ARole != raFermetureApplicationsSoeurs) parametres.InformationApplication = CreerInformationApplication();
  switch (ARole) {
    case raConfigAdminWindows: parametres.Parametre = TLigneDeCommande::ParamStr(2); break;
    case raMiseAJour: parametres.GenreCompatible = GAI_ServeurDonnees; break;
    case raConsole:
      parametres.PortsInterdits.assign(kPortsInterditsConsole.begin(), kPortsInterditsConsole.end());
      break;
    case raInstallationAdminADistance:
    case raFermetureApplicationsSoeurs: break;
  }
  return parametres;
}

std::unique_ptr<TApplicationKerbel> CreerApplication(const TypeFabriquesRoles& AFabriques) {
  const TypeRoleApplication role = ChoisirRole();
  // The enumerator is the array index, so the roles must stay numbered from 0 without gaps and
  // below kNombreRolesApplication.
  const TypeFabriqueRole& fabrique = AFabriques[role];
  // Calling an empty std::function would throw; returning null instead lets the entry sequence
  // answer 3 rather than 1.
  if (!fabrique) return nullptr;
  return fabrique(ParametresRole(role));
}

int32_t ExecuterPointEntree(const TypeFabriquesRoles& AFabriques) {
  try {
    std::unique_ptr<TApplicationKerbel> application = CreerApplication(AFabriques);
    if (!application) {
      EcrireErreur(RS_RoleNonDisponible);
      return kCodeRoleNonDisponible;
    }
    // The object is destroyed when Execute lets an exception out too.
    application->Execute();
    // Copied out first, since reset destroys the object that holds the code.
    const int32_t code = application->GetCodeSortie();
    application.reset();
    return code;
  } catch (const std::exception& e) {
    EcrireErreur(NomClasseException(e) + u" : " + MessageDe(e));
  } catch (...) {
    EcrireErreur(RS_ExceptionInconnue);
  }
  // Both handlers end here, so a failure gives 1 whatever the exception's type.
  return kCodeExceptionNonTraitee;
}

}  // namespace orv
