// The texts of the stored units of a base, of the results of base operations and of the engine's
// exceptions.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Stored units and converters.
inline constexpr StringView RS_ErreurSerialisationNetDonnee_S = u"Erreur de sérialisation NetDonnee %s";
// TCustomNetDonnee::Deserialiser puts the unit's own name in %s and uses the result as the heading
// over the errors of its four reading steps.
inline constexpr StringView RS_ErreurDeserialisationNetDonnee_S = u"Erreur de désérialisation NetDonnee %s";
// A line of dashes, a CRLF and a title make one text with no argument, so it must not be split
// where the source line breaks.
inline constexpr StringView RS_ConvertisseursPostLecture =
    u"---------------------------------------\r\nCONVERTISSEURS TraiterPostLecture";
inline constexpr StringView RS_ErreursConvertisseursPostTable = u"Erreurs";

// Table units.
inline constexpr StringView RS_ErreurNombreArticlesEcrits = u"Erreur nombre articles écrits";
// The _S ending tells callers to pass one string, here the table's name, while _SS asks for two.
// The ending is only a convention: nothing checks it against the placeholders, so change both
// together.
inline constexpr StringView RS_ErreurEcritureDonneesTable_S = u"Erreur écriture données de la table %s";
inline constexpr StringView RS_DemandeEcritureArticleInexistant = u"Demande écriture article inexistant";
// The trailing space belongs to the text, since what completes the sentence is appended directly
// after it.
inline constexpr StringView RS_ArticleLocalPour = u"Article local pour ";
// A prefix as well: the spaces around the equals sign are part of it, and the detail of the
// exception follows.
inline constexpr StringView RS_ExceptionEgal = u"Exception = ";
inline constexpr StringView RS_LectureTableContenantArticles_S = u"Lecture table contenant des articles %s";
inline constexpr StringView RS_LireDonneeErreurChargement_S = u"LireDonnee %s : Erreur chargement";
inline constexpr StringView RS_ArticleNonEcrit_S = u"%s - Article non écrit";
// The question mark is deliberate wording: a shift in the data is offered as a possible cause, not
// as an established one.
inline constexpr StringView RS_CanaryArticleNonVerifie_S = u"%s - Canary article non vérifié (décalage ?)";
// Stored parameters blocks.
inline constexpr StringView RS_NomParametresBaseIncorrect = u"Nom de paramètres de base incorrect (décalage ?)";
inline constexpr StringView RS_LireArticleErreurConvertion_S = u"LireArticle %s : Erreur de convertion";
inline constexpr StringView RS_LireArticleIdentZero_S = u"LireArticle %s : Ident = 0";
// Both arguments are strings, so swapping them would still format and only the message would be
// wrong. The unit comes first, then the reason.
inline constexpr StringView RS_LireArticleErreurCreation_SS = u"LireArticle %s : Erreur de création - %s";
inline constexpr StringView RS_ErreurConvertisseursPostTable_S = u"Erreur convertisseurs PostTable %s";
inline constexpr StringView RS_ExceptionActionPostLecture = u"Exception TActionPostLectureArticle.DoExecuter";
inline constexpr StringView RS_ArticleInexistantUnite_SS = u"Article inexistant %s (%s)";
// Despite a name without an ending, this text takes two arguments, a string and then an integer
// error code. The three command texts that follow have the same shape, so "Clients" and 5 give
// "(Clients) - Erreur = 5" in each.
inline constexpr StringView RS_TraiterCommandeErreurCreation = u"Impossible de créer un article (%s) - Erreur = %d";
inline constexpr StringView RS_TraiterCommandeErreurModification =
    u"Impossible de modifier un article (%s) - Erreur = %d";
// The plural wording is for a command that deletes several articles at once; the next text covers
// a single one.
inline constexpr StringView RS_TraiterCommandeErreurSuppressionMultiple =
    u"Impossible de supprimer des articles (%s) - Erreur = %d";
inline constexpr StringView RS_TraiterCommandeErreurSuppression =
    u"Impossible de supprimer un article (%s) - Erreur = %d";
// The second string goes in parentheses after the first. The serialisation counterpart below takes
// only one.
inline constexpr StringView RS_ErreurConversionDeserialisation_SS = u"Erreur conversion désérialisation %s (%s)";
inline constexpr StringView RS_ErreurConversionSerialisation_S = u"Erreur conversion sérialisation %s";
inline constexpr StringView RS_NombreArticlesIncoherent_S = u"Nombre d'articles incohérent dans la table %s";

// Results of base operations.
inline constexpr StringView RS_BaseArticleInexistant = u"Article Inexistant";
// The wording gives a duplicate as the cause, so it suits only a creation refused because the
// article already exists, which is narrower than the name suggests.
inline constexpr StringView RS_CreationImpossible = u"Cet article existe déjà";
inline constexpr StringView RS_ModificationImpossible = u"Modification impossible";
inline constexpr StringView RS_SuppressionImpossible = u"Suppression impossible";
inline constexpr StringView RS_TraitementSurArticleParDefaut =
    u"Le traitement n'est pas autorisé sur un article par défaut";
// A suffix to append directly to another message, hence the leading colon with no space before it.
// The arguments "A" and "12" give ": A (12)".
inline constexpr StringView RS_SuffixeIndexDebug_SS = u": %s (%s)";
inline constexpr StringView RS_UniteInconnue = u"???";

// Abandons of reading.
inline constexpr StringView RS_TitreConsultationBaseClientImpossible = u"Consultation de la base client impossible !";
inline constexpr StringView RS_CertificatIntervenantSAVManquant =
    u"Il vous manque le certificat \"Intervenant SAV\" pour lire des bases client !!!";
inline constexpr StringView RS_ServiceWebRGPDInjoignable = u"Service Web RGPD injoignable";
inline constexpr StringView RS_TitreLectureBaseImpossible = u"Lecture de la base impossible";
inline constexpr StringView RS_LectureFichierDonneesImpossible = u"Lecture de ce fichier de données impossible !";
inline constexpr StringView RS_TitreMAJVersionConsultation_S = u"Mettez à jour votre version de consultation de %s !";
inline constexpr StringView RS_TitreMAJVersion_S = u"Mettez à jour %s !";
// The sentence stops after "de" with neither a space nor a full stop, so whoever shows it has to
// add the space and what is to be installed.
inline constexpr StringView RS_InstallerDerniereVersion =
    u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de";
// Starts with a space so that it can follow a sentence directly. With the next two texts as
// arguments it gives " (Assistance > Mise à jour...)".
inline constexpr StringView RS_CheminCommandeMAJ_SS = u" (%s > %s)";
inline constexpr StringView RS_MenuAssistance = u"Assistance";
inline constexpr StringView RS_CommandeMiseAJour = u"Mise à jour...";
// %0:s names argument 0 explicitly, so a single address fills both the link's target and its
// visible text. The result is HTML and needs a display that renders it.
inline constexpr StringView RS_LienSiteWeb_S = u" (<a href=\"%0:s\">%0:s</a>)";

}  // namespace orv
