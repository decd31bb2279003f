/*
 * Adds up created and modified records per entity name and turns the totals into one text. Debuter
 * clears the counts at the start of a run, the two Ajouter methods feed them as records are
 * treated, and GetTexteRapport only reads them, so it can be called after a run that failed. The
 * declared messages are separate from the counts and survive from one run to the next.
 */
#include "import_export/moteur/ImportAvecRapport.h"

#include "import_export/moteur/Chaines_ImportAvecRapport.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

constexpr StringView kCRLF = u"\r\n";

}  // namespace

TImportAvecRapport::~TImportAvecRapport() = default;

void TImportAvecRapport::DeclarerMessages(std::vector<TypeMessageRapportImport> AMessages) {
  FMessages = std::move(AMessages);
}

// Each count lives in its own heap object, so the reference returned stays valid when the vector
// grows, until Debuter clears the list.
TEntitePourRapport& TImportAvecRapport::EntiteDe(StringView ANom, bool AEstPrincipale) {
  for (Entite& entite : FEntites)
    if (entite.Nom == ANom) return *entite.Compte;
  FEntites.push_back({String(ANom), std::make_unique<TEntitePourRapport>(AEstPrincipale)});
  return *FEntites.back().Compte;
}

void TImportAvecRapport::AjouterCreations(StringView AEntite, bool AEstPrincipale, int32_t ANombre) {
  EntiteDe(AEntite, AEstPrincipale).FNbCreation += ANombre;
  // The total follows the flag of this call, while the report follows the kind stored at the
  // entity's first call, so pass the same flag for an entity each time. Creations and
  // modifications share the total: 3 and 2 give 5.
  if (AEstPrincipale) FTotalPrincipal += ANombre;
}

void TImportAvecRapport::AjouterModifications(StringView AEntite, bool AEstPrincipale, int32_t ANombre) {
  EntiteDe(AEntite, AEstPrincipale).FNbModification += ANombre;
  if (AEstPrincipale) FTotalPrincipal += ANombre;
}

String TImportAvecRapport::TexteEntite(const String& ANom, int32_t ANombre, bool ACreation) const {
  // The first message declared for the name decides; an entity without one gives an empty text.
  for (const TypeMessageRapportImport& message : FMessages) {
    if (message.Entite != ANom) continue;
    if (ANombre == 1) return TexteRessource(ACreation ? message.Cree : message.Modif);
    const StringView* format = ACreation ? message.Crees : message.Modifs;
    return format ? Format(LoadResString(*format), {ANombre}) : String();
  }
  return {};
}

String TImportAvecRapport::GetTexteRapport() const {
  String rapport;
  if (FEntites.empty()) {
    rapport = LoadResString(RS_AucuneDonneeImportee);
  } else {
    // Secondary entities go to a separate text so that they follow the main ones, whatever the
    // order in which they were counted.
    String autres;
    int32_t principales = 0, secondaires = 0;
    for (const Entite& entite : FEntites) {
      const TEntitePourRapport& compte = *entite.Compte;
      String& cible = compte.FEstEntitePrincipale ? rapport : autres;
      (compte.FEstEntitePrincipale ? principales : secondaires)++;
      if (compte.FNbCreation > 0)
        cible.append(kCRLF).append(u"- ").append(TexteEntite(entite.Nom, compte.FNbCreation, true));
      if (compte.FNbModification > 0)
        cible.append(kCRLF).append(u"- ").append(TexteEntite(entite.Nom, compte.FNbModification, false));
    }
    const String complement = GetTexteComplement();
    if (!complement.empty()) rapport.append(kCRLF).append(kCRLF).append(complement);
    if (!autres.empty() && secondaires > 0) {
      // The heading is needed only to set these lines apart from main ones. Its singular depends
      // on the number of entities, not of records: one secondary entity with 12 creations still
      // takes RS_AutreDonnee.
      if (principales > 0)
        rapport.append(kCRLF).append(kCRLF).append(LoadResString(secondaires == 1 ? RS_AutreDonnee : RS_AutresDonnees));
      rapport.append(kCRLF).append(autres);
    }
  }
  // The line counts are added even when no entity was counted, so a run that imported nothing can
  // still say why; zero adds nothing.
  if (FNbLignesIgnorees == 1)
    rapport.append(kCRLF).append(kCRLF).append(LoadResString(RS_UneLigneIgnoree));
  else if (FNbLignesIgnorees > 1)
    rapport.append(kCRLF).append(kCRLF).append(Format(LoadResString(RS_LignesIgnorees), {FNbLignesIgnorees}));
  if (FNbLignesEnErreur == 1)
    rapport.append(kCRLF).append(kCRLF).append(LoadResString(RS_UneLigneEnErreur));
  else if (FNbLignesEnErreur > 1)
    rapport.append(kCRLF).append(kCRLF).append(Format(LoadResString(RS_LignesEnErreur), {FNbLignesEnErreur}));
  const String fin = GetTexteFin();
  if (!fin.empty()) rapport.append(kCRLF).append(fin);
  return rapport;
}

// Importer calls this before opening the source, so a source that fails to open does not leave the
// previous run's counts in the report.
void TImportAvecRapport::Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) {
  FNbLignesIgnorees = 0;
  FNbLignesEnErreur = 0;
  FTotalPrincipal = 0;
  FDernierNbImportees = 0;
  FEntites.clear();
}

void TImportAvecRapport::ApresLigne(int32_t, int32_t ANbImportees) { FDernierNbImportees = ANbImportees; }

}  // namespace orv
