/*
 * Maps a format's name to an XML file in FDossier and moves the format's tree between that file
 * and memory. LireFormat and EcrireFormat both go through FichierFormat, so they agree on the
 * file, while OctetsFormatImport and LireOctetsFormatImport convert the contents. The two dialogs
 * change FDossier to the folder chosen, which later reads and writes by name then use.
 */
#include "import_export/utilisateurs/GestionFormatImportUtilisateurs.h"

#include <algorithm>
#include <filesystem>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/Proprietes.h"
#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/text/XmlDom.h"
#include "import_export/utilisateurs/Chaines_ImportUtilisateurs.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "system/windows/ChoixFichiers.h"

namespace orv {
namespace {

constexpr StringView kRacineFormat = u"IMPORT";
constexpr StringView kExtension = u"XML";
// The most entries of the folder looked at for a name in another case.
constexpr int kMaxEntreesDossier = 10'000;

// Folds A to Z only, by adding 32: "DEFAUT" matches "defaut", but an accented capital does not
// match its small letter.
bool MemesLettres(StringView AGauche, StringView ADroite) {
  return AGauche.size() == ADroite.size() &&
         std::equal(AGauche.begin(), AGauche.end(), ADroite.begin(), [](char16_t AG, char16_t AD) {
           const auto bas = [](char16_t AC) { return AC >= u'A' && AC <= u'Z' ? static_cast<char16_t>(AC + 32) : AC; };
           return bas(AG) == bas(AD);
         });
}

TypeDefinitionsFiltre FiltreFormats() {
  return TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(LoadResString(RS_FiltreFormatsImport), u"." + String(kExtension))}, false);
}

}  // namespace

// Only "/" separates folders and only the last extension goes: "/a/b/F.v2.XML" gives "/a/b" and
// "F.v2". A leading dot is kept, so ".xml" stays a name; "/F.XML" gives an empty folder, like a
// bare "F.XML".
void DecouperCheminFormat(StringView AChemin, String& ADossier, String& ANom) {
  const size_t barre = AChemin.find_last_of(u'/');
  ADossier = barre == StringView::npos ? String() : String(AChemin.substr(0, barre));
  String nom(barre == StringView::npos ? AChemin : AChemin.substr(barre + 1));
  if (const size_t point = nom.find_last_of(u'.'); point != String::npos && point > 0) nom.resize(point);
  ANom = std::move(nom);
}

TBytes OctetsFormatImport(const TProprietes& AProprietes) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  document->appendChild(document->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  Ref<IDOMElement> racine = document->createElement(kRacineFormat);
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(&AProprietes, racine);
  TMemoryStream flux;
  document->saveToStream(flux);
  const uint8_t* debut = flux.Memory();
  // Copied out because the stream's memory ends with this function.
  return TBytes(debut, debut + flux.Size());
}

