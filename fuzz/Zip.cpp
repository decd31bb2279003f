// Fuzz target of zip archives (backups, base archives, support attachments),
// read through the console's archive class. The entries that read (checked
// against their size and CRC-32) are packed into a new archive, and into a
// third one through their compressed-entry streams; both read back with the
// same names and contents.
#include <algorithm>
#include <vector>

#include "foundation/archive/KBZipFile.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

// Entries whose content is not read: the archive says they are larger.
constexpr uint64_t kTailleMaximaleEntree = 1 << 20;

struct Entree {
  String Nom;
  TBytes Contenu;
  bool operator==(const Entree&) const = default;
};

String AvecSlash(String ANom) {
  std::replace(ANom.begin(), ANom.end(), u'\\', u'/');
  return ANom;
}

// The entries of an archive that read; the compressed-entry streams of the
// same entries into ACopie when given.
std::vector<Entree> Lire(TStream& AFlux, TKBZipFile* ACopie) {
  TKBZipFile zip;
  zip.Open(&AFlux, zmRead);
  std::vector<Entree> entrees;
  for (int i = 0; i < zip.FileCount(); ++i) {
    const TZipHeader& entete = zip.FileInfo(i);
    zip.IndexOf(zip.FileName(i));
    if (entete.UncompressedSize64() > kTailleMaximaleEntree) continue;
    try {
      TBytesStream contenu;
      zip.Read(i, contenu);
      entrees.push_back({AvecSlash(zip.FileName(i)), contenu.Bytes()});
      if (ACopie) {
        std::unique_ptr<TMemoryStream> compresse = zip.RecupererFluxCompresse(i);
        ACopie->AjouterFluxCompresse(entrees.back().Nom, *compresse);
      }
    } catch (const EZipException&) {
    }
  }
  std::vector<int> toutes(static_cast<size_t>(zip.FileCount()));
  for (int i = 0; i < zip.FileCount(); ++i) toutes[static_cast<size_t>(i)] = i;
  try {
    zip.CheckExtract(toutes);
  } catch (const EZipException&) {
  }
  return entrees;
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  std::vector<Entree> entrees;
  TBytesStream copie;
  try {
    TBytesStream entree(Octets(AOctets, ATaille));
    TKBZipFile zipCopie;
    zipCopie.Open(&copie, zmWrite);
    entrees = Lire(entree, &zipCopie);
    zipCopie.Close();
  } catch (const std::exception&) {
    return 0;
  }
  TBytesStream nouvelle;
  {
    TZipFile zip;
    zip.Open(&nouvelle, zmWrite);
    for (const Entree& e : entrees) zip.Add(e.Contenu, e.Nom, e.Contenu.size() % 2 ? zcDeflate : zcStored);
    zip.Close();
  }
  nouvelle.SetPosition(0);
  ORV_FUZZ_VERIFIER(Lire(nouvelle, nullptr) == entrees);
  copie.SetPosition(0);
  ORV_FUZZ_VERIFIER(Lire(copie, nullptr) == entrees);
  return 0;
}
