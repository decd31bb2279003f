/*
 * Does arithmetic on IP addresses held as byte arrays in network order: parsing and formatting,
 * comparing, stepping by one, and converting between ranges and prefix blocks. Blocks are built by
 * TypeBlocIp::Create, which derives both ends of the range from the address and the prefix length.
 * The sorted block lists then serve the binary search behind the private and loopback tests, and
 * the union of two lists. That union joins neighbours as plain ranges and has PlageVersBlocs cut
 * the result into blocks again. Length separates IPv4 from IPv6 throughout, and shorter arrays
 * sort first, so one sorted list can hold both families.
 */
#include "comm/channels/AdressesIp.h"

#include <algorithm>
#include <bit>

#include "comm/channels/Chaines_Reseau.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The mask of the first n bits of a byte, n from 0 to 8.
constexpr uint8_t kMasquesOctet[9] = {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

constexpr char16_t kChiffresHexa[] = u"0123456789abcdef";

// Writes the four nibbles from the highest down, skipping leading zeros unless asked for them; the
// last nibble is always written, so a zero group gives "0". 0x0A05 gives "a05", or "0a05" with the
// zeros.
void AjouterGroupe(String& ATexte, uint16_t AGroupe, bool AZerosDeTete) {
  bool chiffre = AZerosDeTete;
  for (int decalage = 12; decalage >= 0; decalage -= 4) {
    const int valeur = (AGroupe >> decalage) & 0xF;
    if (valeur != 0 || decalage == 0) chiffre = true;
    if (chiffre) ATexte += kChiffresHexa[valeur];
  }
}

// Expects exactly 16 bytes, which AdresseIpVersTexte ensures by its switch on the length.
String TexteIPv6(const TBytes& AAdresse, TypeFormatAdresseIPv6 AFormat) {
  uint16_t groupes[8];
  for (int i = 0; i < 8; ++i) groupes[i] = static_cast<uint16_t>((AAdresse[2 * i] << 8) | AAdresse[2 * i + 1]);
  // The run of zero groups written "::": the longest of at least two, the first on a tie.
  int debutRun = -1, longueurRun = 1;
  if (AFormat == fipCompact) {
    for (int i = 0; i < 8;) {
      if (groupes[i] != 0) {
        ++i;
        continue;
      }
      int j = i;
      while (j < 8 && groupes[j] == 0) ++j;
      // longueurRun starts at 1, so a lone zero group never qualifies, and the strict comparison
      // keeps the first of two equal runs.
      if (j - i > longueurRun) {
        debutRun = i;
        longueurRun = j - i;
      }
      i = j;
    }
  }
  String texte;
  for (int i = 0; i < 8; ++i) {
    // The "::" replaces the whole run and also the separators on both sides, hence the test below
    // that omits ":" for the group just after it. For fe80::1 the run starts at group 1 with
    // length 6, so the loop resumes at group 7. Without a run, debutRun stays -1 and matches no
    // group.
    if (i == debutRun) {
      texte += u"::";
      i += longueurRun - 1;
      continue;
    }
    if (i > 0 && i != debutRun + longueurRun) texte += u':';
    AjouterGroupe(texte, groupes[i], AFormat == fipComplet);
  }
  return texte;
}

// A decimal part of an IPv4 text: one or more digits, at most 255.
bool LirePartieIPv4(StringView APartie, uint8_t& AOctet) {
  if (APartie.empty()) return false;
  int valeur = 0;
  for (char16_t c : APartie) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c - u'0');
    // Tested at each digit, so a long text cannot overflow the int. Leading zeros are accepted and
    // read as decimal: "010" is 10.
    if (valeur > 255) return false;
  }
  AOctet = static_cast<uint8_t>(valeur);
  return true;
}

bool LireIPv4(StringView ATexte, TBytes& AAdresse) {
  uint8_t octets[4];
  size_t debut = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three parts must end at a dot and the fourth takes all that remains. "1.2.3" fails
    // for lack of a third dot, and "1.2.3.4.5" because its last part would be "4.5".
    const size_t fin = i < 3 ? ATexte.find(u'.', debut) : ATexte.size();
    if (fin == StringView::npos || !LirePartieIPv4(ATexte.substr(debut, fin - debut), octets[i])) return false;
    debut = fin + 1;
  }
  AAdresse.assign(octets, octets + 4);
  return true;
}

