/*
 * Tests the two kinds of attachment of a support mail: the files a user picks and the screen
 * capture taken from the clipboard. The helpers write an attachment into memory, then read the
 * result back as a zip or a PNG, so the tests judge what would be sent. File tests each work in
 * their own temporary folder. The capture is tested twice, once with a picture set by the program
 * itself and once in a separate X session where xclip offers it.
 */
#include "assistance/modele/FichiersJointsAssistance.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/archive/KBZipper.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Zip.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/PngImage.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/PicAllocation.h"
#include "tests/support/ProgrammeExterne.h"

namespace orv {
namespace {

// The same seed gives the same bytes on every run, which keeps failures repeatable. Random bytes
// hardly compress, so a zip of them stays about as large as its input, which the size tests need.
TBytes Aleatoires(size_t ATaille, uint32_t AGraine) {
  std::mt19937 generateur(AGraine);
  TBytes octets(ATaille);
  for (auto& o : octets) o = static_cast<uint8_t>(generateur());
  return octets;
}

// The entries of a zip, as a reader that is not ours lists them (zipinfo), else as ours does.
std::vector<std::string> Entrees(const test::DossierTemporaire& ADossier, const TBytes& AZip) {
  // Both readers open a file, so the zip goes to disk first; a second call in the same folder
  // overwrites it.
  test::EcrireFichier(ADossier / "sortie.zip", AZip);
  std::vector<std::string> noms;
  std::string sortie;
  if (test::CommandeDisponible("zipinfo")) {
    EXPECT_EQ(test::Executer({"zipinfo", "-1", (ADossier / "sortie.zip").string()}, &sortie), 0) << sortie;
    // With "-1", zipinfo prints one name per line, and each name is cut at its line feed. Repeated
    // names are kept, which the test with two "journal.txt" depends on.
    for (size_t debut = 0, fin; (fin = sortie.find('\n', debut)) != std::string::npos; debut = fin + 1)
      noms.push_back(sortie.substr(debut, fin - debut));
    return noms;
  }
  TZipFile zip;
  zip.Open(ADossier.Sous("sortie.zip"), zmRead);
  for (int i = 0; i < zip.FileCount(); ++i) noms.push_back(UTF8Encode(zip.FileName(i)));
  return noms;
}

TBytes Contenu(IPieceJointeCourrierAssistance& APiece, bool* AReussite = nullptr) {
  TBytesStream flux;
  const bool ok = APiece.EcrireContenu(flux);
  if (AReussite) *AReussite = ok;
  TBytes octets = flux.Bytes();
  // Cuts the buffer to the stream's size, so that spare room at its end cannot enter a comparison.
  octets.resize(static_cast<size_t>(flux.Size()));
  return octets;
}

// The files are never created: adding a path looks at its name only. Of the five calls,
// "rapport.docx" and "sans-extension" are refused for their type and the repeated "Notes.TXT" adds
// nothing, which leaves two entries.
TEST(PiecesJointesFichiersLibres, OffersTheListedTypesAndKeepsAPathOnce) {
  test::DossierTemporaire dossier;
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  EXPECT_FALSE(libres->EstCochee());
  libres->AjouterFichier(dossier.Sous("Notes.TXT"));
  libres->AjouterFichier(dossier.Sous("rapport.docx"));
  libres->AjouterFichier(dossier.Sous("sans-extension"));
  libres->AjouterFichier(dossier.Sous("Notes.TXT"));
  libres->AjouterFichier(dossier.Sous("notes.txt"));  // another path: the comparison keeps case
  const auto fichiers = libres->GetFichiers();
  ASSERT_EQ(fichiers.size(), 2u);
  EXPECT_EQ(fichiers[0]->GetNomFichier(), dossier.Sous("Notes.TXT"));
  EXPECT_EQ(fichiers[0]->GetLibelle(), u"Notes.TXT");
  EXPECT_FALSE(fichiers[0]->AfficherCaseACocher());

  // Removing a file only unticks it: both entries stay listed, and the attachment as a whole is
  // unticked once none of its files is ticked.
  libres->RetirerFichier(dossier.Sous("Notes.TXT"));
  libres->RetirerFichier(dossier.Sous("notes.txt"));
  EXPECT_FALSE(libres->EstCochee());
  EXPECT_EQ(libres->GetFichiers().size(), 2u);
  // Adding a known path again ticks its existing entry. The list read before the removal shows the
  // change, so it shares its entries with the attachment.
  libres->AjouterFichier(dossier.Sous("Notes.TXT"));
  EXPECT_TRUE(libres->EstCochee());
  EXPECT_EQ(libres->GetFichiers().size(), 2u);
  EXPECT_TRUE(fichiers[0]->EstCochee());

  EXPECT_EQ(libres->GetNomFichier(), u"PiecesJointesUtilisateur.zip");
  EXPECT_EQ(libres->GetTailleMaximum(), 8000000);
  const String filtre = libres->GetFiltreFichiers();
  EXPECT_NE(filtre.find(u"Fichier texte (*.txt)|*.txt"), String::npos) << UTF8Encode(filtre);
  EXPECT_NE(filtre.find(u"Fichier PDF (*.pdf)|*.pdf"), String::npos) << UTF8Encode(filtre);
  EXPECT_EQ(filtre.find(u"Tous les fichiers"), String::npos) << UTF8Encode(filtre);
}

TEST(PiecesJointesFichiersLibres, ASingleValidArchiveIsSentAsItIs) {
  test::DossierTemporaire dossier;
  {
    // The inner block ends the writer before the file is read back as the reference; Close
    // completes the archive.
    TZipFile zip;
    zip.Open(dossier.Sous("envoi.zip"), zmWrite);
    zip.Add(test::Octets("contenu"), u"a.txt");
    zip.Close();
  }
  const TBytes archive = test::LireFichier(dossier / "envoi.zip");
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  libres->AjouterFichier(dossier.Sous("envoi.zip"));
  bool ok = false;
  EXPECT_EQ(Contenu(*libres, &ok), archive);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(libres->TailleAcceptable());

  // Not an archive: zipped like any other file.
  test::EcrireFichier(dossier / "faux.ZIP", std::string_view("PK pas une archive"));
  // The upper-case extension is accepted, so what separates this case from the one above is the
  // content, not the name.
  auto autre = Creer<TPieceJointeFichiersLibres>(true);
  autre->AjouterFichier(dossier.Sous("faux.ZIP"));
  EXPECT_EQ(Entrees(dossier, Contenu(*autre, &ok)), std::vector<std::string>{"faux.ZIP"});
  EXPECT_TRUE(ok);
}

TEST(PiecesJointesFichiersLibres, ZipsTheTickedFilesUnderTheirNames) {
  test::DossierTemporaire dossier;
  std::filesystem::create_directories(dossier / "un");
  std::filesystem::create_directories(dossier / "deux");
  test::EcrireFichier(dossier / "un" / "journal.txt", std::string_view("premier"));
  test::EcrireFichier(dossier / "deux" / "journal.txt", std::string_view("second"));
  test::EcrireFichier(dossier / "ecarte.csv", std::string_view("a;b"));
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  libres->AjouterFichier(dossier.Sous("un/journal.txt"));
  libres->AjouterFichier(dossier.Sous("ecarte.csv"));
  libres->AjouterFichier(dossier.Sous("deux/journal.txt"));
  libres->RetirerFichier(dossier.Sous("ecarte.csv"));
  bool ok = false;
  const TBytes zip = Contenu(*libres, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Entrees(dossier, zip), (std::vector<std::string>{"journal.txt", "journal.txt"}));

  TBytesStream flux(zip);
  Ref<IUnZipper> lecteur = Creer<TKBUnZipper>(true);
  lecteur->OuvrirFlux(&flux);
  TBytesStream second;
  // Index 1 is the file from "deux", as entries follow the order of addition. Its text "second"
  // has 6 bytes against 7 for "premier", so the size alone tells that the two files were not mixed
  // up.
  lecteur->LireIndexDansFlux(1, second);
  EXPECT_EQ(second.Size(), 6);

  // An unreadable file keeps its (empty) entry and the whole zip is refused.
  libres->AjouterFichier(dossier.Sous("disparu.xml"));
  // "disparu.xml" was never created, so reading it fails while the mail is being written. The
  // caller must look at the result, because the stream already holds a readable zip.
  const TBytes incomplet = Contenu(*libres, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Entrees(dossier, incomplet), (std::vector<std::string>{"journal.txt", "journal.txt", "disparu.xml"}));
}

// A valid archive of exactly ATaille bytes: one stored entry padded to size.
void EcrireArchiveDeTaille(const std::filesystem::path& AChemin, int64_t ATaille) {
  TBytesStream vide;
  {
    TZipFile zip;
    zip.Open(&vide, zmWrite);
    // A first archive with an empty entry measures the fixed cost of the format. The entry is
    // stored, not compressed, so each byte of content then adds exactly one byte.
    zip.Add(TBytes{}, u"remplissage.bin", zcStored);
    zip.Close();
  }
  const int64_t enTetes = vide.Size();
  TZipFile zip;
  zip.Open(String(UTF8ToString(AChemin.string())), zmWrite);
  // The entry name must be the same as in the measured archive, since its length counts in the
  // headers. ATaille must be at least enTetes, or the conversion to size_t would ask for a huge
  // block.
  zip.Add(Aleatoires(static_cast<size_t>(ATaille - enTetes), 7), u"remplissage.bin", zcStored);
  zip.Close();
  ASSERT_EQ(static_cast<int64_t>(std::filesystem::file_size(AChemin)), ATaille);
}

TEST(PiecesJointesFichiersLibres, TheSizeLimitIsEightMillionBytes) {
  test::DossierTemporaire dossier;
  // A single archive is sent as it is, so the size checked is exactly that of the file. The limit
  // itself is accepted and one byte more is refused.
  for (const int64_t taille : {int64_t(8000000), int64_t(8000001)}) {
    const std::string nom = std::to_string(taille) + ".zip";
    EcrireArchiveDeTaille(dossier / nom, taille);
    auto libres = Creer<TPieceJointeFichiersLibres>(true);
    libres->AjouterFichier(dossier.Sous(nom));
    EXPECT_EQ(libres->TailleAcceptable(), taille == 8000000) << taille;
  }
}

TEST(PiecesJointesFichiersLibres, TheSizeCheckStopsAtTheLimitWithoutHoldingTheZip) {
  test::DossierTemporaire dossier;
  auto libres = Creer<TPieceJointeFichiersLibres>(true);
  for (int i = 0; i < 4; ++i) {
    const std::string nom = "photo" + std::to_string(i) + ".png";
    // Each file has 6 << 20 = 6291456 bytes, so one fits under the 8000000 limit and two already
    // exceed it.
    test::EcrireFichier(dossier / nom, Aleatoires(6 << 20, uint32_t(i)));
    libres->AjouterFichier(dossier.Sous(nom));
  }
  // Created after the files are written, just before the check it measures. The bound below is the
  // size of one photo, so holding even a single file whole in memory would fail the test.
  test::TPicAllocation pic;
  EXPECT_FALSE(libres->TailleAcceptable());
  if (test::TPicAllocation::Disponible()) EXPECT_LT(pic.Pic(), 6 << 20);
  // Unticked files do not count.
  for (int i = 1; i < 4; ++i) libres->RetirerFichier(dossier.Sous("photo" + std::to_string(i) + ".png"));
  // Only photo0 is still ticked: its 6291456 bytes leave ample room for the zip headers.
  EXPECT_TRUE(libres->TailleAcceptable());
}

// ---- Screen capture

std::unique_ptr<TBitmap> ImageEssai() {
  auto image = std::make_unique<TBitmap>();
  // Width and height differ, so that VerifierCapture would notice them swapped.
  image->SetSize(12, 7);
  image->Canvas().Brush().SetColor(clRed);
  image->Canvas().FillRect(Rect(0, 0, 12, 7));
  return image;
}

// Shared by both capture tests. The attachment must have been created while the picture of
// ImageEssai was on the clipboard, as the expected size of 12 by 7 comes from it.
void VerifierCapture(TPieceJointeCaptureEcran& ACapture) {
  EXPECT_TRUE(ACapture.EstDisponible());
  EXPECT_FALSE(ACapture.EstCochee());
  EXPECT_TRUE(ACapture.AfficherCaseACocher());
  EXPECT_EQ(ACapture.GetLibelle(), u"Joindre la capture d'écran");
  EXPECT_EQ(ACapture.GetNomFichier(), u"CaptureEcran.png");
  bool ok = false;
  // Decodes the written bytes again, which proves that they are a real PNG and not merely that
  // writing succeeded.
  TBytesStream flux(Contenu(ACapture, &ok));
  EXPECT_TRUE(ok);
  TPngImage relue;
  relue.LoadFromStream(flux);
  EXPECT_EQ(relue.Width(), 12);
  EXPECT_EQ(relue.Height(), 7);
}

TEST(PieceJointeCaptureEcran, TakesThePictureOnTheClipboard) {
  Clipboard().SetAsText(u"du texte");
  auto sans = Creer<TPieceJointeCaptureEcran>(true);
  EXPECT_FALSE(sans->EstDisponible());
  TBytesStream flux;
  EXPECT_FALSE(sans->EcrireContenu(flux));

  Clipboard().DefinirImage(*ImageEssai());
  // A new attachment is created for the new clipboard content; the one made while it held text is
  // not reused.
  auto capture = Creer<TPieceJointeCaptureEcran>(true);
  VerifierCapture(*capture);
  // Leaves no picture behind for the tests that run later in the same process.
  Clipboard().Clear();
}

// Under a real X server, the picture another program offers.
TEST(PieceJointeCaptureEcranSousXvfb, APictureAnotherProgramOffers) {
  test::DossierTemporaire dossier;
  // Shows that the clipboard holds no picture at the start, so the one found later can only come
  // from xclip.
  EXPECT_FALSE(Creer<TPieceJointeCaptureEcran>(true)->EstDisponible());

  TPngImage png;
  png.Assign(*ImageEssai());
  {
    TFileStream fichier(dossier.Sous("capture.png"), fmCreate);
    png.SaveToStream(fichier);
  }
  // "-quiet" keeps xclip in the foreground, so the process held here is the one that serves the
  // picture. It must stay alive until the check ends, as an X selection is supplied by its owner
  // on request.
  test::ProcessusExterne xclip(
      {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", (dossier / "capture.png").string()});
  ASSERT_TRUE(xclip.Demarre());
  // Starting xclip does not mean that it owns the clipboard yet, hence the wait before the
  // attachment is created.
  ASSERT_TRUE(AttendreServeurX([] { return Clipboard().HasFormat(CF_BITMAP); })) << "xclip n'a rien offert en 10 s";
  auto capture = Creer<TPieceJointeCaptureEcran>(true);
  VerifierCapture(*capture);
}

TEST(PieceJointeCaptureEcran, UnderARealXServer) {
  if (!test::CommandeDisponible("xclip") || !test::CommandeDisponible("Xvfb")) {
    // Missing tools fail the run under CI, where they are expected, and only skip the test on a
    // developer's machine.
    if (std::getenv("CI")) FAIL() << "xclip et Xvfb sont installés par le script de préparation";
    GTEST_SKIP() << "xclip ou Xvfb absent";
  }
  SessionXvfb session;
  // Runs the test above through its suite name, so renaming that suite means changing this filter.
  const SessionXvfb::Resultat r = session.ExecuterEssai("PieceJointeCaptureEcranSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that selects nothing also ends with 0, so the count of
  // passed tests is checked too.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
