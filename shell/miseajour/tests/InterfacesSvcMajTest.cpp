// The update service's interfaces as they are declared and as they travel: their methods and GUIDs
// read back from their wire descriptions, the encodings of the options and of a version, the
// descriptions of the program's own two interfaces, and a real call over the update pipe between
// a program's interlocutor and a service's, in one process.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "comm/interlocutor/Connecteurs.h"
#include "comm/interlocutor/InterlocuteurServiceCommunication.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "shell/miseajour/InterfacesSvcMaj.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

struct CasInterfaceSvcMaj {
  const TDeclarationInterfaceInvocable& Declaration;
  const char16_t* Guid;
  std::vector<String> Methodes;
};

TEST(InterfacesSvcMaj, TheWireDescriptionsNameTheMethodsInSlotOrderUnderTheirGuids) {
  const CasInterfaceSvcMaj cas[] = {
      {IServiceSvcMaj::Invocable::Declaration(),
       u"{44F0177D-9EA7-4DDC-902B-84F9A4D52C33}",
       {u"ChangerOptionsMaj", u"ChercherDerniereVersion", u"VersionDisponible", u"TelechargerVersion",
        u"NombreAutresClientsDeMemeExecutable", u"InstallerVersion", u"ValiderParametresWinhttp",
        u"ServiceTelechargementAccessible", u"DroitDEcrireDans", u"GetJournal", u"InstallerVersionAEchoue",
        u"ChercherDerniereVersionEx"}},
      {IServiceSvcMajMajeure::Invocable::Declaration(),
       u"{D179921C-2953-4D32-8E20-D160B605DCD0}",
       {u"LaVersionEstInstallee", u"InstallerVersionMajeure"}},
      {INotifClientSvcMaj::Invocable::Declaration(),
       u"{92180DCB-98DC-4A13-8AEB-40A137DC2289}",
       {u"PretAServir", u"NouvelleVersionDisponible", u"ProgressionTelechargement"}},
      {IServiceClientSvcMaj::Invocable::Declaration(),
       u"{3EC83DB8-3C0A-48DB-9B3C-A7CC4DCE44B1}",
       {u"GetInfoMaj", u"ArretPossiblePourMaj", u"ArretPourMaj"}},
      {IServiceASConfigMaj::Invocable::Declaration(),
       u"{142AC0E3-9632-46A9-A82F-A212121C106A}",
       {u"GetInformations", u"SetParam", u"SetMeilleureVersion", u"ChercherDerniereVersionEx", u"VersionDisponible",
        u"TelechargerVersion", u"NombreAutresClientsDeMemeExecutable", u"InstallerVersion",
        u"ServiceTelechargementAccessible", u"DroitDEcrireDans", u"GetJournal", u"ArretPossiblePourDemandeMaj",
        u"Demarrer", u"AttendreConnexionServiceMaj", u"MajProgrammee"}},
      {IAbonneClientSvcMaj::Invocable::Declaration(),
       u"{CC45B503-9B47-4A66-A91B-C60F3A3BB02F}",
       {u"SurArretPourMaj", u"SurMajProgrammee", u"SurMajAnnulee"}},
  };
  for (const CasInterfaceSvcMaj& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Declaration.Nom));
    // As a peer would receive it: written in the generic form, then read back.
    const Ref<IInfoServiceInvocable> locale = Creer<TInfoServiceInvocableAuto>(c.Declaration, 0u);
    TBytesStream flux;
    auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    TFSSerialisationGeneriqueV1::Classe()->Serialiser(locale.get(), static_cast<IBinaryFormatter&>(*formateur));
    flux.SetPosition(0);
    const Ref<TInfoServiceInvocable> lu = Creer<TInfoServiceInvocable>(0u);
    TFSSerialisationGeneriqueV1::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(lu.get()),
                                                        static_cast<IBinaryFormatter&>(*formateur));
    EXPECT_EQ(flux.Position(), flux.Size());
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetGuidService().ToString(), c.Guid);
    std::vector<String> noms;
    for (int32_t i = 3; i < lu->GetNombreMethodes(); ++i) noms.push_back(lu->GetMethode(i)->Nom);
    EXPECT_EQ(noms, c.Methodes);
  }
}

