/*
 * Checks the archive code from the bottom up: filter and wildcard matching, progress percentages,
 * then the reader and writer, and last the error result for a corrupt archive. The filter tests
 * are tables of cases, plus a comparison of the wildcard matcher with a slow recursive model over
 * short strings. The archive tests write with TKBZipper, close the writer, and open the same
 * stream or file with TKBUnZipper. Most share a fixture whose entry order fixes the index numbers
 * they use. What reaches the disk goes into a temporary folder that is listed or read back.
 */
#include "foundation/archive/KBZipper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "foundation/archive/ErreurExtracteurArchiveInconnu.h"
#include "foundation/serialisation/tests/FormateursEssai.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/tests/OutilsZipTest.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::DossierTemporaire;
using test::Octets;
using test::VersString;
using test::Texte;

// ---- Filters

TEST(FiltresArchive, PatternsMatchFolderAndFileParts) {
  // filtre is a list of patterns separated by semicolons, entree a name as stored in the archive,
  // and correspond the expected answer.
  struct Cas {
    const char16_t* filtre;
    const char16_t* entree;
    bool correspond;
  };
  // The rows pin these rules: letter case and the kind of separator do not matter, accented
  // letters included; a drive or a server and share in front of the pattern is ignored; spaces
  // around a pattern are trimmed; an empty list matches nothing. After the prefix is dropped, a
  // pattern with no folder is compared with the file part alone, so c:*.txt takes docs/a.txt just
  // as *.txt does.
  const Cas cas[] = {
      {u"*.TXT", u"readme.txt", true},
      {u"*.TXT", u"docs/a.txt", true},  // no folder part: the file part only
      {u"docs\\*.txt", u"docs/a.txt", true},
      {u"docs\\*.txt", u"other/a.txt", false},
      {u"docs\\*.txt", u"a.txt", false},
      {u"docs/*.txt", u"DOCS\\A.TXT", true},
      {u"C:\\docs\\*.txt", u"docs/a.txt", true},
      {u"c:*.txt", u"docs/a.txt", true},
      {u"\\\\serveur\\partage\\docs\\*.txt", u"docs/a.txt", true},
      {u"\\\\serveur\\partage\\*.txt", u"docs/a.txt", true},
      {u"*\\*.txt", u"docs/a.txt", true},
      {u"a*b*c", u"axxbyyc", true},
      {u"a*b*c", u"abc", true},
      {u"a*c", u"ab", false},
      {u"?.txt", u"é.TXT", true},
      {u"été.txt", u"ÉTÉ.TXT", true},
      {u" *.doc ; *.txt ", u"a.txt", true},
      {u"*.doc;*.pdf", u"a.txt", false},
      {u"", u"a.txt", false},
      {u";", u"a.txt", false},
      {u"docs", u"docs/", true},  // a folder entry loses its final separator
  };
  for (const auto& c : cas) {
    // The trailing slash is what marks a folder entry in an archive, so the flag is derived from
    // the name: true for docs/, false for docs/a.txt.
    const bool repertoire = StringView(c.entree).ends_with(u'/');
    EXPECT_EQ(FiltreCorrespond(c.filtre, c.entree, repertoire), c.correspond)
        << UTF8Encode(c.filtre) << " / " << UTF8Encode(c.entree);
  }
}

