#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/file/NetFormatter.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "database/transactions/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Chiffreur.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

// A new base file made with two towns, closed, then read back by another base.
TEST(NetBaseEcritureTest, NouvelleBaseFichierPuisRelecture) {
  test::DossierTemporaire dossier;
  const String chemin = dossier.Sous("neuve.essai");
  String nom;
  {
    test::TEnvironnementNetBaseEssai base;
    int32_t appelsCreateur = 0;
    Ref<IErreur> resultat;
    base.FNetBase->NouvelleBaseFichier(
        resultat, chemin,
        [&](TNetBase& ABase) {
          ++appelsCreateur;
          EXPECT_EQ(&ABase, base.FNetBase.get());
        },
        true, false, {}, nullptr);
    EXPECT_EQ(appelsCreateur, 1);
    EXPECT_TRUE(base.FNetBase->EstPrete());
    EXPECT_EQ(base.FNetBase->GetChemin(), chemin);
    EXPECT_EQ(base.FNetBase->GetEtat() & (1u << TNetBase::cEtatCreationFichier), 0u);
    nom = base.FNetBase->GetNom();
    EXPECT_EQ(nom.size(), 38u);
    base.AjouterVille(1, u"Lyon");
    base.AjouterVille(2, u"Nantes");
    base.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
    base.FNetBase->Fermer();
    EXPECT_TRUE(base.FNetBase->GetChemin().empty());
  }
  ASSERT_TRUE(std::filesystem::exists(dossier / "neuve.essai"));
  test::TEnvironnementNetBaseEssai relue;
  relue.FNetBase->LireBaseDepuisFichiers(chemin, {}, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(relue.Villes(), (std::vector<String>{u"Lyon", u"Nantes"}));
  EXPECT_EQ(relue.FNetBase->GetNom(), nom);
}

// The events of a new base in memory, with and without making it ready.
TEST(NetBaseEcritureTest, EvenementsDeNouvelle) {
  struct Cas {
    bool Prete;
    std::vector<TypeEvenementNetBase> Attendus;
  };
  const Cas cas[] = {
      {false, {evt_GestionProxiesSurOuvertureBase, evt_InitialisationParametresUtilisateurs}},
      {true,
       {evt_GestionProxiesSurOuvertureBase, evt_InitialisationParametresUtilisateurs, evt_ChargementBaseChange,
        evt_FinLectureDonnees, evt_FinLectureBase, evt_FinLectureParametresUtilisateurs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Prete);
    test::TEnvironnementNetBaseEssai base;
    Ref<IErreur> resultat;
    base.FNetBase->Nouvelle(resultat, nullptr, c.Prete, true);
    EXPECT_EQ(base.FEvenements, c.Attendus);
    EXPECT_EQ(base.FNetBase->EstPrete(), c.Prete);
    EXPECT_TRUE(base.FNetBase->GetDrapeauEntete1());
    EXPECT_TRUE(base.FNetBase->GetGestionSecret());
    EXPECT_FALSE(base.FNetBase->NetTables().empty());
  }
}

// An asymmetric manager that counts the secrets it generates (without keys: none is used here).
class TGestionAsymNetBaseTest : public TObjetInterfacable, public IGestionChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TGestionAsymNetBaseTest, TObjetInterfacable, IGestionChiffrementAsymSecretChiffrementSymetrique)
public:
  TGestionAsymNetBaseTest() : TObjetInterfacable(true) {}
  void ParametresRenouvellement(bool& AActif, int64_t& APeriode) override {
    AActif = false;
    APeriode = 0;
  }
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles&, int32_t, TypeStrategieCertificatChiffrement,
                                            TBytes&, TypeTableauChiffreurs&, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override {
    ++FGenerations;
    ABlocClient = TBytes(8, 'C');
    ABlocSAV = TBytes(8, 'S');
    return {};
  }
  void DechiffrerBlocClient(int32_t, const TBytes&, const TBytes&, const TypeTableauTailleCles&, int32_t, TBytes&,
                            TDateTime&, TypeTableauChiffreurs&) override {}
  void DechiffrerBlocSAV(int32_t, const TBytes&, const TypeTableauTailleCles&, int32_t,
                         TypeTableauChiffreurs&) override {}
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes&, const TypeTableauTailleCles&, int32_t, TDateTime) override {
    return {};
  }
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement, const TBytes&, const TBytes&,
                            const TypeTableauTailleCles&, int32_t, TBytes&) override {
    return {};
  }
  bool StrategieNecessiteRechiffrement(const TBytes&, TypeStrategieCertificatChiffrement) override { return false; }
  bool EstDansUnContexteEmploye() override { return false; }

  int32_t FGenerations = 0;
};

