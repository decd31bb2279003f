/*
 * Builds an options object whose reports can be found by name. The constructor fills the list, the
 * flag and the name index together, and RapportParNom later relies on the flag first and the index
 * second.
 */
#include "foundation/results/OptionsVerification.h"

#include "platform/rtl/Exceptions.h"

namespace orv {

TImplOptionsVerification::TImplOptionsVerification(uint8_t AOptions,
                                                   std::span<const Ref<TRapportVerification>> ARapports)
    : TObjetInterfacable(true), FOptions(AOptions) {
  if (ARapports.empty()) return;
  FRapports.assign(ARapports.begin(), ARapports.end());
  // With reports, options 3 become 3 | 8 = 11; options that already hold 8 stay as they are.
  FOptions |= kOptionVerificationAvecRapports;
  // The index holds bare pointers. FRapports, filled just before and not changed afterwards, keeps
  // the reports alive.
  FRapportsParNom = std::make_unique<std::unordered_map<String, TRapportVerification*>>();
  for (const Ref<TRapportVerification>& rapport : FRapports)
    if (!FRapportsParNom->emplace(rapport->Nom(), rapport.get()).second)
      throw EListError(String(SGenericDuplicateItem));
}

TRapportVerification* TImplOptionsVerification::RapportParNom(StringView ANom) {
  if (!(FOptions & kOptionVerificationAvecRapports)) return nullptr;
  // The flag may come from the caller without reports: then no name is known.
  if (FRapportsParNom) {
    const auto it = FRapportsParNom->find(String(ANom));
    if (it != FRapportsParNom->end()) return it->second;
  }
  // Reached both for a name missing from the index and for a flag set without an index.
  throw EListError(String(SGenericItemNotFound));
}

Ref<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions,
                                                   std::span<const Ref<TRapportVerification>> ARapports) {
  return Creer<TImplOptionsVerification>(AOptions, ARapports);
}

}  // namespace orv
