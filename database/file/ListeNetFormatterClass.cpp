/*
 * Finds the formatter class able to read a base file and probes the file's header through it.
 * ClassePourFichier and InfosFichier both come down to a stream, on which ClassePourFlux offers
 * the signature to the classes that Recenser registered. InfosFlux then has the chosen class
 * create a short-lived formatter, whose LireInfosEntete does the reading.
 */
#include "database/file/ListeNetFormatterClass.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/rtl/FileStream.h"

namespace orv {

void TListeNetFormatterClass::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // Recenser is pure virtual in this class, so it cannot run from the constructor; it is called
  // here, once the derived object exists.
  Recenser();
}

TypeClasseNetFormatter TListeNetFormatterClass::ClassePourFichier(IVueFichierNetBase& AFichier) {
  TStream* flux = AFichier.GetFluxOuvert();
  if (!flux) return nullptr;
  return ClassePourFlux(*flux, AFichier.GetNomFichier());
}

TypeClasseNetFormatter TListeNetFormatterClass::ClassePourFlux(TStream& AFlux, StringView ANomFichier) {
  uint16_t signature = 0;
  if (AFlux.Size() >= 2) {
    const int64_t position = AFlux.Position();
    AFlux.Seek(0, soBeginning);
    uint8_t octets[2] = {0, 0};
    // Low byte first: the bytes 34 12 (hex) give 0x1234. A short read leaves the signature at 0.
    if (AFlux.Read(octets, 2) == 2) signature = static_cast<uint16_t>(octets[0] | octets[1] << 8);
    AFlux.Seek(position, soBeginning);
  }
  // Registration order decides when several classes accept the same signature and name.
  for (TypeClasseNetFormatter classe : FClassesLecture)
    if (classe->AccepteSignature(signature, ANomFichier, &AFlux)) return classe;
  return nullptr;
}

int32_t TListeNetFormatterClass::InfosFichier(uint8_t AModeLecture, StringView AChemin, TypeClasseNetFormatter& AClasse,
                                              TypeVersion& AVersion, TypeProduitKerbel& AProduit,
                                              Ref<IGestionSecretChiffrementSymetrique>& AGestion) {
  AClasse = nullptr;
  AVersion = {};
  AGestion = nullptr;
  try {
    std::error_code erreur;
    const std::filesystem::path chemin(UTF8Encode(AChemin));
    // With the error_code form a path that cannot be examined does not raise; it counts as absent
    // and gives -3.
    if (!std::filesystem::exists(chemin, erreur)) return -3;
    auto formateur = CreerPossede<TBinaryFormatter>(
        &TEncoding::UTF8(), new TFileStream(String(AChemin), fmOpenRead | fmShareDenyNone), true);
    return InfosFlux(AModeLecture, static_cast<IBinaryFormatter&>(*formateur), UTF8ToString(chemin.filename().string()),
                     AClasse, AVersion, AProduit, AGestion);
  } catch (const EExceptionSecretParDefautNetBase&) {
    // Kept out of the general handler, which would turn a missing default secret into -2.
    throw;
  } catch (...) {
    return -2;
  }
}

int32_t TListeNetFormatterClass::InfosFlux(uint8_t AModeLecture, IFormatter& AFormateur, StringView ANomFichier,
                                           TypeClasseNetFormatter& AClasse, TypeVersion& AVersion,
                                           TypeProduitKerbel& AProduit,
                                           Ref<IGestionSecretChiffrementSymetrique>& AGestion) {
  AVersion = {};
  AGestion = nullptr;
  TStream* flux = AFormateur.GetFlux();
  AClasse = ClassePourFlux(*flux, ANomFichier);
  if (!AClasse) return -1;
  // ClassePourFlux has put the stream back, so this is still the caller's position.
  const int64_t position = flux->Position();
  int32_t code;
  {
    // The scope ends the temporary formatter before the stream is moved back.
    std::unique_ptr<TNetFormatter> formateur = AClasse->Creer(AFormateur, FSource);
    code = formateur->LireInfosEntete(AModeLecture, AVersion, AProduit, AGestion);
  }
  // A header that reads well but whose first version number is 0 or absent is reported as
  // unreadable; AClasse stays set.
  if (code == 1 && AVersion.GetNumeroOuZero(0) == 0) code = -1;
  flux->Seek(position, soBeginning);
  return code;
}

}  // namespace orv
