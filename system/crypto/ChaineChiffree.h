// Enciphered strings and telephone numbers: the personal data of the users base (address lines,
// postal codes, e-mail addresses, telephone numbers) travel and stay in memory as ciphertext, and
// are deciphered only to be shown or edited. A cipher provider gives the cipher of normal data and
// the cipher of sensitive data.
//
// Clear form of a value: 4 random bytes (so that equal texts encipher differently), then the UTF-8
// bytes of the trimmed text; an empty trimmed text is the empty value (no bytes).
//
// The comparisons below decipher both values and may raise EExceptionChiffrement: a table index
// that sorts with them must catch around each comparison (or check its values first) and never let
// an exception cross a sort.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/AttributsTypes.h"
#include "foundation/text/Telephone.h"
#include "platform/rtl/String.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/OctetsCompacts.h"

namespace orv {

inline constexpr StringView RS_AppelHorsDePropos = u"Appel hors de propos";

ORV_ENUMERATION(TypeSensibiliteDonnees, uint8_t, SD_Normale, SD_Sensible);

// The ciphers of the personal data. AAncien false: the cipher in force (with which values are
// written from now on); true: the cipher with which the stored values were last written.
class IFournisseurChiffreurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{332E5C5F-F1FD-423D-BFD6-D744D4D0D3FF}");
  virtual Ref<IChiffreur> ChiffreurNormal(bool AAncien) = 0;
  virtual Ref<IChiffreur> ChiffreurSensible(bool AAncien) = 0;

protected:
  ~IFournisseurChiffreurs() = default;
};

namespace detail {
// The bytes of an enciphered value (empty for an empty trimmed text).
TBytes ChiffrerTexte(StringView ATexte, IChiffreur& AChiffreur);
String DechiffrerTexte(const TBytes& AValeur, IChiffreur& AChiffreur);
int CompareValeursChiffrees(const TBytes& AA, const TBytes& AB, IChiffreur& AChiffreur);
// Compares the two clear texts the functions give, as the locale does without regard to case; both are wiped once
// compared, the first also when the second cannot be had.
int ComparerClairsSansCasse(const std::function<String()>& AGauche, const std::function<String()>& ADroite);
IChiffreur& ChiffreurExigeant(const Ref<IChiffreur>& AChiffreur);
}  // namespace detail

// An enciphered string of normal data (the provider's normal cipher). The bytes are held compact
// (one pointer, nothing when empty): a users base keeps a dozen such values per user.
struct TypeChaineChiffree {
  TOctetsCompacts FValeurChiffree;

  // Takes the bytes as they are.
  static TypeChaineChiffree CreateValChiffree(TBytes AValeurChiffre) { return {std::move(AValeurChiffre)}; }
  bool IsEmpty() const noexcept { return FValeurChiffree.empty(); }

  void Chiffrer(StringView ATexte, IChiffreur& AChiffreur);
  // "" for an empty value; EExceptionChiffrement for bytes the cipher refuses.
  String Dechiffrer(IChiffreur& AChiffreur) const;
  // -1, 0 or 1: 0 at once for the same bytes, else the clear texts compared by the user's locale
  // ignoring case.
  int Comparer(const TypeChaineChiffree& AAutre, IChiffreur& AChiffreur) const;

  void ChiffrerAvecFournisseur(StringView ATexte, IFournisseurChiffreurs& AFournisseur, bool AAncien = false);
  String DechiffrerAvecFournisseur(IFournisseurChiffreurs& AFournisseur, bool AAncien = false) const;
  // Always with the cipher in force.
  int ComparerAvecFournisseur(const TypeChaineChiffree& AAutre, IFournisseurChiffreurs& AFournisseur) const;

  bool operator==(const TypeChaineChiffree&) const = default;
};

// The same for sensitive data (the provider's sensitive cipher).
struct TypeChaineChiffreeSensible {
  TOctetsCompacts FValeurChiffree;

  static TypeChaineChiffreeSensible CreateValChiffree(TBytes AValeurChiffre) { return {std::move(AValeurChiffre)}; }
  bool IsEmpty() const noexcept { return FValeurChiffree.empty(); }

