// The texts of the extensions of a data server entity: for the base-file client, the titles of its
// choosers and forms, its questions and warnings, and the titles under which it shows the server's
// refusals; for the connection client, the server's questions before it connects.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Caption alone, with no file pattern in it: the pattern that goes with this filter has to be
// supplied where the filter is built.
inline constexpr StringView RS_FiltreBases = u"Bases";
// In a Windows caption the ampersand is not displayed: it makes the next letter, E, the keyboard
// shortcut, so it has to stay in front of the letter wanted.
inline constexpr StringView RS_BoutonEnregistrer = u"&Enregistrer";
// Warning and question form one text, parted by a blank line (two CR LF pairs). The question asks
// to go on despite the risk, so a yes must mean that the file is used.
inline constexpr StringView RS_QuestionLecteurReseau =
    u"Il est fortement déconseillé de mettre en service un fichier positionné sur un lecteur réseau.\r\n\r\n"
    u"Confirmez-vous malgré tout l'utilisation de ce fichier ?";
inline constexpr StringView RS_ErreursLectureBase = u"ERREURS LECTURE BASE";
inline constexpr StringView RS_OuvertureImpossible = u"Ouverture impossible";
inline constexpr StringView RS_BaseExempleArchivee = u"Il n'est pas possible d'ouvrir une base exemple archivée.";
inline constexpr StringView RS_PersonnaliserBaseExemple = u"Personnalisez la base exemple en travaillant sur une copie";
inline constexpr StringView RS_EnregistrerSous = u"Enregistrer sous";
inline constexpr StringView RS_CreerUneBase = u"Créer une base";

inline constexpr StringView RS_EnregistrerLaBaseSous = u"Enregistrer la base sous";
inline constexpr StringView RS_ConversionImpossible = u"Conversion impossible !";
inline constexpr StringView RS_ArchiverEtCompacter = u"Archiver et compacter une base";
// This label and the next are the two answers to one choice, the machine on which the archive is
// made, so they are worded alike and should change together.
inline constexpr StringView RS_ArchiveSurServeur = u"Sur la machine où est installée le serveur (plus rapide)";
inline constexpr StringView RS_ArchiveSurAdministration =
    u"Sur la machine où est installée l'administration à distance";
inline constexpr StringView RS_FiltreFichiersArchives = u"Fichiers archives";
inline constexpr StringView RS_FiltreFichiersArchivesSecurisees = u"Fichiers archives sécurisées";
inline constexpr StringView RS_ArchivageImpossible = u"Archivage impossible";
// The compiler joins the adjacent literals with nothing between them. The space that ends a piece
// is therefore part of the text: without it, "toutes les" and "données" would run together.
inline constexpr StringView RS_AvertissementAnneeSuivante =
    u"Cette commande ne doit être activée qu'en fin d'année scolaire.\r\nElle stocke dans un fichier toutes les "
    u"données nécessaires pour préparer l'année suivante (données de notation, photos, QCM, modèles de documents, "
    u"...)\r\nSelon le contenu de votre base, cette opération peut prendre plusieurs minutes.";
inline constexpr StringView RS_PreparerAnneeSuivante = u"Préparer l'année suivante";
inline constexpr StringView RS_FiltreArchives = u"Archives";
inline constexpr StringView RS_FiltreSauvegardes = u"Sauvegardes";
inline constexpr StringView RS_OuvrirSauvegardeOuArchive = u"Ouvrir une sauvegarde ou une archive";
inline constexpr StringView RS_ChoixArchiveARecuperer = u"Choix d'une archive à récupérer";
inline constexpr StringView RS_DechiffrerSauvegardeOuArchive = u"Déchiffrer une sauvegarde ou une archive sécurisée";
inline constexpr StringView RS_PasUneArchiveSecurisee = u"Ce fichier n'est pas une archive sécurisée";

// The questions of a data server before it connects to the controller.
inline constexpr StringView RS_PlanningAssocieAutrePoste =
    u"Lors de son dernier lancement ce planning était associé à un autre poste.";
// Takes four strings in this order: old name, new name, old IP, new IP. The letters after the
// underscore count the %s markers, here SSSS for four. Formatting goes by position, so a reworded
// text must keep that order or every caller must change with it.
inline constexpr StringView RS_ReinitialiserNomEtAdresse_SSSS =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser le nom et l'adresse IP du poste associé (ancien "
    u"nom = \"%s\", nouveau nom = \"%s\" et ancienne IP = \"%s\", nouvelle IP = \"%s\").";
// For a change of name alone: old name first, then the new one. With "PC1" and "PC2" it reads
// ancien nom = "PC1", nouveau nom = "PC2".
inline constexpr StringView RS_ReinitialiserNom_SS =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser le nom du poste associé (ancien nom = \"%s\", "
    u"nouveau nom = \"%s\").";
// For a change of address alone, old value before new. Both markers are strings, so addresses are
// passed already written as text.
inline constexpr StringView RS_ReinitialiserAdresse_SS =
    u"Le lancement depuis ce poste aura pour effet de réinitialiser l'adresse IP du poste associé (ancienne valeur "
    u"= \"%s\", nouvelle valeur = \"%s\").";
inline constexpr StringView RS_ConfirmezLancement = u"Confirmez-vous le lancement ?";
// The single marker is the refused address, as text. This states the fact only; the question that
// offers to reset the address is the separate text below.
inline constexpr StringView RS_EcouteImpossible_S =
    u"Impossible d'écouter sur l'adresse IP %s (elle ne correspond pas à ce poste).";
inline constexpr StringView RS_ConfirmezLancementReinitialisationAdresse =
    u"Confirmez-vous le lancement en réinitialisant cette adresse ?";
inline constexpr StringView RS_ConseilAdresseEcoute =
    u"Vous pourrez ensuite configurer votre adresse d'écoute parmi celles disponibles dans les paramètres de "
    u"publication.";

}  // namespace orv
