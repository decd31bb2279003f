// What the registry's tests and its small test program share: a data-server entity whose state a
// test sets, the entity instanciator that records what it was asked to build, a subscriber that
// writes one line per addition and removal, and the machine set-up of a private folder (its lock
// folder, its common data folder, hence its machine-wide list of installed servers).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/I_GestionServeursAdministres.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/GestionnaireServices.h"
#include "platform/win/RucheRegistre.h"
#include "system/environnement/DossiersApplication.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/SurchargeRepertoires.h"

namespace orv::test {

// A data server entity: its state is the one the test sets (off until then), and the labels form
// it would open is counted instead.
class TServeurRegistreEssai : public TServeurAnonymeEssai {
  ORV_CLASSE(TServeurRegistreEssai, TServeurAnonymeEssai)
public:
  using TServeurAnonymeEssai::TServeurAnonymeEssai;

  // The labels form logs in first: counted here, and nothing opens.
  bool Deverrouiller() override {
    ++FSaisiesLibelles;
    return false;
  }
  TypeEtatServeurAdministre GetEtat() override { return FEtatEssai; }
  Ref<IParametresServicesNT> GetParametresServiceWindows() override {
    ++FInstallations;
    return nullptr;
  }

  TypeEtatServeurAdministre FEtatEssai = ESA_EteintSansService;
  int FSaisiesLibelles = 0;
  int FInstallations = 0;
};

// Builds test entities over the given loop services and the fake service manager; keeps the
// factory and server identifier of each request, in order.
class TInstanciateurRegistreEssai : public TObjetInterfacable, public IInstanciateurGestionServeurAdministre {
  ORV_CLASSE(TInstanciateurRegistreEssai, TObjetInterfacable, IInstanciateurGestionServeurAdministre)
public:
  TInstanciateurRegistreEssai(const Ref<IGestionTraitementDiffere>& AGestion,
                              const Ref<IInformationApplication>& AConsole, const Ref<IAttente>& AAttente,
                              SourceTickCount AHorloge, IGestionnaireServices* AServices)
      : TObjetInterfacable(true),
        FGestion(AGestion),
        FConsole(AConsole),
        FAttente(AAttente),
        FHorloge(AHorloge),
        FServices(AServices) {}

  std::unique_ptr<TGestionServeurAdministreSignale> CreerGestionServeur(
      const Ref<IFabriqueConnecteursServicesCommunication>& AFabriqueConnecteurs,
      StringView AIdentifiantServeur) override {
    FFabriques.push_back(AFabriqueConnecteurs);
    FIdentifiantsServeur.emplace_back(AIdentifiantServeur);
    auto entite = CreerPossede<TServeurRegistreEssai>(
        AFabriqueConnecteurs, 0, AIdentifiantServeur, nullptr, FGestion, FConsole, nullptr, false, u"IconeServeur",
        u"IconeServeur64", GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*FConsole), FHorloge, FServices);
    if (SurCreation) SurCreation(*entite);
    return entite;
  }

  std::vector<Ref<IFabriqueConnecteursServicesCommunication>> FFabriques;
  std::vector<String> FIdentifiantsServeur;
  std::function<void(TServeurRegistreEssai&)> SurCreation;

private:
  Ref<IGestionTraitementDiffere> FGestion;
  Ref<IInformationApplication> FConsole;
  Ref<IAttente> FAttente;
  SourceTickCount FHorloge;
  IGestionnaireServices* FServices;
};

// One line per notification: "+<identifier>" or "-<identifier>".
class TAbonneRegistreEssai : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
  ORV_CLASSE(TAbonneRegistreEssai, TObjetInterfacable, IAbonneGestionServeursAdministres)
public:
  explicit TAbonneRegistreEssai(std::function<void(const std::string&)> AEcrire = {})
      : TObjetInterfacable(true), FEcrire(std::move(AEcrire)) {}
  void SurAjoutServeur(TGestionServeurAdministre* AGestion) override {
    Ecrire("+" + UTF8Encode(AGestion->Identifiant()));
  }
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override {
    Ecrire("-" + UTF8Encode(AGestion->Identifiant()));
  }
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable*, bool) override {}

  std::vector<std::string> FLignes;

private:
  void Ecrire(const std::string& ALigne) {
    FLignes.push_back(ALigne);
    if (FEcrire) FEcrire(ALigne);
  }
  std::function<void(const std::string&)> FEcrire;
};

// The machine of a private folder (its registry hive must already point into it): the locks
// under <folder>/verrous, the common data under <folder>/commun. The special folders of AConsole.
inline Ref<IDossierSpecial> PreparerMachineRegistre(const std::filesystem::path& ADossier,
                                                    const Ref<IInformationApplication>& AConsole) {
  TCleRegistre cle;
  cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE);
  cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(UTF8ToString((ADossier / "verrous").string())));
  auto surcharges = CreerSurchargeRepertoiresWindows();
  surcharges->Ajouter(kSurchargeDonneesCommunes, UTF8ToString((ADossier / "commun").string()));
  return Ref<IDossierSpecial>(Creer<TDossierSpecial>(true, AConsole, nullptr, surcharges).get());
}

// One server of the machine-wide list.
inline std::string VersionListeEssai(const std::string& AVersion) {
  std::string numeros;
  size_t debut = 0;
  while (debut <= AVersion.size()) {
    const size_t fin = std::min(AVersion.find('.', debut), AVersion.size());
    numeros += "<Numero>" + AVersion.substr(debut, fin - debut) + "</Numero>";
    debut = fin + 1;
  }
  return numeros;
}

inline std::string ServeurListeEssai(const std::string& AIdentifiant, const std::string& AExecutable,
                                     const std::string& AVersion, const std::string& AGuid = "",
                                     const std::string& ATube = "") {
  const std::string numeros = VersionListeEssai(AVersion);
  return "<SERVEUR><NOMTUBENOMME>" + (ATube.empty() ? "tube-" + AIdentifiant : ATube) + "</NOMTUBENOMME><NOM>Nom " +
         AIdentifiant + "</NOM><DESCRIPTIF>Descriptif " + AIdentifiant + "</DESCRIPTIF><IDENTIFIANTSERVICEWINDOWS>" +
         AIdentifiant + "</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>" + AExecutable +
         "</CHEMINCOMPLETEXE><TypeVersion>" + numeros +
         "</TypeVersion><PLATEFORME>win64</PLATEFORME><PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><GUID>" +
         (AGuid.empty() ? "{G-" + AIdentifiant + "}" : AGuid) + "</GUID></SERVEUR>";
}

// One server executable of the list.
inline std::string ExecutableListeEssai(const std::string& AChemin, const std::string& AVersion,
                                        const std::string& APlateforme = "win64") {
  return "<EXECUTABLE><CHEMINCOMPLETEXE>" + AChemin + "</CHEMINCOMPLETEXE><PLATEFORME>" + APlateforme +
         "</PLATEFORME><PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><TypeVersion>" + VersionListeEssai(AVersion) +
         "</TypeVersion></EXECUTABLE>";
}

inline std::string ListeServeursEssai(const std::string& AServeurs, const std::string& AExecutables = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.4\"><SERVEURS>" + AServeurs +
         "</SERVEURS><EXECUTABLES>" + AExecutables + "</EXECUTABLES></ROOT>";
}

}  // namespace orv::test
