// Interface texts of the serialisation: errors of the formatters, of the
// serialisation contexts, of the XML form of objects and of the field
// descriptions of records.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Objects and meta-informations on a stream.
inline constexpr StringView RS_ClasseSansIInterface_S = u"La classe %s n'implémente pas IInterface";
inline constexpr StringView RS_InterfaceSansMetaInfoClasse =
    u"L'interface ne supporte pas IAvecMetaInfoClasse";
// The suffix of a name gives its placeholders in order: _S one text, _SS two, _D a number, _DS a
// number then a text. Keep both in step when rewording, since callers build their argument list
// from it.
inline constexpr StringView RS_MetaInfoIncomplete_S =
    u"Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.";
inline constexpr StringView RS_PasDInstanciateur_S =
    u"Pas d'instanciateur pour les méta-informations de nom %s";
inline constexpr StringView RS_DeserialisationObjetsInterfacables =
    u"On ne sait desérialiser que des objets interfaçables";
inline constexpr StringView RS_TypePasUneClasse_S = u"Le type %s n'est pas une classe";

// Values written or read through their type descriptor.
inline constexpr StringView RS_EcritureTypeNonPrisEnCharge_SS =
    u"%s.Write () ne sait pas écrire une donnée de type %s";
// The first argument is what stands before the dot of the method name, the second is the data
// type; swapped, the sentence still formats but blames the wrong one.
inline constexpr StringView RS_LectureTypeNonPrisEnCharge_SS =
    u"%s.Read () ne sait pas lire une donnée de type %s";
// The number is in gigabytes, so a limit held in bytes has to be divided before formatting: 2
// gives "plus de 2 Go".
inline constexpr StringView RS_ElementTropGros_D = u"Les éléments de plus de %d Go ne sont pas gérés.";
inline constexpr StringView RS_TypeElementsInconnu_S =
    u"Les éléments d'un tableau de type %s n'ont pas d'informations de type à l'exécution";

// Tokens of the text formatters.
inline constexpr StringView RS_PasUneValeurBooleenne_S = u"'%s' n'est pas une valeur booléenne";
inline constexpr StringView RS_DebordementEntier = u"Débordement d'entier";
// The quotes belong to the text, so the expression is passed bare.
inline constexpr StringView RS_PasLeBonNombreDeCaracteres_S =
    u"L'expression \"%s\" n'a pas le nombre de caractères attendu.";
inline constexpr StringView RS_PasUneValeurEntiere_S = u"'%s' n'est pas une valeur entière correcte";
inline constexpr StringView RS_PasUneDateIso8601_S = u"'%s' n'est pas une date ISO 8601 correcte";
inline constexpr StringView RS_Base64Incorrect = u"Texte Base64 incorrect";

// XML form of objects.
inline constexpr StringView RS_MetaInfoInconnue = u"Meta info inconnue ";

// Field descriptions of records and their sort keys.
inline constexpr StringView RS_ContenuChampInvalide = u"<Invalide, exception dans TInfoChamp.StrContenuChamp>";
// Ends with a colon and a space, leaving room for a detail appended by the caller; the placeholder
// takes only the field name.
inline constexpr StringView RS_IndexChampInexistant_S =
    u"Erreur lors de la création de l'index : Champ \"%s\" inexistant ou infos RTTI non renseignées ! : ";
inline constexpr StringView RS_IndexChampSansComparateur_S =
    u"Erreur lors de la création de l'index : pas de comparateur pour le champ \"%s\"";

// Invocable services: descriptions, parameter serialisers, concentrators.
inline constexpr StringView RS_SerialisateursIncompatibles =
    u"Les types sérialisateurs de paramètres sont incompatibles.";
// Has no placeholder: TInterfaceGeneree::ConcentrateurAppele raises it as it stands, through
// String and without Format.
inline constexpr StringView RS_AccesVTableLiberee = u"Tentative d'accès à du code dynamique libéré.";
inline constexpr StringView RS_TypeInterdit = u"Type interdit dans une structure de ce genre";
inline constexpr StringView RS_TailleTableauFixeIncorrecte =
    u"Erreur dans le calcul de la taille d'un tableau de taille fixe";
inline constexpr StringView RS_TailleEnregistrementIncorrecte_S =
    u"La taille du type enregisrement %s n'a pas la valeur attendue.";
// The owner comes first, then the field: "TPoint" and "X" give "champ TPoint.X".
inline constexpr StringView RS_DecalageChampIncorrect_SS = u"Le décalage du champ %s.%s n'a pas la valeur attendue.";
inline constexpr StringView RS_TypeNonTransmissible_SS =
    u"Le paramètre %s est d'un type qui ne peut pas être transmis (%s).";
// The number comes before the service name. The two placeholders have different types, so the
// arguments cannot trade places.
inline constexpr StringView RS_PositionMethodeInvalide_DS =
    u"Il n'y a pas de méthode à la position %d du service %s.";
inline constexpr StringView RS_CouplageIncorrect =
    u"Un couplage de paramètres de la description désigne un paramètre qui n'existe pas.";
// The second argument lands inside the parentheses, where a short noun phrase reads best:
// "méthodes" style fragments fit, a full sentence with its own full stop does not.
inline constexpr StringView RS_DescriptionServiceIncompatible_SS =
    u"La description du service %s reçue ne correspond pas à celle de ce programme (%s).";
// This text and the next three are lower-case fragments without a full stop, made to be set inside
// another sentence, as in "celle de ce programme (identifiant)."
inline constexpr StringView RS_DifferenceGuid = u"identifiant";
inline constexpr StringView RS_DifferenceNombreMethodes = u"nombre de méthodes";
inline constexpr StringView RS_DifferenceMethode_S = u"méthode %s";
// Parameter first, method second, the reverse of RS_ParametreInconnu_SS below.
inline constexpr StringView RS_DifferenceParametre_SS = u"paramètre %s de la méthode %s";
inline constexpr StringView RS_TableauTailleFixeGenerique =
    u"Un tableau de taille fixe ne peut pas être lu sous la forme générique, qui ne donne pas son nombre d'éléments.";
inline constexpr StringView RS_SansFormeMemoire_S =
    u"Le sérialiseur de paramètres %s ne connaît pas la forme de ses valeurs en mémoire.";
inline constexpr StringView RS_AppelSurDescriptionRecue_S =
    u"La méthode %s d'une description reçue d'un pair ne peut pas servir à un appel.";
// The argument is not always an interface name: DefinirInfoService passes the service name, while
// TransmettreAppel passes the class name of a concentrator that has no declaration yet.
inline constexpr StringView RS_InterfaceNonDeclaree_S = u"L'interface %s n'est pas déclarée dans ce programme.";
inline constexpr StringView RS_DeclarationMethodeIncorrecte_S =
    u"La description de la méthode %s ne correspond pas à sa déclaration.";
// Method first, then parameter: "Lire" and "ACle" give "La méthode Lire n'a pas de paramètre
// ACle."
inline constexpr StringView RS_ParametreInconnu_SS = u"La méthode %s n'a pas de paramètre %s.";

}  // namespace orv