// The value as one parameter of a call carries it, in the generic format.
template <class T>
TBytes EcrireParametreSvcMaj(const T& AValeur) {
  const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<T>());
  TBytesStream flux;
  auto formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  serialisateur->CopierValeur(&AValeur, conteneur->AdresseValeur(), false);
  serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(*formateur),
                              TFSSerialisationGeneriqueV1::Classe(), false);
  serialisateur->LibererConteneur(conteneur, false);
  return flux.Bytes();
}

TEST(InterfacesSvcMaj, OptionsTravelAsOneByteAndAVersionInItsCompactForm) {
  EXPECT_EQ(EcrireParametreSvcMaj(TypeOptionsSvcMaj{osmMajAutomatique, osmDerniereVersion}), (TBytes{0x05}));

  const TypeVersionV1 version = TypeVersion{2026, 0, 2, 5}.EnOctets();
  const TBytes compacte{0xFF, 0x00, 0x00, 0x07, 0xEA, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x05};
  EXPECT_EQ(version, compacte);
  // A byte array: its count, then the bytes.
  TBytes attendu{17, 0, 0, 0};
  attendu.insert(attendu.end(), compacte.begin(), compacte.end());
  EXPECT_EQ(EcrireParametreSvcMaj(version), attendu);
  EXPECT_EQ(TypeVersion::DepuisOctets(version), (TypeVersion{2026, 0, 2, 5}));
}

TEST(InterfacesSvcMaj, TheProgramsOwnInterfacesAskTheirAuthorisationsOnEachOfTheirMethods) {
  for (const Ref<IInfoServiceInvocable>& info :
       {DescriptionClienteSvcMaj<INotifClientSvcMaj>(), DescriptionClienteSvcMaj<IServiceClientSvcMaj>()}) {
    ASSERT_EQ(info->GetNombreMethodes(), 6);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(info->GetMethode(i)->AutorisationsSpeciales, 0u) << i;
    for (int32_t i = 3; i < 6; ++i) EXPECT_EQ(info->GetMethode(i)->AutorisationsSpeciales, 0x100u) << i;
  }
}

// The service of the test: says whether it may write in a folder, and records what it was asked.
class TServiceSvcMajEssai : public TServiceInvocable, public IServiceSvcMaj {
  ORV_CLASSE(TServiceSvcMajEssai, TServiceInvocable, IServiceSvcMaj)
public:
  using TServiceInvocable::TServiceInvocable;
  void ChangerOptionsMaj(uint32_t, const TypeOptionsSvcMaj&, int32_t) override {}
  int32_t ChercherDerniereVersion(uint32_t, bool, TypeVersionV1&) override { return 0; }
  bool VersionDisponible(uint32_t, const TypeVersionV1& AVersion) override {
    Versions.push_back(AVersion);
    return true;
  }
  void TelechargerVersion(uint32_t, const TypeVersionV1&) override {}
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t) override { return 0; }
  void InstallerVersion(uint32_t, const TypeVersionV1&) override {}
  void ValiderParametresWinhttp() override {}
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String& ACheminUnc) override {
    Chemins.push_back(ACheminUnc);
    return ACheminUnc == u"/opt/kerbel/";
  }
  String GetJournal(std::span<const String>, int32_t) override { return {}; }
  bool InstallerVersionAEchoue(uint32_t, const TypeVersionV1&, int32_t) override { return false; }
  void ChercherDerniereVersionEx(uint32_t, bool, TypeVersionV1& AVersion) override {
    AVersion = TypeVersion{2026, 0, 2, 5}.EnOctets();
  }

  std::vector<String> Chemins;
  std::vector<TypeVersionV1> Versions;

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceSvcMaj>(kAutCle2),
                                                         kTypeClientTous, false));
  }
};

constexpr uint32_t kRolesServiceSvcMajEssai = 8;
constexpr uint32_t kRolesClientSvcMajEssai = 0x400;

