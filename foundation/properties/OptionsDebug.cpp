/*
 * Holds the live debugging options and the two default records they can start from.
 * InitialiserOptionsDebug reads the libraries' debug option once, remembers the choice in a flag
 * and copies the matching record over the live one. DefautOptionsDebug later follows that flag and
 * not the option, so the defaults stay those used at set-up even if the option changes.
 */
#include "foundation/properties/OptionsDebug.h"

#include <atomic>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

// The set's options carry no description of their own.
// clang-format off
ORV_OPTIONS(TypeOptionsDebug, u"Options OV Debug",
            (NumeroCoursDansColonne, u""),
            (NumeroCoursDansBloc, u""),
            (NumeroCoursDansBlocImpression, u""),
            (NumeroCoursDansFicheCours, u""),
            (DomainePresenceRessourceDansCoursDansBlocImpression, u""),
            (AvecColonnesNbLiensEtNbTD, u""),
            (PageDebogageServiceWeb, u""),
            (NumeroOrdrePeriodeVisible, u""),
            (AvecEspaceMobileAppariteur, u""),
            (TracerPoseCours, u""),
            (DebugPlacesDontTracerValeurs, u""),
            (GenrationPourHebergementAvecMessage, u""),
            (GrillesHebdoSynchronisentGabarit, u""),
            (TimeoutResoluteurIntegre, u""),
            (MaxSemaineResoluteurExpress_Cumulables, u""),
            (MaxSemaineResoluteurExpress_Variables, u""),
            (NombreMaxEvaluationsFenetreSelectionCours, u""),
            (DebugOngletNotation, u""),
            (DebugNotationMultiAnnees, u""),
            (InhiberChiffrementQCM, u""),
            (StopperMajMenus, u""),
            (DebugOptimisationRepartitionSalle, u""),
            (DebugAffichageSelectionCoursHint, u""),
            (repartiteur_salles.LimiteBacktrackingRepartitionSalles, u""),
            (repartiteur_salles.LimiteCombinatoireReaffectation, u""),
            (repartiteur_salles.MaxDeposeOptimiseur, u""),
            (DebugOngletEvaluationsEtudiants, u""),
            (DesactiverVerificationSurChangementSousRelease, u""),
            (PenaliteSemaineContrainteOrdonnancement, u""),
            (TraceImportBaseAuxiliaire, u""),
            (LogImportBaseAuxiliaire, u""),
            (DebugAbsencesRetardsDispenses, u""),
            (ActiverVerificateurBaseAuDemarrage, u""),
            (ActiverImportRNCP, u""),
            (ActiverExportSIUF, u""));
// clang-format on

namespace {

// Starts from the ordinary defaults and turns on twelve switches. Other fields keep their ordinary
// value, for example TimeoutResoluteurIntegre stays at 180.
TypeOptionsDebug ModeDebug() {
  TypeOptionsDebug o;
  o.NumeroCoursDansColonne = true;
  o.NumeroCoursDansBloc = true;
  o.NumeroCoursDansFicheCours = true;
  o.PageDebogageServiceWeb = true;
  o.NumeroOrdrePeriodeVisible = true;
  o.AvecEspaceMobileAppariteur = true;
  o.GenrationPourHebergementAvecMessage = true;
  o.DebugOngletNotation = true;
  o.InhiberChiffrementQCM = true;
  o.DebugAffichageSelectionCoursHint = true;
  o.DebugOngletEvaluationsEtudiants = true;
  o.DebugAbsencesRetardsDispenses = true;
  return o;
}

TInstanceGlobale<TypeOptionsDebug> GOptionsDebug;
// False until set-up runs, which selects the ordinary record. Atomic covers this flag alone, not
// the live record.
std::atomic<bool> GModeDebug{false};

}  // namespace

const TypeOptionsDebug& OptionsDebugParDefaut() {
  static const TypeOptionsDebug defaut;
  return defaut;
}

const TypeOptionsDebug& OptionsDebugParDefautModeDebug() {
  static const TypeOptionsDebug defaut = ModeDebug();
  return defaut;
}

void InitialiserOptionsDebug() {
  // Read once into a local, so the flag and the copied record agree even if the option changes in
  // between.
  const bool debug = OptionsLibrairies().debug;
  GModeDebug = debug;
  // Overwrites the whole record, so changes made to the options before this call are lost. Set-up
  // has to come before values from an options file are applied.
  OptionsDebug() = debug ? OptionsDebugParDefautModeDebug() : OptionsDebugParDefaut();
}

// Use this for the defaults of a debug-mode process. The description table's Defaut is the
// ordinary record: there NumeroCoursDansBloc is false, here it is true in debug mode.
const TypeOptionsDebug& DefautOptionsDebug() {
  return GModeDebug ? OptionsDebugParDefautModeDebug() : OptionsDebugParDefaut();
}

TypeOptionsDebug& OptionsDebug() { return GOptionsDebug.Obtenir(); }

}  // namespace orv
