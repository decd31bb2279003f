// The identity card of a base as the server fills it: the counts of its contents (subjects, teachers,
// classes, lessons, marks, internships...) and four flags. The backups list and the about-the-base
// window show it; both services carry it as it is.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"

namespace orv {

// The identity card of a base: the counts of its contents and four flags, as the server fills it.
struct TypeIdentite {
  int32_t NbMatieres = 0;
  int32_t NbProfs = 0;
  int32_t NbClasses = 0;
  int32_t NbTDs = 0;
  int32_t NbOptions = 0;
  int32_t NbGroupes = 0;
  int32_t NbSalles = 0;
  int32_t NbSites = 0;
  bool AvecSites = false;
  int32_t NbEleves = 0;
  bool AvecEleves = false;
  int32_t NbResponsables = 0;
  int32_t NbCours = 0;
  int32_t NbModules = 0;
  int32_t NbCursus = 0;
  bool AvecCursus = false;
  int32_t NbDemandes = 0;
  int32_t NbProgrammes = 0;
  int32_t NbAbsencesEleves = 0;
  int32_t NbDevoirs = 0;
  int32_t NbNotes = 0;
  int32_t NbAppreciations = 0;
  int32_t NbAppariteurs = 0;
  int32_t NbServicesEnseignement = 0;
  int32_t NbQCM = 0;
  int32_t NbEvalutaionsDesCours = 0;
  int32_t NbCalendriersNotation = 0;
  int32_t NbRetards = 0;
  int32_t NbDispenses = 0;
  int32_t NbStages = 0;
  int32_t NbEntreprises = 0;
  int32_t NbContacts = 0;
  int32_t NbPanneauxLumineux = 0;
  int32_t NbModelesDocuments = 0;
  int32_t NbSMSTypes = 0;
  int32_t NbOraux = 0;
  bool AvecStages = false;
  int32_t NbFamilles = 0;
  int32_t NbCalendriers = 0;
};
ORV_ENREGISTREMENT(TypeIdentite, NbMatieres, NbProfs, NbClasses, NbTDs, NbOptions, NbGroupes, NbSalles, NbSites,
                   AvecSites, NbEleves, AvecEleves, NbResponsables, NbCours, NbModules, NbCursus, AvecCursus,
                   NbDemandes, NbProgrammes, NbAbsencesEleves, NbDevoirs, NbNotes, NbAppreciations, NbAppariteurs,
                   NbServicesEnseignement, NbQCM, NbEvalutaionsDesCours, NbCalendriersNotation, NbRetards, NbDispenses,
                   NbStages, NbEntreprises, NbContacts, NbPanneauxLumineux, NbModelesDocuments, NbSMSTypes, NbOraux,
                   AvecStages, NbFamilles, NbCalendriers);

}  // namespace orv
