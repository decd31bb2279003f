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
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/SerialisateurParametre.h"
#include "fuzz/Commun.h"
#include "platform/rtl/Stream.h"

namespace {

using namespace orv;

// A value as a call carries it: through its parameter serialiser and a container.
template <class R>
bool Lire(const TBytes& AOctets, R& ARecord, size_t& AConsommes) {
  static const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<R>());
  TBytesStream flux(AOctets);
  TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
  try {
    serialisateur->LireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
  } catch (const Exception&) {
    serialisateur->LibererConteneur(conteneur, true);
    return false;
  }
  serialisateur->CopierValeur(conteneur->AdresseValeur(), &ARecord, false);
  serialisateur->LibererConteneur(conteneur, false);
  AConsommes = static_cast<size_t>(flux.Position());
  return true;
}

template <class R>
TBytes Ecrire(const R& ARecord) {
  static const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<R>());
  TBytesStream flux;
  {
    TBinaryFormatter formateur(&TEncoding::UTF8(), &flux, false);
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->CopierValeur(&ARecord, conteneur->AdresseValeur(), false);
    serialisateur->EcrireValeur(*conteneur, static_cast<IBinaryFormatter&>(formateur), TFSTout::Classe(), false);
    serialisateur->LibererConteneur(conteneur, false);
  }
  return flux.Bytes();
}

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
    if (!Lire(reste, infos, consommes)) return 0;
    const TBytes ecrits = Ecrire(infos);
    TypeInfosBaseChargee relu;
    size_t relus = 0;
    ORV_FUZZ_VERIFIER(Lire(ecrits, relu, relus) && relus == ecrits.size());
    ORV_FUZZ_VERIFIER(relu.BaseChargee == infos.BaseChargee && relu.NomFichier == infos.NomFichier &&
                      relu.SessionModifiee == infos.SessionModifiee && relu.Version.Numeros == infos.Version.Numeros);
    VerifierNoms(infos.NomFichier);
  } else {
    TypeInfosDernieresBasesOuvertesAS dernieres;
    if (!Lire(reste, dernieres, consommes)) return 0;
    const TBytes ecrits = Ecrire(dernieres);
    TypeInfosDernieresBasesOuvertesAS relu;
    size_t relus = 0;
    ORV_FUZZ_VERIFIER(Lire(ecrits, relu, relus) && relus == ecrits.size());
    ORV_FUZZ_VERIFIER(relu.MaxBasesOuvertesMemorisees == dernieres.MaxBasesOuvertesMemorisees &&
                      relu.MaxBasesOuvertesVisibles == dernieres.MaxBasesOuvertesVisibles &&
                      relu.DernieresBasesOuvertes == dernieres.DernieresBasesOuvertes);
    for (const String& nom : dernieres.DernieresBasesOuvertes) VerifierNoms(nom);
  }
  return 0;
}
