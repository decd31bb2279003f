/*
 * Masks logins and passwords kept in memory or written as text, and compares them. A text is
 * turned into UTF-8, padded to a multiple of 16 bytes and XORed with a pseudo-random stream
 * started from a four-byte graine, which is stored in front; no key is needed to read it back. The
 * result lives in a block shared by its copies and freed by the last holder. Comparing unmasks
 * both sides into temporary texts that are wiped afterwards, and the hexadecimal form carries the
 * masked bytes followed by the comparison options.
 */
#include "system/crypto/Offuscation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "foundation/text/ChainesStd.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Chiffrement.h"
#include "system/crypto/OctetsCompacts.h"

namespace orv {

namespace {

constexpr size_t kTailleGraine = 4;
constexpr size_t kTaillePool = 146;

// The generator's state: four registers, two counters and the pool; all arithmetic on 16-bit words.
class TGenerateur {
public:
  // The bytes of the graine stir the registers one after the other, then 146 more steps fill the
  // pool. Nothing else enters, so the same graine gives the same stream, on which unmasking
  // depends.
  TGenerateur(const uint8_t* AGraine, size_t ATaille) {
    for (size_t i = 0; i < ATaille; ++i) {
      const uint16_t s = AGraine[i];
      // Each step changes its two registers and the counter before the assignment overwrites
      // the register on the left.
      uint16_t r = Pas(FA, FC, FK);
      FA = static_cast<uint16_t>(s + r);
      r = Pas(FA, FD, FK);
      FB = static_cast<uint16_t>(s + r);
      r = Pas(FB, FC, FK);
      FC = static_cast<uint16_t>(s + r);
      r = Pas(FB, FD, FK);
      FD = static_cast<uint16_t>(s + r);
    }
    // The registers in locals while the pool is written: a write to the pool could otherwise be
    // a write to a register for the compiler, which then keeps them in memory at every step.
    uint16_t a = FA, c = FC, k = FK;
    for (uint16_t& mot : FPool) mot = Pas(a, c, k);
    FA = a;
    FC = c;
    FK = k;
  }
  // Hands the next ANombre words of the stream to ARecevoir, in order.
  template <class F>
  void Mots(size_t ANombre, F&& ARecevoir) {
    uint16_t a = FA, b = FB, c = FC, d = FD, k = FK, m = FM;
    for (size_t n = 0; n < ANombre; ++n) {
      // One pair of registers picks the slot, the other refills it. The word must be taken out
      // before the slot is overwritten.
      const uint16_t j = static_cast<uint16_t>(Pas(b, d, m) % kTaillePool);
      const uint16_t mot = FPool[j];
      FPool[j] = Pas(a, c, k);
      ARecevoir(n, mot);
    }
    // Written back so that a further call carries on with the stream instead of repeating it.
    FA = a;
    FB = b;
    FC = c;
    FD = d;
    FK = k;
    FM = m;
  }

private:
  // t = x + y + c; c + 1; x = y; y = t with its bytes swapped; gives the new y.
  static uint16_t Pas(uint16_t& AX, uint16_t& AY, uint16_t& AC) {
    // The sum wraps at 16 bits. The first step of a generator has x = 16001, y = 16033, c = 0: t =
    // 32034 (0x7D22), and the new y is 0x227D, or 8829.
    const uint16_t t = static_cast<uint16_t>(AX + AY + AC);
    AC = static_cast<uint16_t>(AC + 1);
    AX = AY;
    AY = static_cast<uint16_t>((t << 8) | (t >> 8));
    return AY;
  }

