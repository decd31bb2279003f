// The authentication record of a user as an older users base stores it (obfuscated fingerprint,
// salt, initial password and login), a stored users-list sort key and a stored port text: whatever
// the bytes, reading and using them never crashes; a value that cannot be revealed raises the
// console's own error, and a record whose values cannot be revealed never verifies a password.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "users/login/ColonnesUtilisateurs.h"
#include "users/login/ParametresPublication.h"
#include "users/login/SecretAuthentification.h"

namespace {

// The next part of the input: a length byte, then that many bytes (fewer at the end).
orv::TBytes SecretsFuzzPartie(const uint8_t*& AOctets, size_t& ATaille) {
  if (ATaille == 0) return {};
  size_t n = *AOctets++;
  --ATaille;
  if (n > ATaille) n = ATaille;
  orv::TBytes partie(AOctets, AOctets + n);
  AOctets += n;
  ATaille -= n;
  return partie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille == 0) return 0;
  const uint8_t statut = *AOctets++;
  --ATaille;
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin ancien;
  ancien.StatutMDP = static_cast<TypeStatutMotDePasse>(statut % 4);
  ancien.EmpreinteNumerique.ValeurOffusquee = TValeurOffusquee(SecretsFuzzPartie(AOctets, ATaille));
  ancien.Alea.ValeurOffusquee = TValeurOffusquee(SecretsFuzzPartie(AOctets, ATaille));
  ancien.MotDePasseInitial.ValeurOffusquee = TValeurOffusquee(SecretsFuzzPartie(AOctets, ATaille));
  ancien.Login.ValeurOffusquee = TValeurOffusquee(SecretsFuzzPartie(AOctets, ATaille));
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));

  try {
    const TypeSecretAuthentification secret =
        TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(ancien);
    if (!secret.EmpreinteEmpreinteLogin.empty() && secret.EmpreinteEmpreinteLogin.size() != 32) std::abort();
    try {
      (void)secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(texte));
    } catch (const Exception&) {
    }
    try {
      (void)secret.StrHintMotDePasse(false, 46000.0);
      (void)secret.StrMotDePasseEdition(false);
      String message;
      (void)secret.ControlerNouveauLogin(TypeLoginOffusque::Create(texte), message, true);
    } catch (const Exception&) {
    }
  } catch (const Exception&) {
  }

  (void)NormaliserPourEmpreinte(texte);
  TypeColonneUtilisateurs colonne = 1;
  uint32_t famille = 0;
  if (!ColonneDepuisCle(texte, colonne, famille) || colonne > kColonneUtilisateursDerniere) std::abort();
  if (colonne != 16 && colonne != 1 && CleColonneUtilisateurs(colonne) != texte) std::abort();
  TypeParametresPublicationV1 v1;
  v1.PortTcpEcoute = texte;
  (void)TypeParametresPublication::CreateDepuisV1(v1);
  return 0;
}
