/*
 * Exercises the zip archive class in both directions: archives it writes are read back and handed
 * to unzip and Python, and archives made by Info-ZIP are read by it. Other tests alter bytes of
 * small in-memory archives, try names and sizes that extraction must refuse, and follow the header
 * hooks, open modes, progress and DOS dates. A written archive is closed, or its TZipFile goes out
 * of scope, before it is read, because the central directory goes out last. Tests that need an
 * outside command skip that part when it is absent.
 */
#include "platform/rtl/Zip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/tests/OutilsZipTest.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::DossierTemporaire;
using test::Octets;
using test::VersString;
using test::Lire;
using test::Texte;

// The fixed seed gives the same bytes at each run. Random bytes hardly compress, so a deflated
// entry stays about as large as its source.
TBytes Aleatoire(size_t AN, uint32_t AGraine = 42) {
  std::mt19937 gen(AGraine);
  TBytes b(AN);
  for (auto& o : b) o = uint8_t(gen());
  return b;
}

struct Entree {
  std::string nom;  // UTF-8
  TBytes donnees;
  TZipCompression compression;
};

// Covers an empty entry, both compressions, names outside ASCII and a name with folders. The 17
// bytes added to 3 MiB leave a last block that is only partly filled.
std::vector<Entree> EntreesVariees() {
  return {
      {"vide.txt", {}, zcDeflate},
      {"texte.txt", Texte(200000), zcDeflate},
      {"aléatoire.bin", Aleatoire(3 * 1024 * 1024 + 17), zcDeflate},
      {"stocké.bin", Aleatoire(100000, 7), zcStored},
      {"dossier/été/é.txt", Octets("contenu"), zcDeflate},
  };
}

// Keeps the order of the vector, so that index i in the archive is entry i of the list when the
// test reads it back.
void Ecrire(TZipFile& AZip, const std::vector<Entree>& AEntrees) {
  for (const auto& e : AEntrees) AZip.Add(e.donnees, UTF8ToString(e.nom), e.compression);
}

TEST(ZipFile, ArchivesWrittenHerePassUnzipAndPythonAndReadBack) {
  DossierTemporaire dossier;
  const auto chemin = dossier / "ecrit.zip";
  const auto entrees = EntreesVariees();
  {
    TZipFile zip;
    zip.Open(VersString(chemin), zmWrite);
    Ecrire(zip, entrees);
    zip.Close();
  }
  TZipFile zip;
  zip.Open(VersString(chemin), zmRead);
  // An assertion, not an expectation: the loop below indexes entrees by the archive's own count.
  ASSERT_EQ(zip.FileCount(), int(entrees.size()));
  for (int i = 0; i < zip.FileCount(); ++i) {
    EXPECT_EQ(zip.FileName(i), UTF8ToString(entrees[size_t(i)].nom));
    EXPECT_EQ(Lire(zip, i), entrees[size_t(i)].donnees) << entrees[size_t(i)].nom;
    // The flag is expected on plain ASCII names such as vide.txt too.
    EXPECT_TRUE(zip.FileInfo(i).Flag & kDrapeauNomUtf8);
  }
  zip.Close();

  std::string sortie;
  // Skipping returns from the test here, but the read-back checks above have run, and a failure
  // among them still counts.
  if (!test::CommandeDisponible("unzip")) GTEST_SKIP() << "unzip absent";
  EXPECT_EQ(test::Executer({"unzip", "-t", chemin.string()}, &sortie), 0) << sortie;
  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  // testzip reads each entry and checks its CRC; the names and sizes printed after it must match
  // the source entries in order.
  ASSERT_EQ(test::Executer({"/usr/bin/python3", "-c",
                            "import sys, zipfile\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "assert z.testzip() is None\n"
                            "for i in z.infolist(): print(i.filename, i.file_size)\n",
                            chemin.string()},
                           &sortie),
            0)
      << sortie;
  std::string attendu;
  // Mirrors Python's print, with a space between the values: the first line is "vide.txt 0".
  for (const auto& e : entrees) attendu += e.nom + " " + std::to_string(e.donnees.size()) + "\n";
  EXPECT_EQ(sortie, attendu);
}