  // Part of the stored format: other starting values give another stream, and values masked before
  // would no longer unmask.
  uint16_t FA = 16001, FB = 16007, FC = 16033, FD = 16057;
  uint16_t FK = 0, FM = 1;
  std::array<uint16_t, kTaillePool> FPool{};
};

// Starting values (graines) are drawn from the secure generator by the block (one call of the
// library for many values); each byte is used once. A graine is no secret (it is stored beside the
// masked bytes): the generator only makes every value's mask a fresh one.
void TirerGraine(uint8_t* AGraine) {
  constexpr size_t kTailleReserve = 256;
  thread_local std::array<uint8_t, kTailleReserve> reserve;
  // Starts at the end, so the first call of each thread fills its reserve. One filling serves 256
  // / 4 = 64 graines, and no lock is needed as each thread has its own.
  thread_local size_t position = kTailleReserve;
  if (position + kTailleGraine > kTailleReserve) {
    TEchecCrypto echec;
    if (!GenererOctetsAleatoiresCrypto(reserve.data(), reserve.size(), echec))
      OctetsAleatoires(reserve.data(), reserve.size());  // the system's generator itself
    // Moved back only after the filling: if that raises, the next call tries again instead of
    // handing out used bytes.
    position = 0;
  }
  std::copy_n(reserve.data() + position, kTailleGraine, AGraine);
  position += kTailleGraine;
}

}  // namespace

void FluxPseudoAleatoire(const uint8_t* AGraine, size_t ATailleGraine, uint8_t* ASortie, size_t ATaille) {
  TGenerateur generateur(AGraine, ATailleGraine);
  // Words written little-endian byte by byte: the address of the output does not matter, and an
  // odd length takes the low byte of one more word.
  generateur.Mots((ATaille + 1) / 2, [&](size_t AN, uint16_t AMot) {
    const size_t i = 2 * AN;
    ASortie[i] = static_cast<uint8_t>(AMot);
    if (i + 1 < ATaille) ASortie[i + 1] = static_cast<uint8_t>(AMot >> 8);
  });
}

TBytes OctetsPseudoAleatoires(const uint8_t* AGraine, size_t ATailleGraine, size_t ATaille) {
  TBytes octets(ATaille);
  if (ATaille) FluxPseudoAleatoire(AGraine, ATailleGraine, octets.data(), ATaille);
  return octets;
}

void AppliquerMasque(const uint8_t* AEntree, uint8_t* ASortie, size_t ATaille, const uint8_t* AGraine,
                     size_t ATailleGraine) {
  if (ATaille == 0) return;
  TGenerateur generateur(AGraine, ATailleGraine);
  // The same byte order as FluxPseudoAleatoire. Applying the mask twice with one graine restores
  // the input.
  generateur.Mots((ATaille + 1) / 2, [&](size_t AN, uint16_t AMot) {
    const size_t i = 2 * AN;
    // Each byte is read before the same position is written, so input and output may be the same
    // buffer.
    ASortie[i] = static_cast<uint8_t>(AEntree[i] ^ static_cast<uint8_t>(AMot));
    if (i + 1 < ATaille) ASortie[i + 1] = static_cast<uint8_t>(AEntree[i + 1] ^ static_cast<uint8_t>(AMot >> 8));
  });
}

TBytes OffusquerOctets(const uint8_t* AClair, size_t ATaille) {
  // The next multiple of 16 above the length, so there is always padding: 0 gives 16, 5 gives 16,
  // 16 gives 32.
  const size_t masque = (ATaille | 15) + 1;
  TBytes resultat(kTailleGraine + masque);
  TirerGraine(resultat.data());
  if (ATaille) std::copy(AClair, AClair + ATaille, resultat.begin() + kTailleGraine);
  // Each padding byte holds the number of padding bytes: 5 bytes of text are followed by 11 bytes
  // of value 11, and 16 bytes by 16 of value 16. Unmasking reads the length back from the last
  // one.
  std::fill(resultat.begin() + static_cast<ptrdiff_t>(kTailleGraine + ATaille), resultat.end(),
            static_cast<uint8_t>(masque - ATaille));
  // Masked in place, with the graine read from the head of the same array; the graine itself stays
  // as drawn.
  AppliquerMasque(resultat.data() + kTailleGraine, resultat.data() + kTailleGraine, masque, resultat.data(),
                  kTailleGraine);
  return resultat;
}

TBytes OffusquerOctets(const TBytes& AClair) { return OffusquerOctets(AClair.data(), AClair.size()); }

TBytes OffusquerChaine(StringView ATexte) {
  std::string utf8 = UTF8Encode(ATexte);
  TBytes resultat = OffusquerOctets(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
  // The UTF-8 copy is in clear, so it is wiped before its memory is given back.
  EffacerSecret(utf8.data(), utf8.size());
  return resultat;
}

bool TryDesoffusquerOctets(std::span<const uint8_t> AOffusque, TBytes& AClair) {
  // The old content goes first, so a failure leaves AClair empty. AOffusque must therefore not be
  // a view of AClair.
  EffacerSecret(AClair.data(), AClair.size());
  AClair.clear();
  if (AOffusque.size() <= kTailleGraine) return false;
  const size_t a = AOffusque.size() - kTailleGraine;
  // Together with the test above, the shortest accepted input is 20 bytes: the graine and one
  // group of 16.
  if (a % 16 != 0) return false;
  TBytes clair(a);
  AppliquerMasque(AOffusque.data() + kTailleGraine, clair.data(), a, AOffusque.data(), kTailleGraine);
  const size_t p = clair.back();
  bool valide = p >= 1 && p <= 16 && p <= a;
  // All the padding bytes must agree, not only the last. With p out of range the loop does not run
  // and the value is refused.
  for (size_t i = a - (valide ? p : 0); valide && i < a; ++i) valide = clair[i] == p;
  if (!valide) {
    EffacerSecret(clair.data(), clair.size());
    return false;
  }
  // The padding is wiped because resize only shortens the array and leaves the bytes in its
  // memory.
  EffacerSecret(clair.data() + (a - p), p);
  clair.resize(a - p);
  AClair = std::move(clair);
  return true;
}

TBytes DesoffusquerOctets(std::span<const uint8_t> AOffusque) {
  TBytes clair;
  if (!TryDesoffusquerOctets(AOffusque, clair)) throw Exception(String(RS_ErreurDesoffuscation));
  return clair;
}

bool TryDesoffusquerChaine(std::span<const uint8_t> AOffusque, String& ATexte) {
  EffacerChaine(ATexte);
  TBytes clair;
  // Declared after clair and so destroyed before it, on the failed return as well as when the
  // conversion raises.
  TEffaceurOctets effaceur{clair};
  if (!TryDesoffusquerOctets(AOffusque, clair)) return false;
  ATexte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(clair.data()), clair.size()));
  return true;
}

