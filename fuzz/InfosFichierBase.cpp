// The data server's answer about its base, as the base-file client reads it (the out records of
// GetInfos, read through their parameter serialisers as the service's proxy reads them), and the names the
// client then derives from the server's file names. Whatever the bytes: only the formatter's
// expected errors come out; a record read writes back and reads again the same; and every name
// derived from a server's name keeps that name's folder (nothing proposed outside it), next year's
// file has no folder at all, and an unpacked base always ends with "_Archive.orv".
#include <cstddef>
#include <cstdint>

#include "administration/extensions/NomsFichiersBase.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "fuzz/Commun.h"
#include "fuzz/ValeursParametres.h"

namespace {

using namespace orv;

void VerifierNoms(const String& ANom) {
  const String dossier = DossierFichierBase(ANom);
  ORV_FUZZ_VERIFIER(DossierFichierBase(NomBaseDecompactee(ANom, u".orv")) == dossier);
  ORV_FUZZ_VERIFIER(NomBaseDecompactee(ANom, u".orv").ends_with(u"_Archive.orv"));
  ORV_FUZZ_VERIFIER(DossierFichierBase(NomAvecExtension(ANom, u".zip")) == dossier);
  ORV_FUZZ_VERIFIER(DossierFichierBase(NomFichierAnneeSuivante(ANom)).empty());
  (void)FormatArchiveDeFichier(ANom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser();
  const TBytes octets = fuzz::Octets(AOctets, ATaille);
  // The first byte says which record the rest is.
  if (octets.empty()) return 0;
  const TBytes reste(octets.begin() + 1, octets.end());
  size_t consommes = 0;
  if ((octets[0] & 1) == 0) {
    TypeInfosBaseChargee infos;
    if (!fuzz::LireValeurParametre(reste, consommes, infos)) return 0;
    const TBytes ecrits = fuzz::EcrireValeurParametre(infos);
    TypeInfosBaseChargee relu;
    size_t relus = 0;
    ORV_FUZZ_VERIFIER(fuzz::LireValeurParametre(ecrits, relus, relu) && relus == ecrits.size());
    ORV_FUZZ_VERIFIER(relu.BaseChargee == infos.BaseChargee && relu.NomFichier == infos.NomFichier &&
                      relu.SessionModifiee == infos.SessionModifiee && relu.Version.Numeros == infos.Version.Numeros);
    VerifierNoms(infos.NomFichier);
  } else {
    TypeInfosDernieresBasesOuvertesAS dernieres;
    if (!fuzz::LireValeurParametre(reste, consommes, dernieres)) return 0;
    const TBytes ecrits = fuzz::EcrireValeurParametre(dernieres);
    TypeInfosDernieresBasesOuvertesAS relu;
    size_t relus = 0;
    ORV_FUZZ_VERIFIER(fuzz::LireValeurParametre(ecrits, relus, relu) && relus == ecrits.size());
    ORV_FUZZ_VERIFIER(relu.MaxBasesOuvertesMemorisees == dernieres.MaxBasesOuvertesMemorisees &&
                      relu.MaxBasesOuvertesVisibles == dernieres.MaxBasesOuvertesVisibles &&
                      relu.DernieresBasesOuvertes == dernieres.DernieresBasesOuvertes);
    for (const String& nom : dernieres.DernieresBasesOuvertes) VerifierNoms(nom);
  }
  return 0;
}
