// The request of the Windows-configuration role: which screens to show and what to change on the
// machine (an HTTP server URL reservation, a configuration folder, a Windows service of the
// maker's products). The console hands it to its own executable started elevated, on the command
// line as one "CAW3" text: the text form is read here strictly, as outside input. The role that
// acts on it checks what it is asked to run (the executable must lie in the installation folder)
// and the action before acting.
#pragma once

#include <vector>

#include "foundation/object/KbSet.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_ParametreIncorrect = u"Paramètre incorrect";

ORV_ENUMERATION(TypeAffichageConfigAdminWindows, uint8_t, cawServeurHttp, cawServices);
using TypeAffichagesConfigAdminWindows = KbSet<TypeAffichageConfigAdminWindows, cawServeurHttp, cawServices>;

ORV_ENUMERATION(TypeGenreActionServiceWindows, uint8_t, GASW_Aucune, GASW_Creation, GASW_CreationDemarrage,
                GASW_Suppression, GASW_SuppressionServicesWindowsKerbel, GASW_Demarrage, GASW_Arret);

struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = GASW_Aucune;
  String NomApplication;
  String Identifiant;
  String Titre;
  String Description;
  String Executable;
  String LigneDeCommande;
  String CritereTitre;
  std::vector<String> Dependances;

  friend bool operator==(const TypeParamGestionServiceWindows&, const TypeParamGestionServiceWindows&) = default;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;
  bool SansMessageReussite = false;
  TypeAffichagesConfigAdminWindows Affichages;
  String Titre;
  bool SignalementSvcMiseAJour = false;
  String DossierConfig;
  bool ChangerConfigHttpSysteme = false;
  String UrlAReserver;
  String FiltreReservations;
  String HotePourLiaisonSni;
  TypeParamGestionServiceWindows ServiceWindows;

  friend bool operator==(const TypeParamConfigAdminWindows&, const TypeParamConfigAdminWindows&) = default;
};

// The "CAW3" text: twenty fields, each followed by ";", a ";" or "\" inside a field preceded by
// "\"; Booleans "-1" and "0", the displays as two hexadecimal digits, the action by its value
// name, the dependencies a list coded the same way in the last field.
String ParamConfigAdminWindowsEnTexte(const TypeParamConfigAdminWindows& AParam);

// Reads a "CAW3" text (outside input). Raises "Paramètre incorrect" unless there are exactly
// twenty fields, the first "CAW3", the displays at most 03 and the action a known value name;
// "Chaîne de caractères tronquée" for a trailing "\" or a field without its ";"; the conversion
// error of a Boolean that does not read.
TypeParamConfigAdminWindows ParamConfigAdminWindowsDepuisTexte(StringView ATexte);

}  // namespace orv
