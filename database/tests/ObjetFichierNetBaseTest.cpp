/*
 * Exercises the on-disk life of a base file: path rules, opening and locking, full saves, command
 * sections appended behind a save, their replay on reading, copies and archives. The fixture holds
 * a base with two units and a temporary folder; a test saves that base, often reads the bytes back
 * into a second base, and compares raw bytes, replayed lists and results. A refusal shows either
 * as a non-null IResultat or as an exception, and the tests distinguish the two. For crashes and
 * lock conflicts the writer runs in a child process, and the parent then examines the same file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "database/base/ExceptionsNet.h"
#include "database/file/FichierNetBase.h"
#include "database/file/FournisseurFluxLecture.h"
#include "database/tests/essai/BaseFichierNetBaseEssai.h"
#include "foundation/archive/KBZipper.h"
#include "tests/support/AttendreException.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {

namespace {

namespace fs = std::filesystem;
using test::TBaseFichierNetBaseEssai;

// A command list: its texts behind a marker byte, in the command-file format.
class TListeCommandesObjetFichierNetBase : public TObjetSerialisable, public IFSFichierCommandes {
  ORV_CLASSE(TListeCommandesObjetFichierNetBase, TObjetSerialisable, IFSFichierCommandes)
public:
  explicit TListeCommandesObjetFichierNetBase(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  void SerialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    // The marker lets the reader detect that it is not at the start of a list: any other byte
    // throws in DeserialiserFichierCommandes instead of yielding a wrong text.
    AFormateur.WriteByte(0xC1);
    AFormateur.WriteString(FTexte);
  }
  void DeserialiserFichierCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    if (AFormateur.ReadByte() != 0xC1) throw Exception(u"marqueur");
    FTexte = AFormateur.ReadString();
  }
  String FTexte;
};

// The texts of the command lists the base replayed, in order.
std::vector<String> ListesRejoueesObjetFichierNetBase(const TBaseFichierNetBaseEssai& ABase) {
  std::vector<String> textes;
  // Entries of another class are skipped, so the result can be shorter than FListesRejouees.
  for (const Ref<IInterface>& l : ABase.FListesRejouees)
    if (auto* liste = dynamic_cast<TListeCommandesObjetFichierNetBase*>(l.get())) textes.push_back(liste->FTexte);
  return textes;
}

// One "CMD" section holding a list of that text, as the command reader hands it to the file.
TypeCommandeSerialisee CommandeObjetFichierNetBase(const String& ATexte, bool ADansFichier = true) {
  // A separate test file does the serialising, so the result is a complete section with its tag
  // and size. Tests can therefore append these bytes to a saved image and compare whole files.
  test::TFichierNetBaseEssai fichier;
  auto liste = Creer<TListeCommandesObjetFichierNetBase>(true);
  liste->FTexte = ATexte;
  fichier.Formateur()->EcrireCommandes(liste->CommeIInterface());
  TypeCommandeSerialisee commande;
  commande.Flux = fichier.Octets();
  // This action decides whether EcrireCommandes puts the section on disk. Without it the command
  // still carries the client action, which is how the tests build a command that must leave the
  // file's bytes alone.
  if (ADansFichier) commande.Actions.Inclure(ACS_EcritureDansFichier);
  commande.Actions.Inclure(ACS_DiffusionClient);
  return commande;
}

// The exit status of a child, -1 when it did not exit by itself.
int StatutObjetFichierNetBase(pid_t APid) {
  int etat = 0;
  waitpid(APid, &etat, 0);
  // A child ended by a signal gives -1, which the SIGKILL test expects; the other callers look for
  // exit code 0.
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// Fixture rebuilt for every test, with its own base and folder. The units are added in the order
// VILLES, NOTES, and tests rely on it when they index FNetDonnees: 0 is VILLES, 1 is NOTES.
class ObjetFichierNetBaseTest : public testing::Test {
protected:
  void SetUp() override {
    // Runs before every test of the process, so the declaration has to tolerate being repeated.
    DeclarerClasseSerialisable<TListeCommandesObjetFichierNetBase>();
    FBase.AjouterNetDonnee(u"VILLES", u"Lyon");
    FBase.AjouterNetDonnee(u"NOTES", u"12");
    FChemin = FDossier.Sous("base.essai");
  }

  // A file object of the base at the folder's "base.essai".
  std::unique_ptr<TFichierNetBase> Fichier(TBaseFichierNetBaseEssai& ABase) {
    // The base is a parameter because many tests read the same path through a second base, whose
    // contents can then only come from the file.
    auto fichier = ABase.CreerFichier();
    fichier->SetChemin(FChemin, false);
    return fichier;
  }
  // The base saved into a new file, left open.
  std::unique_ptr<TFichierNetBase> Enregistrer() {
    auto fichier = Fichier(FBase);
    EXPECT_FALSE(fichier->Creer(GOF_LectureEcriture));
    // A complete save of the base as it stands in memory. Callers that ignore the returned object
    // destroy it at once, which closes the file and lets another writer open it.
    fichier->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
    return fichier;
  }
  // Reads the file by its path, independently of any open file object, so it shows what has really
  // reached the file.
  TBytes Octets() { return test::LireFichier(FDossier / "base.essai"); }

  TBaseFichierNetBaseEssai FBase;
  test::DossierTemporaire FDossier;
  String FChemin;
};

TEST_F(ObjetFichierNetBaseTest, LeCheminPrendLExtensionDuFichier) {
  struct Cas {
    const char16_t* Chemin;
    bool PrendreExtension;
    const char16_t* Attendu;
    const char16_t* Extension;
  } cas[] = {
      {u"/d/base.txt", false, u"/d/base.essai", u".essai"},
      {u"/d/base.txt", true, u"/d/base.txt", u".txt"},
      {u"/d/base", true, u"/d/base.essai", u".essai"},
      {u"", true, u"/d/avant.essai", u".essai"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Chemin));
    auto fichier = FBase.CreerFichier();
    // A first path is set so that the empty case has something to fall back on: with u"" the path
    // stays /d/avant.essai.
    fichier->SetChemin(u"/d/avant", false);
    // With false the path's extension gives way to the base's, so /d/base.txt becomes
    // /d/base.essai. With true the path's own extension is adopted, and .essai is added only where
    // the path has none.
    fichier->SetChemin(c.Chemin, c.PrendreExtension);
    EXPECT_EQ(fichier->GetChemin(), c.Attendu);
    EXPECT_EQ(fichier->GetExtension(), c.Extension);
  }
  auto fichier = FBase.CreerFichier();
  fichier->SetChemin(u"/d/base.essai", false);
  // Changing the extension also rewrites the path already set.
  fichier->SetExtension(u".profils");
  EXPECT_EQ(fichier->GetChemin(), u"/d/base.profils");
}

TEST_F(ObjetFichierNetBaseTest, OuvertureEtReouverture) {
  auto fichier = Fichier(FBase);
  // Opening a missing file is an ordinary refusal: it comes back as a result, and the object stays
  // invalid.
  Ref<IResultat> absent = fichier->Ouvrir(GOF_LectureEcriture, false);
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->GetMessage(), u"Le fichier " + FChemin + u" n'existe pas");
  EXPECT_FALSE(fichier->EstValide());
  // With false, Reouvrir does not try to open an invalid file but throws; the calls with true
  // below show the other behaviour.
  test::AttendreException<EExceptionEcritureFichier>([&] { fichier->Reouvrir(false); }, u"Fichier ouvert invalide");

  fichier = Enregistrer();
  TFichierReseau* ouvert = fichier->GetFichierOuvert();
  fichier->Reouvrir(true);
  // The same pointer shows that reopening a file that is still valid keeps its handle instead of
  // closing it and opening another.
  EXPECT_EQ(fichier->GetFichierOuvert(), ouvert);
  EXPECT_TRUE(fichier->EstValide());
  EXPECT_EQ(fichier->GetTaille(), static_cast<int64_t>(Octets().size()));
  fichier->Fermer();
  // The size remains available after closing, when no handle is left to ask.
  EXPECT_EQ(fichier->GetTaille(), static_cast<int64_t>(Octets().size()));
  // Closed and invalid: reopened with the base's mode.
  fichier->Reouvrir(true);
  EXPECT_TRUE(fichier->EstValide());
}

TEST_F(ObjetFichierNetBaseTest, UneBaseEcriteSeRelit) {
  Enregistrer();
  const TBytes ecrits = Octets();
  // Over an open file that is a stream in memory, the same bytes are written in place.
  TBytesStream memoire(TBytes{1, 2, 3});
  auto enMemoire = FBase.CreerFichier();
  enMemoire->SetFichierOuvert(CreerPossede<TFichierReseau>(&memoire, false));
  enMemoire->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
  EXPECT_EQ(memoire.Bytes(), ecrits);
  TBaseFichierNetBaseEssai relue;
  // The units start empty, so Lyon and 12 can only have come from the file.
  relue.AjouterNetDonnee(u"VILLES", u"");
  relue.AjouterNetDonnee(u"NOTES", u"");
  relue.GetInfosNetBase()->PositionnerEtat(7);
  auto fichier = Fichier(relue);
  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureSeule, false));
  EXPECT_FALSE(fichier->Lire(0, nullptr, nullptr));
  EXPECT_EQ(relue.FInterne->FNetDonnees[0]->FTexte, u"Lyon");
  EXPECT_EQ(relue.FInterne->FNetDonnees[1]->FTexte, u"12");
  EXPECT_EQ(relue.FProduit, PKB_OV);
  EXPECT_EQ(relue.FFinsLectureParametres, 1);
  // The translator is there for the read only.
  EXPECT_EQ(relue.FTraducteurs, (std::vector<bool>{true, false}));
  EXPECT_EQ(Octets(), ecrits);
}

TEST_F(ObjetFichierNetBaseTest, LecturesRefusees) {
  // Another kind of file; a base file whose header is cut.
  test::EcrireFichier(FDossier / "base.essai", "zz");
  auto fichier = Fichier(FBase);
  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureSeule, false));
  // This refusal comes before the translator is installed: after two failed reads, the list
  // checked at the end of the test holds a single true, false pair.
  test::AttendreException<EExceptionFormatFichierInconnu>([&] { fichier->Lire(0, nullptr, nullptr); },
                                                          u"TNetFichier.Lire : Format de fichier inconnu");
  fichier->Fermer();
  // These bytes get past the format check, since the failure expected here is a read error and no
  // longer an unknown format.
  test::EcrireFichier(FDossier / "base.essai", test::Hex("34 12 01 06 04"));
  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureSeule, false));
  test::AttendreException<EExceptionLectureFichier>([&] { fichier->Lire(0, nullptr, nullptr); },
                                                    u"TNetFichier.Lire : Erreur de lecture " + FChemin);
  // The translator is removed after a failed read too.
  EXPECT_EQ(FBase.FTraducteurs, (std::vector<bool>{true, false}));
}

TEST_F(ObjetFichierNetBaseTest, CommandesAjouteesEnFin) {
  auto fichier = Fichier(FBase);
  fichier->Creer(GOF_LectureEcriture);
  fichier->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
  const TBytes sauve = Octets();
  fichier->Fermer();

  // Appending needs an open file. After Fermer the call throws, and the comparison that follows
  // shows that nothing was added.
  test::AttendreException<EExceptionEcritureFichier>(
      [&] { fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"un")}); },
      u"TNetFichier.EcrireCommandes : Erreur sur écriture commandes " + FChemin);
  EXPECT_EQ(Octets(), sauve);

  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, false));
  // This command is not meant for the file, so the bytes stay equal to the save, yet the file
  // object counts it as a pending write until Vider is called.
  fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"diffusée", false)});
  EXPECT_TRUE(fichier->AEcrituresNonVidees());
  EXPECT_EQ(Octets(), sauve);
  fichier->Vider();
  EXPECT_FALSE(fichier->AEcrituresNonVidees());

  const TypeCommandeSerialisee un = CommandeObjetFichierNetBase(u"un");
  const TypeCommandeSerialisee deux = CommandeObjetFichierNetBase(u"deux");
  // The middle command is filtered out and the other two keep their order, so the expected file is
  // the save followed directly by the bytes of un and deux, with nothing between them.
  fichier->EcrireCommandes({un, CommandeObjetFichierNetBase(u"non", false), deux});
  TBytes attendu = sauve;
  attendu.insert(attendu.end(), un.Flux.begin(), un.Flux.end());
  attendu.insert(attendu.end(), deux.Flux.begin(), deux.Flux.end());
  EXPECT_EQ(Octets(), attendu);

  // Read back: replayed in order, state bit 14 set.
  TBaseFichierNetBaseEssai relue;
  auto lecteur = Fichier(relue);
  fichier->Fermer();
  ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
  lecteur->Lire(0, nullptr, nullptr);
  EXPECT_EQ(ListesRejoueesObjetFichierNetBase(relue), (std::vector<String>{u"un", u"deux"}));
  EXPECT_TRUE(relue.GetInfosNetBase()->GetEtat() & (1u << 14));

  // A save leaves no command section.
  lecteur->Fermer();
  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, false));
  // FBase has not changed since the first save, so writing it again must give the same bytes, with
  // both appended sections gone.
  fichier->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
  EXPECT_EQ(Octets(), sauve);
}

TEST_F(ObjetFichierNetBaseTest, SansClasseDEcritureLeFichierResteIntact) {
  // Takes the usual census of formatter classes and then clears the write class, leaving a list
  // that can read but has nothing to write with.
  class TListeLectureSeuleObjetFichierNetBase : public test::TListeNetFormatterClassEssai {
  public:
    using TListeNetFormatterClassEssai::TListeNetFormatterClassEssai;

  protected:
    void Recenser() override {
      TListeNetFormatterClassEssai::Recenser();
      FClasseEcriture = nullptr;
    }
  };
  auto fichier = Enregistrer();
  const TBytes sauve = Octets();
  // The base now differs from the file, so a save that went through by mistake would show in the
  // byte comparison.
  FBase.FInterne->FNetDonnees[0]->FTexte = u"Paris";
  FBase.FListe = Creer<TListeLectureSeuleObjetFichierNetBase>(true, Ref<IInterface>());
  auto sansEcriture = Fichier(FBase);
  // The first file object still holds the base open for writing and has to go before the second
  // can open it in the same mode.
  fichier.reset();
  ASSERT_FALSE(sansEcriture->Ouvrir(GOF_LectureEcriture, false));
  // The lack of a write class is reported as a result, not thrown, and must be found before the
  // existing file is touched.
  Ref<IResultat> resultat = sansEcriture->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
  ASSERT_TRUE(resultat);
  EXPECT_EQ(resultat->GetMessage(), u"TNetFichier.Ecrire : Aucune classe d'écriture trouvée");
  EXPECT_EQ(Octets(), sauve);
  EXPECT_EQ(sansEcriture->GetClasseEcritureInfo(), 0);
}

// The swap happens only when both names are found. VILLES with NOTES gives NOTES, VILLES; an
// unknown name, whether first or second, leaves the order as it was.
TEST_F(ObjetFichierNetBaseTest, PermutationDesUnites) {
  struct Cas {
    const char16_t* Nom1;
    const char16_t* Nom2;
    std::vector<String> Ordre;
  } cas[] = {
      {u"VILLES", u"NOTES", {u"NOTES", u"VILLES"}},
      {u"NOTES", u"INCONNUE", {u"VILLES", u"NOTES"}},
      {u"INCONNUE", u"VILLES", {u"VILLES", u"NOTES"}},
  };
  for (const Cas& c : cas) {
    // A new file object for each case starts again from the base's order, so one swap does not
    // influence the next case.
    auto fichier = FBase.CreerFichier();
    fichier->PermuterNetDonnees(c.Nom1, c.Nom2);
    std::vector<String> ordre;
    for (TCustomNetDonnee* d : fichier->NetDonnees()) ordre.push_back(d->Nom());
    EXPECT_EQ(ordre, c.Ordre) << UTF8Encode(c.Nom1) << " " << UTF8Encode(c.Nom2);
  }
  // A unit destroyed leaves the list.
  auto fichier = FBase.CreerFichier();
  // Destroys NOTES while the file object already exists. The object lists its units by raw
  // pointer, so an entry left behind would dangle.
  FBase.FInterne->FNetDonnees.pop_back();
  ASSERT_EQ(fichier->NetDonnees().size(), 1u);
  EXPECT_EQ(fichier->NetDonnees()[0]->Nom(), u"VILLES");
}

// The generator's file with two command sections, read through a copy of the locked file and from
// an agglomerated block.
TEST_F(ObjetFichierNetBaseTest, FournisseursDeFluxDeLecture) {
  // Gives two lowercase digits per byte, high half first: 0xC1 becomes "c1", since 0xC1 >> 4 is 12
  // and 0xC1 & 15 is 1.
  auto hex = [](const TBytes& AOctets) {
    static const char kChiffres[] = "0123456789abcdef";
    std::string texte;
    for (uint8_t o : AOctets) {
      texte += kChiffres[o >> 4];
      texte += kChiffres[o & 15];
    }
    return texte;
  };
  // The content of a section: what follows the tag and the size.
  auto contenu = [](const TBytes& ASection) { return TBytes(ASection.begin() + 11, ASection.end()); };
  std::string sortie;
  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  // The file is built by a separate Python program, so these reads do not depend on this library's
  // own save code.
  ASSERT_EQ(test::Executer({"/usr/bin/python3", test::CheminDonneesEssai("/tests/fixtures/generer_netbase.py"),
                            "fichier", "6", "--unite", "VILLES=Nantes", "--unite", "NOTES=15", "--commande",
                            hex(contenu(CommandeObjetFichierNetBase(u"un").Flux)), "--commande",
                            hex(contenu(CommandeObjetFichierNetBase(u"deux").Flux))},
                           &sortie),
            0);
  TBytes genere;
  // Turns the printed digits back into bytes, two at a time, up to the end of the line: "c1" gives
  // 193. The i + 1 bound keeps substr from taking half a pair.
  for (size_t i = 0; i + 1 < sortie.size() && sortie[i] != '\n'; i += 2)
    genere.push_back(static_cast<uint8_t>(std::stoi(sortie.substr(i, 2), nullptr, 16)));
  test::EcrireFichier(FDossier / "base.essai", genere);

  struct Resultat {
    std::vector<String> Textes;
    std::vector<String> Listes;
    bool Etat14;
  };
  // Runs one read through a provider. Installer must come before Lire, since it supplies the
  // stream to read, and Retirer gives the file object its former state back.
  auto lire = [&](IFournisseurFluxLecture& AFournisseur, TFichierNetBase& AFichier, TBaseFichierNetBaseEssai& ABase) {
    AFournisseur.Installer(AFichier);
    AFichier.Lire(0, nullptr, nullptr);
    AFournisseur.Retirer(AFichier);
    return Resultat{{ABase.FInterne->FNetDonnees[0]->FTexte, ABase.FInterne->FNetDonnees[1]->FTexte},
                    ListesRejoueesObjetFichierNetBase(ABase),
                    (ABase.GetInfosNetBase()->GetEtat() & (1u << 14)) != 0};
  };

  TBaseFichierNetBaseEssai verrouillee;
  verrouillee.AjouterNetDonnee(u"VILLES", u"");
  verrouillee.AjouterNetDonnee(u"NOTES", u"");
  auto fichier = Fichier(verrouillee);
  auto copie = Creer<TFournisseurFluxLectureFichiersVerrouilles>(true);
  // This provider copies a file that its owner already holds open, so installing it on a file
  // object not yet opened is refused.
  test::AttendreException<EExceptionLectureFichier>([&] { copie->Installer(*fichier); },
                                                    u"Fichier " + FChemin + u" non verrouillé");
  ASSERT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, false));
  TFichierReseau* ouvert = fichier->GetFichierOuvert();
  const Resultat parCopie = lire(*copie, *fichier, verrouillee);
  // Once the provider is removed, the file object has its original handle back, not the one of the
  // copy.
  EXPECT_EQ(fichier->GetFichierOuvert(), ouvert);
  EXPECT_EQ(parCopie.Textes, (std::vector<String>{u"Nantes", u"15"}));
  EXPECT_EQ(parCopie.Listes, (std::vector<String>{u"un", u"deux"}));
  EXPECT_TRUE(parCopie.Etat14);

  // The same file as a block (UInt32 size first) inside another stream.
  TBytesStream bloc;
  TBinaryFormatter binaire(&TEncoding::UTF8(), &bloc, false);
  IFormatter& formateur = static_cast<IBinaryFormatter&>(binaire);
  // The strings before and after the block act as guards: if the provider consumed too few or too
  // many bytes, the later ReadString would not return the second one.
  formateur.WriteString(u"avant");
  fichier->EcrireDans(formateur, true);
  formateur.WriteString(u"après");
  bloc.SetPosition(0);
  EXPECT_EQ(formateur.ReadString(), u"avant");
  TBaseFichierNetBaseEssai agglomeree;
  agglomeree.AjouterNetDonnee(u"VILLES", u"");
  agglomeree.AjouterNetDonnee(u"NOTES", u"");
  // This file object has neither path nor open file; everything it reads comes from the provider,
  // and it must still have no open file afterwards.
  auto sansFichier = agglomeree.CreerFichier();
  auto fournisseur = Creer<TFournisseurFluxLectureFluxAgglomere>(true, &formateur);
  const Resultat parBloc = lire(*fournisseur, *sansFichier, agglomeree);
  EXPECT_EQ(parBloc.Textes, parCopie.Textes);
  EXPECT_EQ(parBloc.Listes, parCopie.Listes);
  EXPECT_EQ(formateur.ReadString(), u"après");
  EXPECT_FALSE(sansFichier->GetFichierOuvert());

  // A size beyond the bytes left is refused before anything is allocated.
  TBytesStream faux(TBytes{0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  TBinaryFormatter formateurFaux(&TEncoding::UTF8(), &faux, false);
  auto trompeur = Creer<TFournisseurFluxLectureFluxAgglomere>(true, &static_cast<IBinaryFormatter&>(formateurFaux));
  EXPECT_THROW(trompeur->Installer(*sansFichier), EExceptionLectureStream);

  // Raw bytes in memory, read where they are.
  TBytesStream brut(test::LireFichier(FDossier / "base.essai"));
  TBaseFichierNetBaseEssai memoire;
  memoire.AjouterNetDonnee(u"VILLES", u"");
  memoire.AjouterNetDonnee(u"NOTES", u"");
  auto fichierMemoire = memoire.CreerFichier();
  auto direct = Creer<TFournisseurFluxLectureFluxMemoireBrut>(true, &brut);
  EXPECT_EQ(lire(*direct, *fichierMemoire, memoire).Listes, parCopie.Listes);
}

TEST_F(ObjetFichierNetBaseTest, CommandesDUneVersionAnterieure) {
  auto fichier = Enregistrer();
  fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"un")});
  fichier->Fermer();
  for (const bool accepte : {false, true}) {
    SCOPED_TRACE(accepte);
    TBaseFichierNetBaseEssai relue;
    // The file was saved by FBase, which keeps its own version, so giving the reader another one
    // makes the read a conversion. FAccepteCommandesSurConversion then decides whether the
    // commands are replayed or the read throws.
    relue.FInterne->FVersion = {2025, 1, 0};
    relue.FAccepteCommandesSurConversion = accepte;
    auto lecteur = Fichier(relue);
    ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
    if (accepte)
      EXPECT_NO_THROW(lecteur->Lire(0, nullptr, nullptr));
    else
      EXPECT_THROW(lecteur->Lire(0, nullptr, nullptr), EExceptionLectureCommandesSurConversion);
    // A refused read must leave no trace: no list replayed and bit 14 still clear.
    EXPECT_EQ(ListesRejoueesObjetFichierNetBase(relue).size(), accepte ? 1u : 0u);
    EXPECT_EQ((relue.GetInfosNetBase()->GetEtat() & (1u << 14)) != 0, accepte);
  }
}

TEST_F(ObjetFichierNetBaseTest, UnAjoutInterrompuNeFaitPerdreQueLuiMeme) {
  auto fichier = Enregistrer();
  fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"un")});
  fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"deux")});
  fichier->Fermer();
  const TBytes complet = Octets();
  // Serialising the same text again gives the length of the last section, which lets the test cut
  // at a chosen place inside it.
  const size_t dernier = CommandeObjetFichierNetBase(u"deux").Flux.size();
  // Cut in the tag, in the size, in the content; then a size that claims more than the file.
  for (const size_t reste : {size_t{3}, size_t{9}, dernier - 1}) {
    SCOPED_TRACE(reste);
    // Keeps the first reste bytes of the last section. With reste at 3, dernier - 3 bytes are
    // removed; with dernier - 1, a single byte is missing.
    TBytes coupe(complet.begin(), complet.end() - static_cast<ptrdiff_t>(dernier - reste));
    test::EcrireFichier(FDossier / "base.essai", coupe);
    TBaseFichierNetBaseEssai relue;
    auto lecteur = Fichier(relue);
    ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
    EXPECT_NO_THROW(lecteur->Lire(0, nullptr, nullptr));
    EXPECT_EQ(ListesRejoueesObjetFichierNetBase(relue), (std::vector<String>{u"un"}));
  }
  // A damaged section that is not cut by the end of the file is still an error.
  TBytes abime = complet;
  // Index size - dernier + 11 is the first content byte of the last section. XOR with 0xFF changes
  // it whatever its value, while tag, size and length stay intact, so the section is complete but
  // wrong.
  abime[abime.size() - dernier + 11] ^= 0xFF;
  test::EcrireFichier(FDossier / "base.essai", abime);
  TBaseFichierNetBaseEssai relue;
  auto lecteur = Fichier(relue);
  ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
  EXPECT_THROW(lecteur->Lire(0, nullptr, nullptr), EExceptionLectureFichier);
}

// The last append cut at every length, by a crash during it (the file-size limit kills the writer
// at that length) or afterwards (the file cut, as an append interrupted before appends were made
// all or nothing left it); then the next writer commits one more list. Every base opens, holds
// either none or both of the two lists of the cut append (both exactly when the append was
// acknowledged; a cut file, made with no such guarantee, may hold the first), and holds the list
// committed after.
TEST_F(ObjetFichierNetBaseTest, UnAjoutCoupeAChaqueLongueurPuisUnAutre) {
  {
    // The inner block closes this writer before the loop, in which children and later writers open
    // the same path.
    auto fichier = Enregistrer();
    fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"un")});
  }
  const TBytes avant = Octets();
  const TypeCommandeSerialisee deux = CommandeObjetFichierNetBase(u"deux");
  const TypeCommandeSerialisee trois = CommandeObjetFichierNetBase(u"trois");
  const TypeCommandeSerialisee quatre = CommandeObjetFichierNetBase(u"quatre");
  const size_t longueur = deux.Flux.size() + trois.Flux.size();
  TBytes complet = avant;
  complet.insert(complet.end(), deux.Flux.begin(), deux.Flux.end());
  complet.insert(complet.end(), trois.Flux.begin(), trois.Flux.end());

  // The lists a base opened in AMode replays; AApres then runs on its file.
  auto relire = [&](TypeModeOuvertureFichier AMode, Ref<IResultat>* AResultat = nullptr,
                    const std::function<void(TFichierNetBase&)>& AApres = nullptr) {
    // A fresh base for every call, so the lists returned are those this one read replayed and none
    // from an earlier cut.
    TBaseFichierNetBaseEssai relue;
    relue.AjouterNetDonnee(u"VILLES", u"");
    relue.AjouterNetDonnee(u"NOTES", u"");
    auto lecteur = Fichier(relue);
    EXPECT_FALSE(lecteur->Ouvrir(AMode, false));
    Ref<IResultat> resultat;
    EXPECT_NO_THROW(resultat = lecteur->Lire(0, nullptr, nullptr));
    if (AResultat) *AResultat = resultat;
    // Runs after Lire because the read finds where the last whole section ends, and a writer's
    // append has to start there.
    if (AApres) AApres(*lecteur);
    return ListesRejoueesObjetFichierNetBase(relue);
  };
  // The three outcomes a reader may see: nothing of the cut append, both of its lists, or the
  // first one alone, which is accepted just for files cut afterwards.
  const std::vector<String> sans{u"un"}, avec{u"un", u"deux", u"trois"}, moitie{u"un", u"deux"};
  int acquittes = 0;
  for (const bool pendant : {true, false}) {
    for (size_t coupe = 0; coupe <= longueur; ++coupe) {
      SCOPED_TRACE(testing::Message() << (pendant ? "pendant l'ajout " : "après l'ajout ") << coupe);
      bool acquitte = false;
      if (pendant) {
        test::EcrireFichier(FDossier / "base.essai", avant);
        const pid_t pid = fork();
        if (pid == 0) {
          rlimit sansCore{0, 0};
          setrlimit(RLIMIT_CORE, &sansCore);
          // The default action is needed so that passing the limit kills the child in the middle
          // of its write, as a crash would. With the signal ignored, the write would merely fail.
          signal(SIGXFSZ, SIG_DFL);
          auto fichier = Fichier(FBase);
          // The limit is set after opening, so it can only affect the append. The child leaves
          // through _exit on each path, so it does not run the destructors of the fixture it
          // shares by fork.
          if (fichier->Ouvrir(GOF_LectureEcriture, false)) _exit(2);
          // The limit is an absolute file size: the bytes already there plus coupe. At coupe 0 the
          // append cannot add a byte; at coupe equal to longueur it just fits.
          rlimit limite{static_cast<rlim_t>(avant.size() + coupe), RLIM_INFINITY};
          setrlimit(RLIMIT_FSIZE, &limite);
          try {
            fichier->EcrireCommandes({deux, trois});
          } catch (...) {
            // An exception is neither an acknowledgement nor a crash; code 3 makes the parent's
            // assertion fail.
            _exit(3);
          }
          _exit(0);
        }
        int etat = 0;
        waitpid(pid, &etat, 0);
        // Exited: acknowledged; killed by the limit: a crash at that length.
        ASSERT_TRUE(WIFEXITED(etat) ? WEXITSTATUS(etat) == 0 : WTERMSIG(etat) == SIGXFSZ);
        acquitte = WIFEXITED(etat);
        acquittes += acquitte;
      } else {
        test::EcrireFichier(FDossier / "base.essai",
                            TBytes(complet.begin(), complet.begin() + static_cast<ptrdiff_t>(avant.size() + coupe)));
        // No writer is involved here, so the append counts as acknowledged only when it was not
        // shortened at all.
        acquitte = coupe == longueur;
      }
      // A reader that may not write leaves the file as it is.
      const TBytes coupeSurDisque = Octets();
      Ref<IResultat> resultat;
      const std::vector<String> lues = relire(GOF_LectureSeule, &resultat);
      EXPECT_EQ(Octets(), coupeSurDisque);
      if (acquitte)
        EXPECT_EQ(lues, avec);
      else if (pendant)
        EXPECT_EQ(lues, sans);
      else
        EXPECT_TRUE(lues == sans || lues == moitie);
      // What lay behind the last whole section is told in the read's result.
      const size_t entier = avant.size() + (lues == avec ? longueur : lues == moitie ? deux.Flux.size() : 0);
      if (coupeSurDisque.size() > entier) {
        ASSERT_TRUE(resultat);
        EXPECT_NE(ConcatenerResultats(resultat).find(u"fin de fichier illisible ignorée"), String::npos);
      }

      // The next writer reads it, cuts what follows the last whole section, and commits: its list
      // follows the lists read, where every reader finds it.
      EXPECT_EQ(relire(GOF_LectureEcriture, nullptr,
                       [&](TFichierNetBase& AEcrivain) { AEcrivain.EcrireCommandes({quatre}); }),
                lues);
      // The tail has to be removed before the append: left in place, it would stand between the
      // last whole section and quatre, and readers would stop there.
      TBytes attendu(coupeSurDisque.begin(), coupeSurDisque.begin() + static_cast<ptrdiff_t>(entier));
      attendu.insert(attendu.end(), quatre.Flux.begin(), quatre.Flux.end());
      EXPECT_EQ(Octets(), attendu);
    }
  }
  // The limit at the very end lets the append through.
  EXPECT_GE(acquittes, 1);
}

// A write stopped short by the file-size limit (its signal ignored) fails, is cut away, and the
// next commit lands where the base's readers find it.
TEST_F(ObjetFichierNetBaseTest, UneEcritureCourteEstCoupee) {
  Enregistrer();
  const pid_t pid = fork();
  if (pid == 0) {
    // Ignoring the signal turns the limit into a failed or short write, so the child lives on and
    // the code's own recovery is tested.
    signal(SIGXFSZ, SIG_IGN);
    auto fichier = Fichier(FBase);
    if (fichier->Ouvrir(GOF_LectureEcriture, false)) _exit(2);
    fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"un")});
    // Leaves room for 20 bytes, while two sections need 22 for their tags and sizes alone, so the
    // append cannot fit. The hard limit stays infinite so that the soft one can be raised again
    // below.
    rlimit limite{static_cast<rlim_t>(fichier->GetTaille() + 20), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limite);
    try {
      fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"perdue"), CommandeObjetFichierNetBase(u"aussi")});
      _exit(3);
    } catch (const EExceptionEcritureFichier&) {
    }
    limite.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limite);
    // Uses the same file object as the failed append, so it shows that the object remains usable
    // and appends behind un.
    fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"deux")});
    _exit(0);
  }
  ASSERT_EQ(StatutObjetFichierNetBase(pid), 0);
  TBaseFichierNetBaseEssai relue;
  relue.AjouterNetDonnee(u"VILLES", u"");
  relue.AjouterNetDonnee(u"NOTES", u"");
  auto lecteur = Fichier(relue);
  ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
  // A null result also means that no unreadable tail was reported, so the partial write is really
  // gone.
  EXPECT_FALSE(lecteur->Lire(0, nullptr, nullptr));
  EXPECT_EQ(ListesRejoueesObjetFichierNetBase(relue), (std::vector<String>{u"un", u"deux"}));
}

// A second program that could only open the base for reading beside its writer may not save it nor
// copy over it; the writer's next commit survives.
TEST_F(ObjetFichierNetBaseTest, UnLecteurNeRemplacePasLaBaseDeLEcrivain) {
  Enregistrer();
  // The writer lives in another process and keeps the base open until Liberer is called. If its
  // opening fails it returns without holding.
  test::ProcessusTenant ecrivain([&](const std::function<void()>& ATenirJusquAuBout) {
    auto fichier = Fichier(FBase);
    if (fichier->Ouvrir(GOF_LectureEcriture, false)) return;
    ATenirJusquAuBout();
    // Committed after the parent's attempts. Had the path been given another file meanwhile, this
    // list would go into the old one and be missing from the final read.
    fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"de l'écrivain")});
  });
  ASSERT_TRUE(ecrivain.Tient());

  TBaseFichierNetBaseEssai lecteurBase;
  lecteurBase.AjouterNetDonnee(u"VILLES", u"Paris");
  lecteurBase.AjouterNetDonnee(u"NOTES", u"20");
  lecteurBase.FModeOuverture = GOF_LectureSeule;
  auto lecteur = Fichier(lecteurBase);
  // Writing is refused while the other process holds the base, but reading is allowed; the file
  // object ends up with a read-only handle.
  ASSERT_TRUE(lecteur->Ouvrir(GOF_LectureEcriture, false));
  ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
  const TBytes avant = Octets();
  try {
    lecteur->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
    ADD_FAILURE() << "enregistrement accepté";
  } catch (const EExceptionEcritureFichierPhysique& e) {
    // The reason sits inside a chain of results, so the whole chain is joined before searching it.
    EXPECT_NE(ConcatenerResultats(e.Resultat()).find(u"est ouvert en lecture seule ou sans son verrou"), String::npos);
  }
  EXPECT_TRUE(lecteur->Copier(FChemin, false));
  // PreparerCible empties an existing target when it succeeds, as CopieEtArchive shows, so it must
  // be refused here as well.
  EXPECT_TRUE(lecteur->PreparerCible(FChemin));
  EXPECT_EQ(Octets(), avant);

  EXPECT_EQ(ecrivain.Liberer(), 0);
  lecteur->Fermer();
  TBaseFichierNetBaseEssai relue;
  relue.AjouterNetDonnee(u"VILLES", u"");
  relue.AjouterNetDonnee(u"NOTES", u"");
  auto relecteur = Fichier(relue);
  ASSERT_FALSE(relecteur->Ouvrir(GOF_LectureSeule, false));
  relecteur->Lire(0, nullptr, nullptr);
  EXPECT_EQ(ListesRejoueesObjetFichierNetBase(relue), (std::vector<String>{u"de l'écrivain"}));
  EXPECT_EQ(relue.FInterne->FNetDonnees[0]->FTexte, u"Lyon");
}

// The new content of a save a crash interrupted is removed by the next opener for writing only.
TEST_F(ObjetFichierNetBaseTest, LesSauvegardesInterrompuesSontSupprimees) {
  Enregistrer();
  // A leftover's name is a dot, the base's file name, a dot and six letters or digits.
  const std::vector<std::string> restes{".base.essai.a1B2c3", ".base.essai.ZZZZZZ"};
  // Near misses that must survive: a suffix too short, another base's name, no leading dot, and
  // extra text after the suffix.
  const std::vector<std::string> autres{".base.essai.abc", ".autre.essai.a1B2c3", "base.essai.a1B2c3",
                                        ".base.essai.a1B2c3.bak"};
  for (const auto& nom : restes) test::EcrireFichier(FDossier / nom, "reste");
  for (const auto& nom : autres) test::EcrireFichier(FDossier / nom, "autre");
  auto lecteur = Fichier(FBase);
  ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureSeule, false));
  for (const auto& nom : restes) EXPECT_TRUE(fs::exists(FDossier / nom)) << nom;
  lecteur->Fermer();
  auto ecrivain = Fichier(FBase);
  ASSERT_FALSE(ecrivain->Ouvrir(GOF_LectureEcriture, false));
  for (const auto& nom : restes) EXPECT_FALSE(fs::exists(FDossier / nom)) << nom;
  for (const auto& nom : autres) EXPECT_TRUE(fs::exists(FDossier / nom)) << nom;
}

// A writer killed at random points: saves and appends in a loop, until SIGKILL. The base read
// afterwards is always whole: one of the saved versions with a prefix of its appended lists.
TEST_F(ObjetFichierNetBaseTest, UnEcrivainTueLaisseUneBaseLisible) {
  // The fixed seed repeats the same delays on every run, though where the kill lands still depends
  // on scheduling.
  std::mt19937 aleatoire(70);
  Enregistrer();
  for (int essai = 0; essai < 50; ++essai) {
    const pid_t pid = fork();
    if (pid == 0) {
      auto fichier = Fichier(FBase);
      if (fichier->Ouvrir(GOF_LectureEcriture, true)) _exit(2);
      for (int i = 0;; ++i) {
        // Works on the child's copy of FBase, so the parent's keeps Lyon. The padding goes from 0
        // to 18000 characters, making successive saves differ in length: i = 8 adds 3000.
        FBase.FInterne->FNetDonnees[0]->FTexte = u"v" + IntToStr(i) + String(static_cast<size_t>(i % 7) * 3000, u'x');
        fichier->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
        // Each save drops the earlier sections, so a file holds at most c0, c1 and c2, in that
        // order.
        for (int j = 0; j < 3; ++j) fichier->EcrireCommandes({CommandeObjetFichierNetBase(u"c" + IntToStr(j))});
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(aleatoire() % 30000));
    kill(pid, SIGKILL);
    // The child loops without end, so -1 confirms that the kill stopped it; an exit with code 2
    // would mean it could not open the base.
    ASSERT_EQ(StatutObjetFichierNetBase(pid), -1);

    TBaseFichierNetBaseEssai relue;
    relue.AjouterNetDonnee(u"VILLES", u"");
    relue.AjouterNetDonnee(u"NOTES", u"");
    auto lecteur = Fichier(relue);
    ASSERT_FALSE(lecteur->Ouvrir(GOF_LectureEcriture, false)) << essai;
    // The new content of a save the kill interrupted is gone once the base is opened for writing.
    for (const auto& e : fs::directory_iterator(FDossier.Chemin()))
      EXPECT_FALSE(e.path().filename().string().starts_with(".base.essai.")) << essai << " " << e.path();
    ASSERT_NO_THROW(lecteur->Lire(0, nullptr, nullptr)) << essai;
    const String texte = relue.FInterne->FNetDonnees[0]->FTexte;
    // Lyon remains possible when the kill comes before the first save is complete.
    EXPECT_TRUE(texte == u"Lyon" || texte.starts_with(u"v")) << essai;
    const std::vector<String> listes = ListesRejoueesObjetFichierNetBase(relue);
    const std::vector<String> prefixe{u"c0", u"c1", u"c2"};
    // Must be checked first, and stop the test on failure: std::equal below reads as many entries
    // of prefixe as listes holds.
    ASSERT_LE(listes.size(), 3u);
    EXPECT_TRUE(std::equal(listes.begin(), listes.end(), prefixe.begin())) << essai;
  }
}

// A save that the file-size limit stops half way fails after its retry and leaves the previous
// base whole.
TEST_F(ObjetFichierNetBaseTest, UneSauvegardeEnEchecLaisseLaBasePrecedente) {
  Enregistrer();
  const TBytes avant = Octets();
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    // 300000 characters cannot fit under the limit set below, which allows 4096 bytes more than
    // the present file.
    FBase.FInterne->FNetDonnees[0]->FTexte = String(300000, u'z');
    auto fichier = Fichier(FBase);
    if (fichier->Ouvrir(GOF_LectureEcriture, false)) _exit(2);
    rlimit limite{static_cast<rlim_t>(avant.size() + 4096), static_cast<rlim_t>(avant.size() + 4096)};
    setrlimit(RLIMIT_FSIZE, &limite);
    try {
      fichier->Ecrire(nullptr, 0, 0, false, false, false, nullptr, true);
    } catch (const EExceptionEcritureFichierPhysique& e) {
      // Code 0 requires the expected message at the very start of the joined results; 4 is another
      // message, 3 another exception, and 1 a save that reported no failure.
      _exit(ConcatenerResultats(e.Resultat()).find(u"TNetFichier.Ecrire : Erreur sur écriture") == 0 ? 0 : 4);
    } catch (...) {
      _exit(3);
    }
    _exit(1);
  }
  EXPECT_EQ(StatutObjetFichierNetBase(pid), 0);
  EXPECT_EQ(Octets(), avant);
  // Beside the base only its lock file may remain, so the partly written new content must have
  // been removed.
  for (const auto& e : fs::directory_iterator(FDossier.Chemin()))
    EXPECT_TRUE(e.path().filename() == "base.essai" || e.path().filename() == "base.essai.verrou") << e.path();
}

// Another process holds the base open for writing.
TEST_F(ObjetFichierNetBaseTest, UnAutreProcessusTientLaBase) {
  Enregistrer();
  test::ProcessusTenant tenant([&](const std::function<void()>& ATenirJusquAuBout) {
    auto fichier = Fichier(FBase);
    if (!fichier->Ouvrir(GOF_LectureEcriture, false)) ATenirJusquAuBout();
  });
  ASSERT_TRUE(tenant.Tient());

  auto fichier = Fichier(FBase);
  Ref<IResultat> refus = fichier->Ouvrir(GOF_LectureEcriture, false);
  ASSERT_TRUE(refus);
  EXPECT_EQ(refus->GetMessage(), u"Impossible d'ouvrir le fichier " + FChemin);
  // A writer elsewhere does not keep readers out.
  EXPECT_FALSE(fichier->Ouvrir(GOF_LectureSeule, false));
  fichier->Fermer();
  fichier->SetDelaiMaxOuverture(400);
  const auto debut = std::chrono::steady_clock::now();
  Ref<IResultat> attente = fichier->Ouvrir(GOF_LectureEcriture, true);
  // With true, Ouvrir keeps trying for the maximum delay before it gives up, so at least the 400
  // ms set above must pass. The steady clock is unaffected by changes to the system time.
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(400));
  ASSERT_TRUE(attente);
  EXPECT_EQ(attente->GetMessage(), u"Impossible d'ouvrir le fichier " + FChemin);

  EXPECT_EQ(tenant.Liberer(), 0);
  // The refusals left the object usable: once the other process has let go, the same call
  // succeeds.
  EXPECT_FALSE(fichier->Ouvrir(GOF_LectureEcriture, true));
}

TEST_F(ObjetFichierNetBaseTest, CopieEtArchive) {
  auto fichier = Enregistrer();
  const TBytes octets = Octets();
  EXPECT_FALSE(fichier->Copier(FDossier.Sous("copie.essai"), false));
  EXPECT_EQ(test::LireFichier(FDossier / "copie.essai"), octets);
  // The target's folder does not exist, so the copy fails and the result names both paths.
  Ref<IResultat> echec = fichier->Copier(FDossier.Sous("absent/copie.essai"), true);
  ASSERT_TRUE(echec);
  EXPECT_EQ(echec->GetMessage(),
            u"Impossible de copier le fichier " + FChemin + u" en " + FDossier.Sous("absent/copie.essai"));
  EXPECT_FALSE(fichier->PreparerCible(FDossier.Sous("copie.essai")));
  // The copy made above had contents; preparing it as a target leaves it existing but empty.
  EXPECT_TRUE(test::LireFichier(FDossier / "copie.essai").empty());

  TMemoryStream archive;
  {
    auto zip = Creer<TKBZipper>(true);
    zip->OuvrirFlux(&archive);
    EXPECT_TRUE(fichier->ArchiverDans(*zip, nullptr, 0, 0, u"sauvegarde/base.essai"));
    // The archive has to be closed before it is read, since a zip's directory is written at its
    // end.
    zip->Fermer();
  }
  auto unzip = Creer<TKBUnZipper>(true);
  unzip->OuvrirFlux(&archive);
  TBytesStream lu;
  unzip->LireFichierDansFlux(u"sauvegarde/base.essai", lu);
  EXPECT_EQ(lu.Bytes(), octets);
}

}  // namespace
}  // namespace orv