TEST(ZipFile, ReadsArchivesMadeByInfoZipIncludingZip64) {
  if (!test::CommandeDisponible("zip")) GTEST_SKIP() << "zip absent";
  DossierTemporaire dossier;
  const auto source = dossier / "source";
  const std::vector<std::pair<std::string, TBytes>> fichiers = {
      {"a.txt", Octets("bonjour\n")},
      {"dossier/été.txt", Texte(5000)},
      {"dossier/gros.bin", Aleatoire(2 * 1024 * 1024 + 3)},
  };
  for (const auto& [nom, donnees] : fichiers) test::EcrireFichier(source / nom, donnees);

  // -fz forces 64-bit records even on small files, and -0 stores without compressing.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-r"}, {"-r", "-fz"}, {"-r", "-0"}}) {
    const auto archive = dossier / "info-zip.zip";
    // zip adds to an archive that exists, so the one from the previous round has to go first.
    std::filesystem::remove(archive);
    std::vector<std::string> commande = {"zip", "-q"};
    commande.insert(commande.end(), options.begin(), options.end());
    commande.insert(commande.end(), {archive.string(), "a.txt", "dossier"});
    std::string sortie;
    // Runs inside the source folder, so that the entries get the relative names looked up below.
    ASSERT_EQ(test::Executer(commande, &sortie, source), 0) << sortie;

    TZipFile zip;
    zip.Open(VersString(archive), zmRead);
    for (const auto& [nom, donnees] : fichiers) {
      // Looked up by name: the order zip walks the folder in is not relied on, and -r also adds
      // entries for the folders themselves.
      const int i = zip.IndexOf(UTF8ToString(nom));
      ASSERT_GE(i, 0) << nom << " " << options.back();
      EXPECT_EQ(Lire(zip, i), donnees) << nom;
      const int64_t date = DateHeureDosEnUnix(zip.FileInfo(i).ModifiedDateTime);
      struct stat etat;
      ASSERT_EQ(stat((source / nom).c_str(), &etat), 0);
      // DOS times advance in steps of two seconds, so the archive's date may differ slightly from
      // the file's.
      EXPECT_LE(std::abs(date - int64_t(etat.st_mtime)), 2) << nom;
      if (options.back() == "-fz") {
        EXPECT_EQ(zip.FileInfo(i).RequiredVersion, kVersionZip64);
      }
    }
    EXPECT_GE(zip.IndexOf(u"dossier/"), 0);
  }
}

TEST(ZipFile, EntriesAddedToAZip64ArchiveKeepItValid) {
  if (!test::CommandeDisponible("zip") || !test::CommandeDisponible("unzip"))
    GTEST_SKIP() << "zip ou unzip absent";
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "a.txt", Texte(3000));
  const auto archive = dossier / "z64.zip";
  std::string sortie;
  ASSERT_EQ(test::Executer({"zip", "-q", "-fz", archive.string(), "a.txt"}, &sortie, dossier.Chemin()), 0);
  {
    TZipFile zip;
    zip.Open(VersString(archive), zmReadWrite);
    // No call to Close: leaving the block destroys the TZipFile, which completes the archive
    // before unzip reads it.
    zip.Add(Texte(100), u"ajouté.txt");
  }
  EXPECT_EQ(test::Executer({"unzip", "-t", archive.string()}, &sortie), 0) << sortie;
  TZipFile zip;
  zip.Open(VersString(archive), zmRead);
  ASSERT_EQ(zip.FileCount(), 2);
  // The entry already in the archive keeps its index and its content; the added one comes after
  // it.
  EXPECT_EQ(Lire(zip, 0), Texte(3000));
  EXPECT_EQ(Lire(zip, 1), Texte(100));
}

// The 20 bytes before the end record are the last entry's name here, starting with the signature
// of a 64-bit locator: with no 64-bit end record behind it, the classic end record holds.
TEST(ZipFile, ANameThatLooksLikeA64BitLocatorDoesNotHideTheArchive) {
  TBytesStream flux;
  // Four signature characters and sixteen others, one byte each, make the length of a locator. The
  // entry is added last so that its name ends the central directory.
  const String nom = String(u"PK\u0006\u0007") + u"0123456789abcdef";
  {
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Texte(10), u"premier.txt", zcStored);
    zip.Add(Texte(20), nom, zcStored);
  }
  flux.SetPosition(0);
  TZipFile zip;
  zip.Open(&flux, zmRead);
  ASSERT_EQ(zip.FileCount(), 2);
  EXPECT_EQ(zip.FileName(1), nom);
  EXPECT_EQ(Lire(zip, 1), Texte(20));
}