// Three parts come back for one pattern. The folder part keeps its final separator, which is how a
// pattern with a folder differs from one without.
TEST(FiltresArchive, FilterPathsAreSplitIntoPrefixFolderAndFile) {
  struct Cas {
    const char16_t* motif;
    const char16_t *prefixe, *dossier, *fichier;
  };
  // In the row with server and share, the separator after the share goes to neither part: the
  // prefix ends at part and the folder starts at docs. With a server and no share, the prefix
  // keeps its last separator and the rest is the file.
  const Cas cas[] = {
      {u"*.txt", u"", u"", u"*.txt"},
      {u"docs\\sous\\*.txt", u"", u"docs\\sous\\", u"*.txt"},
      {u"C:\\docs\\a.txt", u"C:\\", u"docs\\", u"a.txt"},
      {u"C:a.txt", u"C:", u"", u"a.txt"},
      {u"\\\\srv\\part\\docs\\a.txt", u"\\\\srv\\part", u"docs\\", u"a.txt"},
      {u"\\\\srv\\a.txt", u"\\\\srv\\", u"", u"a.txt"},
  };
  for (const auto& c : cas) {
    String prefixe, dossier, fichier;
    DecouperCheminFiltre(c.motif, prefixe, dossier, fichier);
    EXPECT_EQ(prefixe, c.prefixe) << UTF8Encode(c.motif);
    EXPECT_EQ(dossier, c.dossier) << UTF8Encode(c.motif);
    EXPECT_EQ(fichier, c.fichier) << UTF8Encode(c.motif);
  }
}

// The wildcard rules read literally: at an inner star the rest of the pattern
// is tried against the rest of the text at every position, each time with
// the whole set of rules.
bool JokerDeReference(StringView AT, StringView AP) {
  // Tested before the star rules, so an empty text matches the empty pattern and not a star. This
  // shows in the recursion: a* matches a through the final star test below, but a** does not,
  // because the rest of the text is empty while the rest of the pattern is still a star.
  if (AT.empty()) return AP.empty();
  // As a whole pattern, or as what is left of one after a star, *.* accepts a non-empty text even
  // without a dot.
  if (AP == u"*" || AP == u"*.*") return true;
  // i is the position in the text and j the one in the pattern. They advance together until the
  // first star, so i does not pass the end of the text and substr below stays in range.
  size_t i = 0;
  for (size_t j = 0; j < AP.size(); ++j) {
    if (AP[j] == u'*') {
      // A final star takes whatever is left, even nothing.
      if (j + 1 == AP.size()) return true;
      for (size_t k = i; k <= AT.size(); ++k)
        if (JokerDeReference(AT.substr(k), AP.substr(j + 1))) return true;
      // The recursive calls have already tried the rest of the pattern at each position, so there
      // is no other way to match.
      return false;
    }
    // A question mark stands for exactly one code unit, so it fails once the text is used up.
    if (i >= AT.size() || (AP[j] != u'?' && AP[j] != AT[i])) return false;
    ++i;
  }
  // Text left over after the pattern is a failure: pattern a on text ab ends with i at 1 and a
  // size of 2.
  return i == AT.size();
}

// Builds the strings level by level: those of length n are those of length n - 1 with one more
// letter. AF gets the empty string first, then the shorter strings before the longer ones. The
// reference it receives points into a vector that is still growing, so a caller that wants to keep
// the string must copy it.
void Enumerer(StringView AAlphabet, size_t ALongueurMax, const std::function<void(const String&)>& AF) {
  std::vector<String> niveau = {u""};
  AF(u"");
  for (size_t n = 1; n <= ALongueurMax; ++n) {
    std::vector<String> suivant;
    for (const auto& s : niveau)
      for (char16_t c : AAlphabet) {
        suivant.push_back(s + c);
        AF(suivant.back());
      }
    niveau = std::move(suivant);
  }
}

// Compares the real matcher with the model above on short texts and patterns. The alphabets are
// small but hold what the rules depend on: both wildcards, the dot, a letter that can match and
// one that cannot.
TEST(FiltresArchive, WildcardsGiveTheSameAnswersAsTryingEveryPosition) {
  std::vector<String> textes;
  Enumerer(u"ab.", 5, [&](const String& AS) { textes.push_back(AS); });
  int comparaisons = 0;
  Enumerer(u"a?*.", 6, [&](const String& AMotif) {
    for (const auto& texte : textes) {
      // A failed ASSERT returns from the lambda, not from the test, so one bad pattern is reported
      // once and the enumeration goes on with the next.
      ASSERT_EQ(CorrespondJoker(texte, AMotif), JokerDeReference(texte, AMotif))
          << UTF8Encode(texte) << " / " << UTF8Encode(AMotif);
      ++comparaisons;
    }
  });
  // Guards against loops that compare little or nothing. There are 1 + 3 + 9 + 27 + 81 + 243 = 364
  // texts and 5461 patterns, so a full run makes 1987804 comparisons.
  EXPECT_GT(comparaisons, 1000000);
}

