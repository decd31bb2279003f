// The SDDL text of a security descriptor, read and written: the rights of the local channels, the
// certificate key files and the HTTP server's URL reservations are given in this form, and the
// rights editor hands it back.
//
// Read: "O:<sid>", "G:<sid>" and "D:<flags><entries>" in any order, each at most once. Flags of
// the access list: "P", "AR", "AI", and "NO_ACCESS_CONTROL" (a null list, then without entries).
// An entry is "(<type>;<flags>;<rights>;;;<sid>)": type "A" (allow) or "D" (deny); flags made of
// "OI", "CI", "NP", "IO", "ID"; rights made of "GA", "GR", "GW", "GX", "FA", or a number (decimal or
// "0x" hexadecimal); a SID as Sid.h reads it. Nothing else is accepted (no spaces, no audit list, no
// object entries): this is outside input, read whole and bounded by the size an access list can
// have (65,535 bytes).
#pragma once

#include "platform/win/DescripteurSecurite.h"

namespace orv {

// 0, or EINVAL when the text is not such a descriptor (ADescripteur is then left as it was).
int LireSddl(StringView ATexte, TypeDescripteurSecurite& ADescripteur);

// The parts of the descriptor named by AInformations, in the order owner, group, access list.
// Rights are written "FA" when they are exactly full file access, as the generic aliases (lowest
// bit first: "GA", "GX", "GW", "GR") when they are only generic rights, else in hexadecimal.
String EcrireSddl(const TypeDescripteurSecurite& ADescripteur,
                  uint32_t AInformations = kToutesInformationsSecurite);

}  // namespace orv