TEST(ZipFile, ManyEntriesGetZip64EndRecords) {
  DossierTemporaire dossier;
  const auto archive = dossier / "nombreux.zip";
  // The classic end record counts entries on 16 bits, so it stops at 65535.
  constexpr int kNombre = 70000;
  {
    TZipFile zip;
    zip.Open(VersString(archive), zmWrite);
    for (int i = 0; i < kNombre; ++i) zip.Add(TBytes{uint8_t(i)}, AsciiVersString(std::to_string(i)), zcStored);
  }
  TZipFile zip;
  zip.Open(VersString(archive), zmRead);
  // A count cut to 16 bits would give 70000 - 65536 = 4464 here.
  ASSERT_EQ(zip.FileCount(), kNombre);
  EXPECT_EQ(zip.FileName(kNombre - 1), u"69999");
  EXPECT_EQ(Lire(zip, 65536), TBytes{uint8_t(65536 % 256)});
  zip.Close();
  if (!test::CommandeDisponible("unzip")) GTEST_SKIP() << "unzip absent";
  std::string sortie;
  EXPECT_EQ(test::Executer({"unzip", "-tqq", archive.string()}, &sortie), 0) << sortie;
}

TEST(ZipFile, CorruptedDataIsAReadError) {
  // Stored bytes can be read whatever they are, so only the checksum betrays the change there.
  // Deflated data may fail earlier, while it is decompressed; the same error is expected.
  for (TZipCompression compression : {zcStored, zcDeflate}) {
    TMemoryStream flux;
    {
      TZipFile zip;
      zip.Open(&flux, zmWrite);
      // The entry opens the stream with 30 bytes of local header and 5 of name. Its data thus
      // starts at byte 35, and the byte altered below is at 135.
      zip.Add(Texte(5000), u"a.txt", compression);
    }
    // Flip one byte in the middle of the entry's data.
    flux.Memory()[30 + 5 + 100] ^= 0x01;
    TZipFile zip;
    flux.SetPosition(0);
    zip.Open(&flux, zmRead);
    SCOPED_TRACE(testing::Message() << compression);
    test::AttendreException([&] { Lire(zip, 0); }, RS_ZipErreurLecture);
  }
}

// A valid archive of one deflated entry, and the positions of its parts.
struct PetiteArchive {
  TBytes octets;
  size_t repertoire;  // central directory
  size_t fin;         // end record
};

PetiteArchive Petite() {
  TMemoryStream flux;
  {
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Texte(10000), u"a.txt");
  }
  PetiteArchive a;
  a.octets.assign(flux.Memory(), flux.Memory() + flux.Size());
  // The end record takes 22 bytes when the archive has no comment, as here; its field at offset 16
  // gives the start of the central directory.
  a.fin = a.octets.size() - 22;
  a.repertoire = LireLE32(&a.octets[a.fin + 16]);
  return a;
}

// Writes the low byte first, as zip fields are stored: 0x7FFFFFF0 becomes F0 FF FF 7F.
void Ecrire32(TBytes& AB, size_t APosition, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AB[APosition + size_t(i)] = uint8_t(AV >> (8 * i));
}

