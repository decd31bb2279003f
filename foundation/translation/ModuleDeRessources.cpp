#include "foundation/translation/ModuleDeRessources.h"

#include <memory>
#include <string>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/FluxRemplacement.h"

namespace orv {

namespace {

String Md5EnHexa(IServicesMiseAJourModuleRessources& AServices, TStream& AFlux) {
  const TBytes empreinte = AServices.Md5Flux(AFlux);
  // A digest of another length is no MD5: nothing can be equal to it.
  if (empreinte.size() != 16) return {};
  return ConvertirOctetsEnHexa(empreinte, true);
}

bool EstEmpreinteMd5(StringView ATexte) {
  if (ATexte.size() != 32) return false;
  uint8_t v = 0;
  for (const char16_t c : ATexte)
    if (!ValeurChiffreHexa(c, v)) return false;
  return true;
}

// Writes the download beside the module and checks what reached the file against the expected
// digest before it takes the module's place (with the module's mode). Nothing is left behind
// when the check or a write fails.
bool Installer(IServicesMiseAJourModuleRessources& AServices, const String& AModule, const TBytes& AOctets,
               const String& AAttendu) {
  std::unique_ptr<TFluxRemplacementFichier> nouveau;
  try {
    nouveau = std::make_unique<TFluxRemplacementFichier>(AModule);
    nouveau->WriteBuffer(AOctets.data(), static_cast<int64_t>(AOctets.size()));
  } catch (const EStreamError&) {
    return false;
  }
  if (Md5EnHexa(AServices, *nouveau) != AAttendu) return false;
  try {
    nouveau->Valider();
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

}  // namespace

TModuleDeRessources::TModuleDeRessources(String ANomFichier) : FNomFichier(std::move(ANomFichier)) {}

TModuleDeRessources::~TModuleDeRessources() {
  if (FDernierHandle != 0) FreeLibrary(FDernierHandle);
}

HMODULE TModuleDeRessources::Handle(bool AAppelantProprietaire) {
  if (FDernierHandle == 0) FDernierHandle = LoadLibraryDonnees(FNomFichier);
  const HMODULE h = FDernierHandle;
  if (AAppelantProprietaire) FDernierHandle = 0;
  return h;
}

void TModuleDeRessources::AttacherATousLesModules() {
  EnumModules([this](TLibModule& AModule) {
    if (AModule.ResInstance != AModule.Instance) FreeLibrary(AModule.ResInstance);
    AModule.ResInstance = Handle(true);
  });
}

bool TModuleDeRessources::MettreAJour(StringView ABaseUrl) {
  // The module carries every text and format of the interface: it is only taken from a server
  // whose identity TLS has verified.
  if (MajusculesInvariant(ABaseUrl.substr(0, 8)) != u"HTTPS://") return false;
  Ref<IServicesMiseAJourModuleRessources> services;
  if (!TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(services)) return false;

  const String url = String(ABaseUrl) + NomDuChemin(FNomFichier);
  TBytes corps;
  if (services->Get(url + u".md5", kUserAgentMiseAJourModule, corps) != u"200") return false;
  const String attendu = MajusculesInvariant(Rogner(TEncoding::ANSI().GetString(corps)));
  // Without the expected digest a download could not be checked.
  if (!EstEmpreinteMd5(attendu)) return false;

  if (FichierExiste(FNomFichier)) {
    TFileStream actuel(FNomFichier, fmOpenRead | fmShareDenyWrite);
    if (Md5EnHexa(*services, actuel) == attendu) return false;
  }

  corps.clear();
  if (services->Get(url, kUserAgentMiseAJourModule, corps) != u"200") return false;
  return Installer(*services, FNomFichier, corps, attendu);
}

}  // namespace orv