  void Chiffrer(StringView ATexte, IChiffreur& AChiffreur);
  String Dechiffrer(IChiffreur& AChiffreur) const;
  int Comparer(const TypeChaineChiffreeSensible& AAutre, IChiffreur& AChiffreur) const;

  void ChiffrerAvecFournisseur(StringView ATexte, IFournisseurChiffreurs& AFournisseur, bool AAncien = false);
  String DechiffrerAvecFournisseur(IFournisseurChiffreurs& AFournisseur, bool AAncien = false) const;
  int ComparerAvecFournisseur(const TypeChaineChiffreeSensible& AAutre, IFournisseurChiffreurs& AFournisseur) const;

  bool operator==(const TypeChaineChiffreeSensible&) const = default;
};

ORV_ENREGISTREMENT(TypeChaineChiffree, FValeurChiffree);
ORV_ENREGISTREMENT(TypeChaineChiffreeSensible, FValeurChiffree);

// Sort functions of table fields: -1, 0 or 1 (may raise, see above).
int ComparerChainesChiffrees(const TypeChaineChiffree& AA, const TypeChaineChiffree& AB,
                             IFournisseurChiffreurs& AFournisseur);
int ComparerChainesChiffreesSensibles(const TypeChaineChiffreeSensible& AA, const TypeChaineChiffreeSensible& AB,
                                      IFournisseurChiffreurs& AFournisseur);

// A telephone number as its dialling code and number, both sensitive. Every operation uses the
// provider's sensitive cipher in force, and goes through the clear telephone type so that the
// parts are normalised (digits only, at most 12 for the number) before being enciphered.
struct TypeTelephoneChiffre {
  TypeChaineChiffreeSensible FIndicatif;
  TypeChaineChiffreeSensible FNumero;

  static TypeTelephoneChiffre CreateDepuisTypeTelephone(const TypeTelephone& ATelephone,
                                                        IFournisseurChiffreurs& AFournisseurChiffreurs);
  TypeTelephone EnTypeTelephone(IFournisseurChiffreurs& AFournisseurChiffreurs) const;

  void SetIndicatif(StringView AIndicatif, IFournisseurChiffreurs& AFournisseurChiffreurs);
  String GetIndicatif(IFournisseurChiffreurs& AFournisseurChiffreurs) const;
  void SetNumero(StringView ANumero, IFournisseurChiffreurs& AFournisseurChiffreurs);
  String GetNumero(IFournisseurChiffreurs& AFournisseurChiffreurs) const;

  bool operator==(const TypeTelephoneChiffre&) const = default;
};
ORV_ENREGISTREMENT(TypeTelephoneChiffre, FIndicatif, FNumero);

// A provider of one cipher, for normal data only: ChiffreurNormal gives it whatever AAncien is;
// ChiffreurSensible raises "Appel hors de propos".
class TFournisseurChiffreurNormale : public TObjetInterfacable, public IFournisseurChiffreurs {
  ORV_CLASSE(TFournisseurChiffreurNormale, TObjetInterfacable, IFournisseurChiffreurs)
public:
  TFournisseurChiffreurNormale(bool AAutoLiberation, Ref<IChiffreur> AChiffreur)
      : TObjetInterfacable(AAutoLiberation), FChiffreur(std::move(AChiffreur)) {}

  Ref<IChiffreur> ChiffreurNormal(bool) override { return FChiffreur; }
  Ref<IChiffreur> ChiffreurSensible(bool) override;

private:
  Ref<IChiffreur> FChiffreur;
};

// The comparer with which the table engine sorts TypeChaineChiffree fields (the addresses given to
// Comparer are those of two such values); the cipher comes from the subclass. May raise.
class TComparateurChaineChiffree_ : public TObjetInterfacable, public IComparateurNonType {
  ORV_CLASSE(TComparateurChaineChiffree_, TObjetInterfacable, IComparateurNonType)
public:
  using TObjetInterfacable::TObjetInterfacable;

  int32_t Comparer(const void* AA, const void* AB) override;

protected:
  virtual Ref<IChiffreur> Chiffreur() = 0;
};

}  // namespace orv