TEST(ZipFile, MalformedArchivesRaiseReadErrorsWithoutReadingOutOfBounds) {
  const PetiteArchive base = Petite();
  struct Cas {
    const char* nom;
    std::function<void(TBytes&, const PetiteArchive&)> alterer;
  };
  // Offsets from AA.fin are in the end record: 10 for the number of entries, 12 for the
  // directory's size, 16 for its start. Those from AA.repertoire are in the entry's directory
  // header: 10 for the method, 20 and 24 for the compressed and uncompressed sizes, 28 for the
  // name's length, 42 for the position of the local header.
  const std::vector<Cas> cas = {
      {"vide", [](TBytes& AB, auto&) { AB.clear(); }},
      {"tronquée avant la fin", [](TBytes& AB, auto& AA) { AB.resize(AA.fin + 10); }},
      {"sans fin de répertoire", [](TBytes& AB, auto& AA) { AB[AA.fin] = 0; }},
      {"nombre d'entrées démesuré", [](TBytes& AB, auto& AA) { AB[AA.fin + 10] = 0xFF, AB[AA.fin + 11] = 0xFF; }},
      {"répertoire au-delà du fichier", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.fin + 16, 0x7FFFFFF0); }},
      {"répertoire démesuré", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.fin + 12, 0xFFFFFFF0); }},
      {"nom qui déborde", [](TBytes& AB, auto& AA) { AB[AA.repertoire + 28] = 0xFF; }},
      {"en-tête local hors archive", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.repertoire + 42, 0x10000000); }},
      {"taille compressée démesurée", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.repertoire + 20, 0x7FFFFFFF); }},
      {"taille décompressée trop petite", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.repertoire + 24, 100); }},
      {"taille décompressée démesurée", [](TBytes& AB, auto& AA) { Ecrire32(AB, AA.repertoire + 24, 0xFFFFFFF0); }},
      {"signature locale fausse", [](TBytes& AB, auto&) { AB[0] = 'X'; }},
      {"méthode inconnue", [](TBytes& AB, auto& AA) { AB[AA.repertoire + 10] = 99; }},
  };
  for (const auto& c : cas) {
    // Each case alters a fresh copy, so that damage does not add up and the positions in base stay
    // right.
    TBytes octets = base.octets;
    c.alterer(octets, base);
    TBytesStream flux(octets);
    TZipFile zip;
    test::AttendreException(
        [&] {
          // Both calls are covered because some damage shows in the directory and some only once
          // the entry itself is read.
          zip.Open(&flux, zmRead);
          Lire(zip, 0);
        },
        [&](const Exception& AE) {
          // 99 is the method number written by the last case, which may be reported as unsupported
          // instead of as a read error.
          EXPECT_TRUE(AE.Message() == RS_ZipErreurLecture || AE.Message() == Format(RS_ZipMethodeNonGeree_D, {99}))
              << c.nom << " : " << UTF8Encode(AE.Message());
        });
  }
}

TEST(ZipFile, EntryNamesThatLeaveTheDestinationAreUnsafe) {
  // The flag tells whether the name is accepted. Two dots are refused as a whole path part (a/..)
  // but not inside a name (a..b), and the backslash separates parts as the slash does. Roots,
  // drive letters and the empty name are refused as well. The explicit length 3 keeps the zero
  // character, which would otherwise end the string.
  const std::vector<std::pair<String, bool>> cas = {
      {u"a.txt", true},          {u"d/e/f.txt", true},       {u"./a", true},
      {u"d\\e.txt", true},       {u"a..b", true},            {u"../evil", false},
      {u"../../evil", false},    {u"a/../../b", false},      {u"a/..", false},
      {u"a\\..\\..\\b", false},  {u"/etc/passwd", false},    {u"\\\\serveur\\partage\\x", false},
      {u"C:\\x", false},         {u"c:x", false},            {u"", false},
      {String(u"a\0b", 3), false},
  };
  for (const auto& [nom, sur] : cas) EXPECT_EQ(TZipFile::IsSafeEntryName(nom), sur) << UTF8Encode(nom);
}

TEST(ZipFile, ExtractionWritesNothingOutsideTheDestination) {
  DossierTemporaire dossier;
  const auto destination = dossier / "a/b/destination";
  // Deep enough that "../../evil" would land in the folder a, still inside the temporary folder,
  // where the count of files at the end would find it.
  std::filesystem::create_directories(destination);
  const auto archive = dossier / "piege.zip";
  {
    TZipFile zip;
    zip.Open(VersString(archive), zmWrite);
    zip.Add(Octets("bien"), u"sain.txt");
    zip.Add(Octets("mal"), u"../../evil");
  }
  TZipFile zip;
  zip.Open(VersString(archive), zmRead);
  const std::vector<int> tous = {0, 1};
  // One bad entry is enough to refuse the whole selection, although entry 0 alone can be
  // extracted.
  test::AttendreException([&] { zip.CheckExtract(tous); }, Format(RS_ZipEntreeHorsDestination_S, {u"../../evil"}));
  // Leaving out the subfolders does not make the name acceptable: the refusal is the same either
  // way.
  for (bool sousDossiers : {true, false})
    test::AttendreException([&] { zip.Extract(1, VersString(destination), sousDossiers); },
                            Format(RS_ZipEntreeHorsDestination_S, {u"../../evil"}));
  // The name given by the caller is checked too, even though the entry's own name passes.
  test::AttendreException([&] { zip.Extract(0, VersString(destination), true, u"../x"); },
                          Format(RS_ZipEntreeHorsDestination_S, {u"../x"}));
  // The refusals leave the archive usable: the good entry still comes out of the same open object.
  zip.Extract(0, VersString(destination), true);
  EXPECT_EQ(test::LireFichier(destination / "sain.txt"), Octets("bien"));
  size_t fichiers = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dossier.Chemin()))
    fichiers += e.is_regular_file();
  EXPECT_EQ(fichiers, 2u);  // the archive and sain.txt
}

