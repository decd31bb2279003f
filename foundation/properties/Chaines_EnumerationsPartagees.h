// Interface texts of the shared enumerations: captions of connection states,
// import sources and formats, login modes, the contrast colour sets, and the
// codes of the interface language (each translation gives its own four).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// LibelleEtatConnexion gives this text for both AutoriseModif and AutoriseModifRestreinte, so the
// caption does not tell a restricted right from a full one.
inline constexpr StringView RS_ConnecteEnModification = u"Connecté en modification";
inline constexpr StringView RS_ConnecteEnConsultation = u"Connecté en consultation";
inline constexpr StringView RS_ConnexionEncours = u"Connexion en cours";

// Import captions go in pairs: LibelleSourceImport picks the "Court" text or the long one by its
// ACourt argument, so a new source needs both. The ASCII pair also serves the clipboard.
inline constexpr StringView RS_ImportCourtAscii = u"ASCII";
inline constexpr StringView RS_ImportCourtLDAP = u"LDAP";
inline constexpr StringView RS_ImportCourtSQL = u"SQL";
inline constexpr StringView RS_ImportCourtStandard = u"Partenaire";
inline constexpr StringView RS_ImportCourtLettreType = u"Modèles de documents";
inline constexpr StringView RS_ImportCourtAPIRest = u"Échange Partenaire";
inline constexpr StringView RS_ImportAscii = u"Import ASCII";
inline constexpr StringView RS_ImportLDAP = u"Import LDAP";
inline constexpr StringView RS_ImportSQL = u"Import SQL";
inline constexpr StringView RS_ImportStandard = u"Import Partenaire";
inline constexpr StringView RS_ImportLettreType = u"Import des modèles de documents";
inline constexpr StringView RS_ImportAPIRest = u"Import par échange application partenaire";

// LibelleFormatImportExport returns these three for formats 0, 1 and 2, in this order.
inline constexpr StringView RS_FormatTexte = u"Texte";
inline constexpr StringView RS_FormatSQL = u"SQL";
inline constexpr StringView RS_FormatLDAP = u"LDAP";

inline constexpr StringView RS_ModeAdministratif = u"Administratif";
inline constexpr StringView RS_ModeEnseignant = u"Enseignant";
inline constexpr StringView RS_VieScolaire = u"Vie Scolaire";
// Returned for a login mode outside the three above, where the other caption functions return an
// empty text.
inline constexpr StringView RS_ModeInconnu = u"???";

inline constexpr StringView RS_Bordeaux = u"Bordeaux";
inline constexpr StringView RS_Vert = u"Vert";
inline constexpr StringView RS_Bleu = u"Bleu";
inline constexpr StringView RS_Turquoise = u"Turquoise";
inline constexpr StringView RS_Jaune = u"Jaune";
inline constexpr StringView RS_Violet = u"Violet";
// The caption is a theme name, not the colour in the identifier, unlike the six above.
inline constexpr StringView RS_Corail = u"Thème Orvalis";

// Kept as text, so a caller that needs a number must convert it. The three codes below must name
// the same language: "fr" is also the first part of "fr-FR".
inline constexpr StringView RS_SP_IdLangue = u"1036";
inline constexpr StringView RS_SP_CodeLangueIso639_1 = u"fr";
inline constexpr StringView RS_SP_CodeLangueIso639_2 = u"fra";
inline constexpr StringView RS_SP_CodeLangueIetf = u"fr-FR";

}  // namespace orv