int ValeurHexa(char16_t AC) {
  if (AC >= u'0' && AC <= u'9') return AC - u'0';
  if (AC >= u'a' && AC <= u'f') return AC - u'a' + 10;
  if (AC >= u'A' && AC <= u'F') return AC - u'A' + 10;
  return -1;
}

// Groups of one to four hexadecimal digits separated by ":" (none for an empty text), at most
// AMaximum of them.
bool LireGroupesIPv6(StringView ATexte, int AMaximum, std::vector<uint16_t>& AGroupes) {
  AGroupes.clear();
  if (ATexte.empty()) return true;
  size_t debut = 0;
  for (;;) {
    const size_t fin = std::min(ATexte.find(u':', debut), ATexte.size());
    const StringView groupe = ATexte.substr(debut, fin - debut);
    // An empty group means a colon at the start or end, or two in a row, and is refused. The limit
    // of four digits keeps the value within 16 bits.
    if (groupe.empty() || groupe.size() > 4 || static_cast<int>(AGroupes.size()) >= AMaximum) return false;
    uint16_t valeur = 0;
    for (char16_t c : groupe) {
      const int chiffre = ValeurHexa(c);
      if (chiffre < 0) return false;
      valeur = static_cast<uint16_t>((valeur << 4) | chiffre);
    }
    AGroupes.push_back(valeur);
    if (fin == ATexte.size()) return true;
    debut = fin + 1;
  }
}

// Without "::" exactly eight groups are needed. With it, both sides together may hold at most six,
// so "1:2:3:4:5:6:7::" is refused. AAdresse is written only once the whole text has been accepted.
bool LireIPv6(StringView ATexte, TBytes& AAdresse) {
  std::vector<uint16_t> avant, apres;
  const size_t compression = ATexte.find(u"::");
  if (compression == StringView::npos) {
    if (!LireGroupesIPv6(ATexte, 8, avant) || avant.size() != 8) return false;
  } else {
    if (!LireGroupesIPv6(ATexte.substr(0, compression), 6, avant) ||
        !LireGroupesIPv6(ATexte.substr(compression + 2), 6 - static_cast<int>(avant.size()), apres))
      return false;
    // Zeros pad the left side up to where the right side begins: for "fe80::1", one group grows to
    // seven and the last one is appended, making eight.
    avant.resize(8 - apres.size(), 0);
    avant.insert(avant.end(), apres.begin(), apres.end());
  }
  AAdresse.resize(16);
  for (int i = 0; i < 8; ++i) {
    AAdresse[2 * i] = static_cast<uint8_t>(avant[i] >> 8);
    AAdresse[2 * i + 1] = static_cast<uint8_t>(avant[i]);
  }
  return true;
}

// AApres is AAvant + 1 (same length, no wrap).
bool SuitImmediatement(const TBytes& AAvant, const TBytes& AApres) {
  if (AAvant.size() != AApres.size()) return false;
  size_t k = AAvant.size();
  while (k > 0 && AAvant[k - 1] == 0xFF) {
    if (AApres[k - 1] != 0x00) return false;
    --k;
  }
  if (k == 0) return false;
  --k;
  return AApres[k] == AAvant[k] + 1 && std::equal(AAvant.begin(), AAvant.begin() + k, AApres.begin());
}

// What Etendre of A over B would do, without changing anything: 0 no, 1 B ends inside A,
// 2 B extends A.
int EffetExtension(const TypePlageIp& AA, const TypePlageIp& AB) {
  if (AA.Fin.size() != AB.Fin.size() || AA.Debut.size() != AB.Debut.size()) return 0;
  if (ComparerAdressesIp(AA.Fin, AB.Fin) >= 0) return 1;
  if (ComparerAdressesIp(AB.Debut, AA.Fin) <= 0 || SuitImmediatement(AA.Fin, AB.Debut)) return 2;
  return 0;
}

