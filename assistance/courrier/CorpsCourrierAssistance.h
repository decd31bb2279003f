// The texts of a support mail, built from what the user typed and the application's identity: the
// subject, the HTML body (meta tags the support service reads, tables of the sender's details, the
// versions, the description) and the custom "X-" headers. Pure functions: the support mail calls
// them when it sends, the tests and the fuzz target call them directly.
//
// Every value typed by a user is escaped where it lands in markup, and its line ends become spaces
// in the one-line fields (subject, headers, meta tags, table cells), so that no typed text can add
// a header, a tag or an attribute. No line of the body passes 998 characters.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Telephone.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_CA_Client = u"Client";
inline constexpr StringView RS_CA_SAV = u"SAV";
inline constexpr StringView RS_CA_NumeroTicket = u"Numéro de ticket :";
inline constexpr StringView RS_CA_NumeroCompte = u"N° de compte :";
inline constexpr StringView RS_CA_Heberge = u"Hébergé";
inline constexpr StringView RS_CA_Rne = u"RNE :";
inline constexpr StringView RS_CA_Etablissement = u"Établissement :";
inline constexpr StringView RS_CA_Expediteur = u"Expéditeur :";
inline constexpr StringView RS_CA_Ligne = u"Ligne";
inline constexpr StringView RS_CA_Directe = u"directe";
inline constexpr StringView RS_CA_Standard = u"standard";
inline constexpr StringView RS_CA_Portable = u"Portable :";
inline constexpr StringView RS_CA_VersionBase = u"Version de la base :";
inline constexpr StringView RS_CA_VersionLogiciel = u"Version du logiciel :";
inline constexpr StringView RS_CA_Fonction = u"Fonction :";
inline constexpr StringView RS_CA_DescriptionProbleme = u"Description du problème :";

// What the texts are made of.
struct TypeContenuCourrierAssistance {
  // The product's display name ("Orvalis"), its range ("ORVALIS"), the application's designation.
  String NomProduit, Gamme, DesignationApplication;
  String NumeroClient;
  bool VersionHebergee = false;
  String RneEtablissement, NomEtablissement, NomExpediteur;
  TypeTelephone Telephone, Portable;
  bool TelephoneDirect = true;
  // 0: no function chosen.
  int32_t CodeFonction = 0;
  String FonctionDemande;
  String NumTicket, ObjetDemande;
  // Up to four numbers, without product nor platform ("logiciel_version").
  String VersionLogicielCourte;
  // With the platform in parentheses ("Version du logiciel :").
  String VersionLogiciel;
  // Shown only when AvecVersionBase.
  bool AvecVersionBase = false;
  String VersionBase;
  // "32bit" or "64bit"; the distribution country's code; the interface's language ("fr-FR").
  String Plateforme, CodePays, Langue;
  // The user's text, lines separated by CR LF.
  String Description;
};

// "<product> - Client : <customer> - SAV[ - <subject>]", on one line.
String ObjetCourrierAssistance(const TypeContenuCourrierAssistance& AContenu);
// The whole HTML document, CR LF line ends.
String CorpsCourrierAssistance(const TypeContenuCourrierAssistance& AContenu);
// The custom header lines, in order ("X-NTicket : " also for an empty ticket).
std::vector<String> EntetesCourrierAssistance(const TypeContenuCourrierAssistance& AContenu);
// A telephone as the tables show it: "(+ 33) 01 23 45 67 89" when both parts have digits, else the
// number alone.
String TexteTelephoneAssistance(const TypeTelephone& ATelephone);

}  // namespace orv
