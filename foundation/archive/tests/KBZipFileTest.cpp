/*
 * Runs TKBZipFile through writing, reading, updating and raw copying of archives, and checks the
 * results byte by byte or with the zip, unzip and Python tools, skipping a test when its tool is
 * absent. Most archives live in a memory stream declared before the archive object, because
 * closing, even from the destructor, still writes to it. Raw copies pair RecupererFluxCompresse,
 * which packs an entry into a self-describing stream, with AjouterFluxCompresse, which stores that
 * stream in another archive without recompressing it.
 */
#include "foundation/archive/KBZipFile.h"

#include <gtest/gtest.h>

#include "platform/rtl/Debogueur.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/tests/OutilsZipTest.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::DossierTemporaire;
using test::Octets;
using test::VersString;
using test::Lire;
using test::Texte;

// The entry's data as stored in the archive.
TBytes DonneesStockees(TKBZipFile& AZip, int AIndex) {
  // The stream starts with 42 fixed bytes, then the name, extra field and comment, whose lengths
  // come from the entry's header. For an 8-byte name with no extra field or comment, the data
  // starts at 50.
  auto flux = AZip.RecupererFluxCompresse(AIndex);
  const TZipHeader& h = AZip.FileInfo(AIndex);
  const int64_t debut = 42 + int64_t(h.FileName.size() + h.ExtraField.size() + h.FileComment.size());
  return TBytes(flux->Memory() + debut, flux->Memory() + flux->Size());
}

// Positions follow the order of adding: 0 is the first docs/note.txt, 1 is Été.txt, 2 to 3001 are
// f0 to f2999, and 3002 is the second docs/note.txt, which hides the first from lookups by name.
TEST(KBZipFile, IndexOfIgnoresSeparatorsAndAsciiCaseAndPrefersTheLatest) {
  TMemoryStream flux;
  TKBZipFile zip;
  zip.Open(&flux, zmWrite);
  zip.Add(Octets("1"), u"docs/note.txt");
  zip.Add(Octets("2"), u"Été.txt");
  for (int i = 0; i < 3000; ++i) zip.Add(TBytes{}, AsciiVersString("f" + std::to_string(i)), zcStored);
  zip.Add(Octets("3"), u"docs/note.txt");

  EXPECT_EQ(zip.IndexOf(u"docs\\Note.TXT"), 3002);
  zip.Add(Octets("4"), u"dossier\\x.txt");
  EXPECT_EQ(zip.FileName(3003), u"dossier/x.txt");  // stored with the format's separator
  EXPECT_EQ(zip.IndexOf(u"ÉTÉ.TXT"), -1);  // only ASCII letters ignore case
  EXPECT_EQ(zip.IndexOf(u"été.TXT"), -1);
  // The accented letters match exactly here and only the ASCII extension differs in case, so the
  // entry is found.
  EXPECT_EQ(zip.IndexOf(u"Été.TXT"), 1);
  EXPECT_EQ(zip.IndexOf(u"absent"), -1);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(zip.IndexOf(AsciiVersString("F" + std::to_string(i))), i + 2);

  // The index is rebuilt from the central directory on reading.
  zip.Close();
  // Close leaves the caller's stream alive, so the same bytes can be read back once it is rewound.
  flux.SetPosition(0);
  zip.Open(&flux, zmRead);
  EXPECT_EQ(Lire(zip, zip.IndexOf(u"DOCS/NOTE.TXT")), Octets("3"));
  EXPECT_EQ(zip.IndexOf(u"f2999"), 3001);
}

TEST(KBZipFile, NameHashFoldsCaseAndHighBits) {
  // Each unit is put in upper case and added to the hash shifted left by 4 bits: A is 65, then 65
  // * 16 + 66 = 1106, then 1106 * 16 + 67 = 17763.
  EXPECT_EQ(TKBZipFile::HacherNomArchive(u"abc"), ((65u * 16 + 66) * 16 + 67));
  EXPECT_EQ(TKBZipFile::HacherNomArchive(u"abc"), TKBZipFile::HacherNomArchive(u"ABC"));
  // 8 units fill 32 bits: the top nibble is folded back and cleared.
  EXPECT_EQ(TKBZipFile::HacherNomArchive(u"zzzzzzzz") & 0xF0000000u, 0u);
}

