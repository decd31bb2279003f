// Security identifiers, as the console's rights texts (SDDL) and descriptors name accounts: the
// well-known identifiers that the texts write as two-letter aliases, literal "S-1-…" identifiers,
// and the accounts of this machine, which are "S-1-22-1-<uid>" for a user and "S-1-22-2-<gid>"
// for a group, named from the system's account database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

inline constexpr size_t SID_MAX_SUB_AUTHORITIES = 15;
inline constexpr uint64_t kAutoriteSidMax = 0xFFFFFFFFFFFFull;  // 48 bits

// A security identifier of revision 1 (the only one there is).
struct TypeSid {
  uint64_t Autorite = 0;                // identifier authority, at most kAutoriteSidMax
  std::vector<uint32_t> SousAutorites;  // at most SID_MAX_SUB_AUTHORITIES
  bool operator==(const TypeSid&) const = default;
};

// Well-known identifiers, by their SDDL alias.
TypeSid SidMonde();                    // WD, S-1-1-0, everyone
TypeSid SidReseau();                   // NU, S-1-5-2, network logons
TypeSid SidInteractif();               // IU, S-1-5-4
TypeSid SidUtilisateursAuthentifies(); // AU, S-1-5-11
TypeSid SidSysteme();                  // SY, S-1-5-18
TypeSid SidServiceLocal();             // LS, S-1-5-19
TypeSid SidServiceReseau();            // NS, S-1-5-20
TypeSid SidAdministrateurs();          // BA, S-1-5-32-544
TypeSid SidUtilisateurs();             // BU, S-1-5-32-545

// Reads a whole identifier: one of the aliases above, or "S-1-<authority>[-<sub-authority>]…"
// (authority in decimal or as "0x" and up to 12 hexadecimal digits, at most 15 decimal
// sub-authorities of 32 bits). False for anything else.
bool LireSid(StringView ATexte, TypeSid& ASid);
// The alias when there is one, else the literal form (authority in hexadecimal from 2^32 on).
String SidEnTexte(const TypeSid& ASid);
// The literal "S-1-…" form, even for a well-known identifier.
String SidEnTexteLitteral(const TypeSid& ASid);

// Accounts of this machine.
TypeSid SidUtilisateurLocal(uint32_t AUid);
TypeSid SidGroupeLocal(uint32_t AGid);
std::optional<uint32_t> UidDeSidLocal(const TypeSid& ASid);
std::optional<uint32_t> GidDeSidLocal(const TypeSid& ASid);
// The login or group name of a local account's identifier; false for any other identifier and
// for an account the system does not know.
bool NomCompteLocal(const TypeSid& ASid, String& ANom);
// The number of a group by its name: 0, ENOENT when there is no such group, or the errno of the
// failed lookup.
int GidDeGroupe(const std::string& ANom, uint32_t& AGid);
// The same for a user's login name.
int UidDeUtilisateur(const std::string& ANom, uint32_t& AUid);

}  // namespace orv
