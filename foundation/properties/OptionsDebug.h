// Debugging aids of the timetabling screens ("Options OV Debug"): course numbers shown in the
// grids, debug tabs, solver time-outs and room-distribution limits. The set has two default
// records: the second, which shows the debugging aids, is the one the process starts from when the
// libraries' debug option is already on when the set is set up.
#pragma once

#include <cstdint>

#include "foundation/properties/OptionsDynamiques.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeOptionsDebug {
  bool NumeroCoursDansColonne = false;
  bool NumeroCoursDansBloc = false;
  bool NumeroCoursDansBlocImpression = false;
  bool NumeroCoursDansFicheCours = false;
  bool DomainePresenceRessourceDansCoursDansBlocImpression = false;
  bool AvecColonnesNbLiensEtNbTD = false;
  bool PageDebogageServiceWeb = false;
  bool NumeroOrdrePeriodeVisible = false;
  bool AvecEspaceMobileAppariteur = false;
  bool TracerPoseCours = false;
  String DebugPlacesDontTracerValeurs;
  bool GenrationPourHebergementAvecMessage = false;
  bool GrillesHebdoSynchronisentGabarit = false;
  int32_t TimeoutResoluteurIntegre = 180;
  int32_t MaxSemaineResoluteurExpress_Cumulables = 1;
  int32_t MaxSemaineResoluteurExpress_Variables = 3;
  int32_t NombreMaxEvaluationsFenetreSelectionCours = 500000;
  bool DebugOngletNotation = false;
  bool DebugNotationMultiAnnees = false;
  bool InhiberChiffrementQCM = false;
  bool StopperMajMenus = false;
  bool DebugOptimisationRepartitionSalle = false;
  bool DebugAffichageSelectionCoursHint = false;
  struct {
    int32_t LimiteBacktrackingRepartitionSalles = 1000;
    int32_t LimiteCombinatoireReaffectation = 2000;
    String MaxDeposeOptimiseur = u"4,3,2";
  } repartiteur_salles;
  bool DebugOngletEvaluationsEtudiants = false;
  bool DesactiverVerificationSurChangementSousRelease = false;
  int32_t PenaliteSemaineContrainteOrdonnancement = 10;
  bool TraceImportBaseAuxiliaire = false;
  bool LogImportBaseAuxiliaire = false;
  bool DebugAbsencesRetardsDispenses = false;
  bool ActiverVerificateurBaseAuDemarrage = true;
  bool ActiverImportRNCP = true;
  bool ActiverExportSIUF = true;
};

const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsDebug*);

// The two default records: the ordinary one, and the one of a process in debug mode.
const TypeOptionsDebug& OptionsDebugParDefaut();
const TypeOptionsDebug& OptionsDebugParDefautModeDebug();

// Sets the process's options up from the default record that OptionsLibrairies().debug selects
// now, and keeps that record as the set's defaults. Called by the options' start-up declarations;
// a process that never calls it starts from the ordinary record.
void InitialiserOptionsDebug();
// The default record the set was set up from.
const TypeOptionsDebug& DefautOptionsDebug();

// The process's options.
TypeOptionsDebug& OptionsDebug();

}  // namespace orv