// A new base gets a new secret from its registry's source: with the system's managers over an
// asymmetric manager, one it generates (a new base used to get none, and was written with an empty
// secret block).
TEST(NetBaseEcritureTest, UneNouvelleBaseAUnSecretNeuf) {
  Ref<TGestionAsymNetBaseTest> asym = Creer<TGestionAsymNetBaseTest>();
  Ref<IGestionSecretChiffrementSymetrique> secret =
      FabriqueGestionSecretNetBase(static_cast<IGestionChiffrementAsymSecretChiffrementSymetrique*>(asym.get()))
          ->GestionSecretNouveau();
  ASSERT_TRUE(secret);
  EXPECT_EQ(asym->FGenerations, 1);
  TBytes client, support, remplissage, empreinte;
  secret->LireContenu(client, support, remplissage, empreinte);
  EXPECT_EQ(client, TBytes(8, 'C'));
  EXPECT_FALSE(FabriqueGestionSecretNetBase(nullptr)->GestionSecretNouveau());

  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  base.FNetBase->Nouvelle(resultat, nullptr, false, false);
  const std::vector<String>& appels = base.FInstanciateur->FFabrique->FAppels;
  EXPECT_NE(std::find(appels.begin(), appels.end(), u"nouveau"), appels.end());
  EXPECT_EQ(std::find(appels.begin(), appels.end(), u"defaut"), appels.end());
}