// Adding from a path first looks the name up, without regard to ASCII case, so F.TXT is dropped
// silently. Adding bytes makes no such check: two more entries named f.txt bring the count from 1
// to 3.
TEST(KBZipFile, AFileIsAddedOnceUnderANameWhileStreamsAreAlwaysAdded) {
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "f.txt", Octets("fichier"));
  TMemoryStream flux;
  TKBZipFile zip;
  zip.Open(&flux, zmWrite);
  zip.Add(VersString(dossier / "f.txt"), u"f.txt");
  zip.Add(VersString(dossier / "f.txt"), u"F.TXT");
  EXPECT_EQ(zip.FileCount(), 1);
  zip.Add(Octets("a"), u"f.txt");
  zip.Add(Octets("b"), u"f.txt");
  EXPECT_EQ(zip.FileCount(), 3);
  EXPECT_EQ(zip.Size(), flux.Size());
}

// The archive comes from another tool, with -fz forcing Zip64 records even on small entries, so
// updating is tried on a layout that TKBZipFile did not write itself.
TEST(KBZipFile, AnUnchangedArchiveIsNotRewrittenAndAChangedOneIs) {
  if (!test::CommandeDisponible("zip") || !test::CommandeDisponible("unzip"))
    GTEST_SKIP() << "zip ou unzip absent";
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "a.txt", Texte(4000));
  test::EcrireFichier(dossier / "b.txt", Octets("b"));
  const auto archive = dossier / "base.zip";
  std::string sortie;
  ASSERT_EQ(test::Executer({"zip", "-q", "-fz", archive.string(), "a.txt", "b.txt"}, &sortie,
                           dossier.Chemin()),
            0)
      << sortie;
  const TBytes avant = test::LireFichier(archive);
  {
    // Leaving the block closes the archive. With no change made, the file must keep the same
    // bytes.
    TKBZipFile zip;
    zip.Open(VersString(archive), zmReadWrite);
    EXPECT_EQ(zip.FileCount(), 2);
  }
  EXPECT_EQ(test::LireFichier(archive), avant);

  {
    TKBZipFile zip;
    zip.Open(VersString(archive), zmReadWrite);
    // The two changes go to different entries, so a value stored at the wrong index would show
    // when the archive is read back.
    zip.ChangerExternalAttributes(1, 0x21);
    zip.ChangerDateDerniereModification(0, 0x5A8C6000);
  }
  EXPECT_NE(test::LireFichier(archive), avant);
  EXPECT_EQ(test::Executer({"unzip", "-t", archive.string()}, &sortie), 0) << sortie;
  TKBZipFile zip;
  zip.Open(VersString(archive), zmRead);
  EXPECT_EQ(zip.FileInfo(1).ExternalAttributes, 0x21u);
  EXPECT_EQ(zip.FileInfo(0).ModifiedDateTime, 0x5A8C6000u);
  EXPECT_EQ(Lire(zip, 0), Texte(4000));
  // Opened for reading, the archive refuses header changes with an exception, so a caller cannot
  // believe that a lost change was saved.
  test::AttendreException([&] { zip.ChangerDateDerniereModification(0, 0); }, RS_ZipNonOuvertEnEcriture);
  test::AttendreException([&] { zip.ChangerExternalAttributes(0, 0); }, RS_ZipNonOuvertEnEcriture);
}

// Leaving the block closes an archive that received no entry. What this leaves on disk must still
// be accepted for updating, with a count of zero.
TEST(KBZipFile, ANewArchiveLeftEmptyCanBeOpenedAgain) {
  DossierTemporaire dossier;
  const auto archive = dossier / "vide.zip";
  {
    TKBZipFile zip;
    zip.Open(VersString(archive), zmWrite);
  }
  TKBZipFile zip;
  zip.Open(VersString(archive), zmReadWrite);
  EXPECT_EQ(zip.FileCount(), 0);
}

