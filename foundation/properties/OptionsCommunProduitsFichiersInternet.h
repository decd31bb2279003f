// Options of the web files served by the product's HTTP server ("Options
// CommunProduits Fichiers Internet"): grouping, obfuscation and local
// resources of the scripts and style sheets.
#pragma once

#include <cstdint>

#include "foundation/properties/OptionsDynamiques.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeOptionsCommunProduitsFichiersInternet {
  int32_t DureeVieMaxPolling = 120;  // seconds, 10 to 240
  bool ActiverRegroupementJS = true;
  bool ActiverRegroupementCss = true;
  bool ActiverLectureRessource = true;
  bool InclureFichiersDebug = false;
  bool ActualisationProjetSurRechargement = false;
  bool GenererCodeProtege = false;
  bool CompilationTSDemarrage = false;
  bool AvecNumeroRepertoireUrlJS = false;
  bool DebugMappingTS = false;
  bool DesactiverDeconnexionSurFermetureNav = false;
  struct {
    bool ActiverOffuscateurJs = false;
    bool ActiverOffuscateurCss = false;
    bool SupprimerCommentaires = false;
    bool SupprimerCaracteresInutile = false;
    bool SupprimerAssert = false;
    bool SupprimerZonesDebug = false;
  } Offuscateur;
  struct {
    bool ConfigurationTestLocal = false;
    String UrlTelechargementServeurLocal;
    String RepertoireImagesServeurLocal = u"images";
    bool FichierDeclaratifDev = false;
  } TelechargementRessources;
  bool ChiffrementAESCompressionJSONEnHttps = false;
  bool ActiverDemoGraphique = false;
};

const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsCommunProduitsFichiersInternet*);

TypeOptionsCommunProduitsFichiersInternet& OptionsCommunProduitsFichiersInternet();

}  // namespace orv
