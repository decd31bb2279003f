// Editing the rights of an object given as an SDDL text (the HTTP server's URL reservations): the
// object the permissions editor talks to — it hands the editor the descriptor, the rights offered
// and the object's name, and keeps what the editor sets as the new SDDL — and EditerSddl, which
// runs an editor over it. The editor window itself comes with the skinned forms; it is given to
// EditerSddl, so that the screens choose it and tests bring their own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/win/DescripteurSecurite.h"

namespace orv {

// A right the editor offers, as Windows describes it.
inline constexpr uint32_t SI_ACCESS_GENERAL = 0x00020000;  // shown on the general page
struct SI_ACCESS {
  const Guid* pguid = nullptr;
  uint32_t mask = 0;
  String pszName;
  uint32_t dwFlags = 0;
};

struct SI_INHERIT_TYPE {
  const Guid* pguid = nullptr;
  uint32_t dwFlags = 0;
  String pszName;
};

struct SI_OBJECT_INFO {
  uint32_t dwFlags = 0;
  void* hInstance = nullptr;
  String pszServerName;
  String pszObjectName;
  String pszPageTitle;
};

// What the permissions editor asks of the edited object, in the order of the Windows interface.
// Results are 0 or an errno value.
class ISecurityInformation : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{965FC360-16FF-11D0-91CB-00AA00BBB723}");
  virtual int GetObjectInformation(SI_OBJECT_INFO& AInformations) = 0;
  // The object's descriptor (all of it, whatever is asked).
  virtual int GetSecurity(uint32_t AInformationsDemandees, TypeDescripteurSecurite& ADescripteur, bool ADefaut) = 0;
  // The parts named by AInformations of the edited descriptor become the object's rights.
  virtual int SetSecurity(uint32_t AInformations, const TypeDescripteurSecurite& ADescripteur) = 0;
  // The rights offered and the index of the default one.
  virtual int GetAccessRights(const Guid* ATypeObjet, uint32_t AFlags, std::span<const SI_ACCESS>& ADroits,
                              uint32_t& ADefaut) = 0;
  virtual int MapGeneric(const Guid* ATypeObjet, uint8_t& AFlagsAce, uint32_t& AMasque) = 0;
  virtual int GetInheritTypes(std::span<const SI_INHERIT_TYPE>& ATypes) = 0;
  virtual int PropertySheetPageCallback(void* AFenetre, uint32_t AMessage, int APage) = 0;
};

// The permissions editor: shows the object's rights until the user closes it (with or without
// changes). 0, or the errno of a failure to show it.
class IEditeurSecurite : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E72CF13F-60D8-4169-BD90-A03FFA739F89}");
  virtual int EditSecurity(void* AFenetreProprietaire, const Ref<ISecurityInformation>& AObjet) = 0;
};

class TEditeurSddl : public TObjetInterfacable, public ISecurityInformation {
  ORV_CLASSE(TEditeurSddl, TObjetInterfacable, ISecurityInformation)
public:
  TEditeurSddl(StringView ANomObjet, StringView ASddl, std::span<const SI_ACCESS> ADroits);

  // The current SDDL: the one given, or the last one the editor set.
  const String& Sddl() const { return FSddl; }

  int GetObjectInformation(SI_OBJECT_INFO& AInformations) override;
  int GetSecurity(uint32_t AInformationsDemandees, TypeDescripteurSecurite& ADescripteur, bool ADefaut) override;
  int SetSecurity(uint32_t AInformations, const TypeDescripteurSecurite& ADescripteur) override;
  int GetAccessRights(const Guid* ATypeObjet, uint32_t AFlags, std::span<const SI_ACCESS>& ADroits,
                      uint32_t& ADefaut) override;
  int MapGeneric(const Guid* ATypeObjet, uint8_t& AFlagsAce, uint32_t& AMasque) override;
  int GetInheritTypes(std::span<const SI_INHERIT_TYPE>& ATypes) override;
  int PropertySheetPageCallback(void* AFenetre, uint32_t AMessage, int APage) override;

private:
  uint32_t FFlags = 0;
  String FNomObjet;
  String FSddl;
  std::vector<SI_ACCESS> FDroits;
};

// Runs the editor over the SDDL; ASddl receives the edited text. True when it changed. A failure
// of the editor raises the internal-error text with "EditSecurity".
bool EditerSddl(IEditeurSecurite& AEditeur, void* AFenetreProprietaire, StringView ANomObjet, String& ASddl,
                std::span<const SI_ACCESS> ADroits);

}  // namespace orv