String DesoffusquerChaine(std::span<const uint8_t> AOffusque) {
  String texte;
  if (!TryDesoffusquerChaine(AOffusque, texte)) throw Exception(String(RS_ErreurDesoffuscation));
  return texte;
}

TEffaceurOctets::~TEffaceurOctets() { EffacerSecret(Octets.data(), Octets.size()); }

void EffacerChaine(String& ATexte) noexcept {
  // Wiped before clear(), which would drop the length needed here; the size is in bytes, two per
  // character.
  EffacerSecret(ATexte.data(), ATexte.size() * sizeof(char16_t));
  ATexte.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr size_t kTailleCompte = sizeof(uint16_t);
constexpr uint16_t kCompteMax = 0xFFFF;
// As a length field, this value says that the real length follows on four bytes.
constexpr uint16_t kLongueurLongue = 0xFFFF;

// The count is the first two bytes of the block. Holders in several threads change it, so it is
// reached through an atomic view.
std::atomic_ref<uint16_t> CompteDe(uint8_t* ABloc) noexcept {
  return std::atomic_ref<uint16_t>(*reinterpret_cast<uint16_t*>(ABloc));
}

}  // namespace

TValeurOffusquee::TValeurOffusquee(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return;
  if (ATaille > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
  // Short form: count (2 bytes), length (2), bytes from offset 4. Long form: count (2), mark (2),
  // length (4), bytes from offset 8. 65534 is the longest short value, as 65535 is the mark
  // itself; 20 masked bytes take a block of 24.
  const bool longue = ATaille >= kLongueurLongue;
  const size_t entete = longue ? 8 : 4;
  // Compact blocks are aligned on eight bytes: enough for the two-byte count.
  FBloc = static_cast<uint8_t*>(AllouerBlocCompact(entete + ATaille));
  ::new (FBloc) uint16_t(1);
  if (longue) {
    const uint16_t marque = kLongueurLongue;
    const auto taille = static_cast<uint32_t>(ATaille);
    std::memcpy(FBloc + kTailleCompte, &marque, sizeof marque);
    std::memcpy(FBloc + 4, &taille, sizeof taille);
  } else {
    const auto taille = static_cast<uint16_t>(ATaille);
    std::memcpy(FBloc + kTailleCompte, &taille, sizeof taille);
  }
  std::memcpy(FBloc + entete, AOctets, ATaille);
}

TValeurOffusquee::TValeurOffusquee(const TValeurOffusquee& AAutre) : FBloc(AAutre.FBloc) {
  if (FBloc == nullptr) return;
  std::atomic_ref<uint16_t> compte = CompteDe(FBloc);
  // Relaxed order is enough to add a holder: AAutre keeps the block alive while it is being
  // copied.
  uint16_t valeur = compte.load(std::memory_order_relaxed);
  do {
    // One more would wrap the count to 0. The test is repeated whenever the exchange fails, since
    // valeur then holds the fresh count.
    if (valeur == kCompteMax) {
      // As many holders as the count tells: this one gets its own block of the same bytes.
      const std::span<const uint8_t> octets = AAutre.Vue();
      // This object was never counted on the shared block. Without the reset, the assignment below
      // would release a hold that belongs to another.
      FBloc = nullptr;
      *this = TValeurOffusquee(octets.data(), octets.size());
      return;
    }
  } while (!compte.compare_exchange_weak(valeur, static_cast<uint16_t>(valeur + 1), std::memory_order_relaxed));
}

TValeurOffusquee& TValeurOffusquee::operator=(const TValeurOffusquee& AAutre) {
  // Two holders of one block already have the same value, which also covers assigning to itself.
  if (FBloc != AAutre.FBloc) *this = TValeurOffusquee(AAutre);
  return *this;
}

TValeurOffusquee& TValeurOffusquee::operator=(TValeurOffusquee&& AAutre) noexcept {
  if (this != &AAutre) {
    Relacher();
    FBloc = AAutre.FBloc;
    AAutre.FBloc = nullptr;
  }
  return *this;
}

void TValeurOffusquee::Relacher() noexcept {
  if (FBloc == nullptr) return;
  // fetch_sub gives the count before the subtraction, so 1 means the last holder. The ordering
  // makes the other holders' use of the block end before it is freed.
  if (CompteDe(FBloc).fetch_sub(1, std::memory_order_acq_rel) == 1) {
    // Read while the block still exists; the header size must be chosen as in the constructor for
    // the total to match.
    const size_t taille = Vue().size();
    LibererBlocCompact(FBloc, (taille >= kLongueurLongue ? 8 : 4) + taille);
  }
  FBloc = nullptr;
}

std::span<const uint8_t> TValeurOffusquee::Vue() const noexcept {
  if (FBloc == nullptr) return {};
  uint16_t courte;
  std::memcpy(&courte, FBloc + kTailleCompte, sizeof courte);
  if (courte != kLongueurLongue) return {FBloc + 4, courte};
  uint32_t taille;
  std::memcpy(&taille, FBloc + 4, sizeof taille);
  return {FBloc + 8, taille};
}

// The bytes are copied as they are, graine included, into a block of its own with a count of 1.
TValeurOffusquee TValeurOffusquee::Dupliquer() const { return TValeurOffusquee(Vue().data(), Vue().size()); }

TBytes OctetsTransmis(const TValeurOffusquee& AValeur) { return AValeur.Octets(); }

TValeurOffusquee ValeurTransmise(const TBytes& AOctets) { return TValeurOffusquee(AOctets); }

int ComparerValeursOffusquees(const TValeurOffusquee& AA, const TValeurOffusquee& AB, TCompareOptions AOptions) {
  const std::span<const uint8_t> a = AA.Vue();
  const std::span<const uint8_t> b = AB.Vue();
  // Equal bytes mean equal texts, with no unmasking. Different bytes prove nothing, as one text
  // masked twice normally gets two graines. An empty value compared with one that is not empty
  // goes on and raises, because it cannot be unmasked.
  if (AA.MemeTableau(AB) || std::ranges::equal(a, b)) return 0;
  String gauche = DesoffusquerChaine(a);
  String droite;
  try {
    droite = DesoffusquerChaine(b);
  } catch (...) {
    // The left text is already in clear when the right one fails, so it is wiped before the error
    // goes on.
    EffacerChaine(gauche);
    throw;
  }
  uint32_t drapeaux = 0;
  if (AOptions.Contient(coIgnoreCase)) drapeaux |= NORM_IGNORECASE;
  if (AOptions.Contient(coIgnoreNonSpace)) drapeaux |= NORM_IGNORENONSPACE;
  const int32_t r = CompareStringEx(nullptr, drapeaux, gauche.data(), static_cast<int32_t>(gauche.size()),
                                    droite.data(), static_cast<int32_t>(droite.size()));
  EffacerChaine(gauche);
  EffacerChaine(droite);
  return r == CSTR_LESS_THAN ? -1 : r == CSTR_GREATER_THAN ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Four bytes of options, two digits each.
constexpr size_t kChiffresCode = 8;

}  // namespace

String TexteOffusque(const TValeurOffusquee& AValeur, TCompareOptions AOptions) {
  // Bit 0 ignores case, bit 1 ignores non-spacing marks. Written low byte first, ignoring case
  // alone ends the text with "01000000".
  uint32_t code = 0;
  if (AOptions.Contient(coIgnoreCase)) code |= 1;
  if (AOptions.Contient(coIgnoreNonSpace)) code |= 2;
  const uint8_t octetsCode[4] = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                                 static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 24)};
  return ConvertirOctetsEnHexa(AValeur.Octets(), true) + OctetsEnHexa(octetsCode, 4, true);
}

