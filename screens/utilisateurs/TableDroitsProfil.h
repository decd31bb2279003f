// The vocabulary of the rights screen of a usage profile: for every section of a profile's rights,
// the rows shown in order (one enumeration per section and kind of profile), each row's text, kind
// (a header, a right or a sub-right shown under the right above it) and the positions of the
// profile's rights record it reads and writes, with the marks the screen draws beside some rows.
// The value names are kept as the descriptors' names ("__" in a header's, "_§_" in a sub-right's);
// in the code a sub-right's "§" is written "SD". Constant data, any thread.
#pragma once

#include <cstdint>
#include <span>

#include "platform/rtl/String.h"

namespace orv {

// The positions of a profile's rights record.
inline constexpr int32_t kNombrePositionsDroitsProfil = 135;

enum TypeGenreLigneDroit : uint8_t { GLD_Entete, GLD_Droit, GLD_SousDroit };

// The marks of a row (a set of these bits).
enum TypeMarqueLigneDroit : uint8_t {
  // Also valid for a connection to the secretariat's web space (the web server's picture).
  MLD_EspaceSecretariat = 1,
  // The information picture at the right.
  MLD_Information = 2,
  // The warning picture right after the text.
  MLD_Avertissement = 4,
  // Granted only with the consultation of the teachers (position 4).
  MLD_DependConsultationEnseignants = 8,
  // Not applicable to the single-workstation product.
  MLD_SansMonoposte = 16,
};

struct TypeLigneDroitProfil {
  StringView Nom;
  StringView Texte;
  TypeGenreLigneDroit Genre = GLD_Entete;
  // Written together when the box changes (none for a header).
  uint8_t Positions[2] = {};
  uint8_t NombrePositions = 0;
  // The position the box shows; -1 for a header.
  int16_t PositionLue = -1;
  // Cleared too when the box is unchecked.
  uint8_t EffaceesAuDecochage[3] = {};
  uint8_t NombreEffacees = 0;
  // Set too when the box is checked; -1 for none.
  int16_t PoseeAuCochage = -1;
  // The position that must be granted for this one; -1 for none.
  int16_t PositionRequise = -1;
  uint8_t Marques = 0;