// 0-based position, from the most significant bit, of the lowest set bit; -1 for zero.
int PositionDernierBit(const TBytes& AAdresse) {
  for (size_t i = AAdresse.size(); i > 0; --i)
    if (AAdresse[i - 1] != 0) return static_cast<int>(8 * (i - 1)) + 7 - std::countr_zero(AAdresse[i - 1]);
  return -1;
}

// Goes through TypeBlocIp::Create, so each entry gets its range ends computed and its prefix
// length checked. The entries keep the order given, so they must be listed already sorted.
std::vector<TypeBlocIp> Table(std::initializer_list<std::pair<TBytes, int32_t>> ABlocs) {
  std::vector<TypeBlocIp> table;
  for (const auto& [adresse, bits] : ABlocs) table.push_back(TypeBlocIp::Create(adresse, bits));
  return table;
}

// Pads the given leading bytes with zeros to 16; the list must not be longer than that, as the
// copy does not check.
TBytes IPv6(std::initializer_list<uint8_t> ADebut) {
  TBytes adresse(16, 0);
  std::copy(ADebut.begin(), ADebut.end(), adresse.begin());
  return adresse;
}

// Both tables sorted, as ChercherBlocIp needs.
const std::vector<TypeBlocIp>& TablePrivees() {
  // Built on the first call and then shared by reference for the rest of the program. A new entry
  // has to go in at its sorted place, IPv4 before IPv6, or the binary search can miss it.
  static const std::vector<TypeBlocIp> table =
      Table({{{10, 0, 0, 0}, 8}, {{172, 16, 0, 0}, 12}, {{192, 168, 0, 0}, 16}, {IPv6({0xFC}), 7}});
  return table;
}

const std::vector<TypeBlocIp>& TableBouclage() {
  static const std::vector<TypeBlocIp> table =
      Table({{{127, 0, 0, 0}, 8}, {IPv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 128}});
  return table;
}

}  // namespace

bool TypePlageIp::Etendre(const TypePlageIp& AAutre) {
  const int effet = EffetExtension(*this, AAutre);
  // When the other range ends inside this one, Fin stays as it is; copying it would shrink the
  // range.
  if (effet == 2) Fin = AAutre.Fin;
  return effet != 0;
}

TypeBlocIp TypeBlocIp::Create(const TBytes& AAdresse, int32_t ANombreBits) {
  const auto bitsMax = static_cast<int32_t>(8 * AAdresse.size());
  if (ANombreBits < 0 || ANombreBits > bitsMax) throw Exception(Format(RS_SuffixeHorsBornes, {ANombreBits, bitsMax}));
  TypeBlocIp bloc;
  bloc.NombreBits = ANombreBits;
  bloc.Plage.Debut = AAdresse;
  bloc.Plage.Fin = AAdresse;
  for (size_t i = 0; i < AAdresse.size(); ++i) {
    const int bitsOctet = std::clamp(ANombreBits - static_cast<int32_t>(8 * i), 0, 8);
    bloc.Plage.Debut[i] &= kMasquesOctet[bitsOctet];
    bloc.Plage.Fin[i] |= static_cast<uint8_t>(~kMasquesOctet[bitsOctet]);
  }
  return bloc;
}

int32_t TypeBlocIp::Comparer(const TBytes& AAdresse) const {
  // The sign follows the length order: an IPv4 block against an IPv6 address gives 4 - 16 = -12,
  // so the block comes before.
  if (AAdresse.size() != Plage.Debut.size())
    return static_cast<int32_t>(Plage.Debut.size()) - static_cast<int32_t>(AAdresse.size());
  // Only the bytes the prefix reaches are compared, the last one under its mask. A prefix of 0
  // bits compares nothing and matches any address of the same length.
  for (size_t i = 0; 8 * static_cast<int32_t>(i) < NombreBits && i < AAdresse.size(); ++i) {
    const uint8_t masque = kMasquesOctet[std::min<int32_t>(NombreBits - 8 * static_cast<int32_t>(i), 8)];
    const int32_t difference = Plage.Debut[i] - (AAdresse[i] & masque);
    if (difference != 0) return difference;
  }
  return 0;
}