void LireTexteOffusque(StringView ATexte, TValeurOffusquee& AValeur, TCompareOptions& AOptions) {
  if (ATexte.size() < kChiffresCode) throw EConvertError(String(RS_ValeurHexaIncorrecte));
  // The options sit at the end, so everything before the last eight digits is the value, whatever
  // its length.
  const size_t taille = ATexte.size() - kChiffresCode;
  uint8_t octetsCode[4];
  HexaEnOctetsOuErreur(ATexte.substr(taille), octetsCode, 4);
  TBytes octets;
  if (!HexaEnTableauOctets(ATexte.substr(0, taille), octets)) throw EConvertError(String(RS_ValeurHexaIncorrecte));
  const uint32_t code =
      octetsCode[0] | (octetsCode[1] << 8) | (octetsCode[2] << 16) | (static_cast<uint32_t>(octetsCode[3]) << 24);
  TCompareOptions options;
  // Other bits are passed over without an error.
  if (code & 1) options.Inclure(coIgnoreCase);
  if (code & 2) options.Inclure(coIgnoreNonSpace);
  // Assigned only once the whole text has been read: a malformed one raises and leaves both
  // results as they were.
  AValeur = TValeurOffusquee(octets);
  AOptions = options;
}

namespace {

template <class T>
T CreerSecret(StringView AValeur, TCompareOptions AOptions) {
  T resultat;
  // What is masked is the text Rogner returns, so reading the value back gives that one and not
  // the argument as it came.
  resultat.ValeurOffusquee = TValeurOffusquee(OffusquerChaine(Rogner(AValeur)));
  resultat.ModeComparaison = AOptions;
  return resultat;
}

}  // namespace