bool LireOctetsFormatImport(const TBytes& AOctets, TProprietes& AProprietes) {
  try {
    Ref<IDOMDocument> document = NouveauDocumentDOM();
    TBytesStream flux(AOctets);
    if (!document->loadFromStream(flux)) return false;
    Ref<IDOMElement> racine = document->documentElement();
    if (!racine || racine->nodeName() != kRacineFormat) return false;
    // The tree is touched only once the root is recognised. A failure from here on may leave it
    // partly filled, so callers should not use it after false.
    TSauvegardeurXML::LireXML(AProprietes, racine);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TGestionFormatImportExportDesUtilisateurs::TGestionFormatImportExportDesUtilisateurs(Ref<IGUIChoixFichier> AChoix,
                                                                                     StringView APath)
    : TObjetInterfacable(true), FChoix(std::move(AChoix)) {
  String nom;
  // Only the folder of APath is kept; the name in it is dropped, since each call brings its own.
  DecouperCheminFormat(APath, FDossier, nom);
  // A format made without a folder wrote at the root of the file system.
  if (FDossier.empty()) FDossier = DossierConfigurationUtilisateur() + u"/kerbel";
}

TGestionFormatImportExportDesUtilisateurs::~TGestionFormatImportExportDesUtilisateurs() = default;

// Gives the existing file with its case as on disk, otherwise a path to create. For "Test", a
// "test.XML" in the folder is returned as such; with none, the result ends in "Test.xml".
String TGestionFormatImportExportDesUtilisateurs::FichierFormat(StringView ANom) const {
  if (ANom.empty() || ANom == u"." || ANom == u".." || ANom.find_first_of(u"/\\") != StringView::npos ||
      ANom.find(u'\0') != StringView::npos)
    return {};
  const String attendu = String(ANom) + u"." + String(kExtension);
  // A file of the name in another case is the format's (names are written with ".XML", the
  // default paths end in ".xml").
  std::error_code erreur;
  int entrees = 0;
  // The error code form does not raise on a missing or unreadable folder: the loop ends and the
  // lower case path is returned.
  for (std::filesystem::directory_iterator it(UTF8Encode(FDossier), erreur), fin; !erreur && it != fin;
       it.increment(erreur)) {
    if (++entrees > kMaxEntreesDossier) break;
    const String nom = UTF8ToString(it->path().filename().string());
    if (MemesLettres(nom, attendu)) return FDossier + u"/" + nom;
  }
  return FDossier + u"/" + String(ANom) + u".xml";
}

bool TGestionFormatImportExportDesUtilisateurs::LireFormat(StringView ANom, TProprietes& AProprietes) {
  const String fichier = FichierFormat(ANom);
  TBytes octets;
  // The order matters: an empty path never reaches the chooser, and a file over the limit is
  // refused before it is parsed.
  if (fichier.empty() || !FChoix || !FChoix->VerifierFichier(fichier, false) || !FChoix->LireFichier(fichier, octets) ||
      octets.size() > kTailleMaxFormat)
    return false;
  return LireOctetsFormatImport(octets, AProprietes);
}

void TGestionFormatImportExportDesUtilisateurs::EcrireFormat(StringView ANom, const TProprietes* AProprietes) {
  if (!AProprietes) return;
  try {
    const String fichier = FichierFormat(ANom);
    // A refused name and a failed write raise here, to join in the handler below whatever the
    // conversion raised: one place shows them all. The message gives the path, or the bare name
    // when no path could be made.
    if (fichier.empty() || !FChoix || !FChoix->EcrireFichier(fichier, OctetsFormatImport(*AProprietes)))
      throw Exception(Format(LoadResString(RS_EcritureFormatImpossible), {fichier.empty() ? String(ANom) : fichier}));
  } catch (const std::exception& e) {
    const auto* exception = dynamic_cast<const Exception*>(&e);
    AfficherErreur(exception ? exception->Message() : UTF8ToString(e.what()));
  }
}

bool TGestionFormatImportExportDesUtilisateurs::ChoisirEtLireFormat(int32_t, const TRect&, String& ANom,
                                                                    TProprietes& AProprietes) {
  if (!FChoix) return false;
  String fichier = ANom;
  if (!FChoix->ChoisirFichierAOuvrir(fichier, true, LoadResString(RS_OuvrirFormat), {}, FDossier, kExtension,
                                     FiltreFormats()))
    return false;
  String dossier, nom;
  DecouperCheminFormat(fichier, dossier, nom);
  // Must come before LireFormat, which looks for the name in FDossier. The new folder and ANom
  // stay even when the reading then fails.
  if (!dossier.empty()) FDossier = dossier;
  ANom = fichier;
  return LireFormat(nom, AProprietes);
}

bool TGestionFormatImportExportDesUtilisateurs::ChoisirFormatAEcrire(int32_t, const TRect&, String& ANom) {
  if (!FChoix) return false;
  String fichier = ANom;
  if (!FChoix->ChoisirFichierAEnregistrer(fichier, true, LoadResString(RS_EnregistrerFormatSous), {}, FDossier,
                                          kExtension, FiltreFormats()))
    return false;
  // Nothing is written here. A file that fails this check leaves ANom and FDossier as they were.
  if (!FChoix->VerifierFichier(fichier, true)) {
    AfficherErreurAvecTitre(LoadResString(RS_FormatNonModifiable), LoadResString(RS_SauvegardeImpossible));
    return false;
  }
  String dossier, nom;
  DecouperCheminFormat(fichier, dossier, nom);
  if (!dossier.empty()) FDossier = dossier;
  ANom = fichier;
  return true;
}

}  // namespace orv
