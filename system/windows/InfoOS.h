// A short description of the operating system for traces and error reports:
// "Version=6.1.0;ServicePack=Debian GNU/Linux 12 (bookworm);Type=VER_NT_WORKSTATION;
// ArchitectureProcesseur=PROCESSOR_ARCHITECTURE_AMD64".
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

struct TypeInfoOS {
  String Version;                 // the kernel's version numbers, joined by "."
  String ServicePack;             // the distribution's name
  String ProductType;
  String ProcesseurArchitecture;
  String InformationsComplementaires;

  void Remplir();
  String EnChaine() const;
};

// The description of this process's system, filled on the first call.
const TypeInfoOS& InfosOS();
String DescriptionOS();

// Texts of the Windows product type and processor architecture numbers (the value in eight
// hexadecimal digits when it has no name).
String TexteTypeProduit(uint32_t AType);
String TexteArchitectureProcesseur(uint32_t AArchitecture);

}  // namespace orv