// Sixty stars over a long run of the same letter, with a last letter that is absent, make a
// matcher that retries all combinations of star positions explode. The bound is loose enough for a
// slow machine but out of reach for such a search.
TEST(FiltresArchive, WildcardsStayFastOnPathologicalPatterns) {
  const String texte(20000, u'a');
  String motif;
  for (int i = 0; i < 60; ++i) motif += u"*a";
  motif += u"*b";
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_FALSE(CorrespondJoker(texte, motif));
  // With the missing letter added at the end, the same pattern has to succeed, so giving up early
  // would not pass.
  EXPECT_TRUE(CorrespondJoker(texte + u"b", motif));
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(1));
}

// A total of zero gives 0 instead of a division by zero, and the result is rounded down: 999 out
// of 1000 is 99, so 100 is not announced before the end. The last case needs 64-bit arithmetic.
TEST(FiltresArchive, ProgressPercentages) {
  EXPECT_EQ(PourcentageProgression(0, 0), 0);
  EXPECT_EQ(PourcentageProgression(10, 0), 0);
  EXPECT_EQ(PourcentageProgression(0, 1000), 0);
  EXPECT_EQ(PourcentageProgression(250, 1000), 25);
  EXPECT_EQ(PourcentageProgression(999, 1000), 99);
  EXPECT_EQ(PourcentageProgression(1000, 1000), 100);
  EXPECT_EQ(PourcentageProgression(int64_t(5) << 40, int64_t(10) << 40), 50);
}

// ---- Reader and writer

// An archive in memory with folders, written through the writer.
class ArchiveExemple : public testing::Test {
protected:
  // The order of the additions gives the indexes used by the tests: 0 lisezmoi.txt, 1 docs/, 2
  // docs/a.txt, 3 docs/image.png, 4 docs/sous/b.txt. The folder docs has an entry of its own while
  // docs/sous exists just through the name of its file.
  void SetUp() override {
    Ref<IZipper> zipper = Creer<TKBZipper>(true);
    zipper->OuvrirFlux(&FArchive);
    zipper->AjouterOctets(u"lisezmoi.txt", Octets("lisez-moi"));
    zipper->AjouterOctets(u"docs/", {});
    zipper->AjouterOctets(u"docs/a.txt", Octets("a"));
    zipper->AjouterOctets(u"docs/image.png", Octets("png"));
    zipper->AjouterOctets(u"docs/sous/b.txt", Octets("b"));
    zipper->ChangerDateDerniereModification(2, 0x5A8C6000);  // 2025-04-12 12:00
    // The writer has to finish the archive before the reader opens the same stream.
    zipper->Fermer();
    FUnZipper = Creer<TKBUnZipper>(true);
    FUnZipper->OuvrirFlux(&FArchive);
    FUnZipper->SetRepertoireDestination(VersString(FDossier.Chemin()));
  }

  // Lists what is on disk under the destination, folders marked by a final slash. Sorting is
  // needed because the order of a directory walk is unspecified.
  std::vector<std::string> Extraits() {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::recursive_directory_iterator(FDossier.Chemin()))
      noms.push_back(std::filesystem::relative(e.path(), FDossier.Chemin()).string() +
                     (e.is_directory() ? "/" : ""));
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  // The writer and the reader are given the address of this stream. It is declared before
  // FUnZipper so that it is destroyed after the reader's reference.
  TMemoryStream FArchive;
  DossierTemporaire FDossier;
  Ref<IUnZipper> FUnZipper;
};

