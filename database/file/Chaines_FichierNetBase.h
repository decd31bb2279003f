// The texts of reading and writing a NetBase file.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Raised by TFichierNetBase::EcrireDans in two cases: the file is too long for a 32-bit length, or
// fewer bytes were copied than the source holds.
inline constexpr StringView RS_TailleEcriteNonValide = u"Taille écrite non valide";
inline constexpr StringView RS_RetrogradationBaseSAVImpossible =
    u"Impossible de rétrograder une base SAV en base Client";
inline constexpr StringView RS_EnteteSignatureInconnue = u"Erreur lecture Entete Signature inconnue";
inline constexpr StringView RS_CanaryBlocChiffrementNonVerifie = u"Canary bloc chiffrement non vérifié";
inline constexpr StringView RS_EnteteVersionNonRaisonnable = u"Erreur lecture Entete version non raisonnable";
inline constexpr StringView RS_SignatureParametresIncorrecte = u"Signature parametres incorrecte";
inline constexpr StringView RS_ProblemeTailleLueEcrite = u"Problème taille lue et écrite";
// The letters after the last underscore of a name give the arguments of Format in order, here S
// for one text. Keep name and placeholders in step when the wording changes.
inline constexpr StringView RS_DifferenceTailleNetDonnee_S = u"Différence de taille écrite et lue de la netdonnee %s";
inline constexpr StringView RS_NombreTablesLuesInferieur =
    u"Nombre de tables lues inférieur au nombre de tables écrites";
inline constexpr StringView RS_LireCommandeErreurChargement_S = u"LireCommande %s : Erreur chargement";
inline constexpr StringView RS_NetDonneePlusConnue_S =
    u"La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)";

}  // namespace orv
