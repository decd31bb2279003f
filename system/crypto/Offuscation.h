// Secrets kept obfuscated in memory: logins, passwords and keys are held as masked byte arrays and
// revealed only for the moment they are used. The masking has no key (anyone who knows it can
// reveal a value); it keeps clear texts out of memory and out of stored text forms.
//
// Obfuscated buffer of a clear value of n bytes: a 4-byte starting value, the graine
// (little-endian), then P = (n OR 15) + 1 masked bytes: the n clear bytes and P - n padding bytes
// of value P - n, XOR-ed with the pseudo-random stream of the graine. The graine is new for every
// value (from the system's secure generator), so two obfuscations of one value differ.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/object/TypeInfo.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ErreurDesoffuscation = u"Erreur de déssoffuscation.";

// --- Stream and masking ---

// ATaille bytes of the stream of a graine (ATailleGraine bytes). The stream depends on the graine and
// the position only (not on the output's address nor on ATaille's parity).
void FluxPseudoAleatoire(const uint8_t* AGraine, size_t ATailleGraine, uint8_t* ASortie, size_t ATaille);
TBytes OctetsPseudoAleatoires(const uint8_t* AGraine, size_t ATailleGraine, size_t ATaille);
// ASortie[i] = AEntree[i] XOR stream[i]; ASortie may be AEntree.
void AppliquerMasque(const uint8_t* AEntree, uint8_t* ASortie, size_t ATaille, const uint8_t* AGraine,
                     size_t ATailleGraine);

TBytes OffusquerOctets(const TBytes& AClair);
TBytes OffusquerOctets(const uint8_t* AClair, size_t ATaille);
// The UTF-8 bytes of the text.
TBytes OffusquerChaine(StringView ATexte);
// False (and AClair emptied) for a buffer of the wrong length or with wrong padding.
bool TryDesoffusquerOctets(std::span<const uint8_t> AOffusque, TBytes& AClair);
// Raises "Erreur de déssoffuscation." where the try form gives false.
TBytes DesoffusquerOctets(std::span<const uint8_t> AOffusque);
bool TryDesoffusquerChaine(std::span<const uint8_t> AOffusque, String& ATexte);
String DesoffusquerChaine(std::span<const uint8_t> AOffusque);

// Overwrites the characters of a text that held a secret, then empties it.
void EffacerChaine(String& ATexte) noexcept;

// Overwrites a byte array that held a secret when the scope ends.
struct TEffaceurOctets {
  TBytes& Octets;
  ~TEffaceurOctets();
};

// An obfuscated buffer, shared and never changed: a copy shares the bytes (and the comparisons
// see it as the same value without revealing it); Dupliquer makes a new one. The value is one
// pointer wide and its bytes lie in one block behind a short header (the count of holders and the
// length); the empty value holds no block (a users base keeps several values per user, some empty).
class TValeurOffusquee {
public:
  TValeurOffusquee() noexcept = default;
  explicit TValeurOffusquee(const TBytes& AOctets) : TValeurOffusquee(AOctets.data(), AOctets.size()) {}
  TValeurOffusquee(const uint8_t* AOctets, size_t ATaille);
  TValeurOffusquee(const TValeurOffusquee& AAutre);
  TValeurOffusquee(TValeurOffusquee&& AAutre) noexcept : FBloc(AAutre.FBloc) { AAutre.FBloc = nullptr; }
  TValeurOffusquee& operator=(const TValeurOffusquee& AAutre);
  TValeurOffusquee& operator=(TValeurOffusquee&& AAutre) noexcept;
  ~TValeurOffusquee() { Relacher(); }

  // A copy of the bytes.
  TBytes Octets() const { return TBytes(Vue().begin(), Vue().end()); }
  std::span<const uint8_t> Vue() const noexcept;
  size_t Taille() const noexcept { return Vue().size(); }
  bool MemeTableau(const TValeurOffusquee& AAutre) const noexcept { return FBloc == AAutre.FBloc; }
  TValeurOffusquee Dupliquer() const;

private:
  void Relacher() noexcept;
  // The count of holders (two bytes), then the length: two bytes, or 0xFFFF and four bytes for a
  // long value; then the bytes. A value held by as many holders as the count can tell is copied
  // rather than shared.
  uint8_t* FBloc = nullptr;
};
static_assert(sizeof(TValeurOffusquee) == sizeof(void*));

