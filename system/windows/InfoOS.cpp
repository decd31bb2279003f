/*
 * Describes the running system in Windows terms, from what the Linux kernel reports. Remplir reads
 * the kernel's data and translates it into texts, and EnChaine joins them into one line. InfosOS
 * keeps a single filled instance for the process, which DescriptionOS reuses, so later calls do
 * not query the system again.
 */
#include "system/windows/InfoOS.h"

#include <mutex>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/win/Systeme.h"
#include "system/windows/CapacitesSysteme.h"

namespace orv {

namespace {

constexpr uint32_t VER_NT_WORKSTATION = 1;
constexpr uint32_t PROCESSOR_ARCHITECTURE_INTEL = 0;
constexpr uint32_t PROCESSOR_ARCHITECTURE_ARM = 5;
constexpr uint32_t PROCESSOR_ARCHITECTURE_IA64 = 6;
constexpr uint32_t PROCESSOR_ARCHITECTURE_AMD64 = 9;
constexpr uint32_t PROCESSOR_ARCHITECTURE_ARM64 = 12;
constexpr uint32_t PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

uint32_t ArchitectureDeMachine(StringView AMachine) {
  if (AMachine == u"x86_64" || AMachine == u"amd64") return PROCESSOR_ARCHITECTURE_AMD64;
  // Accepts the i386 to i686 family: four characters, "i", any one character, then "86".
  if (AMachine.size() == 4 && AMachine[0] == u'i' && AMachine.substr(2) == u"86") return PROCESSOR_ARCHITECTURE_INTEL;
  if (AMachine == u"ia64") return PROCESSOR_ARCHITECTURE_IA64;
  // Must precede the "arm" prefix test, which would also catch "arm64".
  if (AMachine == u"aarch64" || AMachine == u"arm64") return PROCESSOR_ARCHITECTURE_ARM64;
  if (AMachine.substr(0, 3) == u"arm") return PROCESSOR_ARCHITECTURE_ARM;
  return PROCESSOR_ARCHITECTURE_UNKNOWN;
}

// "6.1.0-18-amd64" -> "6.1.0".
String NumerosDeVersion(StringView AVersion) {
  // Takes the leading run of digits and dots, then drops dots left at its end: "6.1.-rc" gives
  // "6.1". A text starting with anything else gives an empty string.
  size_t n = 0;
  while (n < AVersion.size() && ((AVersion[n] >= u'0' && AVersion[n] <= u'9') || AVersion[n] == u'.')) ++n;
  while (n > 0 && AVersion[n - 1] == u'.') --n;
  return String(AVersion.substr(0, n));
}

}  // namespace

String TexteTypeProduit(uint32_t AType) {
  switch (AType) {
    case 1: return u"VER_NT_WORKSTATION";
    case 2: return u"VER_NT_DOMAIN_CONTROLLER";
    case 3: return u"VER_NT_SERVER";
    default: return IntToHex(AType, 8);
  }
}

String TexteArchitectureProcesseur(uint32_t AArchitecture) {
  switch (AArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return u"PROCESSOR_ARCHITECTURE_INTEL";
    case PROCESSOR_ARCHITECTURE_IA64: return u"PROCESSOR_ARCHITECTURE_IA64";
    case PROCESSOR_ARCHITECTURE_AMD64: return u"PROCESSOR_ARCHITECTURE_AMD64";
    // The ARM values have no text here and come out as numbers: ARM64, 12, gives "0000000C".
    default: return IntToHex(AArchitecture, 8);
  }
}

void TypeInfoOS::Remplir() {
  TInfosNoyau noyau;
  try {
    // Only EOSError is absorbed; any other exception leaves Remplir.
    noyau = InfosNoyau();
  } catch (const EOSError&) {
    // Unknown kernel: the texts stay empty.
  }
  Version = NumerosDeVersion(noyau.Version);
  ServicePack = noyau.Distribution;
  // Linux has no product type; a console machine counts as a workstation.
  ProductType = TexteTypeProduit(VER_NT_WORKSTATION);
  // With no machine name the architecture is the unknown value, written "0000FFFF", so this field
  // is not empty even when the kernel query failed.
  ProcesseurArchitecture = TexteArchitectureProcesseur(ArchitectureDeMachine(noyau.Architecture));
  InformationsComplementaires = RestrictionsApiWindows().InformationsComplementairesUserAgent;
}

String TypeInfoOS::EnChaine() const {
  String s = u"Version=" + Version + u";ServicePack=" + ServicePack + u";Type=" + ProductType +
             u";ArchitectureProcesseur=" + ProcesseurArchitecture;
  // The last part is left out altogether when there is nothing to say.
  if (!InformationsComplementaires.empty())
    s += u";RestrictionsApiWindows=" + InformationsComplementaires;
  return s;
}

namespace {
TInstanceGlobale<TypeInfoOS> GInfos;
}  // namespace

const TypeInfoOS& InfosOS() {
  // The object is filled before it is handed over, so GInfos does not receive a half-filled
  // description if Remplir throws.
  return GInfos.Obtenir([] {
    auto infos = std::make_unique<TypeInfoOS>();
    infos->Remplir();
    return infos;
  });
}

String DescriptionOS() { return InfosOS().EnChaine(); }

}  // namespace orv
