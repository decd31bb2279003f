// The SMTP settings and the sender read from the user's registry key, whatever values it holds
// (any type, any bytes, any subset): reading never raises, and a configuration read as
// confirmed, written back and read again, gives the same settings.
#include <filesystem>
#include <fstream>

#include "fuzz/Commun.h"
#include "mail/DeclarerClassesMail.h"
#include "mail/settings/StrategiesParametresSmtp.h"
#include "platform/win/CleRegistre.h"

namespace orv::fuzz {
namespace {

// Turns the input into a registry hive for HKEY_CURRENT_USER, then runs the SMTP and sender
// strategies over it. The hive file is the only link between the two halves, so it has to be
// written before either strategy reads. Names and types are picked by index from the two tables,
// so reordering or extending a table changes what an existing input means.
constexpr StringView kNomsRegistreSmtpFuzz[] = {u"NomExpediteur",
                                                u"AdresseExpediteur",
                                                u"AdresseReponse",
                                                u"ConserverUneCopie",
                                                u"AdresseDesCopies",
                                                u"TousEnCopieCachee",
                                                u"UtiliserIdentiteConnectee",
                                                u"NomServeur",
                                                u"PortIpServeur",
                                                u"NomClient",
                                                u"AvecAuthentification",
                                                u"IdentifiantChiffre",
                                                u"GenreAuthentification",
                                                u"MotDePasseChiffre",
                                                u"Scenario",
                                                u"IdClient",
                                                u"SecretClient",
                                                u"PointTermAutorisation",
                                                u"PointTermJeton",
                                                u"PointTermPeripherique",
                                                u"Etendue",
                                                u"Pkce",
                                                u"ExpirationJetonAcces",
                                                u"JetonAcces",
                                                u"JetonActualisation",
                                                u"TLSImplicite",
                                                u"IgnorerStartTls",
                                                u"AccepterAnciennesVersionsTLS",
                                                u"TimeOut"};
constexpr uint32_t kTypesRegistreSmtpFuzz[] = {REG_SZ, REG_DWORD, REG_BINARY, REG_QWORD};

// Input: records of (name index, type index, length, bytes).
void EcrireRucheSmtpFuzz(const uint8_t* AOctets, size_t ATaille) {
  TRucheRegistre ruche;
  // Created before the loop so that the key exists even when the input is too short for one
  // record.
  ruche.CreerCle(kCleRegistreParametresSmtp);
  size_t i = 0;
  // A record needs its three header bytes; one or two left over at the end are ignored. This bound
  // also keeps the subtraction in the length below from wrapping.
  while (i + 3 <= ATaille) {
    const StringView nom = kNomsRegistreSmtpFuzz[AOctets[i] % std::size(kNomsRegistreSmtpFuzz)];
    // Drawn independently of the name, so a port can arrive as REG_BINARY or a text as REG_QWORD.
    const uint32_t type = kTypesRegistreSmtpFuzz[AOctets[i + 1] % std::size(kTypesRegistreSmtpFuzz)];
    // The announced length is cut to what remains: with 10 bytes of input and a first record
    // announcing 200, 7 are taken, i becomes 10 and the loop ends.
    const size_t taille = std::min<size_t>(AOctets[i + 2], ATaille - i - 3);
    ruche.EcrireValeur(kCleRegistreParametresSmtp, nom, TValeurRegistre::DepuisOctets(type, AOctets + i + 3, taille));
    i += 3 + taille;
  }
  const std::filesystem::path fichier = FichierRuche(HKEY_CURRENT_USER);
  std::filesystem::create_directories(fichier.parent_path());
  // Truncation drops the previous input's values. The temporary stream closes at the end of this
  // statement, so the text is on disk before the caller reads.
  std::ofstream(fichier, std::ios::binary | std::ios::trunc) << ruche.EnTexte();
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(&DeclarerClassesMail);
  fuzz::EcrireRucheSmtpFuzz(AOctets, ATaille);
  TStrategieConfigSmtpRegistre config(false);
  TStrategieComptesExpediteurRegistre comptes(false);
  TypeConfigSmtp lue;
  try {
    lue = config.Lire();
    // The result is dropped: for the sender, only the absence of an exception is checked.
    comptes.Lire();
  } catch (...) {
    // The negated literal is false, so reaching this line fails the check, whatever type was
    // thrown.
    ORV_FUZZ_VERIFIER(!"a registry read raised");
  }
  if (!lue.Confirmes || lue.ConfigOAuth.AvecJetons) return 0;  // the expiry goes through the wall clock
  config.Ecrire(lue);
  // Compares with the settings as first read, not with the raw registry values, which may have
  // been of another type or malformed.
  ORV_FUZZ_VERIFIER(config.Lire().Equals(lue));
  return 0;
}