TEST(KBZipFile, CompressedEntryStreamHasItsFixedLayout) {
  // 0x82 is é in code page 437, so these bytes are not valid UTF-8. The readable name travels in
  // the Unicode path record, tied to the raw bytes by their CRC-32.
  const TBytes nom = {'c', 'a', 'f', 0x82, '.', 't', 'x', 't'};
  const TBytes archive = test::ArchiveAvecNomUnicode(nom, "Café.txt", Crc32(nom));
  TBytesStream source(archive);
  TKBZipFile zip;
  zip.Open(&source, zmRead);
  const auto flux = zip.RecupererFluxCompresse(0);
  const TBytes extra = zip.FileInfo(0).ExtraField;

  TBytes attendu;
  // The signature is that of a zip local header, but the fields after it also include ones from
  // the central directory, such as the comment length and the attributes. The stream is therefore
  // an exchange format between TKBZipFile objects and not a piece of a zip file.
  AjouterLE32(attendu, 0x04034B50);
  AjouterLE16(attendu, 20);          // made by
  AjouterLE16(attendu, 10);          // required
  AjouterLE16(attendu, 0);           // flag
  AjouterLE16(attendu, 0);           // stored
  AjouterLE32(attendu, 0x5A8C0000);  // date
  AjouterLE32(attendu, Crc32(Octets("abc")));
  AjouterLE32(attendu, 3);
  AjouterLE32(attendu, 3);
  AjouterLE16(attendu, uint16_t(nom.size()));
  AjouterLE16(attendu, uint16_t(extra.size()));
  AjouterLE16(attendu, 0);  // comment
  AjouterLE16(attendu, 0);  // disk
  AjouterLE16(attendu, 0);  // internal attributes
  AjouterLE32(attendu, 0x20);
  // The name is carried as its raw bytes, not converted, so the CRC-32 in the Unicode path record
  // still matches it.
  AjouterOctets(attendu, nom);
  AjouterOctets(attendu, extra);
  AjouterOctets(attendu, Octets("abc"));
  EXPECT_EQ(TBytes(flux->Memory(), flux->Memory() + flux->Size()), attendu);
  EXPECT_EQ(flux->Position(), 0);
}

// Raw copy of every entry of an archive made by another tool into a new one.
TEST(KBZipFile, RawCopyKeepsCrcSizesAndBytesAndRenames) {
  if (!test::CommandeDisponible("zip") || !test::CommandeDisponible("unzip"))
    GTEST_SKIP() << "zip ou unzip absent";
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "src/texte.txt", Texte(100000));
  test::EcrireFichier(dossier / "src/été.txt", Octets("accents"));
  const auto source = dossier / "source.zip";
  std::string sortie;
  ASSERT_EQ(test::Executer({"zip", "-q", source.string(), "texte.txt", "été.txt"}, &sortie, dossier / "src"), 0)
      << sortie;
  const auto copie = dossier / "copie.zip";

  TKBZipFile src;
  src.Open(VersString(source), zmRead);
  {
    TKBZipFile dst;
    dst.Open(VersString(copie), zmWrite);
    for (int i = 0; i < src.FileCount(); ++i) {
      auto flux = src.RecupererFluxCompresse(i);
      // An empty name keeps the entry's own; any other replaces it. Both cases are covered, the
      // first entry being renamed and the second kept.
      dst.AjouterFluxCompresse(i == 0 ? u"renommé/texte.txt" : u"", *flux);
    }
    EXPECT_EQ(dst.FileCount(), 2);
  }
  EXPECT_EQ(test::Executer({"unzip", "-t", copie.string()}, &sortie), 0) << sortie;

  TKBZipFile dst;
  dst.Open(VersString(copie), zmRead);
  EXPECT_EQ(dst.FileName(0), u"renommé/texte.txt");
  EXPECT_EQ(dst.FileName(1), u"été.txt");
  for (int i = 0; i < 2; ++i) {
    const TZipHeader& a = src.FileInfo(i);
    const TZipHeader& b = dst.FileInfo(i);
    EXPECT_EQ(b.CRC32, a.CRC32);
    EXPECT_EQ(b.CompressedSize64(), a.CompressedSize64());
    EXPECT_EQ(b.UncompressedSize64(), a.UncompressedSize64());
    EXPECT_EQ(b.ExternalAttributes, a.ExternalAttributes);
    EXPECT_EQ(b.ModifiedDateTime, a.ModifiedDateTime);
    // Equal stored bytes show that the data was copied as it was, not inflated and deflated again.
    EXPECT_EQ(DonneesStockees(dst, i), DonneesStockees(src, i));
    EXPECT_TRUE(b.Flag & kDrapeauNomUtf8);
  }
  EXPECT_EQ(Lire(dst, 0), Texte(100000));
}