TEST(InterfacesSvcMaj, ACallOverTheUpdatePipeReachesTheServiceAndComesBack) {
  test::DossierTemporaire dossier;
  TBoucleMessages boucle(&HorlogeMonotoneMs);
  const Ref<IAttente> attente(Creer<TAttenteApplicationVcl>(true, boucle).get());
  const Ref<TFabriqueInvocateursInterlocuteurs> fabrique =
      Creer<TFabriqueInvocateursInterlocuteurs>(true, kTypeClientServicesCommunication, attente, nullptr);
  const Ref<IInterface> iFabrique(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get()));
  const std::string sockets = dossier.Chemin().string();

  // The service's end: a pipe server in message mode speaking the legacy protocol, as the update
  // service does. Its calls go under the channels' own key (0x100), which the program expects.
  DeclarerOptionsServiceInvocable(*InfoServiceInvocable<IServiceSvcMaj>(kAutCle2));
  // Again here: a test of the application's end before this one may have finalised the registry.
  DeclarerInterfacesSvcMaj();
  const Ref<TConnecteurServeurTubesNommes> connecteurService =
      Creer<TConnecteurServeurTubesNommes>(attente, kTubeServiceMiseAJour, iFabrique, kVersionProtocoleServiceMiseAJour,
                                           kModeOuvertureServeurAnnonces, kPipeTypeMessage, sockets);
  const Ref<TInterlocuteurServiceCommunication> service = Creer<TInterlocuteurServiceCommunication>(
      kRolesServiceSvcMajEssai, Ref<IConnecteurServiceCommunication>(connecteurService.get()), nullptr, false);
  TServiceSvcMajEssai* implementation = Creer<TServiceSvcMajEssai>(true, *service->GetListeProxies()).get();
  service->ActiverConnecteur(true);

  // The program's end, with the settings of the update client.
  const Ref<TConnecteurClientTubeNomme> connecteurClient =
      Creer<TConnecteurClientTubeNomme>(attente, kTubeServiceMiseAJour, iFabrique, kVersionProtocoleServiceMiseAJour,
                                        kAccesClientServiceMiseAJour, kModeClientServiceMiseAJour, sockets);
  const Ref<TInterlocuteurServiceCommunication> client = Creer<TInterlocuteurServiceCommunication>(
      kRolesClientSvcMajEssai, Ref<IConnecteurServiceCommunication>(connecteurClient.get()), nullptr, false);
  client->ActiverConnecteur(true);

  Ref<IInterlocuteur> imageService;
  ASSERT_TRUE(test::TournerBoucleJusqua(
      boucle,
      [&] {
        // A legacy peer is known as one interlocutor without roles.
        const std::vector<Ref<IInterlocuteur>> relies = client->GetInterlocuteursRelies();
        if (!relies.empty()) imageService = relies.front();
        return imageService != nullptr;
      },
      10000))
      << "the service's declaration never came";
  // The declarations of the services, exchanged as the update client does on connection.
  imageService->PreparerProxies(nullptr);
  ASSERT_TRUE(imageService->ProxiesPrets());

  const Ref<IServiceSvcMaj> distant =
      Interroger<IServiceSvcMaj>(imageService->GetListeProxies()->GetServiceDeGuid(IServiceSvcMaj::IID));
  ASSERT_TRUE(distant);
  EXPECT_TRUE(distant->DroitDEcrireDans(u"/opt/kerbel/"));
  EXPECT_FALSE(distant->DroitDEcrireDans(u"/usr/"));
  EXPECT_EQ(implementation->Chemins, (std::vector<String>{u"/opt/kerbel/", u"/usr/"}));
  TypeVersionV1 derniere;
  distant->ChercherDerniereVersionEx(4321, true, derniere);
  EXPECT_EQ(TypeVersion::DepuisOctets(derniere), (TypeVersion{2026, 0, 2, 5}));
  EXPECT_TRUE(distant->VersionDisponible(4321, TypeVersion{1, 255, 3}.EnOctets()));
  EXPECT_EQ(implementation->Versions, (std::vector<TypeVersionV1>{{1, 255, 3}}));

  // A service that does not declare the major versions gives no proxy for them.
  Ref<IInterface> majeure;
  EXPECT_FALSE(imageService->GetListeProxies()->TryGetServiceDeGuid(IServiceSvcMajMajeure::IID, majeure));
  EXPECT_FALSE(majeure);

  client->Fermer();
  service->Fermer();
  test::TournerBoucleJusqua(
      boucle, [&] { return !connecteurClient->EstActif(); }, 5000);
}

}  // namespace
}  // namespace orv