// A base file whose header predates the secret block (sub-versions 3 and 4 here, made from a
// current file) is opened with the machine's default secret. While the settings are missing or
// malformed the opening is refused with a French text before the file is opened: the folder is
// left byte for byte as it was. Once they are set, the base opens with that secret as its stored
// cipher, and a new secret is generated to re-encipher its values.
TEST(NetBaseEcritureTest, UneBaseSansBlocSecretSOuvreAvecLeSecretParDefautDuPoste) {
  test::DossierTemporaire dossier;
  const TBytes cleEssai{0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C};
  const TBytes ivEssai{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

  test::TEnvironnementNetBaseEssai source;
  source.Preparer();
  source.AjouterVille(1, u"Lyon");
  source.AjouterVille(2, u"Nantes");
  const TBytes image = source.ImageEnBloc();
  const TBytes actuelle(image.begin() + 4, image.end());
  // Signature, 1, 6, product, kind, country, the version 2025.0.1 (UInt32 count + 3 numbers), the
  // 48-byte NetBase header: 80 bytes; then the check GUID and the secret block (UInt32 size +
  // bytes), which the older headers do not have.
  constexpr size_t kFinEnteteNetBase = 80;
  ASSERT_EQ(actuelle[3], 6);
  uint32_t tailleSecret = 0;
  std::memcpy(&tailleSecret, &actuelle[kFinEnteteNetBase + 16], 4);
  const auto ancienne = [&](uint8_t ASousVersion) {
    TBytes octets(actuelle.begin(), actuelle.begin() + kFinEnteteNetBase);
    octets.insert(octets.end(), actuelle.begin() + kFinEnteteNetBase + 16 + 4 + tailleSecret, actuelle.end());
    octets[3] = ASousVersion;
    // Sub-version 3 has neither the application kind nor the country.
    if (ASousVersion == 3) octets.erase(octets.begin() + 8, octets.begin() + 16);
    return octets;
  };
  std::filesystem::create_directories(dossier / "bases");
  const String chemin = dossier.Sous("bases/ancienne.essai");
  const auto contenuDossier = [&] {
    std::map<std::string, std::string> contenu;
    for (const auto& f : std::filesystem::directory_iterator(dossier / "bases"))
      contenu[f.path().filename().string()] = test::LireFichierTexte(f.path());
    return contenu;
  };

  TCleRegistre reglages;
  ASSERT_EQ(reglages.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
  struct Refus {
    const char* Nom;
    std::function<void()> Regler;
    const char16_t* Message;
  } refus[] = {
      {"aucun réglage", [] {},
       u"Cette base d'un ancien format est chiffrée avec le secret par défaut, qui n'est pas configuré sur ce poste "
       u"(réglage « CleSecretParDefautNetBase » absent) : elle ne peut pas être ouverte."},
      {"IV de 15 octets",
       [&] {
         ASSERT_EQ(reglages.EcrireValeur(kValeurCleSecretParDefautNetBase, TValeurRegistre::Binaire(cleEssai)), 0);
         ASSERT_EQ(reglages.EcrireValeur(kValeurIVSecretParDefautNetBase, TValeurRegistre::Binaire(TBytes(15, 7))), 0);
       },
       u"Le réglage « IVSecretParDefautNetBase » du secret par défaut des bases d'un ancien format n'est pas valide "
       u"(une valeur binaire de 16 octets attendus) : la base ne peut pas être ouverte."},
  };
  for (const uint8_t sousVersion : {uint8_t{3}, uint8_t{4}}) {
    SCOPED_TRACE(sousVersion);
    test::EcrireFichier(dossier / "bases/ancienne.essai", ancienne(sousVersion));
    for (const Refus& r : refus) {
      SCOPED_TRACE(r.Nom);
      r.Regler();
      const auto avant = contenuDossier();
      Ref<TGestionAsymNetBaseTest> asym = Creer<TGestionAsymNetBaseTest>();
      test::TEnvironnementNetBaseEssai lue(0, Ref<IInterface>(asym->CommeIInterface()));
      test::AttendreException<EExceptionNet>(
          [&] {
            lue.FNetBase->LireBaseDepuisFichiers(chemin, {GOF_LectureEcriture}, nullptr, false, nullptr, nullptr);
          },
          r.Message);
      EXPECT_EQ(contenuDossier(), avant);
      EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_Aucun);
      EXPECT_FALSE(lue.FNetBase->GetGestionSecret());
    }
    ASSERT_EQ(reglages.EcrireValeur(kValeurIVSecretParDefautNetBase, TValeurRegistre::Binaire(ivEssai)), 0);
    Ref<TGestionAsymNetBaseTest> asym = Creer<TGestionAsymNetBaseTest>();
    test::TEnvironnementNetBaseEssai lue(0, Ref<IInterface>(asym->CommeIInterface()));
    lue.FNetBase->LireBaseDepuisFichiers(chemin, {GOF_LectureEcriture}, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(lue.Villes(), (std::vector<String>{u"Lyon", u"Nantes"}));
    EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_LectureEcriture);
    Ref<IGestionSecretChiffrementSymetrique> secret = lue.FNetBase->GetGestionSecret();
    ASSERT_TRUE(secret);
    ASSERT_TRUE(secret->ChiffreurStocke(SD_Normale));
    TypeChaineChiffree valeur;
    valeur.Chiffrer(u"Rue des Lilas", *CreerChiffreurAes(cleEssai, ivEssai));
    EXPECT_EQ(valeur.Dechiffrer(*secret->ChiffreurStocke(SD_Normale)), u"Rue des Lilas");
    // A new secret (the header probe and the read each build their manager).
    EXPECT_GE(asym->FGenerations, 1);
    lue.FNetBase->Fermer();
    ASSERT_EQ(reglages.SupprimerValeur(kValeurCleSecretParDefautNetBase), 0);
    ASSERT_EQ(reglages.SupprimerValeur(kValeurIVSecretParDefautNetBase), 0);
  }
}

// A creator that fails closes the new base and passes the failure on.
TEST(NetBaseEcritureTest, EchecDuCreateur) {
  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  EXPECT_ANY_THROW(base.FNetBase->Nouvelle(
      resultat, [](TNetBase&) { throw Exception(u"refus"); }, true, false));
  EXPECT_FALSE(base.FNetBase->EstPrete());
  ASSERT_FALSE(base.FEvenements.empty());
  EXPECT_EQ(base.FEvenements.back(), evt_ApresFermetureBase);
}

// The path becomes a full path; evt_NomBaseChange fires only when it changes.
TEST(NetBaseEcritureTest, Chemin) {
  test::DossierTemporaire dossier;
  test::TEnvironnementNetBaseEssai base;
  const std::filesystem::path courant = std::filesystem::current_path();
  std::filesystem::current_path(dossier.Chemin());
  const bool accepte = base.FNetBase->SetChemin(u"sous/../base.essai", true);
  std::filesystem::current_path(courant);
  EXPECT_TRUE(accepte);
  EXPECT_EQ(base.FNetBase->GetChemin(), dossier.Sous("base.essai"));
  const size_t changements = std::count(base.FEvenements.begin(), base.FEvenements.end(), evt_NomBaseChange);
  EXPECT_EQ(changements, 1u);
  base.FNetBase->SetChemin(dossier.Sous("base.essai"), true);
  EXPECT_EQ(std::count(base.FEvenements.begin(), base.FEvenements.end(), evt_NomBaseChange), 1);
}

// The open file written into a stream as a block reads back; without an open file it is refused.
TEST(NetBaseEcritureTest, EcrireFichierDans) {
  test::DossierTemporaire dossier;
  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  base.FNetBase->NouvelleBaseFichier(resultat, dossier.Sous("flux.essai"), nullptr, true, false, {}, nullptr);
  base.AjouterVille(3, u"Brest");
  base.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  TBytesStream flux;
  {
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    base.FNetBase->EcrireFichierDans(static_cast<IBinaryFormatter&>(cible));
  }
  test::TEnvironnementNetBaseEssai lue;
  lue.LireFlux(flux.Bytes(), 2);
  EXPECT_EQ(lue.Villes(), (std::vector<String>{u"Brest"}));

  test::TEnvironnementNetBaseEssai fermee;
  TBytesStream vide;
  TBinaryFormatter cible(&TEncoding::UTF8(), &vide, false);
  test::AttendreException<EExceptionEcritureFichier>(
      [&] { fermee.FNetBase->EcrireFichierDans(static_cast<IBinaryFormatter&>(cible)); },
      u"Echec VerifierValiditeFichiersOuverts");
}

// A base file of two towns opened by a base, for the copies.
class NetBaseCopieTest : public ::testing::Test {
protected:
  void SetUp() override {
    FChemin = FDossier.Sous("Lycee.essai");
    Ref<IErreur> resultat;
    FBase.FNetBase->NouvelleBaseFichier(resultat, FChemin, nullptr, true, false, {}, nullptr);
    FBase.AjouterVille(1, u"Lyon");
    FBase.AjouterVille(2, u"Nantes");
    FBase.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  }
  String MessageCopie(StringView AChemin, bool ASupprimerMemeNom, bool ACopierUtilisateurs = false) {
    Ref<IErreur> resultat;
    FBase.FNetBase->EnregistrerCopie(resultat, AChemin, 0, ACopierUtilisateurs, ASupprimerMemeNom, 0);
    return resultat ? resultat->GetMessage() : String();
  }

  test::DossierTemporaire FDossier;
  test::TEnvironnementNetBaseEssai FBase;
  String FChemin;
};

// A copy over the base's own file is refused however the path names it, and the file stays as it was.
TEST_F(NetBaseCopieTest, CopieSurLaBaseElleMeme) {
  std::filesystem::create_symlink(FDossier / "Lycee.essai", FDossier / "lien.essai");
  std::filesystem::create_directory(FDossier / "sous");
  const TBytes avant = test::LireFichier(FDossier / "Lycee.essai");
  const auto date = std::filesystem::last_write_time(FDossier / "Lycee.essai");
  for (const String& chemin :
       {FChemin, FDossier.Sous("LYCEE.ESSAI"), FDossier.Sous("lien.essai"), FDossier.Sous("sous/../Lycee.essai")}) {
    SCOPED_TRACE(UTF8Encode(chemin));
    EXPECT_EQ(
        MessageCopie(chemin, true),
        u"Il est impossible de créer une copie de la base courante sous le nom de la base d'origine (" + chemin + u")");
  }
  EXPECT_EQ(test::LireFichier(FDossier / "Lycee.essai"), avant);
  EXPECT_EQ(std::filesystem::last_write_time(FDossier / "Lycee.essai"), date);
  EXPECT_TRUE(FBase.FNetBase->EstPrete());
}

// A copy elsewhere reads back with the same towns and the same base name; the base goes on working.
TEST_F(NetBaseCopieTest, CopieAilleurs) {
  test::EcrireFichier(FDossier / "copie.essai", TBytes{1, 2, 3});
  // The users' files of the target are deleted with it; those of the base are copied beside the copy.
  std::filesystem::create_directories(FDossier / "copie/UTILISATEURS");
  std::filesystem::create_directories(FDossier / "Lycee/UTILISATEURS");
  test::EcrireFichier(FDossier / "copie/UTILISATEURS/01_00000002_03.util", TBytes{1});
  test::EcrireFichier(FDossier / "Lycee/UTILISATEURS/04_00000005_06.util", TBytes{4, 5});
  EXPECT_EQ(MessageCopie(FDossier.Sous("copie.essai"), true, true), u"");
  EXPECT_FALSE(std::filesystem::exists(FDossier / "copie/UTILISATEURS/01_00000002_03.util"));
  EXPECT_EQ(test::LireFichier(FDossier / "copie/UTILISATEURS/04_00000005_06.util"), (TBytes{4, 5}));
  test::TEnvironnementNetBaseEssai copie;
  copie.FNetBase->LireBaseDepuisFichiers(FDossier.Sous("copie.essai"), {}, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(copie.Villes(), (std::vector<String>{u"Lyon", u"Nantes"}));
  EXPECT_EQ(copie.FNetBase->GetNom(), FBase.FNetBase->GetNom());
  copie.FNetBase->Fermer();

  // The source's units still record the changes.
  FBase.AjouterVille(3, u"Brest");
  Ref<IErreur> resultat;
  FBase.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  FBase.FNetBase->Fermer();
  test::TEnvironnementNetBaseEssai relue;
  relue.FNetBase->LireBaseDepuisFichiers(FChemin, {}, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(relue.Villes().size(), 3u);
}

// A target another program holds cannot be deleted first: the copy is refused and the target stays.
TEST_F(NetBaseCopieTest, CibleTenueParUnAutreProgramme) {
  const String cible = FDossier.Sous("tenue.essai");
  test::EcrireFichier(FDossier / "tenue.essai", TBytes{7, 7, 7});
  test::ProcessusTenant tenant([&](const std::function<void()>& ATenirJusquAuBout) {
    TFichierReseau tenu(cible, GOF_LectureEcriture, false, false, false);
    ATenirJusquAuBout();
  });
  ASSERT_TRUE(tenant.Tient());
  const String message = MessageCopie(cible, true);
  EXPECT_EQ(tenant.Liberer(), 0);
  EXPECT_EQ(message, u"Impossible de supprimer les fichiers de même nom avant écriture");
  EXPECT_EQ(test::LireFichier(FDossier / "tenue.essai"), (TBytes{7, 7, 7}));
}

// Refuses every write of its base while FRefus is set.
class TControleurPreEcritureNetBaseTest : public TObjetInterfacable, public IControleurPreEcriture {
  ORV_CLASSE(TControleurPreEcritureNetBaseTest, TObjetInterfacable, IControleurPreEcriture)
public:
  TControleurPreEcritureNetBaseTest() : TObjetInterfacable(true) {}
  void Controler(TNetBase&) override {
    ++FAppels;
    if (FRefus)
      throw EExceptionControlePreEcriture(Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, u"écriture interdite"))));
  }
  bool FRefus = false;
  int32_t FAppels = 0;
};

