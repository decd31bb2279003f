/*
 * Converts a security descriptor between its structure and its self-relative bytes. The writer
 * validates the whole structure, then appends list, owner and group after a fixed header, patching
 * each offset into the header as the part's position becomes known. The reader checks each size
 * before it reads and accepts only the features the writer can produce. Both build their result in
 * a local and move it to the caller at the end, so a refusal leaves the caller's object untouched.
 */
#include "platform/win/DescripteurAutoRelatif.h"

#include <cerrno>

namespace orv {

namespace {

constexpr uint8_t kRevisionDescripteur = 1;
constexpr uint8_t kRevisionAcl = 2;
constexpr uint8_t kRevisionSid = 1;
constexpr size_t kTailleEnteteAcl = 8;
constexpr size_t kTailleEnteteAce = 8;  // type, flags, size, access mask
constexpr size_t kTailleEnteteSid = 8;

// Low byte first: 0x1234 is written 34 12.
void Ajouter16(std::vector<uint8_t>& AO, uint16_t AV) {
  AO.push_back(static_cast<uint8_t>(AV));
  AO.push_back(static_cast<uint8_t>(AV >> 8));
}

void Ajouter32(std::vector<uint8_t>& AO, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AO.push_back(static_cast<uint8_t>(AV >> (8 * i)));
}

// Overwrites four bytes that must already exist; the header is sized before the offsets are
// patched in.
void Poser32(std::vector<uint8_t>& AO, size_t APos, uint32_t AV) {
  for (int i = 0; i < 4; ++i) AO[APos + static_cast<size_t>(i)] = static_cast<uint8_t>(AV >> (8 * i));
}

// Neither reader checks bounds: the caller must have made sure that the bytes from APos on exist.
uint16_t Lire16(std::span<const uint8_t> AO, size_t APos) {
  return static_cast<uint16_t>(AO[APos] | AO[APos + 1] << 8);
}

uint32_t Lire32(std::span<const uint8_t> AO, size_t APos) {
  // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return static_cast<uint32_t>(AO[APos]) | static_cast<uint32_t>(AO[APos + 1]) << 8 |
         static_cast<uint32_t>(AO[APos + 2]) << 16 | static_cast<uint32_t>(AO[APos + 3]) << 24;
}

// AjouterSid narrows the count to one byte and the authority to six without checking, so the
// writer has to call this first.
bool SidValide(const TypeSid& ASid) {
  return ASid.SousAutorites.size() <= SID_MAX_SUB_AUTHORITIES && ASid.Autorite <= kAutoriteSidMax;
}

void AjouterSid(std::vector<uint8_t>& AO, const TypeSid& ASid) {
  AO.push_back(kRevisionSid);
  AO.push_back(static_cast<uint8_t>(ASid.SousAutorites.size()));
  // The authority alone is big-endian: 5 is written 00 00 00 00 00 05.
  for (int decalage = 40; decalage >= 0; decalage -= 8) AO.push_back(static_cast<uint8_t>(ASid.Autorite >> decalage));
  for (uint32_t sous : ASid.SousAutorites) Ajouter32(AO, sous);
}

// The SID at pos, within the first `fin` bytes.
bool LireSidA(std::span<const uint8_t> AO, size_t APos, size_t AFin, TypeSid& ASid) {
  // The position is compared before the subtraction, which would otherwise wrap around for an APos
  // beyond AFin.
  if (APos > AFin || AFin - APos < kTailleEnteteSid || AO[APos] != kRevisionSid) return false;
  size_t n = AO[APos + 1];
  // Two sub-authorities need 8 more bytes after the 8-byte header. The count is checked before the
  // vector is resized or any of them is read.
  if (n > SID_MAX_SUB_AUTHORITIES || AFin - APos - kTailleEnteteSid < 4 * n) return false;
  ASid.Autorite = 0;
  for (size_t i = 0; i < 6; ++i) ASid.Autorite = ASid.Autorite << 8 | AO[APos + 2 + i];
  ASid.SousAutorites.resize(n);
  for (size_t i = 0; i < n; ++i) ASid.SousAutorites[i] = Lire32(AO, APos + kTailleEnteteSid + 4 * i);
  return true;
}

bool LireAcl(std::span<const uint8_t> AO, size_t APos, std::vector<TypeAce>& AAces) {
  // APos must not exceed the size of AO, or this subtraction wraps; LireDescripteurAutoRelatif
  // checks it before the call.
  if (AO.size() - APos < kTailleEnteteAcl || AO[APos] != kRevisionAcl || AO[APos + 1] != 0 || Lire16(AO, APos + 6) != 0)
    return false;
  size_t taille = Lire16(AO, APos + 2);
  size_t nombre = Lire16(AO, APos + 4);
  if (taille < kTailleEnteteAcl || taille > AO.size() - APos) return false;
  const size_t fin = APos + taille;
  size_t p = APos + kTailleEnteteAcl;
  AAces.clear();
  for (size_t i = 0; i < nombre; ++i) {
    if (fin - p < kTailleEnteteAce) return false;
    TypeAce ace;
    ace.Type = AO[p];
    ace.Drapeaux = AO[p + 1];
    size_t tailleAce = Lire16(AO, p + 2);
    // The entry must cover its own header and end within the list. This keeps p at or below fin,
    // so the subtractions from fin cannot wrap.
    if ((ace.Type != ACCESS_ALLOWED_ACE_TYPE && ace.Type != ACCESS_DENIED_ACE_TYPE) ||
        (ace.Drapeaux & ~kDrapeauxAceConnus) || tailleAce < kTailleEnteteAce || tailleAce > fin - p)
      return false;
    ace.Masque = Lire32(AO, p + 4);
    if (!LireSidA(AO, p + kTailleEnteteAce, p + tailleAce, ace.Sid)) return false;
    AAces.push_back(std::move(ace));
    // Moves by the stored size rather than the SID's length, so bytes left after the SID are
    // stepped over.
    p += tailleAce;
  }
  return true;
}

// An optional owner or group at the offset read at pos of the header.
bool LireSidOptionnel(std::span<const uint8_t> AO, size_t APosOffset, std::optional<TypeSid>& ASid) {
  size_t offset = Lire32(AO, APosOffset);
  if (offset == 0) return true;
  TypeSid lu;
  // A non-zero offset below 20 would point into the header itself.
  if (offset < kTailleEnteteDescripteur || !LireSidA(AO, offset, AO.size(), lu)) return false;
  ASid = std::move(lu);
  return true;
}

}  // namespace

size_t TailleSid(const TypeSid& ASid) { return kTailleEnteteSid + 4 * ASid.SousAutorites.size(); }

size_t TailleAce(const TypeAce& AAce) { return kTailleEnteteAce + TailleSid(AAce.Sid); }

// An empty list takes 8 bytes; one entry whose SID has two sub-authorities adds 8 + 16, for 32 in
// all.
size_t TailleAcl(const std::vector<TypeAce>& AAces) {
  size_t taille = kTailleEnteteAcl;
  for (const TypeAce& ace : AAces) taille += TailleAce(ace);
  return taille;
}

int EcrireDescripteurAutoRelatif(const TypeDescripteurSecurite& ADescripteur, std::vector<uint8_t>& AOctets) {
  const TypeDescripteurSecurite& d = ADescripteur;
  if ((d.Proprietaire && !SidValide(*d.Proprietaire)) || (d.Groupe && !SidValide(*d.Groupe)) ||
      (d.ControlesDacl & ~kControlesDacl) || (d.EtatDacl == ED_Absente && d.ControlesDacl) ||
      (d.EtatDacl != ED_Liste && !d.Aces.empty()))
    return EINVAL;
  for (const TypeAce& ace : d.Aces)
    if ((ace.Type != ACCESS_ALLOWED_ACE_TYPE && ace.Type != ACCESS_DENIED_ACE_TYPE) ||
        (ace.Drapeaux & ~kDrapeauxAceConnus) || !SidValide(ace.Sid))
      return EINVAL;
  const size_t tailleAcl = TailleAcl(d.Aces);
  // The size field has 16 bits. The limit also bounds the entry count: at 16 bytes or more each,
  // at most 4095 entries fit.
  if (tailleAcl > kTailleAclMax) return EINVAL;

  std::vector<uint8_t> o;
  o.push_back(kRevisionDescripteur);
  o.push_back(0);
  // A protected list gives 0x8000 | 0x0004 | 0x1000 = 0x9004, stored as 04 90.
  Ajouter16(o, static_cast<uint16_t>(SE_SELF_RELATIVE | (d.EtatDacl != ED_Absente ? SE_DACL_PRESENT : 0) |
                                     d.ControlesDacl));
  // The zeros stand for "none" in the four offsets. A null list keeps its zero offset and differs
  // from an absent one only by SE_DACL_PRESENT.
  o.resize(kTailleEnteteDescripteur, 0);
  if (d.EtatDacl == ED_Liste) {
    Poser32(o, 16, static_cast<uint32_t>(o.size()));
    o.push_back(kRevisionAcl);
    o.push_back(0);
    Ajouter16(o, static_cast<uint16_t>(tailleAcl));
    Ajouter16(o, static_cast<uint16_t>(d.Aces.size()));
    Ajouter16(o, 0);
    for (const TypeAce& ace : d.Aces) {
      o.push_back(ace.Type);
      o.push_back(ace.Drapeaux);
      Ajouter16(o, static_cast<uint16_t>(TailleAce(ace)));
      Ajouter32(o, ace.Masque);
      AjouterSid(o, ace.Sid);
    }
  }
  if (d.Proprietaire) {
    // The offset is the current end of the bytes: 20 without a list, 48 after a list of one entry
    // whose SID has one sub-authority (20 + 8 + 20).
    Poser32(o, 4, static_cast<uint32_t>(o.size()));
    AjouterSid(o, *d.Proprietaire);
  }
  if (d.Groupe) {
    Poser32(o, 8, static_cast<uint32_t>(o.size()));
    AjouterSid(o, *d.Groupe);
  }
  AOctets = std::move(o);
  return 0;
}

int LireDescripteurAutoRelatif(std::span<const uint8_t> AOctets, TypeDescripteurSecurite& ADescripteur) {
  const auto o = AOctets;
  // The size test comes first because the fixed reads below go up to byte 19.
  if (o.size() < kTailleEnteteDescripteur || o[0] != kRevisionDescripteur || o[1] != 0) return EINVAL;
  const uint16_t controles = Lire16(o, 2);
  if (!(controles & SE_SELF_RELATIVE) ||
      (controles & ~(SE_SELF_RELATIVE | SE_DACL_PRESENT | kControlesDacl)) || Lire32(o, 12) != 0)
    return EINVAL;
  TypeDescripteurSecurite d;
  if (!LireSidOptionnel(o, 4, d.Proprietaire) || !LireSidOptionnel(o, 8, d.Groupe)) return EINVAL;
  const size_t offsetDacl = Lire32(o, 16);
  d.ControlesDacl = controles & kControlesDacl;
  if (!(controles & SE_DACL_PRESENT)) {
    // Without SE_DACL_PRESENT, an offset or a list control would contradict the header, and the
    // writer refuses that combination too.
    if (offsetDacl != 0 || d.ControlesDacl) return EINVAL;
    d.EtatDacl = ED_Absente;
  } else if (offsetDacl == 0) {
    d.EtatDacl = ED_Nulle;
  } else {
    if (offsetDacl < kTailleEnteteDescripteur || offsetDacl > o.size() || !LireAcl(o, offsetDacl, d.Aces))
      return EINVAL;
    d.EtatDacl = ED_Liste;
  }
  ADescripteur = std::move(d);
  return 0;
}

}  // namespace orv