// Remote calls carry a value as its obfuscated bytes (a TBytes): the peer reveals it itself, the
// clear value never travels. No bytes give the empty value.
TBytes OctetsTransmis(const TValeurOffusquee& AValeur);
TValeurOffusquee ValeurTransmise(const TBytes& AOctets);

// Described as an opaque record (no field): a record holding one is copied and destroyed as a
// whole, its bytes never reach a text or a field list; remote calls carry it as its bytes.
[[maybe_unused]] inline PTypeInfo InfoTypeDe(TValeurOffusquee*) {
  static const TTypeInfo info{
      .Kind = tkRecord,
      .Nom = u"TValeurOffusquee",
      .Taille = static_cast<int32_t>(sizeof(TValeurOffusquee)),
      .Operations = detail::OperationsValeur<TValeurOffusquee>(),
      .Transmission = TransmissionComme<TValeurOffusquee, TBytes, &OctetsTransmis, &ValeurTransmise>()};
  return &info;
}

// -1, 0 or 1: 0 at once for the same array or equal bytes; otherwise both values are revealed as
// texts ("Erreur de déssoffuscation." when one is not valid) and compared with the user's locale
// under the options (ignore case and ignore non-spacing characters are honoured).
int ComparerValeursOffusquees(const TValeurOffusquee& AA, const TValeurOffusquee& AB, TCompareOptions AOptions);

// --- Logins and passwords ---

// Text form (parameter files): upper-case hexadecimal of the buffer, then eight upper-case digits
// of the comparison code as four little-endian bytes (bit 0: ignore case, bit 1: ignore non-spacing
// characters). Reading raises "Valeur héxadécimale incorrecte" for a text that is not that.
String TexteOffusque(const TValeurOffusquee& AValeur, TCompareOptions AOptions);
void LireTexteOffusque(StringView ATexte, TValeurOffusquee& AValeur, TCompareOptions& AOptions);

// A login, compared ignoring case.
struct TypeLoginOffusque {
  TValeurOffusquee ValeurOffusquee;
  TCompareOptions ModeComparaison;

  // The value trimmed (characters up to the space removed at both ends).
  static TypeLoginOffusque Create(StringView AValeur);
  static TypeLoginOffusque CreateHexa(StringView AValeurHexa);
  void InitHexa(StringView AValeurHexa);
  String ValeurEnClair() const;
  String ValeurHexa() const;
  static int Comparer(const TypeLoginOffusque& AGauche, const TypeLoginOffusque& ADroite);
  static int ComparerPourIndex(const TypeLoginOffusque& AGauche, const TypeLoginOffusque& ADroite,
                               TCompareOptions AModeComparaison);
  bool MemeValeurQue(const TypeLoginOffusque& ALogin) const;
  TypeLoginOffusque Dupliquer() const;
};

// A password, compared exactly.
struct TypeMotDePasseOffusque {
  TValeurOffusquee ValeurOffusquee;
  TCompareOptions ModeComparaison;

  static TypeMotDePasseOffusque Create(StringView AValeur);
  static TypeMotDePasseOffusque CreateHexa(StringView AValeurHexa);
  void InitHexa(StringView AValeurHexa);
  String ValeurEnClair() const;
  String ValeurHexa() const;
  static int Comparer(const TypeMotDePasseOffusque& AGauche, const TypeMotDePasseOffusque& ADroite);
  static int ComparerPourIndex(const TypeMotDePasseOffusque& AGauche, const TypeMotDePasseOffusque& ADroite,
                               TCompareOptions AModeComparaison);
  bool MemeValeurQue(const TypeMotDePasseOffusque& AMotDePasse) const;
  TypeMotDePasseOffusque Dupliquer() const;
};

ORV_ENREGISTREMENT(TypeLoginOffusque, ValeurOffusquee, ModeComparaison);
ORV_ENREGISTREMENT(TypeMotDePasseOffusque, ValeurOffusquee, ModeComparaison);

}  // namespace orv