// Every pre-write controller runs before a save, a write into a stream and a copy, and refuses them
// all; the base control's after-write hook follows every write unless the write skips it.
TEST_F(NetBaseCopieTest, ControleursAvantEcritureEtCrochetApres) {
  Ref<TControleurPreEcritureNetBaseTest> premier = Creer<TControleurPreEcritureNetBaseTest>();
  Ref<TControleurPreEcritureNetBaseTest> second = Creer<TControleurPreEcritureNetBaseTest>();
  FBase.FInstanciateur->FControleursPreEcriture = {Ref<IControleurPreEcriture>(premier),
                                                   Ref<IControleurPreEcriture>(second)};
  FBase.FNetBase->FCrochetsEcriture.clear();
  Ref<IErreur> resultat;
  FBase.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
  EXPECT_EQ(premier->FAppels, 1);
  EXPECT_EQ(second->FAppels, 1);
  TBytesStream flux;
  TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
  FBase.FNetBase->EcrireBase(resultat, &static_cast<IBinaryFormatter&>(cible), TNetBase::cEcritureEnBloc, 2, 0,
                             nullptr);
  FBase.FNetBase->EcrireBase(resultat, &static_cast<IBinaryFormatter&>(cible),
                             TNetBase::cEcritureEnBloc | TNetBase::cEcritureSansCrochetControle, 2, 0, nullptr);
  EXPECT_EQ(FBase.FNetBase->FCrochetsEcriture, (std::vector<bool>{false, true}));
  EXPECT_EQ(second->FAppels, 3);

  second->FRefus = true;
  const TBytes avant = test::LireFichier(FDossier / "Lycee.essai");
  FBase.AjouterVille(3, u"Brest");
  Ref<IErreur> refus;
  try {
    FBase.FNetBase->Enregistrer(refus, nullptr, 0, 0);
    ADD_FAILURE() << "enregistrement accepté";
  } catch (const EExceptionEcritureFichier& e) {
    EXPECT_NE(ConcatenerResultats(e.Resultat()).find(u"écriture interdite"), String::npos);
  }
  EXPECT_EQ(test::LireFichier(FDossier / "Lycee.essai"), avant);
  EXPECT_EQ(MessageCopie(FDossier.Sous("copie.essai"), true), u"écriture interdite");
  EXPECT_FALSE(std::filesystem::exists(FDossier / "copie.essai"));
  EXPECT_EQ(FBase.FNetBase->FCrochetsEcriture.size(), 2u);
}

