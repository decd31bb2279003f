/*
 * Builds rights objects from SDDL texts and resolves the product's groups to the system's group
 * numbers. A text is first read into a descriptor, then encoded in self-relative form to learn its
 * size; a failure of either step raises the same exception with its code. Group lookups either
 * leave an unknown group out or return the error code, depending on the caller.
 */
#include "system/windows/DroitsWindows.h"

#include "platform/win/AclPosix.h"
#include "platform/win/DescripteurAutoRelatif.h"
#include "platform/win/Sddl.h"
#include "system/windows/ErreursWindows.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The context of the error text names the call the original made.
constexpr StringView kContexteConversion = u"ConvertStringSecurityDescriptorToSecurityDescriptorW";

std::optional<uint32_t> GidOuRien(const String& ANom) {
  uint32_t gid = 0;
  if (GidDeGroupe(UTF8Encode(ANom), gid) != 0) return std::nullopt;
  return gid;
}

}  // namespace

TDroitsWindows::TDroitsWindows(StringView ASddl, bool AHeritable) : TObjetInterfacable(true) {
  // This exact text skips the codec: the access list is marked null and the size is the fixed one.
  if (ASddl == kSddlSansControleAcces) {
    FDescripteur.EtatDacl = ED_Nulle;
    FTaille = kTailleDescripteurSansControleAcces;
  } else {
    std::vector<uint8_t> octets;
    int code = LireSddl(ASddl, FDescripteur);
    // Runs only after a successful reading, so code keeps the first error. The bytes serve for
    // their count alone and are dropped at the end of the block.
    if (code == 0) code = EcrireDescripteurAutoRelatif(FDescripteur, octets);
    if (code != 0) throw CreerExceptionErreurWindowsRes(RS_EchecCreationDescripteurSecurite_DS, code, kContexteConversion);
    FTaille = static_cast<uint32_t>(octets.size());
  }
  // Points into this same object, so a member-wise copy would still refer to the original's
  // descriptor.
  FAttributs.lpSecurityDescriptor = &FDescripteur;
  FAttributs.bInheritHandle = AHeritable;
}

Ref<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeritable) {
  return Ref<IDroitsWindows>(Creer<TDroitsWindows>(ASddl, AHeritable));
}

String GroupeUtilisateursProduit() { return ReglageSysteme(kValeurGroupeUtilisateurs, kGroupeUtilisateursParDefaut); }

TypeGroupesProduit GroupesProduit() {
  return {GidOuRien(GroupeUtilisateursProduit()),
          GidOuRien(ReglageSysteme(kValeurGroupeAdministrateurs, kGroupeAdministrateursParDefaut))};
}

int DonnerControleTotalAuxUtilisateurs(StringView AChemin, bool AForcer) {
  uint32_t gid = 0;
  // A failed group lookup returns its code here, before the path is touched.
  if (int code = GidDeGroupe(UTF8Encode(GroupeUtilisateursProduit()), gid)) return code;
  return AccorderControleTotalAuGroupe(UTF8Encode(AChemin), gid, AForcer);
}

String MessageControleurDomaineLectureSeule() { return {}; }

}  // namespace orv