String AdresseIpVersTexte(const TBytes& AAdresse, TypeFormatAdresseIPv6 AFormat) {
  switch (AAdresse.size()) {
    case 0:
      return {};
    case 4:
      return IntToStr(AAdresse[0]) + u'.' + IntToStr(AAdresse[1]) + u'.' + IntToStr(AAdresse[2]) + u'.' +
             IntToStr(AAdresse[3]);
    case 16:
      return TexteIPv6(AAdresse, AFormat);
    default:
      throw Exception(String(RS_AdresseIpInvalide));
  }
}

bool TexteVersAdresseIp(StringView ATexte, TBytes& AAdresse) {
  AAdresse.clear();
  if (ATexte.empty()) return true;
  // The two syntaxes cannot both match, since IPv4 needs dots and the IPv6 reader refuses them.
  // Neither reader writes AAdresse on failure, so it stays empty; as an empty text succeeds with
  // an empty address too, only the result tells them apart.
  return LireIPv4(ATexte, AAdresse) || LireIPv6(ATexte, AAdresse);
}

String BlocVersTexte(const TypeBlocIp& ABloc, TypeFormatAdresseIPv6 AFormat) {
  return AdresseIpVersTexte(ABloc.Plage.Debut, AFormat) + u'/' + IntToStr(ABloc.NombreBits);
}

int32_t ComparerAdressesIp(const TBytes& AA, const TBytes& AB) {
  int32_t resultat = 0;
  ComparerTableauxOctets(AA, AB, resultat);
  return resultat;
}

bool IncrementerAdresseIp(const TBytes& AA, TBytes& AR) {
  AR = AA;
  for (size_t i = AR.size(); i > 0; --i)
    if (++AR[i - 1] != 0) return true;
  return false;
}

bool DecrementerAdresseIp(const TBytes& AA, TBytes& AR) {
  AR = AA;
  for (size_t i = AR.size(); i > 0; --i)
    if (AR[i - 1]-- != 0) return true;
  return false;
}

int32_t NombreBitsDuMasque(const TBytes& AMasque) { return PositionDernierBit(AMasque) + 1; }

int32_t ChercherBlocIp(std::span<const TypeBlocIp> ABlocs, int32_t AHigh, const TBytes& AAdresse) {
  int32_t bas = 0;
  // AHigh is limited to the last index, so too large a value is harmless and an empty list makes
  // the loop end at once with -1.
  int32_t haut = std::min(AHigh, static_cast<int32_t>(ABlocs.size()) - 1);
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const int32_t comparaison = ABlocs[milieu].Comparer(AAdresse);
    if (comparaison == 0) return milieu;
    // Negative means the block lies before the address, so the search goes on in the upper half.
    if (comparaison < 0)
      bas = milieu + 1;
    else
      haut = milieu - 1;
  }
  return -1;
}

bool EstAdressePrivee(const TBytes& AAdresse) {
  const auto& table = TablePrivees();
  return ChercherBlocIp(table, static_cast<int32_t>(table.size()) - 1, AAdresse) >= 0;
}

bool EstAdresseBouclage(const TBytes& AAdresse) {
  const auto& table = TableBouclage();
  return ChercherBlocIp(table, static_cast<int32_t>(table.size()) - 1, AAdresse) >= 0;
}

