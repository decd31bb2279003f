/*
 * Turns clear text into enciphered byte values and back, and orders such values by their clear
 * text. The functions of the detail namespace do the work on bytes and take the cipher as an
 * argument. The two string types store the bytes and differ in which cipher they ask the provider
 * for. The telephone type is built from two sensitive strings under one cipher. Nothing is cached,
 * so a comparison of differing values deciphers both again.
 */
#include "system/crypto/ChaineChiffree.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/text/Chaine.h"
#include "foundation/text/ComparaisonLocale.h"
#include "system/crypto/AppelsCrypto.h"
#include "system/crypto/Offuscation.h"

namespace orv {

namespace {

// Both ChiffrerTexte and DechiffrerTexte count on this length, and no value records it. Changing
// it would make values already stored lose characters or gain stray bytes at the front.
constexpr size_t kOctetsAleatoires = 4;

}  // namespace

namespace detail {

// The reference does not keep the cipher alive. In calls such as ChiffrerAvecFournisseur, the
// temporary Ref lasts until the end of the full expression, which covers the whole operation.
IChiffreur& ChiffreurExigeant(const Ref<IChiffreur>& AChiffreur) {
  if (!AChiffreur) throw CreerExceptionChiffrement();
  return *AChiffreur;
}

TBytes ChiffrerTexte(StringView ATexte, IChiffreur& AChiffreur) {
  // Trimming comes before the empty test, so a text of blanks only becomes the empty value. Blanks
  // at either end do not come back on deciphering.
  const StringView texte = Rogner(ATexte);
  if (texte.empty()) return {};
  std::string utf8 = UTF8Encode(texte);
  TBytes clair(kOctetsAleatoires + utf8.size());
  // The random bytes go in front because a chained cipher with a fixed IV carries a change in the
  // first block into all the later ones. At the end they would alter only the last block. For
  // "75001" the buffer holds 4 + 5 = 9 bytes.
  GenererOctetsAleatoires(clair.data(), kOctetsAleatoires);
  std::memcpy(clair.data() + kOctetsAleatoires, utf8.data(), utf8.size());
  TEffaceurOctets effaceur{clair};
  std::fill(utf8.begin(), utf8.end(), '\0');
  return AChiffreur.ChiffrerOctets(clair);
}

String DechiffrerTexte(const TBytes& AValeur, IChiffreur& AChiffreur) {
  // The empty value was never enciphered, so it is answered without calling the cipher.
  if (AValeur.empty()) return {};
  TBytes clair = AChiffreur.DechiffrerOctets(AValeur);
  TEffaceurOctets effaceur{clair};
  // A clear form shorter than its random prefix holds no text.
  if (clair.size() <= kOctetsAleatoires) return {};
  // Skips the random prefix: 9 clear bytes give the 5 bytes of text that start at offset 4.
  return UTF8ToString(std::string_view(reinterpret_cast<const char*>(clair.data()) + kOctetsAleatoires,
                                       clair.size() - kOctetsAleatoires));
}

// The random prefix makes two encipherings of one text differ as a rule, so unequal bytes prove
// nothing and the clear texts must be compared. The lambdas delay each deciphering until
// ComparerClairsSansCasse can wipe what it already holds.
int CompareValeursChiffrees(const TBytes& AA, const TBytes& AB, IChiffreur& AChiffreur) {
  // Equal ciphertexts decipher to the same text.
  if (AA == AB) return 0;
  return ComparerClairsSansCasse([&] { return DechiffrerTexte(AA, AChiffreur); },
                                 [&] { return DechiffrerTexte(AB, AChiffreur); });
}

int ComparerClairsSansCasse(const std::function<String()>& AGauche, const std::function<String()>& ADroite) {
  String gauche = AGauche();
  String droite;
  // The left text is already clear at this point, so a failure on the right must wipe it before
  // the exception goes on.
  try {
    droite = ADroite();
  } catch (...) {
    EffacerChaine(gauche);
    throw;
  }
  // A null locale name means the user's default locale. The lengths are passed explicitly, so the
  // call does not look for a terminator.
  const int32_t r = CompareStringEx(nullptr, NORM_IGNORECASE, gauche.data(), static_cast<int32_t>(gauche.size()),
                                    droite.data(), static_cast<int32_t>(droite.size()));
  EffacerChaine(gauche);
  EffacerChaine(droite);
  return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

}  // namespace detail

// --- TypeChaineChiffree ---

void TypeChaineChiffree::Chiffrer(StringView ATexte, IChiffreur& AChiffreur) {
  // The field is assigned only after the enciphering has succeeded, so an exception leaves the
  // previous value in place.
  FValeurChiffree = detail::ChiffrerTexte(ATexte, AChiffreur);
}
String TypeChaineChiffree::Dechiffrer(IChiffreur& AChiffreur) const {
  return detail::DechiffrerTexte(FValeurChiffree, AChiffreur);
}
int TypeChaineChiffree::Comparer(const TypeChaineChiffree& AAutre, IChiffreur& AChiffreur) const {
  return detail::CompareValeursChiffrees(FValeurChiffree, AAutre.FValeurChiffree, AChiffreur);
}
void TypeChaineChiffree::ChiffrerAvecFournisseur(StringView ATexte, IFournisseurChiffreurs& AFournisseur,
                                                 bool AAncien) {
  Chiffrer(ATexte, detail::ChiffreurExigeant(AFournisseur.ChiffreurNormal(AAncien)));
}
String TypeChaineChiffree::DechiffrerAvecFournisseur(IFournisseurChiffreurs& AFournisseur, bool AAncien) const {
  // The cipher is demanded before the value is looked at, so a provider that gives none raises
  // even for an empty value.
  return Dechiffrer(detail::ChiffreurExigeant(AFournisseur.ChiffreurNormal(AAncien)));
}
int TypeChaineChiffree::ComparerAvecFournisseur(const TypeChaineChiffree& AAutre,
                                                IFournisseurChiffreurs& AFournisseur) const {
  // Tested here as well as in the detail function, so that identical values, two empty ones
  // included, compare equal without asking the provider for a cipher.
  if (FValeurChiffree == AAutre.FValeurChiffree) return 0;
  return Comparer(AAutre, detail::ChiffreurExigeant(AFournisseur.ChiffreurNormal(false)));
}

// --- TypeChaineChiffreeSensible ---

void TypeChaineChiffreeSensible::Chiffrer(StringView ATexte, IChiffreur& AChiffreur) {
  // Same byte format as the normal type. Only the methods that take a provider tie this type to
  // the sensitive cipher; here the caller chooses.
  FValeurChiffree = detail::ChiffrerTexte(ATexte, AChiffreur);
}
String TypeChaineChiffreeSensible::Dechiffrer(IChiffreur& AChiffreur) const {
  return detail::DechiffrerTexte(FValeurChiffree, AChiffreur);
}
int TypeChaineChiffreeSensible::Comparer(const TypeChaineChiffreeSensible& AAutre, IChiffreur& AChiffreur) const {
  return detail::CompareValeursChiffrees(FValeurChiffree, AAutre.FValeurChiffree, AChiffreur);
}
void TypeChaineChiffreeSensible::ChiffrerAvecFournisseur(StringView ATexte, IFournisseurChiffreurs& AFournisseur,
                                                         bool AAncien) {
  // With a TFournisseurChiffreurNormale this raises, since that provider refuses to give a
  // sensitive cipher.
  Chiffrer(ATexte, detail::ChiffreurExigeant(AFournisseur.ChiffreurSensible(AAncien)));
}
String TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(IFournisseurChiffreurs& AFournisseur, bool AAncien) const {
  return Dechiffrer(detail::ChiffreurExigeant(AFournisseur.ChiffreurSensible(AAncien)));
}
int TypeChaineChiffreeSensible::ComparerAvecFournisseur(const TypeChaineChiffreeSensible& AAutre,
                                                        IFournisseurChiffreurs& AFournisseur) const {
  if (FValeurChiffree == AAutre.FValeurChiffree) return 0;
  return Comparer(AAutre, detail::ChiffreurExigeant(AFournisseur.ChiffreurSensible(false)));
}

int ComparerChainesChiffrees(const TypeChaineChiffree& AA, const TypeChaineChiffree& AB,
                             IFournisseurChiffreurs& AFournisseur) {
  return AA.ComparerAvecFournisseur(AB, AFournisseur);
}
int ComparerChainesChiffreesSensibles(const TypeChaineChiffreeSensible& AA, const TypeChaineChiffreeSensible& AB,
                                      IFournisseurChiffreurs& AFournisseur) {
  return AA.ComparerAvecFournisseur(AB, AFournisseur);
}

// --- TypeTelephoneChiffre ---

namespace {

IChiffreur& ChiffreurTelephone(IFournisseurChiffreurs& AFournisseur) {
  return detail::ChiffreurExigeant(AFournisseur.ChiffreurSensible(false));
}

}  // namespace

// Each part gets its own random prefix. If either enciphering raises, no half-filled result
// reaches the caller.
TypeTelephoneChiffre TypeTelephoneChiffre::CreateDepuisTypeTelephone(const TypeTelephone& ATelephone,
                                                                     IFournisseurChiffreurs& AFournisseurChiffreurs) {
  IChiffreur& chiffreur = ChiffreurTelephone(AFournisseurChiffreurs);
  TypeTelephoneChiffre resultat;
  resultat.FIndicatif.Chiffrer(ATelephone.Indicatif(), chiffreur);
  resultat.FNumero.Chiffrer(ATelephone.Numero(), chiffreur);
  return resultat;
}

TypeTelephone TypeTelephoneChiffre::EnTypeTelephone(IFournisseurChiffreurs& AFournisseurChiffreurs) const {
  IChiffreur& chiffreur = ChiffreurTelephone(AFournisseurChiffreurs);
  return TypeTelephone(FIndicatif.Dechiffrer(chiffreur), FNumero.Dechiffrer(chiffreur));
}

// Passes the text through a temporary clear telephone and enciphers what that gives back. The
// number is neither deciphered nor changed.
void TypeTelephoneChiffre::SetIndicatif(StringView AIndicatif, IFournisseurChiffreurs& AFournisseurChiffreurs) {
  TypeTelephone telephone;
  telephone.SetIndicatif(AIndicatif);
  FIndicatif.Chiffrer(telephone.Indicatif(), ChiffreurTelephone(AFournisseurChiffreurs));
}

String TypeTelephoneChiffre::GetIndicatif(IFournisseurChiffreurs& AFournisseurChiffreurs) const {
  TypeTelephone telephone;
  // The deciphered text goes through the setter again, so a value that was read or assigned
  // directly comes out in the same form as one written by SetIndicatif.
  telephone.SetIndicatif(FIndicatif.Dechiffrer(ChiffreurTelephone(AFournisseurChiffreurs)));
  return telephone.Indicatif();
}

// Mirrors SetIndicatif for the number and leaves the dialling code untouched.
void TypeTelephoneChiffre::SetNumero(StringView ANumero, IFournisseurChiffreurs& AFournisseurChiffreurs) {
  TypeTelephone telephone;
  telephone.SetNumero(ANumero);
  FNumero.Chiffrer(telephone.Numero(), ChiffreurTelephone(AFournisseurChiffreurs));
}

String TypeTelephoneChiffre::GetNumero(IFournisseurChiffreurs& AFournisseurChiffreurs) const {
  TypeTelephone telephone;
  telephone.SetNumero(FNumero.Dechiffrer(ChiffreurTelephone(AFournisseurChiffreurs)));
  return telephone.Numero();
}

// --- Providers and comparer ---

Ref<IChiffreur> TFournisseurChiffreurNormale::ChiffreurSensible(bool) { throw Exception(String(RS_AppelHorsDePropos)); }

// The casts are unchecked, so both addresses must be those of TypeChaineChiffree values. The
// cipher is fetched for every comparison, before the equal-bytes shortcut, so a missing cipher
// raises even for identical values.
int32_t TComparateurChaineChiffree_::Comparer(const void* AA, const void* AB) {
  return static_cast<const TypeChaineChiffree*>(AA)->Comparer(*static_cast<const TypeChaineChiffree*>(AB),
                                                              detail::ChiffreurExigeant(Chiffreur()));
}

}  // namespace orv
