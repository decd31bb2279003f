// The resource strings of the foundation and the French resource module written from the code.
//
// The build scans the foundation's headers for RS_ constants and generates the table that
// ChainesRessourcesFondation() returns (see cmake/ChainesRessources.cmake); DeclarerTraduction
// declares it as the program's resource strings. A generator run at build time writes the French
// module from the declared strings, so that every text exists once, in the code.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/Ressources.h"

namespace orv {

// Generated at build time.
std::span<const TChaineRessource> ChainesRessourcesFondation();

struct TypeChaineTraduite {
  uint32_t Numero = 0;  // 0: written without number
  String Cle;
  String Texte;
};

// The "CHAINES" resource of one language: UTF-8 with its byte-order mark, one element per string.
// Key and text are written with entities for the markup characters, every control character and
// the spaces at their ends, so that the text reads back exactly as it is.
TBytes TexteChaines(const std::vector<TypeChaineTraduite>& AChaines);

// Writes a resource module: the "CHAINES" resource of each language given, and the version.
void EcrireModuleRessources(const String& ANomFichier,
                            const std::map<uint16_t, std::vector<TypeChaineTraduite>>& ALangues,
                            StringView AVersion = u"1.0.0.0");

// The French module of the resource strings declared for the program's module, numbered in their
// order of declaration, version 1 (it serves any version of the program).
void EcrireModuleRessourcesFrancais(const String& ANomFichier);

}  // namespace orv
