// A registry of administered servers without windows, on a private folder, so that several
// consoles can run at once on one machine in the tests: it reads the machine-wide list of the
// folder, listens to the start signals on the pipes of its version and prints one line per
// server added ("+<identifier>") or removed ("-<identifier>"), and one per role it takes
// ("proprietaire" when it owns the pipes, "client" once connected to the owner). Prints the
// servers found at start ("=<identifier>"), then "pret"; runs until SIGTERM or SIGINT.
//   orv_registre_serveurs_essai --dossier DOSSIER --version A.B.C.D
// The folder's registry hive must be the test's (ORV_REGISTRE_MACHINE).
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "administration/serveurs/GestionSignalementServeursAdministrables.h"
#include "administration/serveurs/tests/EssaiGestionServeurs.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "foundation/DeclarerClasses.h"
#include "foundation/object/ServicesApplication.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/threads/AttenteApplication.h"
#include "users/DeclarerClassesUtilisateurs.h"

namespace {

volatile std::sig_atomic_t gArret = 0;

void EcrireLigneRegistre(const std::string& ALigne) {
  std::printf("%s\n", ALigne.c_str());
  std::fflush(stdout);
}

int Executer(const std::string& ADossier, const orv::TypeVersion& AVersion) {
  using namespace orv;
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  TEnregistrementBouclePrincipale enregistrement(boucle);
  TServicesApplication::SetBouclePrincipaleEnCours(true);
  const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  const Ref<TGestionTraitementDiffere> gestion = Creer<TGestionTraitementDiffere>(true);
  const Ref<IInformationApplication> console = Creer<TInformationApplication>(
      true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees, AVersion, uint8_t{1}, FRANCE, uint8_t{0});
  const Ref<IDossierSpecial> dossiers = test::PreparerMachineRegistre(ADossier, console);
  TGestionnaireServicesFactice services;
  const Ref<test::TInstanciateurRegistreEssai> instanciateur = Creer<test::TInstanciateurRegistreEssai>(
      Ref<IGestionTraitementDiffere>(gestion), console, attente, nullptr, &services);
  Ref<TGestionServeursAdministres> registre = Creer<TGestionServeursAdministres>(
      Ref<IInstanciateurGestionServeurAdministre>(instanciateur), NomBaseTubesSignalement(*console), 0, u"", u"", u"",
      u"", TypeInfosAdministrationADistance{}, nullptr, Ref<IGestionTraitementDiffere>(gestion), console, attente,
      dossiers, DescriptionApplicationConsole(*console), ADossier + "/tubes");
  const Ref<test::TAbonneRegistreEssai> abonne = Creer<test::TAbonneRegistreEssai>(&EcrireLigneRegistre);
  registre->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(abonne->CommeIInterface()), false);
  registre->DemarrerGestionServeurs(nullptr);
  for (TGestionServeurAdministreSignale* serveur : registre->GetServeurs())
    EcrireLigneRegistre("=" + UTF8Encode(serveur->Identifiant()));
  EcrireLigneRegistre("pret");

  // The deferred treatments of both queues every 20 ms, and the roles as they change.
  bool proprietaire = false;
  bool client = false;
  const auto minuterie = boucle.AjouterMinuterie(
      20,
      [&] {
        for (int i = 0; i < 50 && !gestion->ExecuterTraitement(true); ++i) {
        }
        gestion->ExecuterTraitement(false);
        TGestionSignalementServeursAdministrables* signalement = registre->GestionSignalement();
        if (signalement == nullptr) return;
        if (signalement->EstProprietaire() != proprietaire) {
          proprietaire = signalement->EstProprietaire();
          if (proprietaire) EcrireLigneRegistre("proprietaire");
        }
        const bool connecte =
            signalement->EstClient() && !signalement->InterlocuteurClient()->GetInterlocuteursRelies().empty();
        if (connecte != client) {
          client = connecte;
          if (client) EcrireLigneRegistre("client");
        }
      },
      true);
  boucle.ExecuterJusqua([] { return gArret != 0; });
  boucle.SupprimerMinuterie(minuterie);
  registre->ArreterGestionServeurs();
  registre = nullptr;
  gestion->Terminer();
  TServicesApplication::SetBouclePrincipaleEnCours(false);
  return 0;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  std::string dossier;
  std::string version;
  for (int i = 1; i + 1 < AArgc; i += 2) {
    if (std::strcmp(AArgv[i], "--dossier") == 0) dossier = AArgv[i + 1];
    if (std::strcmp(AArgv[i], "--version") == 0) version = AArgv[i + 1];
  }
  orv::TypeVersion numeros;
  if (dossier.empty() || !orv::TypeVersion::TryDepuisChaine(orv::UTF8ToString(version), numeros) ||
      numeros.Numeros.size() < 3) {
    std::fprintf(stderr, "usage : orv_registre_serveurs_essai --dossier DOSSIER --version A.B.C.D\n");
    return 1;
  }
  std::signal(SIGTERM, [](int) { gArret = 1; });
  std::signal(SIGINT, [](int) { gArret = 1; });
  orv::DeclarerClassesFondation();
  orv::DeclarerClassesSysteme();
  orv::DeclarerClassesComm();
  orv::DeclarerClassesApplication();
  orv::DeclarerClassesBaseDonnees();
  orv::DeclarerClassesUtilisateurs();
  orv::DeclarerClassesAdministration();
  return Executer(dossier, numeros);
}