TEST(ZipFile, SymbolicLinkEntriesAreRefused) {
  if (!test::CommandeDisponible("zip")) GTEST_SKIP() << "zip absent";
  DossierTemporaire dossier;
  std::filesystem::create_symlink("/etc/passwd", dossier / "lien");
  std::string sortie;
  // -y stores the link itself; without it zip would follow the link and store an ordinary file.
  ASSERT_EQ(test::Executer({"zip", "-q", "-y", "liens.zip", "lien"}, &sortie, dossier.Chemin()), 0) << sortie;
  TZipFile zip;
  zip.Open(VersString(dossier / "liens.zip"), zmRead);
  ASSERT_TRUE(TZipFile::IsSymLink(zip.FileInfo(0)));
  test::AttendreException([&] { zip.Extract(0, VersString(dossier / "sortie"), true); },
                          Format(RS_ZipEntreeLienSymbolique_S, {u"lien"}));
  EXPECT_FALSE(std::filesystem::exists(dossier / "sortie/lien"));
}

TEST(ZipFile, ExtractionIsCappedInTotal) {
  TMemoryStream flux;
  {
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Texte(60), u"a.txt");
    zip.Add(Texte(60), u"b.txt");
  }
  flux.SetPosition(0);
  TZipFile zip;
  zip.Open(&flux, zmRead);
  // Each entry holds 60 bytes: one fits under 100, but the two together make 120 and are refused,
  // though neither is too large alone.
  zip.MaxExtractSize = 100;
  const std::vector<int> un = {0};
  const std::vector<int> deux = {0, 1};
  zip.CheckExtract(un);
  test::AttendreException([&] { zip.CheckExtract(deux); }, Format(RS_ZipTailleExtraction_D, {int64_t(100)}));
  zip.MaxExtractSize = 50;
  DossierTemporaire dossier;
  // Extract applies the limit itself, with no call to CheckExtract before it: 60 bytes are over
  // 50.
  test::AttendreException([&] { zip.Extract(0, VersString(dossier.Chemin()), true); },
                          Format(RS_ZipTailleExtraction_D, {int64_t(50)}));
}

TEST(ZipFile, AFailedExtractionLeavesTheExistingFileAsItWas) {
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "a.txt", Octets("ancien"));
  TMemoryStream flux;
  {
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Texte(1000), u"a.txt", zcStored);
  }
  // The data starts at 30 + 5 = 35, so this alters its byte 5. As the entry is stored, the damage
  // shows only in the checksum, once the data has been read.
  flux.Memory()[40] ^= 0xFF;
  flux.SetPosition(0);
  TZipFile zip;
  zip.Open(&flux, zmRead);
  test::AttendreException([&] { zip.Extract(0, VersString(dossier.Chemin()), false); }, RS_ZipErreurLecture);
  EXPECT_EQ(test::LireFichier(dossier / "a.txt"), Octets("ancien"));
  // The old file is the only item left: the failed extraction leaves no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.Chemin()), {}), 1);
}