TEST(KBZipFile, RawCopyDropsAUnicodePathRecordThatNoLongerDescribesTheName) {
  const TBytes nom = {'c', 'a', 'f', 0x82, '.', 't', 'x', 't'};
  TBytesStream source(test::ArchiveAvecNomUnicode(nom, "Café.txt", Crc32(nom)));
  TKBZipFile src;
  src.Open(&source, zmRead);
  // The record must be valid in the source, so that its absence from the later copies can only
  // come from the copying.
  ASSERT_TRUE(TKBZipFile::TesterExtraFields(src.FileInfo(0)));

  TMemoryStream cible;
  TKBZipFile dst;
  dst.Open(&cible, zmWrite);
  dst.UTF8Support = false;  // the name bytes stay as they are
  dst.AjouterFluxCompresse(u"", *src.RecupererFluxCompresse(0));
  dst.UTF8Support = true;
  dst.AjouterFluxCompresse(u"", *src.RecupererFluxCompresse(0));
  dst.AjouterFluxCompresse(u"autre.txt", *src.RecupererFluxCompresse(0));

  auto aUnicode = [&](int AI) { return !ChercherChampExtra(dst.FileInfo(AI).ExtraField, kExtraNomUnicode).empty(); };
  EXPECT_TRUE(aUnicode(0));
  // The raw name starts with a small c and the record with a capital one, so this result proves
  // that the kept record supplies the name.
  EXPECT_EQ(dst.FileName(0), u"Café.txt");
  EXPECT_FALSE(aUnicode(1));  // name now in UTF-8: the record is stale
  EXPECT_EQ(dst.FileName(1), u"Café.txt");
  EXPECT_FALSE(aUnicode(2));
  EXPECT_EQ(dst.FileName(2), u"autre.txt");
  dst.Close();
  cible.SetPosition(0);
  dst.Open(&cible, zmRead);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lire(dst, i), Octets("abc"));
}

TEST(KBZipFile, RawCopyOfAnEntryWithADataDescriptorGivesAValidArchive) {
  if (!test::CommandeDisponible("unzip") || !test::CommandeDisponible("/usr/bin/python3"))
    GTEST_SKIP() << "unzip ou python3 absent";
  // Written to a pipe, Python's zipfile puts the sizes after the data.
  std::string octets;
  ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c",
                            "import sys, zipfile\n"
                            "with zipfile.ZipFile(sys.stdout.buffer, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                            "    z.writestr('a.txt', 'donnees ' * 1000)\n"},
                           &octets),
            0);
  TBytesStream source(Octets(octets));
  TKBZipFile src;
  src.Open(&source, zmRead);
  // Bit 3 of the flag says that the CRC and sizes follow the data. Without this check the test
  // could pass on an ordinary entry and prove nothing.
  ASSERT_TRUE(src.FileInfo(0).Flag & 0x0008);

  DossierTemporaire dossier;
  const auto copie = dossier / "copie.zip";
  {
    TKBZipFile dst;
    dst.Open(VersString(copie), zmWrite);
    dst.AjouterFluxCompresse(u"", *src.RecupererFluxCompresse(0));
  }
  std::string sortie;
  EXPECT_EQ(test::Executer({"unzip", "-t", copie.string()}, &sortie), 0) << sortie;
}

TEST(KBZipFile, ATruncatedCompressedEntryStreamIsAReadErrorAndAddsNothing) {
  TMemoryStream source;
  TKBZipFile src;
  src.Open(&source, zmWrite);
  src.Add(Texte(5000), u"entrée.txt");
  const auto complet = src.RecupererFluxCompresse(0);
  const int64_t taille = complet->Size();

  // The cuts fall in turn on an empty stream, inside the fixed header, just after its 42 bytes
  // with the name missing, three bytes into the name, and one byte before the end of the data.
  for (int64_t coupe : {int64_t(0), int64_t(10), int64_t(42), int64_t(45), taille - 1}) {
    TBytesStream flux(TBytes(complet->Memory(), complet->Memory() + coupe));
    TMemoryStream cible;
    TKBZipFile dst;
    dst.Open(&cible, zmWrite);
    SCOPED_TRACE(testing::Message() << coupe);
    test::AttendreException([&] { dst.AjouterFluxCompresse(u"", flux); }, RS_ZipErreurLecture);
    // A failed copy must leave the target as it was, with no entry listed and no bytes counted in
    // its size.
    EXPECT_EQ(dst.FileCount(), 0);
    EXPECT_EQ(dst.Size(), 0);
  }
}