// Without the option the files land side by side and no folder is made. With it the tree is
// rebuilt, including docs/sous/, which has no entry.
TEST_F(ArchiveExemple, ExtractAllWithOrWithoutFolders) {
  FUnZipper->ExtraireTout();
  EXPECT_EQ(Extraits(), (std::vector<std::string>{"a.txt", "b.txt", "image.png", "lisezmoi.txt"}));
  // Removing the destination keeps the first run's files out of the second listing, and shows that
  // extraction creates the folder again.
  std::filesystem::remove_all(FDossier.Chemin());
  FUnZipper->SetOptions(kGarderSousDossiers);
  FUnZipper->ExtraireTout();
  EXPECT_EQ(Extraits(), (std::vector<std::string>{"docs/", "docs/a.txt", "docs/image.png", "docs/sous/",
                                                  "docs/sous/b.txt", "lisezmoi.txt"}));
  EXPECT_EQ(test::LireFichier(FDossier / "docs/sous/b.txt"), Octets("b"));
}

// The folder part of a filter has to match the whole folder: docs\*.txt leaves out
// docs/sous/b.txt.
TEST_F(ArchiveExemple, ExtractByFilterTakesFoldersOnlyWhenAsked) {
  FUnZipper->SetOptions(kGarderSousDossiers);
  FUnZipper->ExtraireFiltre(u"docs\\*.txt");
  EXPECT_EQ(Extraits(), (std::vector<std::string>{"docs/", "docs/a.txt"}));
  std::filesystem::remove_all(FDossier.Chemin());
  // The pattern docs matches the folder entry, but without the folder option that entry is not
  // extracted; docs/ appears here as the parent of image.png.
  FUnZipper->ExtraireFiltre(u"*.png;docs");
  EXPECT_EQ(Extraits(), (std::vector<std::string>{"docs/", "docs/image.png"}));
  std::filesystem::remove_all(FDossier.Chemin());
  FUnZipper->SetOptions(kGarderSousDossiers | kExtraireAussiRepertoires);
  // Asking for folders creates the folder itself and does not bring its contents.
  FUnZipper->ExtraireFiltre(u"docs");
  EXPECT_EQ(Extraits(), (std::vector<std::string>{"docs/"}));
}

TEST_F(ArchiveExemple, ExtractOneEntryRestoresItsDate) {
  // The name is found whatever its case and separators, and without the folder option the file
  // lands directly in the destination.
  FUnZipper->ExtraireFichier(u"DOCS\\A.TXT");
  struct stat etat;
  ASSERT_EQ(stat((FDossier / "a.txt").c_str(), &etat), 0);
  EXPECT_EQ(int64_t(etat.st_mtime), DateHeureDosEnUnix(0x5A8C6000));
  // Index 4 is docs/sous/b.txt. The folder in the new name is dropped here, then kept once the
  // option is set below.
  FUnZipper->ExtraireIndexSous(4, u"autre/nom.txt");
  EXPECT_EQ(test::LireFichier(FDossier / "nom.txt"), Octets("b"));
  FUnZipper->SetOptions(kGarderSousDossiers);
  FUnZipper->ExtraireIndexSous(4, u"autre/nom.txt");
  EXPECT_EQ(test::LireFichier(FDossier / "autre/nom.txt"), Octets("b"));
  // An unknown name becomes index -1, and that is the number the out-of-range message carries.
  test::AttendreException([&] { FUnZipper->ExtraireFichier(u"absent.txt"); }, Format(RS_ZipIndiceHorsLimites_D, {-1}));
}