TypeLoginOffusque TypeLoginOffusque::Create(StringView AValeur) {
  // Logins compare without regard to case, and this choice is kept with the value and in its
  // hexadecimal form.
  return CreerSecret<TypeLoginOffusque>(AValeur, TCompareOptions{coIgnoreCase});
}
TypeLoginOffusque TypeLoginOffusque::CreateHexa(StringView AValeurHexa) {
  TypeLoginOffusque resultat;
  resultat.InitHexa(AValeurHexa);
  return resultat;
}
void TypeLoginOffusque::InitHexa(StringView AValeurHexa) {
  LireTexteOffusque(AValeurHexa, ValeurOffusquee, ModeComparaison);
}
String TypeLoginOffusque::ValeurEnClair() const { return DesoffusquerChaine(ValeurOffusquee.Vue()); }
String TypeLoginOffusque::ValeurHexa() const { return TexteOffusque(ValeurOffusquee, ModeComparaison); }
int TypeLoginOffusque::Comparer(const TypeLoginOffusque& AGauche, const TypeLoginOffusque& ADroite) {
  // The options of both sides are joined: it is enough that one of them ignores case.
  return ComparerValeursOffusquees(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                                   AGauche.ModeComparaison + ADroite.ModeComparaison);
}
int TypeLoginOffusque::ComparerPourIndex(const TypeLoginOffusque& AGauche, const TypeLoginOffusque& ADroite,
                                         TCompareOptions AModeComparaison) {
  // The options stored with the values are left aside, so that all the entries of an index are
  // ordered by one rule.
  return ComparerValeursOffusquees(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee, AModeComparaison);
}
bool TypeLoginOffusque::MemeValeurQue(const TypeLoginOffusque& ALogin) const { return Comparer(*this, ALogin) == 0; }
TypeLoginOffusque TypeLoginOffusque::Dupliquer() const {
  return TypeLoginOffusque{ValeurOffusquee.Dupliquer(), ModeComparaison};
}