TEST(KBZipFile, UnicodePathRecordsAreChecked) {
  const TBytes nom = Octets("caf\x82");
  auto enregistrement = [](uint8_t AVersion, uint32_t ACrc, std::string_view AUtf8, int AEcartTaille = 0) {
    TBytes e;
    AjouterLE16(e, kExtraNomUnicode);
    // The declared size covers the version byte, the 4-byte CRC and the UTF-8 name: 5 + 5 = 10 for
    // "café". A gap of 4 declares 14 bytes where 10 remain.
    AjouterLE16(e, uint16_t(int(5 + AUtf8.size()) + AEcartTaille));
    e.push_back(AVersion);
    AjouterLE32(e, ACrc);
    AjouterOctets(e, Octets(AUtf8));
    return e;
  };
  const uint32_t crc = Crc32(nom);
  // A well-formed field with another identifier and one byte of data. The check must accept it
  // alone and step over it to reach a record placed behind it.
  const TBytes autre = {0x55, 0x54, 0x01, 0x00, 0x07};
  struct Cas {
    const char* nom;
    TBytes extra;
    bool valide;
  };
  TBytes valideApresAutre = autre;
  AjouterOctets(valideApresAutre, enregistrement(1, crc, "café"));
  const std::vector<Cas> cas = {
      {"aucun", autre, true},
      {"valide", enregistrement(1, crc, "café"), true},
      {"valide après un autre", valideApresAutre, true},
      {"version 2", enregistrement(2, crc, "café"), false},
      {"CRC d'un autre nom", enregistrement(1, crc ^ 1, "café"), false},
      {"UTF-8 invalide", enregistrement(1, crc, "caf\xe9"), false},
      {"taille au-delà des données", enregistrement(1, crc, "café", 4), false},
  };
  for (const auto& c : cas) {
    TZipHeader h;
    h.FileName = nom;
    h.ExtraField = c.extra;
    h.ExtraFieldLength = uint16_t(c.extra.size());
    EXPECT_EQ(TKBZipFile::TesterExtraFields(h), c.valide) << c.nom;
  }
}

TEST(KBZipFile, PreAllocationReservesTheArchiveStream) {
  TMemoryStream flux;
  TKBZipFile zip;
  zip.Open(&flux, zmWrite);
  zip.Add(Octets("abc"), u"a.txt");
  zip.GererPreAllocation(1 << 20);
  // The reserve is counted on top of what is already written, so the capacity must cover the
  // present size plus the announced 1 MiB.
  EXPECT_GE(flux.Capacity(), zip.Size() + (1 << 20));
}

// A stream that refuses every write once full.
class TFluxPlein : public TStream {
public:
  int64_t Read(void* ABuffer, int64_t ACount) override { return FDonnees.Read(ABuffer, ACount); }
  // A full stream reports 0 bytes written and does not throw, which leaves it to the writer to
  // notice the failure.
  int64_t Write(const void* ABuffer, int64_t ACount) override { return FPlein ? 0 : FDonnees.Write(ABuffer, ACount); }
  int64_t Seek(int64_t AOffset, TSeekOrigin AOrigin) override { return FDonnees.Seek(AOffset, AOrigin); }
  void SetSize(int64_t ASize) override { FDonnees.SetSize(ASize); }
  bool FPlein = false;

private:
  TBytesStream FDonnees;
};

TEST(KBZipFile, AFailedCloseInTheDestructorGoesToTheDebuggerTrace) {
  TFluxPlein flux;
  // The trace setting outlives the test, so it is saved here and put back after the capture.
  const bool sortieActive = SortieDebogueurActive();
  FixerSortieDebogueur(true);
  testing::internal::CaptureStderr();
  {
    TKBZipFile zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Octets("contenu"), u"a.txt");
    // Set after Add, so that the entry is written normally and the failure comes when the
    // destructor closes the archive. A destructor must not let an exception out, so the trace is
    // where the error can be seen.
    flux.FPlein = true;
  }
  const std::string sortie = testing::internal::GetCapturedStderr();
  FixerSortieDebogueur(sortieActive);
  EXPECT_NE(sortie.find("TKBZipFile : échec de la fermeture de l'archive : "), std::string::npos) << sortie;
}

}  // namespace
}  // namespace orv
