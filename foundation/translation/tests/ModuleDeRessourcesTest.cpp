/*
 * Checks how a resource module file is brought up to date from a server and then loaded. The
 * update finds its HTTP client in the process-wide extension dictionary, where the fixture
 * registers a scripted one. It asks for the published MD5 first, fetches the module only if the
 * local file differs, and installs it only if the received bytes match that MD5. The last tests go
 * through the language file and through the modules registered in the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Hexa.h"
#include "foundation/translation/ChangementDeLangue.h"
#include "foundation/translation/ModuleDeRessources.h"
#include "foundation/translation/tests/EnvironnementTraduction.h"
#include "platform/win/Empreinte.h"

namespace orv {
namespace {

TBytes Md5(const TBytes& AOctets) {
  TEmpreinte empreinte(TAlgorithmeEmpreinte::MD5);
  empreinte.Ajouter(AOctets.data(), AOctets.size());
  return empreinte.Terminer();
}

// The application's HTTP client as the update sees it: answers by address, remembers the requests.
class ServicesEssai : public TObjetInterfacable, public IServicesMiseAJourModuleRessources {
  ORV_CLASSE(ServicesEssai, TObjetInterfacable, IServicesMiseAJourModuleRessources)
public:
  ServicesEssai() : TObjetInterfacable(true) {}

  // Rewinds before reading, so the digest covers the whole stream wherever its position was; the
  // position ends up at the end.
  TBytes Md5Flux(TStream& AFlux) override {
    TBytes octets(static_cast<size_t>(AFlux.Size()));
    AFlux.SetPosition(0);
    AFlux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    return Md5(octets);
  }

  // The request is recorded before the answer is chosen, so failed ones count too. An address
  // without an answer gives 404, and the status "coupure" throws to imitate a lost connection; in
  // both cases ACorps is left untouched.
  String Get(StringView AUrl, StringView AUserAgent, TBytes& ACorps) override {
    Requetes.push_back(String(AUrl));
    EXPECT_EQ(AUserAgent, u"MiseAJourModuleDeRessources");
    const auto it = Reponses.find(String(AUrl));
    if (it == Reponses.end()) return u"404";
    if (it->second.first == u"coupure") throw std::runtime_error("connexion interrompue");
    ACorps = it->second.second;
    return it->second.first;
  }

  std::map<String, std::pair<String, TBytes>> Reponses;
  std::vector<String> Requetes;
};

class ModuleDeRessources : public test::EnvironnementTraduction {
protected:
  void SetUp() override {
    EnvironnementTraduction::SetUp();
    FServices = Creer<ServicesEssai>();
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesMiseAJourModuleRessources::IID},
                                                        Ref<IInterface>(FServices));
  }
  void TearDown() override {
    // The dictionary outlives the fixture, so the client is withdrawn before the next test. One
    // test has already withdrawn it by then, so this call must also work when nothing is
    // registered.
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesMiseAJourModuleRessources::IID);
    FServices = nullptr;
    EnvironnementTraduction::TearDown();
  }

  std::string Lire(const std::string& ANom) const {
    std::ifstream f(FDossier / ANom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // Counts the entries of the test folder, which reveals a temporary file left behind by an
  // update.
  size_t NombreFichiers() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(FDossier), {}));
  }
  // The digest is given apart from the module, so a test can publish a pair that does not match.
  void Publier(const std::string& AModule, const std::string& AMd5Publie) {
    FServices->Reponses[kUrl + u".md5"] = {u"200", Octets(AMd5Publie)};
    FServices->Reponses[kUrl] = {u"200", Octets(AModule)};
  }
  static std::string Hexa(const std::string& AContenu) {
    return UTF8Encode(ConvertirOctetsEnHexa(Md5(TBytes(AContenu.begin(), AContenu.end())), false));
  }

  static constexpr const char16_t* kBase = u"https://maj.exemple/modules/";
  static inline const String kUrl = String(kBase) + u"fr.zip";
  Ref<ServicesEssai> FServices;
};

TEST_F(ModuleDeRessources, UpToDateModuleIsLeftAlone) {
  EcrireFichier("fr.zip", "module actuel");
  // The published module differs from the local file, but its digest is that of the local file,
  // and only the digest decides. The line ending after the digest must be ignored.
  Publier("nouveau module", Hexa("module actuel") + "\r\n");
  TModuleDeRessources module(Chemin("fr.zip"));
  EXPECT_FALSE(module.MettreAJour(kBase));
  // A single request, for the digest: the module itself was not downloaded.
  EXPECT_EQ(FServices->Requetes, std::vector<String>{kUrl + u".md5"});
  EXPECT_EQ(Lire("fr.zip"), "module actuel");
}

TEST_F(ModuleDeRessources, NewModuleReplacesTheFileWhole) {
  EcrireFichier("fr.zip", "ancien module");
  // Unusual permissions, so that the check below shows the new file takes over those of the file
  // it replaces.
  std::filesystem::permissions(FDossier / "fr.zip", std::filesystem::perms(0640));
  Publier("nouveau module", Hexa("nouveau module"));
  TModuleDeRessources module(Chemin("fr.zip"));
  EXPECT_TRUE(module.MettreAJour(kBase));
  EXPECT_EQ(FServices->Requetes, (std::vector<String>{kUrl + u".md5", kUrl}));
  EXPECT_EQ(Lire("fr.zip"), "nouveau module");
  EXPECT_EQ(std::filesystem::status(FDossier / "fr.zip").permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(NombreFichiers(), 1u);

  // A module not there yet is fetched too.
  std::filesystem::remove(FDossier / "fr.zip");
  EXPECT_TRUE(module.MettreAJour(kBase));
  EXPECT_EQ(Lire("fr.zip"), "nouveau module");
}

TEST_F(ModuleDeRessources, FailedOrUncheckedDownloadsLeaveTheModuleAsItWas) {
  struct Cas {
    const char* Nom;
    String Base;
    String StatutMd5, StatutModule;
    std::string Md5Publie;
  };
  const Cas cas[] = {
      {"module absent du serveur", kBase, u"200", u"404", Hexa("nouveau")},
      {"empreinte absente", kBase, u"404", u"200", Hexa("nouveau")},
      {"empreinte fausse (téléchargement tronqué)", kBase, u"200", u"200", Hexa("nouveau module")},
      {"empreinte illisible", kBase, u"200", u"200", "pas une empreinte"},
      {"connexion coupée", kBase, u"200", u"coupure", Hexa("nouveau")},
      {"adresse sans TLS", u"http://maj.exemple/modules/", u"200", u"200", Hexa("nouveau")},
  };
  for (const Cas& c : cas) {
    EcrireFichier("fr.zip", "ancien");
    FServices->Reponses.clear();
    FServices->Reponses[kUrl + u".md5"] = {c.StatutMd5, Octets(c.Md5Publie)};
    FServices->Reponses[kUrl] = {c.StatutModule, Octets("nouveau")};
    // The plain HTTP addresses answer correctly, with a matching digest, so the last case can fail
    // only because of the scheme and not because of a 404.
    FServices->Reponses[u"http://maj.exemple/modules/fr.zip.md5"] = {u"200", Octets(c.Md5Publie)};
    FServices->Reponses[u"http://maj.exemple/modules/fr.zip"] = {u"200", Octets("nouveau")};
    TModuleDeRessources module(Chemin("fr.zip"));
    // Starts at true so that only a false result or an exception counts as a refusal; the update
    // may report a failure either way.
    bool installe = true;
    try {
      installe = module.MettreAJour(c.Base);
    } catch (const std::exception&) {
      installe = false;
    }
    EXPECT_FALSE(installe) << c.Nom;
    EXPECT_EQ(Lire("fr.zip"), "ancien") << c.Nom;
    EXPECT_EQ(NombreFichiers(), 1u) << c.Nom;
  }
}

TEST_F(ModuleDeRessources, WithoutTheApplicationsClientNothingIsTried) {
  TSingletonDictionnaireExtensions::SupprimerExtension(IServicesMiseAJourModuleRessources::IID);
  EcrireFichier("fr.zip", "ancien");
  TModuleDeRessources module(Chemin("fr.zip"));
  EXPECT_FALSE(module.MettreAJour(kBase));
  // The fixture still holds the client, so its list of requests can be read after it was
  // withdrawn.
  EXPECT_TRUE(FServices->Requetes.empty());
}

TEST_F(ModuleDeRessources, LoadingThroughTheLanguageFileUpdatesFirst) {
  EcrireFichierLangue(
      "[Configuration]\nCheminMiseAJour=https://maj.exemple/modules/\n"
      "[Module_Fr]\nFichier=fr.zip\n");
  // Plays the server's copy. The test never writes fr.zip itself, so the first load has to
  // download it.
  EcrireModule("publie.zip", {{12, {{1, u"Cle", u"Texte publié"}}}});
  const std::string publie = Lire("publie.zip");
  Publier(publie, Hexa(publie));
  TChangementDeLangue choix;
  EXPECT_TRUE(choix.ChargerModuleDeRessources());
  EXPECT_EQ(Lire("fr.zip"), publie);

  // An update that fails leaves the module in place, which is loaded.
  FServices->Reponses.clear();
  EXPECT_TRUE(choix.ChargerModuleDeRessources());
}

TEST_F(ModuleDeRessources, EachModuleOfTheProcessGetsItsOwnLoad) {
  EcrireModule("fr.zip", {{12, {{1, u"Cle", u"Texte"}}}});
  // An arbitrary handle with no library behind it: registering it is enough to make a second
  // module to attach to.
  const HMODULE autre = 0xA0710;
  RegisterModule(autre, u"/essai/autre");
  {
    TModuleDeRessources module(Chemin("fr.zip"));
    // With true the caller becomes the owner of the handle and must free it; the object keeps
    // nothing, so the next Handle call loads the file again under another handle.
    const HMODULE h = module.Handle(true);
    EXPECT_NE(h, 0u);
    EXPECT_NE(module.Handle(false), h);  // handed over: loaded again
    FreeLibrary(h);
    module.AttacherATousLesModules();
  }
  // The object is destroyed by now. The loads it attached must outlive it, since the registered
  // modules still refer to them.
  std::vector<HMODULE> instances;
  EnumModules([&](TLibModule& AModule) {
    // Keeps only the program and the module added above, as others may be registered in the
    // process.
    if (AModule.Instance == HInstance() || AModule.Instance == autre) instances.push_back(AModule.ResInstance);
  });
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_NE(instances[0], instances[1]);
  for (const HMODULE h : instances) {
    TBytes chaines;
    EXPECT_TRUE(TrouverRessource(h, RT_RCDATA, u"CHAINES", 12, chaines));  // still loaded
  }
  // Undoes the attachments and the registration, which would otherwise stay in the process for
  // later tests.
  Reinitialiser();
  UnregisterModule(autre);
  // A file that does not exist gives a null handle, not an exception.
  EXPECT_EQ(TModuleDeRessources(Chemin("absent.zip")).Handle(false), 0u);
}

}  // namespace
}  // namespace orv