TEST_F(ArchiveExemple, NamesSelectionAndReading) {
  EXPECT_EQ(FUnZipper->NombreFichiers(), 5);
  // Names are given with backslashes although the archive stores slashes.
  EXPECT_EQ(FUnZipper->NomFichier(4), u"docs\\sous\\b.txt");
  EXPECT_EQ(FUnZipper->IndexOf(u"docs\\sous\\B.TXT"), 4);

  FUnZipper->Selectionner(u"*.txt", true);
  EXPECT_EQ(FUnZipper->IndexSelectionnes(), (std::vector<int32_t>{0, 2, 4}));
  // With false the matches are appended to the selection: 0 and 3 come in archive order, not in
  // filter order, and entry 0 is listed twice.
  FUnZipper->Selectionner(u"*.png;lisezmoi.*", false);
  EXPECT_EQ(FUnZipper->IndexSelectionnes(), (std::vector<int32_t>{0, 2, 4, 0, 3}));
  // The result is a position in the selection, not an entry number: entry 3 stands at position 4.
  // Entry 1, which was not selected, gives -1.
  EXPECT_EQ(FUnZipper->IndexDansSelection(3), 4);
  EXPECT_EQ(FUnZipper->IndexDansSelection(1), -1);
  FUnZipper->ViderSelection();
  EXPECT_TRUE(FUnZipper->IndexSelectionnes().empty());
  EXPECT_EQ(FUnZipper->IndexDansSelection(0), -1);

  TBytesStream flux;
  FUnZipper->LireFichierDansFlux(u"lisezmoi.txt", flux);
  EXPECT_EQ(flux.Bytes(), Octets("lisez-moi"));
}

// Fermer leaves a reader on a stream open, while a reader on a file really closes and then refuses
// to extract.
TEST_F(ArchiveExemple, AReaderOpenedOnAStreamStaysOpen) {
  FUnZipper->Fermer();
  EXPECT_TRUE(FUnZipper->EstOuvert());
  DossierTemporaire autre;
  const auto chemin = autre / "a.zip";
  FArchive.SaveToFile(VersString(chemin));
  // Opening a file replaces the stream the reader was working on, without a successful close
  // before it.
  FUnZipper->OuvrirFichier(VersString(chemin));
  EXPECT_EQ(FUnZipper->NombreFichiers(), 5);
  FUnZipper->Fermer();
  EXPECT_FALSE(FUnZipper->EstOuvert());
  test::AttendreException([&] { FUnZipper->ExtraireTout(); }, RS_ZipNonOuvertEnLecture);
}

TEST_F(ArchiveExemple, ProgressIsReportedInPercent) {
  std::vector<int32_t> pourcentages;
  FUnZipper->SetOnProgression([&](TObject* ASender, int32_t APourcentage) {
    // The sender is the TObject part of the reader. An interface pointer may hold another address
    // within the same object, so it is cast down to the class first and then up to TObject.
    EXPECT_EQ(ASender, static_cast<TObject*>(static_cast<TKBUnZipper*>(FUnZipper.get())));
    pourcentages.push_back(APourcentage);
  });
  EXPECT_TRUE(FUnZipper->GetOnProgression());
  TMemoryStream flux;
  FUnZipper->LireIndexDansFlux(0, flux);
  // A short entry gives the starting 0 and the final 100. The empty entry below has a total of
  // zero and reports just the 0.
  EXPECT_EQ(pourcentages, (std::vector<int32_t>{0, 100}));
  pourcentages.clear();
  FUnZipper->LireIndexDansFlux(1, flux);  // empty entry
  EXPECT_EQ(pourcentages, (std::vector<int32_t>{0}));
  // A null handler turns the reports off: the next read leaves the list with its single element.
  FUnZipper->SetOnProgression(nullptr);
  FUnZipper->LireIndexDansFlux(0, flux);
  EXPECT_EQ(pourcentages.size(), 1u);
  EXPECT_FALSE(FUnZipper->GetOnProgression());
  FUnZipper->SetEvenementReserve1([](TObject*) {});
  EXPECT_FALSE(FUnZipper->GetEvenementReserve1());
}