TypeMotDePasseOffusque TypeMotDePasseOffusque::Create(StringView AValeur) {
  // No option set: passwords made here compare with case and accents.
  return CreerSecret<TypeMotDePasseOffusque>(AValeur, TCompareOptions{});
}
TypeMotDePasseOffusque TypeMotDePasseOffusque::CreateHexa(StringView AValeurHexa) {
  TypeMotDePasseOffusque resultat;
  resultat.InitHexa(AValeurHexa);
  return resultat;
}
void TypeMotDePasseOffusque::InitHexa(StringView AValeurHexa) {
  // The options come from the text and replace the empty set that Create gives, so they decide how
  // a password read this way compares.
  LireTexteOffusque(AValeurHexa, ValeurOffusquee, ModeComparaison);
}
String TypeMotDePasseOffusque::ValeurEnClair() const { return DesoffusquerChaine(ValeurOffusquee.Vue()); }
String TypeMotDePasseOffusque::ValeurHexa() const { return TexteOffusque(ValeurOffusquee, ModeComparaison); }
int TypeMotDePasseOffusque::Comparer(const TypeMotDePasseOffusque& AGauche, const TypeMotDePasseOffusque& ADroite) {
  return ComparerValeursOffusquees(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                                   AGauche.ModeComparaison + ADroite.ModeComparaison);
}
int TypeMotDePasseOffusque::ComparerPourIndex(const TypeMotDePasseOffusque& AGauche,
                                              const TypeMotDePasseOffusque& ADroite, TCompareOptions AModeComparaison) {
  return ComparerValeursOffusquees(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee, AModeComparaison);
}
bool TypeMotDePasseOffusque::MemeValeurQue(const TypeMotDePasseOffusque& AMotDePasse) const {
  // Goes through Comparer, so it raises when the values differ in bytes and one of them does not
  // unmask.
  return Comparer(*this, AMotDePasse) == 0;
}
TypeMotDePasseOffusque TypeMotDePasseOffusque::Dupliquer() const {
  // A block of its own, where a plain copy would share the block and raise its count.
  return TypeMotDePasseOffusque{ValeurOffusquee.Dupliquer(), ModeComparaison};
}

}  // namespace orv
