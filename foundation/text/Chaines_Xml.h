// Interface texts of the XML document model, of the XML helpers and of the
// XML saver of property trees.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Patterns with %s expect one text argument when formatted. Here it ends the message, after the
// colon.
inline constexpr StringView RS_DOMNomIncorrect_S = u"Nom XML incorrect : %s";
inline constexpr StringView RS_DOMXPathIncorrect_S = u"Expression XPath incorrecte : %s";
inline constexpr StringView RS_DOMEspacesDeNomsIncorrects_S =
    u"Déclarations d'espaces de noms incorrectes : %s";
// The argument stands between the French quotation marks, so it should be passed without quotes of
// its own.
inline constexpr StringView RS_DOMEspaceDeNomsEnConflit_S =
    u"Cet élément déclare déjà le préfixe de « %s » pour un autre espace de noms.";
inline constexpr StringView RS_DOMInsertionImpossible =
    u"Ce nœud ne peut pas être inséré à cet endroit du document.";
inline constexpr StringView RS_DOMPasUnEnfant = u"Le nœud n'est pas un enfant de ce nœud.";
inline constexpr StringView RS_DOMNoeudAbsent = u"Nœud XML absent.";
inline constexpr StringView RS_DOMNoeudEtranger = u"Ce nœud n'appartient pas au modèle de document XML.";
inline constexpr StringView RS_DocumentXmlIncorrect_S = u"Document XML incorrect : %s";

// This text and the next two have no placeholder and can be shown as they stand.
inline constexpr StringView RS_XmlBaliseNonFermee = u"Balise non fermée";
inline constexpr StringView RS_XmlCommentaireNonFerme = u"Commentaire non fermé";
inline constexpr StringView RS_XmlTropDeBalisesFermantes = u"Trop de balises fermantes";
// The argument opens the sentence, so an empty value would leave the message without a visible
// subject.
inline constexpr StringView RS_XsdBooleanIncorrect_S =
    u"%s n'est pas une valeur correcte pour un type xsd:boolean.";

// Concerns opening and closing tags that do not match, as distinct from the unclosed tag and the
// surplus closing tags above.
inline constexpr StringView RS_BalisesXmlNonConcordantes =
    u"Des balises XML ouvrantes et fermantes ne concordent pas.";
inline constexpr StringView RS_XmlMalForme = u"XML mal formé";
inline constexpr StringView RS_TypeDeNoeudInattendu = u"Type de noeud inattendu";

inline constexpr StringView RS_TagDeTypeInconnu_S = u"Tag de type inconnu : %s";
// The only pattern here with %d: it needs an integer, the nesting limit.
inline constexpr StringView RS_ProprietesTropImbriquees_D =
    u"Propriétés imbriquées sur plus de %d niveaux : le fichier ne pourrait pas être relu.";

}  // namespace orv
