// Enumerations that several parts of the console share (connection states,
// import sources, login modes, transfer requests of the two-list selectors,
// products, application kinds and distribution countries), with their captions.
#pragma once

#include <cstdint>

#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

ORV_ENUMERATION(TypeStatutConnexion, uint8_t, AutoriseModif, AutoriseModifRestreinte, AutoriseConsult, DemandeModif,
                DemandeModifRestreinte, DemandeConsult, NonAutorise, DemandeInvite, DemandeAdmin, DemandeAutomatique);

ORV_ENUMERATION(TypeSourceImport, uint8_t, tsiTexteAvecSeparateur, tsiClipboard, tsiLDAP, tsiSQL, tsiBaseKerbel,
                tsiStandard, tsiLettreType, tsiAPIRest);

ORV_ENUMERATION(TypeModeDeLogin, uint8_t, ML_ModeAdministratif, ML_ModeEnseignant, ML_VieScolaire);

// What a two-list selector is asked to move.
ORV_ENUMERATION(TypeRequete, uint8_t, SelecVersOrig, SelecVersDest, ToutVersOrig, ToutVersDest);

ORV_ENUMERATION(TypeProduitKerbel, uint8_t, PKB_NONASSIGNE, PKB_VARDEX, PKB_TABRIX, PKB_NORVANE, PKB_OV, PKB_TELMORA,
                PKB_PRUSKET, PKB_VELSKAR, PKB_BRINDO, PKB_DALQUINE, PKB_FERMIXO, PKB_SOLVIRE, PKB_KOLMIDE,
                PKB_TRAVESKO, PKB_MIRELDA, PKB_GLENDRIX, PKB_FARNOLE, PKB_BELVISSE);

// The kind of an application of a product (one byte where it is stored).
ORV_ENUMERATION(TypeGenreApplicationKerbel, uint8_t, GAI_Monoposte, GAI_Client, GAI_ServeurDonnees, GAI_Relais,
                GAI_ServeurHttp, GAI_Controleur, GAI_ServiceWeb, GAI_AdminServeurDonnees, GAI_AdminRelais,
                GAI_AdminServeurHttp, GAI_AdminControleur, GAI_AdminServiceWeb, GAI_Quelvor, GAI_Indefini,
                GAI_Surveillant, GAI_AdminClientEchangeData, GAI_ClientEchangeData);

ORV_ENUMERATION(TypePaysDistribution, uint8_t, FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE, ANGLETERRE, MAROC,
                CANADA, USA);

// "Connecté en modification", "Connecté en consultation" or "Connexion en
// cours"; empty for the other states.
String LibelleEtatConnexion(TypeStatutConnexion AStatut);
// The short ("ASCII") or long ("Import ASCII") caption; empty for a base and
// unknown values.
String LibelleSourceImport(TypeSourceImport ASource, bool ACourt);
// Formats 0, 1, 2: "Texte", "SQL", "LDAP"; empty for others.
String LibelleFormatImportExport(int32_t AFormat);
// "Administratif", "Enseignant", "Vie Scolaire", "???" for other values.
String LibelleModeDeLogin(TypeModeDeLogin AMode);

// The code string ("ORVALIS") and the display name ("Orvalis") of a product; empty for
// PKB_NONASSIGNE and values outside the table.
String GetCodeProduit(TypeProduitKerbel AProduit);
String GetLibelleProduit(TypeProduitKerbel AProduit);

// Whether the request moves the selection (rather than everything).
bool EstTransfertSelection(TypeRequete ARequete);

}  // namespace orv