  std::span<const uint8_t> PositionsEcrites() const { return {Positions, NombrePositions}; }
  std::span<const uint8_t> PositionsEffacees() const { return {EffaceesAuDecochage, NombreEffacees}; }
  bool Marque(TypeMarqueLigneDroit AMarque) const { return (Marques & AMarque) != 0; }
};

enum TypeUA_GTr : uint8_t {
  TUAGT_Acces_Planning,
  TUAGT_Acces_EtatsRecap,
  TUAGT_Acces_Enseignements,
  TUAGT_Acces_Notation,
  TUAGT_Acces_Competences,
  TUAGT_Acces_Absences,
  TUAGT_Acces_Stages,
  TUAGT_Acces_CourrierSMS,
};

enum TypeUA_Admin_Adm : uint8_t {
  TUAAAdm_UE,
  TUAAAdm_UE_SD_PA,
  TUAAAdm_UE_SD_RC,
  TUAAAdm_SW,
  TUAAAdm_Cloture,
  TUAAAdm_Mdp,
  TUAAAdm_ConsultAutreBase,
};

enum TypeUA_Modif_Adm : uint8_t {
  TUAMAdm_UE,
  TUAMAdm_UE_SD_PA,
  TUAMAdm_UE_SD_RC,
  TUAMAdm_SW,
  TUAMAdm_Cloture,
  TUAMAdm_ConsultAutreBase,
};

enum TypeUA_Modif_Imp : uint8_t {
  TUAMImp_Copie,
  TUAMImp_Import,
  TUAMImp_Export,
  TUAMImp_ICAL,
};

enum TypeUA_Consult_Imp : uint8_t {
  TUACImp_Export,
  TUACImp_ICAL,
};

enum TypeUA_Modif_Mat : uint8_t {
  TUAMMat_Mat_Creer,
  TUAMMat_Mat_Modif,
  TUAMMat_Mat_Suppr,
};

enum TypeUA_Modif_Ens : uint8_t {
  TUAMEns__Ens_Enseignant,
  TUAMEns_Ens_Creer,
  TUAMEns_Ens_Modif,
  TUAMEns_Ens_Suppr,
  TUAMEns_Ens_Raz_mdp,
  TUAMEns_Ens_ApportDepassable,
  TUAMEns__Ens_Personnel,
  TUAMEns_Ens_VoirGererPersonnel,
};

enum TypeUA_Admin_Ens : uint8_t {
  TUAAEns__Ens_Enseignant,
  TUAAEns_Ens_Creer,
  TUAAEns_Ens_Modif,
  TUAAEns_Ens_Suppr,
  TUAAEns_Ens_ApportDepassable,
  TUAAEns__Ens_Personnel,
  TUAAEns_Ens_VoirGererPersonnel,
};

enum TypeUA_Consult_Ens : uint8_t {
  TUACRes_Ens_Consult,
  TUACRes_Ens_Consult_SD_Occup,
};

enum TypeUA_Modif_Prm : uint8_t {
  TUAMPrm__Prm,
  TUAMPrm_Prm_Creer,
  TUAMPrm_Prm_Modif,
  TUAMPrm_Prm_Modif_SD_Affect,
  TUAMPrm_Prm_Suppr,
  TUAMPrm__TDs,
  TUAMPrm_TDs_Creer,
  TUAMPrm_TDs_Modif,
  TUAMPrm_TDs_Modif_SD_Affect,
  TUAMPrm_TDs_Suppr,
  TUAMPrm__Rgp,
  TUAMPrm_Rgp_Creer,
  TUAMPrm_Rgp_Modif,
  TUAMPrm_Rgp_Suppr,
};

enum TypeUA_Modif_Etu : uint8_t {
  TUAMEtu__Etu,
  TUAMEtu_Etu_Creer,
  TUAMEtu_Etu_Modif,
  TUAMEtu_Etu_Suppr,
  TUAMEtu_Etu_Raz_mdp,
  TUAMEtu__Org,
  TUAMEtu_Fin_Consulter,
  TUAMEtu_Fin_Editer,
  TUAMEtu__Par,
  TUAMEtu_Par_Creer,
  TUAMEtu_Par_Modif,
  TUAMEtu_Par_Suppr,
  TUAMEtu_Par_Raz_mdp,
};

enum TypeUA_Admin_Etu : uint8_t {
  TUAAEtu__Etu,
  TUAAEtu_Etu_Creer,
  TUAAEtu_Etu_Modif,
  TUAAEtu_Etu_Suppr,
  TUAAEtu__Org,
  TUAAEtu_Fin_Consulter,
  TUAAEtu_Fin_Editer,
  TUAAEtu__Par,
  TUAAEtu_Par_Creer,
  TUAAEtu_Par_Modif,
  TUAAEtu_Par_Suppr,
};

enum TypeUA_Consult_Etu : uint8_t {
  TUACEtu_Fin_Consulter,
};

enum TypeUA_Modif_Sal : uint8_t {
  TUAMSal__Sal,
  TUAMSal_Sal_Creer,
  TUAMSal_Sal_Modif,
  TUAMSal_Sal_Suppr,
  TUAMSal__Salle,
  TUAMSal_Sal_Gerer,
  TUAMSal_Sal_Reche,
  TUAMSal_Sal_Reser,
  TUAMSal_Sal_Deman,
  TUAMSal_Sal_Deman_SD_Occup,
};

enum TypeUA_Consult_Sal : uint8_t {
  TUACRes_Sal_Simul,
};

enum TypeUA_Modif_Crs : uint8_t {
  TUAMCou__Cours,
  TUAMCou_Cours_Creer,
  TUAMCou_Cours_Modif,
  TUAMCou_Cours_Modif_SD_Verro,
  TUAMCou_Cours_Annul,
  TUAMCou_Cours_Suppr,
  TUAMCou__Salle,
  TUAMCou_Salle_Gerer,
  TUAMCou_Salle_Reche,
  TUAMCou_Salle_Reser,
  TUAMCou_Salle_Deman,
  TUAMCou_Salle_Deman_SD_Occup,
  TUAMCou__ServicesEns,
  TUAMCou_ServicesEns_Gerer,
};

enum TypeUA_Consult_Crs : uint8_t {
  TUACCrs_Consulter_Crs,
};

enum TypeUA_Modif_Don : uint8_t {
  TUAMDon__Cursus,
  TUAMDon_Cursus_Creer,
  TUAMDon_Cursus_Modif,
  TUAMDon_Cursus_Suppr,
  TUAMDon__Calend,
  TUAMDon_Calend_Creer,
  TUAMDon_Calend_Modif,
  TUAMDon_Calend_Suppr,
  TUAMDon__Famille,
  TUAMDon_Famille_Gerer,
  TUAMDon_Famille_Affecter,
  TUAMDon__ModeleCours,
  TUAMDon_ModeleCours_Gerer,
  TUAMDon__TypologieCours,
  TUAMDon_EditerTypologieCours,
  TUAMDon__EvaluationsParLesEtudiants,
  TUAMDon_EvalEtu_Creation,
  TUAMDon_EvalEtu_Affectation,
  TUAMDon_EvalEtu_ConsulterResultats,
};

enum TypeUA_Modif_Hor : uint8_t {
  TUAMHor__DH,
  TUAMHor_DH_Mat,
  TUAMHor_DH_Ens,
  TUAMHor_DH_Pro,
  TUAMHor_DH_Sal,
  TUAMHor__CH,
  TUAMHor_CH_Gerer,
  TUAMHor_CH_Ens,
  TUAMHor_CH_Sal,
  TUAMHor__RC,
  TUAMHor_RC_Mat,
  TUAMHor_RC_Ens,
  TUAMHor_RC_Pro,
  TUAMHor_RC_Sal,
  TUAMHor_RC_Etu,
  TUAMHor__Pond,
  TUAMHor_Pond_Cours,
};

enum TypeUA_Consult_Hor : uint8_t {
  TUACHor__DH,
  TUACHor_DH_Mat,
  TUACHor_DH_Ens,
  TUACHor_DH_Pro,
  TUACHor_DH_Sal,
  TUACHor__CH,
  TUACHor_CH_Ens,
  TUACHor_CH_Sal,
  TUACHor__RC,
  TUACHor_RC_Mat,
  TUACHor_RC_Ens,
  TUACHor_RC_Pro,
  TUACHor_RC_Sal,
  TUACHor_RC_Etu,
  TUACHor__Pond,
  TUACHor_Pond_Cours,
};

enum TypeUA_Modif_Not : uint8_t {
  TUAMNot_CalendNot_Gerer,
  TUAMNot_ModuleNot_Gerer,
  TUAMNot_SousServ_Gerer,
  TUAMNot_ParamMoy_Modif,
  TUAMNot_Devoir_Gerer,
  TUAMNot_Note_Gerer,
  TUAMNot_RBulletin_Consulter,
  TUAMNot_Maquettes_Gerer,
  TUAMNot_SaisirAppreciation,
  TUAMNot_VoirResultat,
};

enum TypeUA_Consult_Not : uint8_t {
  TUACNot_RBulletin_Consulter,
  TUACNot_VoirResultat,
};

enum TypeUA_Modif_Cpt : uint8_t {
  TUAMCpt_GereCalendPerioEval,
  TUAMCpt_GereReferentiels,
  TUAMCpt_ConsultRelCompetences,
  TUAMCpt_RemplirRelCompetences,
  TUAMCpt_RemplirRelCompetences_SD_YComprisPourEnseignants,
  TUAMCpt_RemplirRelCompetences_SD_YComprisMaitresTuteurs,
  TUAMCpt_GereMaqRelCompetences,
};

enum TypeUA_Consult_Cpt : uint8_t {
  TUACCpt_ConsultRelCompetences,
};

enum TypeUA_Modif_Abs : uint8_t {
  TUAMAbs_Absen_Modif,
  TUAMAbs_Retard_Modif,
  TUAMAbs_Motif_Modif,
  TUAMAbs_Dispense_Modif,
  TUAMAbs_Emargement_Modif,
};

enum TypeUA_Modif_Com : uint8_t {
  TUAMCom__SMSCourrierMail,
  TUAMCom_EditLettreSMS,
  TUAMCom_EnvoiSMS,
  TUAMCom_EnvoiMDP,
  TUAMCom_EnvoiEMail,
  TUAMCom_EnvoiMaileva,
  TUAMCom__ImpressionPDF,
  TUAMCom_GenerHTML,
  TUAMCom_Impression,
  TUAMCom_GenerPDF,
  TUAMCom__PanLum,
  TUAMCom_PanLum_Gerer,
  TUAMCom__Identite,
  TUAMCom_Identite_GererRappIdentite,
  TUAMCom__Messagerie,
  TUAMCom_InfosSondages,
  TUAMCom_InfosSondages_SD_Modif,
  TUAMCom__CasierNumerique,
  TUAMCom_CasierNumerique_Collecte,
  TUAMCom_CasierNumerique_Diffusion,
  TUAMCom__SignElec,
  TUAMCom_SignElec_Gerer,
  TUAMCom_SignElec_ReprEtablissement,
};

enum TypeUA_Consult_Com : uint8_t {
  TUACCom_EnvoiMDP,
  TUACCom_SWConsult,
  TUACCom_EnvoiEMail,
  TUACCom_Impression,
  TUACCom_GenerPDF,
  TUACCom_InfosSondages,
};

// An enumeration of rows: its name ("TypeUA_GTr") and its rows in order.
struct TypeEnumerationDroitsProfil {
  StringView Nom;
  std::span<const TypeLigneDroitProfil> Lignes;
};

// Every enumeration, in the order of the sections.
std::span<const TypeEnumerationDroitsProfil> EnumerationsDroitsProfil();
// The enumeration of that name; nullptr when none.
const TypeEnumerationDroitsProfil* EnumerationDroitsProfil(StringView ANom);

// The row of a value.
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_GTr AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Admin_Adm AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Adm AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Imp AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Imp AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Mat AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Ens AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Admin_Ens AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Ens AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Prm AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Etu AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Admin_Etu AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Etu AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Sal AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Sal AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Crs AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Crs AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Don AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Hor AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Hor AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Not AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Not AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Cpt AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Cpt AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Abs AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Modif_Com AValeur);
const TypeLigneDroitProfil& LigneDroitProfil(TypeUA_Consult_Com AValeur);

// The row of the modification profile's enumeration that an administration profile's row stands
// for (same meaning: "TUAA..." to "TUAM..."); nullptr for a row an administration profile alone
// has (the users' passwords) or a row of another enumeration.
const TypeLigneDroitProfil* TraduireDroitAdminEnModif(const TypeLigneDroitProfil& ALigne);

}  // namespace orv