TEST(ZipHeader, Zip64AccessorsRebuildTheirExtraRecord) {
  // Two bytes of tag, two of length (1) and one of data. Its tag is not that of the 64-bit record,
  // so rebuilding that record must not touch it.
  const TBytes autre = {0x55, 0x54, 0x01, 0x00, 0x07};  // a record to keep
  TZipHeader h;
  h.RequiredVersion = 20;
  h.MadeByVersion = 0x0314;
  h.ExtraField = autre;
  h.ExtraFieldLength = uint16_t(autre.size());
  h.SetUncompressedSize64(10);
  // 5 GiB does not fit in 32 bits: the plain field gets the all-ones marker and the value goes to
  // the extra record, while the size of 10 stays in its own field.
  h.SetLocalHeaderOffset64(5ull << 30);
  EXPECT_EQ(h.LocalHeaderOffset, 0xFFFFFFFFu);
  EXPECT_EQ(h.UncompressedSize, 10u);
  EXPECT_EQ(h.LocalHeaderOffset64(), 5ull << 30);
  EXPECT_EQ(h.RequiredVersion, 45);
  // Only the low byte, the version, rises from 0x14 (20) to 0x2D (45); the high byte 0x03 is kept.
  EXPECT_EQ(h.MadeByVersion, 0x032D);
  // Tag 1, length 8, then 5 << 30 = 0x140000000 with the low byte first. The uncompressed size is
  // not in the record because it fits its plain field.
  TBytes attendu = {0x01, 0x00, 0x08, 0x00, 0, 0, 0, 0x40, 1, 0, 0, 0};
  attendu.insert(attendu.end(), autre.begin(), autre.end());
  EXPECT_EQ(h.ExtraField, attendu);
  EXPECT_EQ(h.ExtraFieldLength, attendu.size());

  // In the record, the compressed size comes before the offset.
  h.SetCompressedSize64(6ull << 30);
  EXPECT_EQ(h.CompressedSize64(), 6ull << 30);
  // Two values of eight bytes: the compressed size at 4 and the offset, moved but unchanged, at
  // 12.
  EXPECT_EQ(LireLE16(&h.ExtraField[2]), 16);
  EXPECT_EQ(LireLE64(&h.ExtraField[4]), 6ull << 30);
  EXPECT_EQ(LireLE64(&h.ExtraField[12]), 5ull << 30);

  // Once both values fit in 32 bits again, the 64-bit record disappears and only the other one
  // remains.
  h.SetLocalHeaderOffset64(100);
  h.SetCompressedSize64(3);
  EXPECT_EQ(h.ExtraField, autre);
  EXPECT_EQ(h.LocalHeaderOffset64(), 100u);
  EXPECT_EQ(h.CompressedSize64(), 3u);
}

TEST(ZipFile, NamesAreDecodedByFlagUnicodeRecordOrCodePage) {
  TZipFile zip;
  TZipHeader h;
  h.FileName = {'c', 'a', 'f', 0x82};  // é in code page 437
  EXPECT_EQ(zip.HeaderFileName(h), u"café");
  // A lone 0x82 is not valid UTF-8, so the name above fell back to the code page; these bytes are
  // valid and are read as UTF-8.
  h.FileName = Octets("café");  // UTF-8 bytes without the flag
  EXPECT_EQ(zip.HeaderFileName(h), u"café");
  h.Flag = kDrapeauNomUtf8;
  EXPECT_EQ(zip.EncodeFileName(h, u"été"), Octets("été"));

  // A valid Unicode path record wins over the name bytes; a stale one is ignored.
  const TBytes nom = {'c', 'a', 'f', 0x82, '.', 't', 'x', 't'};
  for (bool valide : {true, false}) {
    // The record carries the CRC of the name bytes it was made for, so adding 1 makes it stale.
    // The capital C, present only in the record's name, shows which of the two was used.
    const TBytes archive = test::ArchiveAvecNomUnicode(nom, "Café.txt", Crc32(nom) + (valide ? 0 : 1));
    TBytesStream flux(archive);
    TZipFile lu;
    lu.Open(&flux, zmRead);
    EXPECT_EQ(lu.FileName(0), valide ? u"Café.txt" : u"café.txt");
    EXPECT_EQ(Lire(lu, 0), Octets("abc"));
  }
}

// Records the calls the archive makes to its header-list hooks.
class TZipEspion : public TZipFile {
public:
  // Closes while this class still exists: from the base destructor, the virtual calls would no
  // longer reach these overrides, and appels would be gone.
  ~TZipEspion() override { Close(); }
  std::vector<std::string> appels;

protected:
  void ClearFiles() override {
    appels.push_back("vider");
    TZipFile::ClearFiles();
  }
  // AChanged is true for an entry just added and false for one read from an archive, as the two
  // expected lists below show.
  void SetFileHeader(int AIndex, const TZipHeader& AHeader, bool AChanged) override {
    appels.push_back("ranger " + std::to_string(AIndex) + (AChanged ? " modifié" : ""));
    TZipFile::SetFileHeader(AIndex, AHeader, AChanged);
  }
  bool IsFilePresent(const String& AFileName) override {
    appels.push_back("présent " + UTF8Encode(AFileName));
    return TZipFile::IsFilePresent(AFileName);
  }
  void BeforeClose() override { appels.push_back("fermeture"); }
};