// The users' parameters are saved beside the base file and read back; a writer that raises does not
// make the save fail, and an unreadable stream gives the defaults.
TEST(NetBaseEcritureTest, ParametresUtilisateurs) {
  test::DossierTemporaire dossier;
  const String chemin = dossier.Sous("Lycee.essai");
  test::TEnvironnementNetBaseEssai base;
  Ref<IErreur> resultat;
  base.FNetBase->NouvelleBaseFichier(resultat, chemin, nullptr, true, false, {}, nullptr);
  base.FNetBase->FGererParametres = true;
  base.FNetBase->FEcrireParametres = [](IFormatter& AFormateur) {
    const uint8_t octets[] = {4, 5, 6};
    AFormateur.GetFlux()->WriteBuffer(octets, 3);
  };
  base.FEvenements.clear();
  base.FNetBase->Enregistrer(resultat, 1, 255, 2, nullptr, 0, 1, 0);
  EXPECT_EQ(base.FEvenements,
            (std::vector<TypeEvenementNetBase>{evt_DebutEnregistrer, evt_AvantEcritureBase, evt_ReussiteEcritureBase,
                                               evt_DebutEnregistrerParametresUtilisateur, evt_FinEnregistrer}));
  const auto fichier = TGestionnaireFluxPersonnalisationsUtilisateur::NomFichier(chemin, 1, 255, 2, false);
  EXPECT_EQ(test::LireFichier(fichier), (TBytes{4, 5, 6}));

  base.FNetBase->FEcrireParametres = [](IFormatter&) { throw Exception(u"refus"); };
  EXPECT_NO_THROW(base.FNetBase->Enregistrer(resultat, 1, 255, 2, nullptr, 0, 2, 0));
  EXPECT_FALSE(resultat && resultat->EstErreur());
  EXPECT_EQ(test::LireFichier(fichier), (TBytes{4, 5, 6}));

  struct Cas {
    const char* Nom;
    bool Refuser;
    size_t Initialisations;
    TBytes Lus;
  };
  const Cas cas[] = {{"lus", false, 0, {4, 5, 6}}, {"refusés", true, 1, {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes lus;
    base.FNetBase->FLireParametres = [&](IFormatter& AFormateur) {
      if (c.Refuser) throw Exception(u"illisible");
      lus.resize(3);
      AFormateur.GetFlux()->ReadBuffer(lus.data(), 3);
    };
    base.FEvenements.clear();
    base.FNetBase->ChargerParametresUtilisateurs(1, 255, 2, nullptr);
    EXPECT_EQ(lus, c.Lus);
    EXPECT_EQ(static_cast<size_t>(std::count(base.FEvenements.begin(), base.FEvenements.end(),
                                             evt_InitialisationParametresUtilisateurs)),
              c.Initialisations);
    EXPECT_EQ(base.FEvenements.back(), evt_FinLectureParametresUtilisateurs);
  }
  base.FNetBase->Fermer(true, 1, 255, 2, nullptr);
  EXPECT_FALSE(base.FNetBase->EstPrete());
}

}  // namespace

}  // namespace orv
