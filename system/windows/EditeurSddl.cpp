/*
 * Lets a permissions editor work on rights kept as SDDL text. EditerSddl wraps the caller's text
 * in a TEditeurSddl and runs the editor on it; the editor can read a descriptor through
 * GetSecurity and give back its edits through SetSecurity, and the resulting text then goes back
 * to the caller.
 */
#include "system/windows/EditeurSddl.h"

#include "foundation/text/ChainesStd.h"
#include "platform/win/Sddl.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

TEditeurSddl::TEditeurSddl(StringView ANomObjet, StringView ASddl, std::span<const SI_ACCESS> ADroits)
    : TObjetInterfacable(true), FNomObjet(ANomObjet), FSddl(ASddl), FDroits(ADroits.begin(), ADroits.end()) {}

int TEditeurSddl::GetObjectInformation(SI_OBJECT_INFO& AInformations) {
  AInformations = SI_OBJECT_INFO{};
  AInformations.dwFlags = FFlags;
  AInformations.pszObjectName = FNomObjet;
  return 0;
}

int TEditeurSddl::GetSecurity(uint32_t, TypeDescripteurSecurite& ADescripteur, bool) {
  return LireSddl(FSddl, ADescripteur);
}

int TEditeurSddl::SetSecurity(uint32_t AInformations, const TypeDescripteurSecurite& ADescripteur) {
  FSddl = EcrireSddl(ADescripteur, AInformations);
  return 0;
}

int TEditeurSddl::GetAccessRights(const Guid*, uint32_t, std::span<const SI_ACCESS>& ADroits, uint32_t& ADefaut) {
  // The span points into FDroits, so it is valid only while this object lives.
  ADroits = FDroits;
  ADefaut = 0;
  return 0;
}

int TEditeurSddl::MapGeneric(const Guid*, uint8_t&, uint32_t&) { return 0; }

int TEditeurSddl::GetInheritTypes(std::span<const SI_INHERIT_TYPE>& ATypes) {
  ATypes = {};
  return 0;
}

int TEditeurSddl::PropertySheetPageCallback(void*, uint32_t, int) { return 0; }

bool EditerSddl(IEditeurSecurite& AEditeur, void* AFenetreProprietaire, StringView ANomObjet, String& ASddl,
                std::span<const SI_ACCESS> ADroits) {
  Ref<TEditeurSddl> objet = Creer<TEditeurSddl>(ANomObjet, ASddl, ADroits);
  // A nonzero code throws before ASddl is written, so the caller keeps its original text.
  if (int code = AEditeur.EditSecurity(AFenetreProprietaire, Interroger<ISecurityInformation>(objet)))
    throw CreerExceptionErreurWindowsRes(RS_ErreurInterne_DSS, code, u"EditSecurity");
  // Must come before the assignment below, which makes both texts equal. The comparison is
  // textual: the same rights spelled differently count as a change.
  const bool change = objet->Sddl() != ASddl;
  ASddl = objet->Sddl();
  return change;
}

}  // namespace orv