// The refused entry comes second in the archive, yet the first one is not written either: the
// names are checked before extraction starts. From x/y, the name ../../evil would lead to evil
// directly under the temporary folder.
TEST(KBUnZipper, AnEntryLeavingTheDestinationStopsTheExtractionBeforeAnyFile) {
  TMemoryStream archive;
  Ref<IZipper> zipper = Creer<TKBZipper>(true);
  zipper->OuvrirFlux(&archive);
  zipper->AjouterOctets(u"sain.txt", Octets("ok"));
  zipper->AjouterOctets(u"../../evil", Octets("mal"));
  zipper->Fermer();

  DossierTemporaire dossier;
  const auto destination = dossier / "x/y";
  Ref<IUnZipper> unzipper = Creer<TKBUnZipper>(true);
  unzipper->OuvrirFlux(&archive);
  unzipper->SetRepertoireDestination(VersString(destination));
  // The entry is refused even with options 0, where the folders of a name would be dropped anyway.
  for (uint8_t options : {uint8_t(0), kGarderSousDossiers}) {
    unzipper->SetOptions(options);
    test::AttendreException([&] { unzipper->ExtraireTout(); }, Format(RS_ZipEntreeHorsDestination_S, {u"../../evil"}));
    test::AttendreException([&] { unzipper->ExtraireFiltre(u"*"); },
                            Format(RS_ZipEntreeHorsDestination_S, {u"../../evil"}));
  }
  // The destination did not exist at the start, so its absence proves that no file or folder was
  // made.
  EXPECT_FALSE(std::filesystem::exists(destination));
  EXPECT_FALSE(std::filesystem::exists(dossier / "evil"));
  // A filter that leaves the refused entry out extracts normally, so the check covers the entries
  // chosen and not the whole archive.
  unzipper->ExtraireFiltre(u"sain.txt");
  EXPECT_EQ(test::LireFichier(destination / "sain.txt"), Octets("ok"));
}

TEST(KBUnZipper, ACorruptedEntryIsAReadError) {
  TMemoryStream archive;
  Ref<IZipper> zipper = Creer<TKBZipper>(true);
  zipper->OuvrirFlux(&archive);
  TBytesStream contenu(Texte(2000));
  zipper->AjouterFlux(u"a.txt", contenu);
  zipper->Fermer();
  // Flips one bit of the compressed data. A zip local header takes 30 bytes plus the name, here 5,
  // so with no extra field the data begins at offset 35 and byte 36 lies inside it.
  archive.Memory()[36] ^= 0x10;

  Ref<IUnZipper> unzipper = Creer<TKBUnZipper>(true);
  // The damaged archive still opens, since its directory is intact; the error comes when the entry
  // is read.
  unzipper->ChargerFlux(&archive);
  TMemoryStream sortie;
  test::AttendreException([&] { unzipper->LireFichierDansFlux(u"a.txt", sortie); }, RS_ZipErreurLecture);

  TBytesStream pasUneArchive(Octets("ceci n'est pas une archive"));
  test::AttendreException([&] { unzipper->ChargerFlux(&pasUneArchive); }, RS_ZipErreurLecture);
  // A failed load leaves the reader closed, even though it held another archive before.
  EXPECT_FALSE(unzipper->EstOuvert());
}

TEST(KBZipper, FilesAreAddedOnceStreamsAlwaysAndExistingArchivesAreUpdated) {
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "f.txt", Octets("fichier"));
  const auto chemin = dossier / "archive.zip";
  Ref<IZipper> zipper = Creer<TKBZipper>(true);
  zipper->OuvrirFichier(VersString(chemin));
  EXPECT_TRUE(zipper->EstOuvert());
  EXPECT_TRUE(zipper->GereFluxCompresses());
  zipper->AjouterFichier(VersString(dossier / "f.txt"), u"f.txt");
  // Adding the same file under the same name again is ignored, whereas a stream added twice below
  // makes two entries.
  zipper->AjouterFichier(VersString(dossier / "f.txt"), u"f.txt");
  EXPECT_EQ(zipper->NombreFichiers(), 1);
  TBytesStream flux(Texte(100));
  flux.SetPosition(50);  // read from the start all the same
  zipper->AjouterFlux(u"flux.txt", flux);
  zipper->AjouterFlux(u"flux.txt", flux);
  EXPECT_EQ(zipper->NombreFichiers(), 3);
  // When a name occurs twice, at indexes 1 and 2, the search gives the later one.
  EXPECT_EQ(zipper->IndexOf(u"FLUX.TXT"), 2);
  // The checksum is that of the whole uncompressed content, which also proves that the stream was
  // read from its start.
  EXPECT_EQ(zipper->Crc32Fichier(2), Crc32(Texte(100)));
  EXPECT_GT(zipper->PositionEnteteLocale(2), zipper->PositionEnteteLocale(1));
  zipper->Fermer();
  EXPECT_FALSE(zipper->EstOuvert());

  zipper->OuvrirFichier(VersString(chemin));  // exists: updated
  zipper->AjouterOctets(u"octets.bin", {1, 2, 3});
  zipper->Fermer();

  Ref<IUnZipper> unzipper = Creer<TKBUnZipper>(true);
  unzipper->OuvrirFichier(VersString(chemin));
  // Three entries from the first session plus the one added after reopening.
  ASSERT_EQ(unzipper->NombreFichiers(), 4);
  TBytesStream lu;
  unzipper->LireIndexDansFlux(1, lu);
  EXPECT_EQ(lu.Bytes(), Texte(100));
  std::string sortie;
  // An independent check of the format, made only on machines that have the unzip command.
  if (test::CommandeDisponible("unzip")) {
    EXPECT_EQ(test::Executer({"unzip", "-t", chemin.string()}, &sortie), 0) << sortie;
  }
}

