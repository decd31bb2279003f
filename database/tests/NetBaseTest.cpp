/*
 * Loads, saves, repairs and re-identifies a TNetBase, then checks what is left behind: towns read,
 * events fired, state bits, open mode and file bytes. Most tests fill a source environment with
 * three towns, turn it into a byte image and read that image into a second environment, from
 * memory through LireFlux or from disk through the fixture's Ouvrir. The block form of the image
 * starts with four bytes that the file on disk does not have, so the flags given to LireFlux must
 * match the form passed. Small recording objects play the base's collaborators and are attached
 * before the load, because the base calls them while it reads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/tests/essai/NetBaseEssai.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

// A base of the test schema holding three towns, and its file image as a block.
TBytes ImageTroisVillesNetBase(test::TEnvironnementNetBaseEssai& ASource) {
  ASource.Preparer();
  ASource.AjouterVille(1, u"Lyon");
  ASource.AjouterVille(2, u"Nantes");
  // The number 5 leaves a gap after 2, so the towns are not simply numbered by position; tests
  // expect the names back in the order added here.
  ASource.AjouterVille(5, u"Brest");
  return ASource.ImageEnBloc();
}

// The base file itself (the block without its size).
TBytes FichierSeulNetBase(const TBytes& ABloc) { return TBytes(ABloc.begin() + 4, ABloc.end()); }

// Turns each callback into one line of text, so a test can compare the whole sequence of attempts
// at once. A failed mode 2 followed by a try in mode 1 gives "echec 2 1", then "ok 1".
class TObservateurOuvertureNetBaseTest : public TObjetInterfacable, public IObservateurOuvertureNetBase {
  ORV_CLASSE(TObservateurOuvertureNetBaseTest, TObjetInterfacable, IObservateurOuvertureNetBase)
public:
  TObservateurOuvertureNetBaseTest() : TObjetInterfacable(true) {}
  void SurOuverture(TypeModeOuvertureFichier AMode) override { FAppels.push_back("ok " + std::to_string(AMode)); }
  void SurEchecOuverture(TypeModeOuvertureFichier AMode, TypeModeOuvertureFichier ASuivant) override {
    FAppels.push_back("echec " + std::to_string(AMode) + " " + std::to_string(ASuivant));
  }
  std::vector<std::string> FAppels;
};

// Only counts how often the base applies it; the null result reports nothing back.
class TPatchNetBaseTest : public TObjetInterfacable, public IPatchNetBase {
  ORV_CLASSE(TPatchNetBaseTest, TObjetInterfacable, IPatchNetBase)
public:
  TPatchNetBaseTest() : TObjetInterfacable(true) {}
  Ref<IResultat> Appliquer(TNetBase&) override {
    ++FAppels;
    return nullptr;
  }
  int32_t FAppels = 0;
};

// Plays the recovery handler with a preset answer. As built it refuses; a test sets FReponse to
// accept and FConversion to change the file during the call.
class TRecuperationNetBaseTest : public TObjetInterfacable, public IRecuperationNetBase {
  ORV_CLASSE(TRecuperationNetBaseTest, TObjetInterfacable, IRecuperationNetBase)
public:
  TRecuperationNetBaseTest() : TObjetInterfacable(true) {}
  bool Recuperer(StringView AChemin, const Ref<IInformationApplication>&, TypeProduitKerbel, const TypeVersion&,
                 IProgression*) override {
    ++FAppels;
    // A refusal skips the conversion even when one is set. The test on FConversion matters too,
    // since calling an empty std::function throws.
    if (FReponse && FConversion) FConversion(AChemin);
    return FReponse;
  }
  bool FReponse = false;
  std::function<void(StringView)> FConversion;
  int32_t FAppels = 0;
};

// Keeps the flag of each start instead of running the inherited step, so both the number of starts
// and their values can be checked.
class TArticlesInitiauxNetBaseTest : public TGestionnaireArticlesInitiaux {
  ORV_CLASSE(TArticlesInitiauxNetBaseTest, TGestionnaireArticlesInitiaux)
public:
  void DebuterArticlesInitiaux(bool AComplet) override { FDebuts.push_back(AComplet); }
  std::vector<bool> FDebuts;
};

// A plain function, because its address is what SetRequeteToucheModificatrice receives. Any key
// other than tmMaj is reported as up.
bool ShiftEnfonceNetBaseTest(TypeToucheModificatrice ATouche) { return ATouche == tmMaj; }

}  // namespace

// Both flag values have bit 1 set and read the image with its four leading bytes. Only bit 0
// differs: 3 makes the base tell the instantiator, 2 does not, and everything else must come out
// the same.
TEST(NetBaseTest, LectureDepuisUnFluxEnBloc) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);

  struct Cas {
    uint32_t Flags;
    bool InstanciateurPrevenu;
  };
  for (const Cas& cas : {Cas{3, true}, Cas{2, false}}) {
    SCOPED_TRACE(cas.Flags);
    test::TEnvironnementNetBaseEssai lue;
    lue.LireFlux(image, cas.Flags);
    EXPECT_EQ(lue.Villes(), (std::vector<String>{u"Lyon", u"Nantes", u"Brest"}));
    EXPECT_EQ(lue.FNetBase->GetNom(), u"{0F3C2A10-0000-4000-8000-000000000071}");
    // The exact order is part of the contract: other tests here rely on
    // evt_FinLectureParametresBase coming before evt_FinLectureDonnees.
    EXPECT_EQ(lue.FEvenements,
              (std::vector<TypeEvenementNetBase>{evt_AvantLectureDonnees, evt_GestionProxiesSurOuvertureBase,
                                                 evt_FinLectureParametresBase, evt_FinLectureDonnees,
                                                 evt_ChargementBaseChange, evt_FinLectureBase}));
    const uint32_t etat = lue.FNetBase->GetEtat();
    // Bits 7 and 8 must be clear again once the load is over, while bit 13 stays set on a base
    // that was read.
    EXPECT_EQ(etat & (1u << 7 | 1u << 8), 0u);
    EXPECT_NE(etat & (1u << 13), 0u);
    const auto& journal = lue.FInstanciateur->FJournal;
    // Counting, rather than searching, also catches a base that would be connected twice.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), u"ConnecterBase"), cas.InstanciateurPrevenu ? 1 : 0);
    EXPECT_FALSE(lue.FNetBase->LectureEcritureCommandes()->MajVerrouillee());
  }
}

TEST(NetBaseTest, LeFluxBrutEstLeFichierLuiMeme) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);
  test::TEnvironnementNetBaseEssai lue;
  // With flags 0 bit 1 is clear, so the reader expects no size in front; the four bytes must be
  // dropped or they would be read as the start of the file.
  lue.LireFlux(FichierSeulNetBase(image), 0);
  EXPECT_EQ(lue.Villes().size(), 3u);
}

namespace {

// Notes, against the events the base fired so far, when it is handed the base control and when it
// is told the load is over, and which table units were marked read at that moment.
class TDetenteurSecretNetBaseTest : public TObjetInterfacable, public IDetenteurSecretNetBase {
  ORV_CLASSE(TDetenteurSecretNetBaseTest, TObjetInterfacable, IDetenteurSecretNetBase)
public:
  // The environment is kept by reference and read inside the callbacks, so it must still exist
  // when the base calls the holder.
  TDetenteurSecretNetBaseTest(bool AAutoLiberation, bool ADemande, test::TEnvironnementNetBaseEssai& AEnvironnement)
      : TObjetInterfacable(AAutoLiberation), FDemande(ADemande), FEnvironnement(AEnvironnement) {}
  Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestion; }
  void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) override { FGestion = AGestion; }
  bool DemandeControleBase() override { return FDemande; }
  void SetControleBase(const Ref<IControleBase>& AControleBase) override {
    FControle = AControleBase;
    // The number of events fired so far serves as a clock: 0 means the control arrived before the
    // first event.
    FEvenementsAuControle = FEnvironnement.FEvenements.size();
  }
  void FinChargement() override {
    ++FFins;
    FEvenementsALaFin = FEnvironnement.FEvenements.size();
    // The marks are sampled inside the callback because the base clears them before the load
    // returns; afterwards there would be nothing to see.
    for (TCustomNetTable* table : FEnvironnement.FNetBase->NetTables()) FMarquees.push_back(table->EstMarqueeLue());
  }

  bool FDemande;
  test::TEnvironnementNetBaseEssai& FEnvironnement;
  Ref<IGestionSecretChiffrementSymetrique> FGestion;
  Ref<IControleBase> FControle;
  size_t FEvenementsAuControle = 0;
  size_t FEvenementsALaFin = 0;
  int32_t FFins = 0;
  std::vector<bool> FMarquees;
};

// Once the base parameters were read, gives the persons' references forbidden values to cache.
class TCachesReferencesNetBaseTest {
public:
  explicit TCachesReferencesNetBaseTest(test::TEnvironnementNetBaseEssai& AEnvironnement)
      : FEnvironnement(AEnvironnement) {
    AEnvironnement.FNetBase->Evenements().Ajouter(PtrMethodeDe<&TCachesReferencesNetBaseTest::SurEvenement>(this),
                                                  false);
  }
  void SurEvenement(TNetBase&, TypeEvenementNetBase AEvenement) {
    // This is the moment when the parameters are in place but the end of the data has not been
    // announced, so the rest of the load still has the chance to release the caches.
    if (AEvenement != evt_FinLectureParametresBase) return;
    for (TReferencementSimple* reference : References())
      reference->FValsInterdites = std::make_unique<TListeValInterdites>();
  }
  // Gives the declared references of the persons table that are TReferencementSimple and skips the
  // other kinds. The pointers do not own anything; the table keeps the objects.
  std::vector<TReferencementSimple*> References() const {
    std::vector<TReferencementSimple*> references;
    for (const auto& reference : FEnvironnement.FBaseXi->FPersonnes->GetReferencementsDeclares())
      if (auto* simple = dynamic_cast<TReferencementSimple*>(reference.get())) references.push_back(simple);
    return references;
  }

  test::TEnvironnementNetBaseEssai& FEnvironnement;
};

// Reads the block after a UInt32 that the source holds after it.
class TPostLectureFluxNetBaseTest : public TObjetInterfacable, public ITraitementPostLectureFlux {
  ORV_CLASSE(TPostLectureFluxNetBaseTest, TObjetInterfacable, ITraitementPostLectureFlux)
public:
  explicit TPostLectureFluxNetBaseTest(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}
  Ref<IResultat> Executer(IFormatter& ASource) override {
    // The address is kept only to be compared with the formatter the test passed in.
    FSource = &ASource;
    // Takes four bytes from wherever the base stopped reading, so a base that read too much or too
    // little gives a wrong value here.
    FSuite = ASource.ReadLongWord();
    return nullptr;
  }
  IFormatter* FSource = nullptr;
  uint32_t FSuite = 0;
};

}  // namespace

// Runs the same load with a holder that asks for the base control and with one that does not. The
// secret and the end-of-load call must work alike in both; only the handing over of the control
// differs.
TEST(NetBaseTest, DetenteurDuSecretEtMarquesDeLecture) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);
  for (bool demande : {true, false}) {
    SCOPED_TRACE(demande);
    test::TEnvironnementNetBaseEssai lue;
    Ref<TDetenteurSecretNetBaseTest> detenteur = Creer<TDetenteurSecretNetBaseTest>(true, demande, lue);
    // Must come before LireFlux: the holder receives the secret while the header is read.
    lue.FNetBase->SetDetenteurSecret(Ref<IDetenteurSecretNetBase>(detenteur));
    lue.LireFlux(image, 3);

    if (demande) {
      EXPECT_EQ(detenteur->FControle.get(), static_cast<IControleBase*>(lue.FNetBase.get()));
      EXPECT_EQ(detenteur->FEvenementsAuControle, 0u);
    } else {
      EXPECT_FALSE(detenteur->FControle);
    }
    // Told once, after the data units were read and before evt_FinLectureDonnees.
    EXPECT_EQ(detenteur->FFins, 1);
    // Guards the index on the next line. The count taken in FinChargement is the position of the
    // event that came right after it.
    ASSERT_LT(detenteur->FEvenementsALaFin, lue.FEvenements.size());
    EXPECT_EQ(lue.FEvenements[detenteur->FEvenementsALaFin], evt_FinLectureDonnees);
    // The manager read from the header is kept by the holder.
    ASSERT_TRUE(detenteur->FGestion);
    EXPECT_EQ(lue.FNetBase->GetGestionSecret().get(), detenteur->FGestion.get());
    // The base of tables' cipher provider, with which the units encipher, has that secret.
    const Ref<IChiffreurBase> chiffreur = Interroger<IChiffreurBase>(lue.FBaseXi->GetFournisseurChiffreurs());
    ASSERT_TRUE(chiffreur);
    EXPECT_EQ(chiffreur->GetGestionSecret().get(), detenteur->FGestion.get());
    // The towns' unit was marked read during the load; no mark is left after it.
    EXPECT_EQ(detenteur->FMarquees, std::vector<bool>{true});
    for (TCustomNetTable* table : lue.FNetBase->NetTables()) EXPECT_FALSE(table->EstMarqueeLue());

    test::TEnvironnementNetBaseEssai jumelle;
    // The twin has read nothing, so its holder and its cipher provider's secret can only come from
    // the identity taken over.
    jumelle.FNetBase->ReprendreIdentite(*lue.FNetBase);
    EXPECT_EQ(jumelle.FNetBase->GetDetenteurSecret().get(), static_cast<IDetenteurSecretNetBase*>(detenteur.get()));
    EXPECT_EQ(Interroger<IChiffreurBase>(jumelle.FBaseXi->GetFournisseurChiffreurs())->GetGestionSecret().get(),
              detenteur->FGestion.get());
  }
}

// Caches are planted by the event handler during the load, and none may remain after it.
TEST(NetBaseTest, LesTablesLiberentLesCachesDeLeursReferences) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);
  test::TEnvironnementNetBaseEssai lue;
  TCachesReferencesNetBaseTest caches(lue);
  // Without at least one reference the final loop would check nothing and the test would pass for
  // no reason.
  ASSERT_FALSE(caches.References().empty());
  lue.LireFlux(image, 3);
  for (TReferencementSimple* reference : caches.References()) EXPECT_FALSE(reference->FValsInterdites);
}

// The post-read object reads what the source holds after the base.
TEST(NetBaseTest, LObjetPostLectureRecoitLaSource) {
  test::TEnvironnementNetBaseEssai source;
  TBytes image = ImageTroisVillesNetBase(source);
  // The four bytes are in little-endian order, lowest first, so 78 56 34 12 must be read back as
  // 0x12345678.
  for (uint8_t octet : {0x78, 0x56, 0x34, 0x12}) image.push_back(octet);
  test::TEnvironnementNetBaseEssai lue;
  TBytesStream flux(image);
  TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
  Ref<TPostLectureFluxNetBaseTest> postLecture = Creer<TPostLectureFluxNetBaseTest>(true);
  lue.FNetBase->LireBaseDepuisStream(static_cast<IBinaryFormatter&>(formateur), nullptr, nullptr, 3, postLecture.get(),
                                     nullptr);
  EXPECT_EQ(lue.Villes().size(), 3u);
  EXPECT_EQ(lue.FBaseXi->Chargee(), 1);
  // The cast goes through IBinaryFormatter, the type given to the base, so that both sides point
  // to the same IFormatter part of the object; pointers to different base parts can differ in
  // address.
  EXPECT_EQ(postLecture->FSource, static_cast<IFormatter*>(&static_cast<IBinaryFormatter&>(formateur)));
  EXPECT_EQ(postLecture->FSuite, 0x12345678u);
}

// Cut images and single bytes changed: the load ends, or ends with an abandon of reading; the state
// bits of a load from bytes are always cleared.
TEST(NetBaseTest, ImagesAbimees) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);
  std::vector<TBytes> abimees;
  // Cuts at 0, 97, 194 and so on. The first image is therefore empty, and since n stays below the
  // size the whole image is not among them.
  for (size_t n = 0; n < image.size(); n += 97) abimees.emplace_back(image.begin(), image.begin() + n);
  // Touches every third byte of the first 400 at most: offsets 0, 3, up to 399, which makes 134
  // damaged images when the image is long enough.
  for (size_t i = 0; i < std::min<size_t>(image.size(), 400); i += 3) {
    TBytes octets = image;
    // Flipping all eight bits guarantees a different value whatever the byte was, for instance
    // 0x00 becomes 0xFF.
    octets[i] ^= 0xFF;
    abimees.push_back(std::move(octets));
  }
  for (const TBytes& octets : abimees) {
    test::TEnvironnementNetBaseEssai lue;
    bool abandon = false;
    // Only the abandon of reading is accepted as a failure. Any other exception type escapes and
    // fails the test.
    try {
      lue.LireFlux(octets, 3);
    } catch (const EExceptionAbandonLecture& e) {
      EXPECT_EQ(e.Cause(), ErreurInconnue);
      abandon = true;
    }
    // Only a load that ended marks the base of tables loaded.
    EXPECT_EQ(lue.FBaseXi->Chargee(), abandon ? 0 : 1);
    EXPECT_EQ(lue.FNetBase->GetEtat() & (1u << 7 | 1u << 8), 0u);
    for (TCustomNetTable* table : lue.FNetBase->NetTables()) EXPECT_FALSE(table->EstMarqueeLue());
  }
}

// Gives each test a temporary folder of its own with the three-town base already written to disk.
// Tests that alter the file write it again from FImage before each of their cases.
class NetBaseFichierTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The size is removed once here, so FImage can be written to disk or compared with the file's
    // bytes directly.
    FImage = FichierSeulNetBase(ImageTroisVillesNetBase(FSource));
    FChemin = FDossier.Sous("base.essai");
    test::EcrireFichier(FDossier / "base.essai", FImage);
  }
  // An empty mode list leaves the choice to the base, which then opens for reading and writing
  // when nothing prevents it.
  void Ouvrir(test::TEnvironnementNetBaseEssai& ABase, std::vector<TypeModeOuvertureFichier> AModes = {},
              const Ref<IObservateurOuvertureNetBase>& AObservateur = nullptr) {
    ABase.FNetBase->LireBaseDepuisFichiers(FChemin, AModes, nullptr, false, AObservateur, nullptr);
  }

  test::DossierTemporaire FDossier;
  test::TEnvironnementNetBaseEssai FSource;
  TBytes FImage;
  String FChemin;
};

// A plain opening first shows that the file is good, so each refusal below comes from the one
// condition its case changes.
TEST_F(NetBaseFichierTest, OuvertureEtRefus) {
  test::TEnvironnementNetBaseEssai lue;
  Ouvrir(lue);
  EXPECT_EQ(lue.Villes().size(), 3u);
  EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_LectureEcriture);
  // Bit 13 marks the base as read, as it does after a load from bytes; bits 7 and 11 must not
  // outlast the opening.
  EXPECT_NE(lue.FNetBase->GetEtat() & (1u << 13), 0u);
  EXPECT_EQ(lue.FNetBase->GetEtat() & (1u << 7 | 1u << 11), 0u);

  struct Cas {
    const char* Nom;
    std::string Fichier;
    bool Perime;
    bool AccepterFichiers;
    // Version of the running program. 2024.9 is lower than the version that wrote the file, so the
    // base must refuse it as too recent.
    TypeVersion Programme;
    String Message;
  };
  // The "dossier" case has an empty file name, so the path is the temporary folder itself: it
  // exists but cannot be opened as a file, which gives another message than a missing one.
  const Cas cas[] = {
      {"plus recent", "base.essai", false, true, TypeVersion{2024, 9},
       u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure"},
      {"absent", "absent.essai", false, true, TypeVersion{2025, 0, 1}, u"Le fichier n'existe pas !"},
      {"dossier", "", false, true, TypeVersion{2025, 0, 1},
       u"La base est en cours d'utilisation ou vos droits sur le fichier sont insuffisants."},
      {"copie SAV perimee", "base.essai", true, true, TypeVersion{2025, 0, 1},
       u"La date limite d'accès à cette base client en contexte SAV est dépassée."},
      {"classe de base", "base.essai", false, false, TypeVersion{2025, 0, 1}, u"Fichier invalide"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::TEnvironnementNetBaseEssai base;
    base.FInformation->FVersion = c.Programme;
    base.FInstanciateur->FFabrique->FPerime = c.Perime;
    // Set on the base before opening, since it decides whether files are accepted at all; every
    // other case leaves it true.
    base.FNetBase->FAccepterFichiers = c.AccepterFichiers;
    test::AttendreException<EExceptionNet>(
        [&] { base.FNetBase->LireBaseDepuisFichiers(FDossier.Sous(c.Fichier), {}, nullptr, false, nullptr, nullptr); },
        c.Message);
  }
}

// The file is already open for writing in another process, so the base must fall back to the next
// mode in its list and still read everything.
TEST_F(NetBaseFichierTest, UnAutreProcessusEcritDansLaBase) {
  test::ProcessusTenant tenant([&](const std::function<void()>& ATenirJusquAuBout) {
    TFichierReseau tenu(FChemin, GOF_LectureEcriture, false, false, false);
    // Has to be called while tenu is in scope: the file is closed when the lambda returns.
    ATenirJusquAuBout();
  });
  // The base may only be opened once the other process has the file, otherwise the first mode
  // could succeed.
  ASSERT_TRUE(tenant.Tient());

  test::TEnvironnementNetBaseEssai lue;
  Ref<TObservateurOuvertureNetBaseTest> observateur = Creer<TObservateurOuvertureNetBaseTest>();
  Ouvrir(lue, {GOF_LectureEcriture, GOF_LectureSeule}, Ref<IObservateurOuvertureNetBase>(observateur));
  EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_LectureSeule);
  // Mode 2 is reading and writing, mode 1 reading only: the first fails and names 1 as the next
  // try, then 1 succeeds.
  EXPECT_EQ(observateur->FAppels, (std::vector<std::string>{"echec 2 1", "ok 1"}));
  EXPECT_EQ(lue.Villes().size(), 3u);

  EXPECT_EQ(tenant.Liberer(), 0);
}

TEST_F(NetBaseFichierTest, PatchsForcesParLaToucheMajuscule) {
  for (bool enfoncee : {false, true}) {
    SCOPED_TRACE(enfoncee);
    test::TEnvironnementNetBaseEssai lue;
    Ref<TPatchNetBaseTest> patch = Creer<TPatchNetBaseTest>();
    lue.FInstanciateur->FPatch = Ref<IPatchNetBase>(patch);
    // Maintenance is on in both rounds, so the pressed key alone explains whether the patch runs.
    lue.FNetBase->SetOptionMaintenance(true);
    // The replaced query is kept and put back right after the opening, so the fake keyboard does
    // not reach later rounds or tests.
    const TypeRequeteToucheModificatrice avant =
        SetRequeteToucheModificatrice(enfoncee ? &ShiftEnfonceNetBaseTest : nullptr);
    Ouvrir(lue);
    SetRequeteToucheModificatrice(avant);
    EXPECT_EQ(patch->FAppels, enfoncee ? 1 : 0);
    // Bit 3 must be clear after the opening, whether or not the patches were forced.
    EXPECT_EQ(lue.FNetBase->GetEtat() & (1u << 3), 0u);
  }
}

// A file whose appended command fails on replay and whose last append was cut short: the opener for
// writing counts the failure, reports and cuts the cut bytes away through its copy of the locked
// file; an opener for reading leaves the file as it is.
TEST_F(NetBaseFichierTest, CommandeEnEchecEtFinCoupee) {
  // A creation, which the unit of the base that reads the file refuses.
  TNetXi* villes = dynamic_cast<TNetXi*>(FSource.FNetBase->TrouverNetDonnee(u"VILLES"));
  // The command is built on this unit, and the failed cast of another kind of unit would give
  // null.
  ASSERT_TRUE(villes);
  auto creation = Creer<TCommandeModificationArticleElementaire>(true, villes, 0, 1);
  // Commands are serialised to the same bytes the file holds, so the test can append them by hand.
  const TBytes commande = FSource.FNetBase->LectureEcritureCommandes()->SerialiserCommande(*creation).Flux;
  TBytes entier = FImage;
  entier.insert(entier.end(), commande.begin(), commande.end());
  TBytes coupe = entier;
  // The first nine bytes of the same command play the interrupted append. The file is then image,
  // whole command, nine stray bytes.
  coupe.insert(coupe.end(), commande.begin(), commande.begin() + 9);

  for (const TypeModeOuvertureFichier mode : {GOF_LectureSeule, GOF_LectureEcriture}) {
    SCOPED_TRACE(mode);
    // Written again for each mode, because the opening for writing shortens it.
    test::EcrireFichier(FDossier / "base.essai", coupe);
    test::TEnvironnementNetBaseEssai lue;
    // The units are made before the load (the file's version is the program's), and named to the
    // commands read.
    lue.Preparer();
    auto* villesLues = dynamic_cast<test::TNetXiVillesNetBaseEssai*>(lue.FNetBase->TrouverNetDonnee(u"VILLES"));
    ASSERT_TRUE(villesLues);
    // Makes the replay of the whole command fail, which is the single error counted below; the
    // three towns must still be there.
    villesLues->FRefuserCommandes = true;
    lue.FInstanciateur->FContexte->SetObjet(u"VILLES", villesLues);
    Ouvrir(lue, {mode});
    EXPECT_EQ(lue.Villes().size(), 3u);
    EXPECT_EQ(lue.FNetBase->LectureEcritureCommandes()->ErreursCommandes(), 1);
    // Only the nine stray bytes go. The command that failed is complete, so it stays in the file.
    EXPECT_EQ(test::LireFichier(FDossier / "base.essai"), mode == GOF_LectureSeule ? coupe : entier);
    if (mode == GOF_LectureEcriture) {
      // A new append must land directly after the whole command; if the end had been misplaced by
      // the cut, the bytes compared below would shift.
      TypeCommandeSerialisee encore{commande, {}};
      encore.Actions.Inclure(ACS_EcritureDansFichier);
      lue.FNetBase->Fichier()->EcrireCommandes({encore});
      TBytes attendu = entier;
      attendu.insert(attendu.end(), commande.begin(), commande.end());
      EXPECT_EQ(test::LireFichier(FDossier / "base.essai"), attendu);
    }
  }
}

// Command lists written by an older version: the recovery handler decides.
TEST_F(NetBaseFichierTest, CommandesDUneVersionAnterieure) {
  // A separate file object produces the command block, which is then placed after the image as if
  // it had been appended to the base.
  test::TFichierNetBaseEssai commandes;
  commandes.Formateur()->EcrireCommandes(nullptr);
  TBytes avecCommandes = FImage;
  const TBytes bloc = commandes.Octets();
  avecCommandes.insert(avecCommandes.end(), bloc.begin(), bloc.end());

  struct Cas {
    bool Reponse;
    bool Conversion;
  };
  // A handler that answers true without converting is asked once: the opening then ends.
  for (const Cas& c : {Cas{false, true}, Cas{true, true}, Cas{true, false}}) {
    const bool reponse = c.Reponse && c.Conversion;
    SCOPED_TRACE(c.Reponse);
    SCOPED_TRACE(c.Conversion);
    test::EcrireFichier(FDossier / "base.essai", avecCommandes);
    test::TEnvironnementNetBaseEssai lue;
    // The program is now newer than the one that wrote the file, which is what makes its command
    // lists count as older.
    lue.FInformation->FVersion = TypeVersion{2026, 1};
    Ref<TRecuperationNetBaseTest> recuperation = Creer<TRecuperationNetBaseTest>();
    recuperation->FReponse = c.Reponse;
    // The conversion leaves the file without its command lists.
    if (c.Conversion)
      recuperation->FConversion = [&](StringView) { test::EcrireFichier(FDossier / "base.essai", FImage); };
    lue.FNetBase->SetGestionRecuperation(Ref<IRecuperationNetBase>(recuperation));
    if (reponse) {
      Ouvrir(lue);
      EXPECT_EQ(lue.Villes().size(), 3u);
      EXPECT_TRUE(lue.FNetBase->EstPrete());
    } else {
      test::AttendreException<EExceptionAbandonLecture>(
          [&] { Ouvrir(lue); },
          [](const EExceptionAbandonLecture& AException) { EXPECT_EQ(AException.Cause(), ErreurInconnue); });
      // A failed opening must not leave the base claiming a mode it no longer holds.
      EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_Aucun);
    }
    // One call in each case, including after a successful conversion: the second reading must not
    // ask again.
    EXPECT_EQ(recuperation->FAppels, 1);
  }
}

// Keeps the results in order so that the failing save can be checked for exactly one, and for its
// being an error.
class TEcouteurResultatNetBaseTest : public TObjetInterfacable, public IEcouteurResultatEcritureNetBase {
  ORV_CLASSE(TEcouteurResultatNetBaseTest, TObjetInterfacable, IEcouteurResultatEcritureNetBase)
public:
  TEcouteurResultatNetBaseTest() : TObjetInterfacable(true) {}
  void SurResultat(TNetBase&, const Ref<IResultat>& AResultat) override { FResultats.push_back(AResultat); }
  std::vector<Ref<IResultat>> FResultats;
};

// An open file that refuses every write.
class TFluxRefusantEcritureNetBaseTest : public TStream {
public:
  int64_t Read(void* ABuffer, int64_t ACount) override { return FContenu.Read(ABuffer, ACount); }
  // Zero bytes written is how a stream reports a refusal without throwing; SetSize is the one that
  // throws. Reading and seeking still work on FContenu, which stays empty.
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override { return FContenu.Seek(AOffset, AOrigin); }
  void SetSize(int64_t) override { throw EWriteError(u"écriture refusée"); }
  TBytesStream FContenu;
};

// Saving into the file keeps what was added; a write that fails fires the save's events in order,
// tells the listener and leaves the file as it was.
TEST_F(NetBaseFichierTest, Enregistrement) {
  struct Cas {
    bool Reussi;
  };
  for (const Cas& c : {Cas{true}, Cas{false}}) {
    SCOPED_TRACE(c.Reussi);
    test::EcrireFichier(FDossier / "base.essai", FImage);
    {
      // The inner block ends this base before the file is opened again below, so the new one reads
      // what is really on disk.
      test::TEnvironnementNetBaseEssai base;
      Ref<TEcouteurResultatNetBaseTest> ecouteur = Creer<TEcouteurResultatNetBaseTest>();
      base.FNetBase->SetEcouteurResultat(Ref<IEcouteurResultatEcritureNetBase>(ecouteur));
      Ouvrir(base);
      base.AjouterVille(9, u"Dijon");
      // The opening and the added town may have fired events and results of their own; clearing
      // both leaves only those of the save.
      base.FEvenements.clear();
      ecouteur->FResultats.clear();
      Ref<IErreur> resultat;
      if (c.Reussi) {
        base.FNetBase->Enregistrer(resultat, nullptr, 0, 0);
        EXPECT_EQ(base.FEvenements, (std::vector<TypeEvenementNetBase>{evt_DebutEnregistrer, evt_AvantEcritureBase,
                                                                       evt_ReussiteEcritureBase, evt_FinEnregistrer}));
      } else {
        TFluxRefusantEcritureNetBaseTest refus;
        // Swaps the stream under the open base and takes ownership of the real file, so the save
        // fails at the write itself and not at the opening.
        std::unique_ptr<TFichierReseau> vrai =
            base.FNetBase->Fichier()->SetFichierOuvert(CreerPossede<TFichierReseau>(&refus, false));
        EXPECT_ANY_THROW(base.FNetBase->Enregistrer(resultat, nullptr, 0, 0));
        // Must be done before refus goes out of scope, since the substitute file writes to that
        // local, and before the flush and the closing that follow.
        base.FNetBase->Fichier()->SetFichierOuvert(std::move(vrai));
        EXPECT_EQ(base.FEvenements, (std::vector<TypeEvenementNetBase>{evt_DebutEnregistrer, evt_AvantEcritureBase,
                                                                       evt_EchecEcritureBase, evt_FinEnregistrer}));
        // Stops here if the count is wrong, because the next line reads the first element.
        ASSERT_EQ(ecouteur->FResultats.size(), 1u);
        EXPECT_TRUE(ecouteur->FResultats[0] && ecouteur->FResultats[0]->EstErreur());
      }
      // Bits 1 and 12 must be clear after the save, on failure as well as on success; a throw may
      // not leave them set.
      EXPECT_EQ(base.FNetBase->GetEtat() & (1u << 1 | 1u << 12), 0u);
      // Nothing appended: flushing leaves the file alone.
      const auto date = std::filesystem::last_write_time(FDossier / "base.essai");
      base.FNetBase->Vider();
      EXPECT_EQ(std::filesystem::last_write_time(FDossier / "base.essai"), date);
      base.FNetBase->Fermer();
    }
    test::TEnvironnementNetBaseEssai relue;
    Ouvrir(relue);
    // Three towns from the image plus Dijon make four; after the refused write only the original
    // three are found.
    EXPECT_EQ(relue.Villes().size(), c.Reussi ? 4u : 3u);
  }
}

// Repairing opens the file, writes the base into memory and reads it back from there.
TEST_F(NetBaseFichierTest, Reparation) {
  test::TEnvironnementNetBaseEssai lue;
  lue.FNetBase->Reparer(FChemin, {}, nullptr, false, nullptr, nullptr);
  EXPECT_EQ(lue.Villes(), (std::vector<String>{u"Lyon", u"Nantes", u"Brest"}));
  EXPECT_TRUE(lue.FNetBase->EstPrete());
  // The mask 0x3F0380 covers bits 7 to 9 (0x380) and bits 16 to 21 (0x3F0000). None may remain set
  // after either of the two readings.
  EXPECT_EQ(lue.FNetBase->GetEtat() & 0x3F0380u, 0u);
  // One event for reading the file and one for reading back from memory, which shows that the
  // second pass took place.
  EXPECT_EQ(std::count(lue.FEvenements.begin(), lue.FEvenements.end(), evt_FinLectureBase), 2);
  EXPECT_EQ(lue.FNetBase->GetModeOuverture(), GOF_LectureEcriture);
}

// A table the file does not hold gets its initial-article step, told whether the load is real.
TEST(NetBaseTest, ArticlesInitiauxDesTablesAbsentes) {
  test::TEnvironnementNetBaseEssai source;
  const TBytes image = ImageTroisVillesNetBase(source);
  for (uint32_t flags : {3u, 0u}) {
    test::TEnvironnementNetBaseEssai lue;
    auto personnes = Creer<TArticlesInitiauxNetBaseTest>();
    auto villes = Creer<TArticlesInitiauxNetBaseTest>();
    // Handlers are attached to the table's class and must be there before the load. Persons have
    // no unit in the image, towns do.
    lue.FBaseXi->AjouterGestionnaireArticlesInitiaux(test::TXiPersonnesEssai::StaticClassType(),
                                                     Ref<IGestionnaireArticlesInitiaux>(personnes));
    lue.FBaseXi->AjouterGestionnaireArticlesInitiaux(test::TXiVillesEssai::StaticClassType(),
                                                     Ref<IGestionnaireArticlesInitiaux>(villes));
    // Flags 0 go with the file alone and 3 with the block, so both forms of the image are covered.
    lue.LireFlux(flags == 0 ? FichierSeulNetBase(image) : image, flags);
    EXPECT_EQ(personnes->FDebuts, std::vector<bool>{true});
    // The towns' unit runs the step of its own table once it is read; the base adds none.
    EXPECT_EQ(villes->FDebuts.size(), 1u);
  }
}

// Only a move to a higher version, without option 2, gives the base a new identifier: 2026.1 does,
// whereas 2025.0.7 and 2024.3 keep the old one.
TEST(NetBaseTest, ChangementDeVersion) {
  struct Cas {
    const char* Nom;
    int32_t Options;
    TypeVersion Nouvelle;
    bool NouvelIdentifiant;
  };
  const Cas cas[] = {
      {"plus recente", 0, TypeVersion{2026, 1}, true},
      {"identifiant garde", 2, TypeVersion{2026, 1}, false},
      {"meme version courte", 0, TypeVersion{2025, 0, 7}, false},
      {"plus ancienne", 0, TypeVersion{2024, 3}, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    test::TEnvironnementNetBaseEssai base(c.Options);
    base.Preparer();
    const String nom = base.FNetBase->GetNom();
    base.FEvenements.clear();
    base.FNetBase->SetVersionFichier(c.Nouvelle, false);
    // The version is taken in every case, even when it is older; only the identifier depends on
    // the comparison.
    EXPECT_EQ(base.FNetBase->VersionBase(), c.Nouvelle);
    EXPECT_EQ(base.FNetBase->GetNom() != nom, c.NouvelIdentifiant);
    EXPECT_EQ(std::count(base.FEvenements.begin(), base.FEvenements.end(), evt_ChangementIdentifiantBase),
              c.NouvelIdentifiant ? 1 : 0);
    if (c.NouvelIdentifiant) {
      const String nouveau = base.FNetBase->GetNom();
      // A braced identifier has 32 hexadecimal digits, 4 hyphens and 2 braces, 38 characters in
      // all.
      ASSERT_EQ(nouveau.size(), 38u);
      EXPECT_EQ(nouveau, MajusculesInvariant(nouveau));
      EXPECT_EQ(nouveau.front(), u'{');
    }
  }
}

// Bit 18 (0x40000) restricts a notification to the targets the base knows. Without it, as with
// 0x1, an unknown target passes.
TEST(NetBaseTest, FiltreDesCibles) {
  test::TEnvironnementNetBaseEssai base;
  const Guid connue = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
  const Guid inconnue = Guid::Litteral("{99999999-2222-3333-4444-555555555555}");
  base.FNetBase->AjouterCible(connue);
  auto filtre = Creer<TFiltreCiblesCommandesModification>(true, base.FNetBase.get());
  struct Cas {
    Guid Cible;
    uint32_t Flags;
    bool Accepte;
    bool Attendu;
  };
  const Cas cas[] = {
      {connue, 0x40000, true, true},
      {inconnue, 0x40000, true, false},
      {inconnue, 0x1, true, true},
      {connue, 0x40001, false, false},
  };
  for (const Cas& c : cas) {
    // A copy, because the filter receives the answer by reference and may change it.
    bool accepte = c.Accepte;
    filtre->SurEnvoiNotification(nullptr, c.Cible, c.Flags, accepte);
    EXPECT_EQ(accepte, c.Attendu);
  }
  // Removing the image identifier must also remove the target from the base, so it is no longer
  // contained.
  filtre->SurSuppressionIdentifiantImage(connue);
  EXPECT_FALSE(base.FNetBase->ContientCible(connue));
}

TEST(NetBaseTest, EtatsEtCompteurDeForcage) {
  test::TEnvironnementNetBaseEssai base;
  base.Preparer();
  base.FNetBase->PositionnerEtat(10);
  EXPECT_TRUE(base.FNetBase->EstCopieClient());
  // A client copy shows an empty name for as long as state 10 is set; removing the state makes a
  // name visible again.
  EXPECT_EQ(base.FNetBase->GetNom(), u"");
  base.FNetBase->RetirerEtat(10);
  EXPECT_FALSE(base.FNetBase->GetNom().empty());
  base.FNetBase->DiminuerCompteurForcage();
  EXPECT_EQ(base.FNetBase->CompteurForcage(), 0);
  EXPECT_TRUE(base.FNetBase->DebuterVidage());
  // The first call starts the flush and nothing here ends it, so a second start must be refused.
  EXPECT_FALSE(base.FNetBase->DebuterVidage());
}

TEST(NetBaseTest, DestructionEnDernier) {
  // Declared before the base so that it is still alive when the destruction event arrives.
  std::vector<TypeEvenementNetBase> evenements;
  struct TEcouteDestructionNetBaseTest {
    std::vector<TypeEvenementNetBase>* Evenements;
    void SurEvenement(TNetBase&, TypeEvenementNetBase AEvenement) { Evenements->push_back(AEvenement); }
  } ecoute{&evenements};
  {
    test::TEnvironnementNetBaseEssai base;
    base.FNetBase->Evenements().Ajouter(PtrMethodeDe<&TEcouteDestructionNetBaseTest::SurEvenement>(&ecoute), false);
    // Drops the base by hand while the environment still exists, so the destruction happens at a
    // known point.
    base.FNetBase.reset();
  }
  // Calling back() on an empty vector is undefined, hence the stop here. Other events may precede;
  // only the last one is fixed.
  ASSERT_FALSE(evenements.empty());
  EXPECT_EQ(evenements.back(), evt_DestructionBase);
}

}  // namespace orv
