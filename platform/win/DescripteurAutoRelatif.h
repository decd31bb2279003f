// The binary self-relative form of a security descriptor, byte for byte as Windows lays it out: the
// HTTP server configuration store keeps its reservations' rights in this form, and the size of a
// rights object is the size of this form.
//
// Layout (little-endian): revision 1, a zero byte, the controls (SE_SELF_RELATIVE, SE_DACL_PRESENT
// and the list's own controls), then the offsets of owner, group, audit list and access list (0 for
// none); the access list follows the 20-byte header, then the owner, then the group. An access list
// is revision 2, a zero byte, its size, its entry count and a zero word, then its entries (type,
// flags, size, access mask, SID); a SID is revision 1, its sub-authority count, the authority in
// 6 big-endian bytes and its sub-authorities.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win/DescripteurSecurite.h"

namespace orv {

inline constexpr size_t kTailleEnteteDescripteur = 20;
inline constexpr size_t kTailleAclMax = 0xFFFF;

size_t TailleSid(const TypeSid& ASid);
size_t TailleAce(const TypeAce& AAce);
size_t TailleAcl(const std::vector<TypeAce>& AAces);

// 0, or EINVAL when the descriptor cannot be written (an access list over kTailleAclMax, a SID
// beyond its limits, an entry type or flag this form does not know).
int EcrireDescripteurAutoRelatif(const TypeDescripteurSecurite& ADescripteur, std::vector<uint8_t>& AOctets);

// Reads the bytes of a stored descriptor (outside input: every offset and size is checked against
// the bytes given). 0, or EINVAL for bytes that are not a descriptor this form writes (an audit
// list, other entry types, unknown controls); ADescripteur is then left as it was.
int LireDescripteurAutoRelatif(std::span<const uint8_t> AOctets, TypeDescripteurSecurite& ADescripteur);

}  // namespace orv