TEST(KBZipper, EntriesCopiedRawFromAReaderKeepTheirBytes) {
  TMemoryStream source;
  Ref<IZipper> ecrivain = Creer<TKBZipper>(true);
  ecrivain->OuvrirFlux(&source);
  ecrivain->AjouterOctets(u"a.txt", Texte(10000));
  ecrivain->Fermer();

  Ref<IUnZipper> lecteur = Creer<TKBUnZipper>(true);
  lecteur->OuvrirFlux(&source);
  TMemoryStream cible;
  Ref<IZipper> copieur = Creer<TKBZipper>(true);
  copieur->OuvrirFlux(&cible);
  copieur->GererPreAllocation(source.Size());
  // The compressed block goes from reader to writer without being unpacked. The temporary it comes
  // in lives until the end of this statement, which covers the call.
  copieur->AjouterFluxCompresse(u"b.txt", *lecteur->RecupererFluxCompresse(0));
  EXPECT_EQ(copieur->Crc32Fichier(0), Crc32(Texte(10000)));
  // Both blocks are a 42-byte header, the name, then the data. The names a.txt and b.txt are both
  // 5 long, so the data starts at offset 47 in each and can be compared directly.
  const auto brut = lecteur->RecupererFluxCompresse(0);
  const auto copie = copieur->RecupererFluxCompresse(0);
  // Same header block but the name, same data.
  EXPECT_EQ(TBytes(brut->Memory() + 4, brut->Memory() + 28), TBytes(copie->Memory() + 4, copie->Memory() + 28));
  EXPECT_EQ(TBytes(brut->Memory() + 42 + 5, brut->Memory() + brut->Size()),
            TBytes(copie->Memory() + 42 + 5, copie->Memory() + copie->Size()));
  copieur->Fermer();
}

// ---- Error result

TEST(ErreurExtracteurArchiveInconnu, TravelsAsAnErrorOfItsClass) {
  // The error is written through its interface and read back as a result. Rembobiner is called
  // before each reading because checking the class name has already moved the position.
  Ref<IErreur> erreur = Creer<TErreurExtracteurArchiveInconnu>(true);
  EXPECT_TRUE(erreur->EstErreur());
  Binaire b;
  b.f().EcrireInterface(erreur.get(), TFSTout::Classe());
  EXPECT_TRUE(b.Rembobiner().TesterChaine(u"TERREUREXTRACTEURARCHIVEINCONNU"));
  Ref<IResultat> lu = Interroger<IResultat>(b.Rembobiner().LireInterface(TFSTout::Classe()));
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->GetMessage(), u"Le contenu du fichier est corrompu");
  // Joining a single result adds nothing to its message.
  EXPECT_EQ(ConcatenerResultats(lu), u"Le contenu du fichier est corrompu");
}

}  // namespace
}  // namespace orv
