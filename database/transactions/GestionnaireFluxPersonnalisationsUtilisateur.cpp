/*
 * Maps a user of a base to a pair of files and reads or writes them as one byte stream. The path
 * methods build on each other: RacineBase gives the base's own folder, DossierUtilisateurs adds
 * the fixed subfolder, and NomFichier adds the file name. RecupererFlux joins the two files into
 * one stream, and SauverFlux writes one file and drops the other. No state is kept between calls,
 * so the parameters alone decide which files are touched.
 */
#include "database/transactions/GestionnaireFluxPersonnalisationsUtilisateur.h"

#include <cstdio>

#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"

namespace orv {

namespace {

constexpr StringView cDossierUtilisateursPersonnalisation = u"UTILISATEURS";

// Covers the code units from 0 to U+0020; wider blanks such as the no-break space U+00A0 are kept
// in the name.
bool BlancPersonnalisation(char16_t ACaractere) { return ACaractere <= u' '; }

// The whole content of a file.
TBytes LireToutPersonnalisation(const std::filesystem::path& AFichier) {
  // Opened without denying other programs access, so a file that someone else holds open can still
  // be read if their own share mode permits it.
  TFileStream flux(UTF8ToString(AFichier.string()), fmOpenRead | fmShareDenyNone);
  const int64_t taille = flux.Size();
  TBytes octets(static_cast<size_t>(taille));
  flux.ReadBuffer(octets.data(), taille);
  return octets;
}

}  // namespace

// Only the last extension goes: "/data/ Compta.v2.base" gives "/data/Compta.v2". With ".profils"
// the name is empty, and the users' folder then lies directly in the base file's folder.
std::filesystem::path TGestionnaireFluxPersonnalisationsUtilisateur::RacineBase(StringView ANomBase) {
  const std::filesystem::path base(UTF8Encode(ANomBase));
  std::u16string nom(UTF8ToString(base.stem().string()));
  // A name that is all extension (".profils") keeps no stem.
  if (base.filename().string().starts_with('.')) nom.clear();
  // Both ends move inwards and stop when they meet, so a name made only of blanks gives an empty
  // range.
  size_t debut = 0, fin = nom.size();
  while (debut < fin && BlancPersonnalisation(nom[debut])) ++debut;
  while (fin > debut && BlancPersonnalisation(nom[fin - 1])) --fin;
  return base.parent_path() / UTF8Encode(StringView(nom).substr(debut, fin - debut));
}

std::filesystem::path TGestionnaireFluxPersonnalisationsUtilisateur::DossierUtilisateurs(StringView ANomBase) {
  return RacineBase(ANomBase) / UTF8Encode(cDossierUtilisateursPersonnalisation);
}

std::filesystem::path TGestionnaireFluxPersonnalisationsUtilisateur::MasqueFichiers(StringView ANomBase) {
  return DossierUtilisateurs(ANomBase) / "*.*";
}

std::filesystem::path TGestionnaireFluxPersonnalisationsUtilisateur::NomFichier(StringView ANomBase,
                                                                                uint8_t AGenreUtilisateur,
                                                                                uint32_t AIdentUtilisateur,
                                                                                uint8_t AGenreClient, bool AImport) {
  // The name has a fixed width: genre 1, ident 255 and client kind 2 give "01_000000FF_02.util".
  // That is 19 characters and a terminator, and the argument types cannot make it longer, so 32
  // bytes are enough.
  char nom[32];
  std::snprintf(nom, sizeof nom, "%.2X_%.8X_%.2X.%s", static_cast<unsigned>(AGenreUtilisateur),
                static_cast<unsigned>(AIdentUtilisateur), static_cast<unsigned>(AGenreClient),
                AImport ? "imp" : "util");
  return DossierUtilisateurs(ANomBase) / nom;
}

TBytes TGestionnaireFluxPersonnalisationsUtilisateur::RecupererFlux(StringView ANomBase, uint8_t AGenreUtilisateur,
                                                                    uint32_t AIdentUtilisateur, uint8_t AGenreClient) {
  const std::filesystem::path fichier = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, false);
  // The customisation file decides alone: without it, an imported file is not even looked for.
  if (!std::filesystem::exists(fichier)) return {};
  TBytes flux = LireToutPersonnalisation(fichier);
  const std::filesystem::path import = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, true);
  if (std::filesystem::exists(import)) {
    const TBytes importees = LireToutPersonnalisation(import);
    // The length field has 32 bits; a larger file would have its length cut and the stream could
    // no longer be split correctly.
    if (importees.size() > UINT32_MAX)
      throw Exception(u"Le fichier des personnalisations importées dépasse 4 Go : " + UTF8ToString(import.string()));
    const uint32_t taille = static_cast<uint32_t>(importees.size());
    // Shifting writes the low byte first whatever the machine's byte order. A 100-byte file with a
    // 20-byte import gives 100 + 4 + 4 + 20 = 128 bytes.
    for (uint32_t valeur : {cMarqueImport, taille})
      for (int i = 0; i < 4; ++i) flux.push_back(static_cast<uint8_t>(valeur >> (8 * i)));
    flux.insert(flux.end(), importees.begin(), importees.end());
  }
  return flux;
}

void TGestionnaireFluxPersonnalisationsUtilisateur::SauverFlux(const TBytes& AFlux, StringView ANomBase,
                                                               uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                               uint8_t AGenreClient) {
  std::filesystem::create_directories(DossierUtilisateurs(ANomBase));
  const std::filesystem::path fichier = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, false);
  // Written beside, put on disk, then renamed over the file and the folder put on disk: a failed
  // write or a crash leaves the previous file whole, never an empty one.
  {
    TFluxRemplacementFichier flux(UTF8ToString(fichier.string()));
    flux.WriteBuffer(AFlux.data(), static_cast<int64_t>(AFlux.size()));
    flux.Valider();
  }
  // Removed only once the new file is in place: if the write above throws, the imported
  // customisations are still there for the next reading.
  const std::filesystem::path import = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, true);
  // remove gives false when there was no imported file, and the folder is then not synchronised a
  // second time.
  if (std::filesystem::remove(import)) SynchroniserDossier(UTF8ToString(import.parent_path().string()));
}

}  // namespace orv
