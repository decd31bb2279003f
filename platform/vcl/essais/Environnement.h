// The fixed surroundings of the drawing tests: the Qt platform, resolution
// and fonts every GUI test program starts with, so that what they render is
// the same on every machine, and the application and loop they share. The
// test main of orv_vcl_essais sets them up before any test runs.
#pragma once

#include <filesystem>
#include <string>

namespace orv {

class TApplication;
class TBoucleMessages;

// QT_QPA_PLATFORM=offscreen unless the caller chose a platform, QT_FONT_DPI=96,
// QT_SCALE_FACTOR=1 and FONTCONFIG_FILE to the project's fonts.conf.
void PreparerEnvironnementGraphique();
// Checks that the faces the drawings use resolve to the files of the pinned
// font packages; empty when they do, else the message that names what is wrong.
std::string VerifierPolicesEpinglees();
// Where failing comparisons leave their images: resultats-essais/ in the build folder.
std::filesystem::path DossierResultatsEssais();

// Paths of this build, defined by a unit the build generates: the project's fonts.conf, the
// source root and the build folder.
const char* FichierFontsConfEssais();
const char* RacineSourcesEssais();
const char* DossierConstructionEssais();

// The test program's application and loop, created by its main.
TApplication& ApplicationEssais();
TBoucleMessages& BoucleEssais();

}  // namespace orv
