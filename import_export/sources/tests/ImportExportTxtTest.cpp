/*
 * Checks the delimited-text import sources, fed from memory streams or from the clipboard, by the
 * columns, lines and messages they give. Flux makes the stream and Lire plays a whole import: it
 * asks for the correspondence, binds a text field to each column, then opens the source, steps
 * through its lines and closes it. The size and length limits are registry settings, written
 * before the sources are built. One test starts another in an X session of its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "import_export/moteur/tests/EssaisMoteur.h"
#include "import_export/sources/ImportExportTxt.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

std::unique_ptr<TMemoryStream> Flux(std::string_view AOctets) {
  auto flux = std::make_unique<TMemoryStream>();
  if (!AOctets.empty()) flux->WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  // Writing leaves the position at the end, and the source has to find the first byte.
  flux->SetPosition(0);
  return flux;
}

// The values every line gives to the columns of the source's own correspondence, one text field a
// column; a line whose reading failed is "!" and its message.
struct Lecture {
  std::vector<String> Colonnes;
  std::vector<std::vector<String>> Lignes;
};

// A source without a data line gives no correspondence, and the result is then empty without the
// source being opened.
Lecture Lire(TSourceImportTxt& ASource) {
  Lecture lecture;
  std::unique_ptr<TCorrespondanceImport> corresp;
  ASource.InitialiserCorrespondance(corresp);
  if (!corresp) return lecture;
  std::vector<std::unique_ptr<essai::TChampTexte>> champs;
  for (int32_t i = 0; i < corresp->GetNombre(); ++i) {
    lecture.Colonnes.push_back(ASource.GetChampSource(i));
    champs.push_back(std::make_unique<essai::TChampTexte>(ASource.GetChampSource(i), false));
    corresp->Associer(ASource.GetChampSource(i), champs.back().get());
  }
  ASource.Ouvrir();
  while (ASource.LigneSuivante()) {
    // Emptied so that a value of the line before cannot pass for one of this line.
    for (auto& champ : champs) champ->FValeur.clear();
    std::vector<String> ligne;
    try {
      ASource.LireLigne(*corresp);
      for (auto& champ : champs) ligne.push_back(champ->FValeur);
    } catch (const EExceptionImportExport& e) {
      ligne = {u"!", e.Message()};
    }
    lecture.Lignes.push_back(ligne);
  }
  ASource.Fermer();
  return lecture;
}

TEST(ImportExportTxt, ColumnsAreNumberedFromTheFirstDataLineAndEmptyLinesSkipped) {
  auto flux =
      Flux("Nom;Prenom;Age\r\nDupont;Jean;12;x;y\r\n\r\nDurand;\"Marie;Anne\";7\n\"il a dit \"\"oui\"\"\";b;c;d\n\n");
  TSourceImportTxt donnees(*flux, u';', 1, nullptr, nullptr);
  auto troisColonnes = Flux("a;b\n1;2;3\n4;5;6;7;8\n9;10;11;12\n");
  TSourceImportTxt trois(*troisColonnes, u';', 1, nullptr, nullptr);
  // The first data line, 1;2;3, fixes three columns, so 7 and 8 on the next line and 12 on the
  // last are dropped.
  const Lecture lecture = Lire(trois);
  EXPECT_EQ(lecture.Colonnes, (std::vector<String>{u"1", u"2", u"3"}));
  EXPECT_EQ(lecture.Lignes,
            (std::vector<std::vector<String>>{{u"1", u"2", u"3"}, {u"4", u"5", u"6"}, {u"9", u"10", u"11"}}));
  // Uses the stream the source before has already read. With FPremiereLigneSeule off the widest
  // line counts: 4;5;6;7;8 gives five columns.
  TSourceImportTxt cinq(*troisColonnes, u';', 1, nullptr, nullptr);
  cinq.FPremiereLigneSeule = false;
  EXPECT_EQ(Lire(cinq).Colonnes.size(), 5u);

  const Lecture guillemets = Lire(donnees);
  ASSERT_EQ(guillemets.Lignes.size(), 3u);
  EXPECT_EQ(guillemets.Lignes[1], (std::vector<String>{u"Durand", u"Marie;Anne", u"7", u"", u""}));
  EXPECT_EQ(guillemets.Lignes[2][0], u"il a dit \"oui\"");
  EXPECT_EQ(donnees.GetNumeroLigne(), 6);
}

TEST(ImportExportTxt, ALimitedSourceDeliversItsLimitPlusOneAndNoMore) {
  std::string texte = "entete\n";
  for (int i = 1; i <= 20; ++i) texte += std::to_string(i) + "\n";
  auto flux = Flux(texte);
  TSourceImportTxt source(*flux, u'\t', 1, nullptr, nullptr);
  source.FLimite = 10;
  // With a limit of 10, eleven of the twenty data lines come out, so the eleventh tells a caller
  // that the limit was passed.
  const Lecture lecture = Lire(source);
  ASSERT_EQ(lecture.Lignes.size(), 11u);
  EXPECT_EQ(lecture.Lignes.front(), std::vector<String>{u"1"});
  TCorrespondanceImport corresp(true);
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the type.
  EXPECT_THROW(
      {
        try {
          source.LireLigne(corresp);
        } catch (const EExceptionImportExport& e) {
          EXPECT_EQ(e.Message(), u"Import demandé après fin des données");
          throw;
        }
      },
      EExceptionImportExport);

  auto court = Flux("a\nb\n");
  // Five header lines are asked for but the text has two: the count comes down to 2 and no data
  // line is left to take columns from.
  TSourceImportTxt entete(*court, u';', 5, nullptr, nullptr);
  EXPECT_EQ(entete.FNbLignesEntete, 2);
  std::unique_ptr<TCorrespondanceImport> aucune;
  entete.InitialiserCorrespondance(aucune);
  EXPECT_EQ(aucune, nullptr);
  EXPECT_EQ(entete.GetNbChampsSources(), 0);
}

TEST(ImportExportTxt, TheSameTextReadsAlikeInEveryEncoding) {
  if (!test::CommandeDisponible("iconv")) GTEST_SKIP() << "iconv absent";
  const std::string utf8 = "Nom;Prénom\nÉlodie;Cœur d'été\nFrançois;Zoë\n";
  const auto convertir = [&](const char* AEncodage) {
    const test::ResultatExecution r = test::ExecuterAvecEntree({"iconv", "-f", "UTF-8", "-t", AEncodage}, utf8, 10000);
    EXPECT_EQ(r.Code, 0) << r.Erreur;
    return r.Sortie;
  };
  const std::string cp1252 = convertir("WINDOWS-1252");
  const std::string utf16 = convertir("UTF-16LE");
  // The seven letters é, É, œ, é, é, ç and ë take two bytes each in UTF-8 and one in Windows-1252.
  ASSERT_EQ(cp1252.size(), utf8.size() - 7);
  // The first and third copies have no byte order mark, so their bytes alone must tell UTF-8 from
  // Windows-1252. iconv writes no mark for UTF-16LE, so it is added by hand.
  const std::vector<std::string> copies = {utf8, "\xEF\xBB\xBF" + utf8, cp1252, "\xFF\xFE" + utf16};
  std::vector<std::vector<String>> attendu = {{u"Élodie", u"Cœur d'été"}, {u"François", u"Zoë"}};
  for (const std::string& copie : copies) {
    auto flux = Flux(copie);
    TSourceImportTxt source(*flux, u';', 1, nullptr, nullptr);
    EXPECT_EQ(Lire(source).Lignes, attendu);
  }
}

TEST(ImportExportTxt, AFileOverTheSizeLimitIsRefusedAndALongLineIsAnErrorLine) {
  test::DossierTemporaire dossier;
  TCleRegistre cle;
  ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_ALL_ACCESS), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurTailleMaxFichierImport, TValeurRegistre::Entier32(100)), 0);
  ASSERT_EQ(cle.EcrireValeur(kValeurLongueurMaxLigneImport, TValeurRegistre::Entier32(20)), 0);
  // One byte over the limit. Only the constructor runs inside the try, so the refusal must come
  // before the source is opened.
  auto gros = Flux(std::string(101, 'x'));
  try {
    TSourceImportTxt source(*gros, u';', 0, nullptr, nullptr, u"/tmp/gros.csv");
    ADD_FAILURE() << "accepted";
  } catch (const EExceptionImportExport& e) {
    EXPECT_EQ(e.Message(), u"Le fichier \"/tmp/gros.csv\" est trop volumineux pour être importé (100 octets au plus)");
  }
  // 39 bytes in all, under the size limit, but the second line is too long. Only that line fails;
  // c;d after it is still read.
  auto flux = Flux("a;b\n" + std::string(30, 'y') + "\nc;d\n");
  TSourceImportTxt source(*flux, u';', 0, nullptr, nullptr);
  const Lecture lecture = Lire(source);
  ASSERT_EQ(lecture.Lignes.size(), 3u);
  EXPECT_EQ(lecture.Lignes[1],
            (std::vector<String>{
                u"!", u"La ligne 2 est trop longue pour être importée (30 caractères pour 20 caractères maximum)"}));
  EXPECT_EQ(lecture.Lignes[2], (std::vector<String>{u"c", u"d"}));
}

TEST(ImportExportTxt, TheClipboardTextIsReadAsUtf16) {
  Clipboard().SetAsText(u"Nom\tVille\r\nDupont\tSaint-Étienne\r\n");
  TSourceImportClipboard source(u'\t', 1, nullptr);
  EXPECT_EQ(Lire(source).Lignes, (std::vector<std::vector<String>>{{u"Dupont", u"Saint-Étienne"}}));
  Clipboard().Clear();
  TSourceImportClipboard vide(u'\t', 1, nullptr);
  EXPECT_TRUE(Lire(vide).Lignes.empty());
}

TEST(ImportExportTxt, TheCurrentLineIsGivenForTheReportWithoutMoving) {
  auto flux = Flux("x\n\na;\"b;c\"\nd\n");
  TSourceImportTxt source(*flux, u';', 1, nullptr, nullptr);
  source.Ouvrir();
  TStringList ligne;
  // LigneSuivante has not been called: the line given is the next data line, the third of the
  // text, while the number stays at the header's, 1.
  source.GetLigneCourante(ligne);
  EXPECT_EQ(ligne.Count(), 2);
  EXPECT_EQ(ligne.Strings(1), u"b;c");
  EXPECT_EQ(source.GetNumeroLigne(), 1);
}

// Run under a private X server: another program owns the clipboard.
TEST(SourceClipboardSousXvfb, TextPutOnTheClipboardByAnotherProgramIsRead) {
  test::DossierTemporaire dossier;
  {
    std::ofstream fichier(dossier / "presse-papiers.txt", std::ios::binary);
    fichier << "Nom;Ville\nGérard;Orléans\n";
  }
  // In the foreground, it serves the clipboard until it is stopped.
  test::ProcessusExterne xclip(
      {"xclip", "-selection", "clipboard", "-quiet", "-i", (dossier / "presse-papiers.txt").string()});
  ASSERT_TRUE(xclip.Demarre());
  String texte;
  // xclip takes the clipboard some time after it starts, so the text is asked for up to 100 times,
  // 50 ms apart, about 5 seconds in all.
  for (int essai = 0; essai < 100 && texte.find(u"Orléans") == String::npos; ++essai) {
    texte = Clipboard().AsText();
    if (texte.find(u"Orléans") == String::npos) usleep(50000);
  }
  TSourceImportClipboard source(u';', 1, nullptr);
  EXPECT_EQ(Lire(source).Lignes, (std::vector<std::vector<String>>{{u"Gérard", u"Orléans"}}));
}

TEST(ImportExportTxt, ClipboardTextOfAnotherProgramUnderXvfb) {
  if (!test::CommandeDisponible("xclip") || !test::CommandeDisponible("Xvfb")) {
    if (std::getenv("CI")) FAIL() << "xclip or Xvfb missing under CI";
    GTEST_SKIP() << "xclip or Xvfb absent";
  }
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SourceClipboardSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(ImportExportTxt, ALineSplitsAsTheStrictDelimitedTextOfTheStringLists) {
  // The string list is the reference: whatever count and values it gives for a line,
  // DecouperLigneStricte must give too, with open quotes, blanks and empty fields.
  const char16_t* lignes[] = {u"a;b", u"a;;b;",   u"\"x;y\";z", u"\"a\"\"b\";c", u"\"ab\"cd;e", u"\"ouvert;", u";",
                              u"",    u" a ; b ", u"a\0b;c",    u"\"\"",         u"\"\";\"\";", u"x\"y\";\"z"};
  // Used again for each line, so nombre, not the vector's size, says how many fields the current
  // line has.
  std::vector<String> valeurs;
  for (const char16_t* texte : lignes) {
    const StringView ligne(texte);
    SCOPED_TRACE(UTF8Encode(ligne));
    TStringList liste;
    liste.SetStrictDelimiter(true);
    liste.SetDelimiter(u';');
    liste.SetDelimitedText(ligne);
    size_t nombre = 0;
    DecouperLigneStricte(ligne, u';', valeurs, nombre);
    ASSERT_EQ(nombre, static_cast<size_t>(liste.Count()));
    for (size_t i = 0; i < nombre; ++i) EXPECT_EQ(valeurs[i], liste.Strings(static_cast<int>(i)));
  }
}

}  // namespace
}  // namespace orv