TEST(ZipFile, HeaderListHooksSeeReadingAddingAndClosing) {
  DossierTemporaire dossier;
  test::EcrireFichier(dossier / "f.txt", Octets("fichier"));
  TMemoryStream flux;
  {
    TZipEspion zip;
    zip.Open(&flux, zmWrite);
    zip.Add(Octets("x"), u"x.txt");
    zip.Add(VersString(dossier / "f.txt"), u"x.txt");  // present: nothing added
    zip.Add(VersString(dossier / "f.txt"), u"f.txt");
    zip.Close();
    // Open and Close each clear the list. Adding bytes stores a header without asking whether the
    // name is present, while adding a file asks first: for x.txt the answer stops the call, for
    // f.txt a header follows.
    EXPECT_EQ(zip.appels, (std::vector<std::string>{"vider", "ranger 0 modifié", "présent x.txt",
                                                    "présent f.txt", "ranger 1 modifié", "fermeture",
                                                    "vider"}));
  }
  flux.SetPosition(0);
  TZipEspion zip;
  zip.Open(&flux, zmRead);
  EXPECT_EQ(zip.appels, (std::vector<std::string>{"vider", "ranger 0", "ranger 1"}));
  EXPECT_EQ(Lire(zip, 1), Octets("fichier"));
}

TEST(ZipFile, ModesAreChecked) {
  TMemoryStream flux;
  TZipFile zip;
  zip.Open(&flux, zmWrite);
  zip.Add(Octets("x"), u"x.txt");
  // Entry 0 exists, so it is the mode that refuses the read.
  test::AttendreException([&] { Lire(zip, 0); }, RS_ZipNonOuvertEnLecture);
  zip.Close();
  flux.SetPosition(0);
  zip.Open(&flux, zmRead);
  test::AttendreException([&] { zip.Add(Octets("y"), u"y.txt"); }, RS_ZipNonOuvertEnEcriture);
  // The archive has a single entry, so 1 is the first index out of range.
  test::AttendreException([&] { zip.FileInfo(1); }, Format(RS_ZipIndiceHorsLimites_D, {1}));
}

TEST(ZipFile, ProgressFollowsTheEntryToItsEnd) {
  TMemoryStream flux;
  TZipFile zip;
  std::vector<int64_t> positions;
  zip.OnProgress = [&](TZipFile&, const TZipHeader& AH, int64_t APosition) {
    // The full size is known from the first call on, in writing as in reading.
    EXPECT_EQ(AH.UncompressedSize64(), 3u << 20);
    positions.push_back(APosition);
  };
  zip.Open(&flux, zmWrite);
  zip.Add(Texte(3 << 20), u"a.txt");
  zip.Close();
  // Writing reports the start and then each MiB, the last report falling on the end of the entry.
  EXPECT_EQ(positions, (std::vector<int64_t>{0, 1 << 20, 2 << 20, 3 << 20}));
  positions.clear();
  flux.SetPosition(0);
  zip.Open(&flux, zmRead);
  Lire(zip, 0);
  // For reading, only both ends and the rising order are fixed, not the steps between them.
  EXPECT_EQ(positions.front(), 0);
  EXPECT_EQ(positions.back(), 3 << 20);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST(ZipFile, DosDatesRoundTripToTheEvenSecond) {
  struct tm tm {};
  // A leap day with an odd second, which the format cannot hold.
  tm.tm_year = 2024 - 1900, tm.tm_mon = 1, tm.tm_mday = 29, tm.tm_hour = 23, tm.tm_min = 59, tm.tm_sec = 59;
  // Leaves it to mktime to find whether summer time applies to this local time.
  tm.tm_isdst = -1;
  const int64_t t = mktime(&tm);
  const uint32_t dos = uint32_t(DateHeureDos(t));
  // The year counts from 1980, so 2024 gives 44, above four bits of month and five of day.
  EXPECT_EQ(dos >> 16, uint32_t((44 << 9) | (2 << 5) | 29));
  // Seconds are stored halved: 59 becomes 29 and reads back as 58, hence t - 1 below.
  EXPECT_EQ(dos & 0xFFFF, uint32_t((23 << 11) | (59 << 5) | 29));
  EXPECT_EQ(DateHeureDosEnUnix(dos), t - 1);
}

}  // namespace
}  // namespace orv