std::vector<TypeBlocIp> PlageVersBlocs(const TypePlageIp& APlage) {
  const TBytes& fin = APlage.Fin;
  if (APlage.Debut.size() != fin.size()) throw Exception(String(RS_AdresseIpInvalide));
  const auto bitsAdresse = static_cast<int32_t>(8 * fin.size());
  std::vector<TypeBlocIp> blocs;
  TBytes courante = APlage.Debut;
  for (;;) {
    size_t i = 0;
    while (i < fin.size() && courante[i] == fin[i]) ++i;
    if (i == fin.size()) {
      blocs.push_back(TypeBlocIp::Create(courante, bitsAdresse));
      return blocs;
    }
    // Can only happen on the first pass: later ones start right after a block that ended before
    // fin.
    if (fin[i] < courante[i]) throw Exception(String(RS_PlageIpVide));
    // The first bit where the current address has 0 and the end 1.
    const int32_t s = static_cast<int32_t>(8 * i) + std::countl_zero(static_cast<uint8_t>(courante[i] ^ fin[i]));
    // Never equal to s, as the current address has a 0 at s. When it is higher, the block chosen
    // below keeps that 0 and so ends before fin.
    const int32_t dernierBit = PositionDernierBit(courante);
    TypeBlocIp bloc;
    if (dernierBit > s) {
      // The largest block that starts here: it ends on the address's lowest set bit.
      bloc = TypeBlocIp::Create(courante, dernierBit + 1);
    } else {
      bloc = TypeBlocIp::Create(courante, s);
      if (bloc.Plage.Fin != fin) bloc = TypeBlocIp::Create(courante, s + 1);
    }
    blocs.push_back(bloc);
    // Leaving before the increment matters when fin is the all-ones address, whose successor would
    // wrap to zero.
    if (bloc.Plage.Fin == fin) return blocs;
    IncrementerAdresseIp(bloc.Plage.Fin, courante);
  }
}

std::vector<TypeBlocIp> FusionnerBlocsIp(std::span<const TypeBlocIp> AListe1, std::span<const TypeBlocIp> AListe2) {
  // The two lists in one, by network address; on equal starts the block of the second list first.
  struct Element {
    // Points into the caller's lists, which have to stay alive and unchanged during the merge; the
    // result holds copies.
    const TypeBlocIp* Bloc;
    bool DeLaSeconde;
  };
  std::vector<Element> fusion;
  fusion.reserve(AListe1.size() + AListe2.size());
  size_t i1 = 0, i2 = 0;
  while (i1 < AListe1.size() || i2 < AListe2.size()) {
    if (i2 < AListe2.size() &&
        (i1 == AListe1.size() || ComparerAdressesIp(AListe2[i2].Plage.Debut, AListe1[i1].Plage.Debut) <= 0))
      fusion.push_back({&AListe2[i2++], true});
    else
      fusion.push_back({&AListe1[i1++], false});
  }

  std::vector<TypeBlocIp> resultat;
  resultat.reserve(fusion.size());
  for (size_t k = 0; k < fusion.size();) {
    // Neighbours from the same list are copied as they are, even if they touch. A later joined
    // range can still absorb them through the backward step.
    if (k + 1 == fusion.size() || fusion[k].DeLaSeconde == fusion[k + 1].DeLaSeconde) {
      resultat.push_back(*fusion[k++].Bloc);
      continue;
    }
    // Two neighbours from different lists: the range of the first, extended forward over each
    // following block that overlaps or touches it, and backward over the blocks before it.
    TypePlageIp plage = fusion[k].Bloc->Plage;
    size_t suivant = k + 1;
    while (suivant < fusion.size() && plage.Etendre(fusion[suivant].Bloc->Plage)) ++suivant;
    size_t garde = resultat.size();
    while (garde > 0) {
      const TypePlageIp& precedente = resultat[garde - 1].Plage;
      const int effet = EffetExtension(precedente, plage);
      if (effet == 0) break;
      if (effet == 1)
        plage = precedente;
      else
        plage.Debut = precedente.Debut;
      --garde;
    }
    // Nothing joined in either direction: the block is kept unchanged and only one step is taken,
    // so the next block still gets compared with its own neighbour.
    if (suivant == k + 1 && garde == resultat.size()) {
      resultat.push_back(*fusion[k++].Bloc);
      continue;
    }
    // The absorbed blocks are removed before the blocks of the joined range take their place,
    // which keeps the result sorted.
    resultat.resize(garde);
    for (TypeBlocIp& bloc : PlageVersBlocs(plage)) resultat.push_back(std::move(bloc));
    k = suivant;
  }
  return resultat;
}

}  // namespace orv
