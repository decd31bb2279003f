// Path building and the folder layout of the running program. Two flavours
// share the same rules: `TPath` for the paths of this machine ("/" separated,
// a path starting with "/" restarts a join) and `TCheminWindows` for the paths
// of the administered servers, which the console builds and shows without
// touching them ("\" separated, drive letters "C:" and shares "\\serveur\x").
#pragma once

#include <initializer_list>

#include "foundation/object/ClasseFinalisable.h"
#include "platform/rtl/String.h"

namespace orv {

struct TypeNomEtPlateformeDossierBin {
  String Nom;            // the module's folder, with its trailing separator
  String Plateforme;     // "win64" in the development layout, else empty
  String Configuration;  // the build configuration folder in that layout, else empty

  void Init(bool AExePrincipal);
  // The same from a given module folder (with its trailing "/").
  void InitDepuisDossier(StringView ADossier);
};

class TPath : public TClasseNonInstanciable {
public:
  // The file name alone when the folder is empty or the name is absolute;
  // otherwise folder + "/" (when missing) + name. aExpand makes it absolute.
  static String Make(StringView ADirectory, StringView AFileName, bool AExpand = false);
  // Joins the non-empty parts; an absolute part drops the parts before it.
  // Raises EArgumentException for a part holding '"', '<', '>' or '|'.
  static String Combine(std::initializer_list<StringView> AChemins);
  // Joins a file name that comes from outside (a peer, an archive, a mail) to
  // aDossier. The name must designate a file of that folder: "", ".", "..",
  // separators, absolute names and drive letters raise EArgumentException.
  static String CombinerNomExterieur(StringView ADossier, StringView ANom);
  static bool Exists(StringView APath);
  // Common leading folder of two paths, compared without regard to case.
  static String RepertoireCommun(StringView APath1, StringView APath2);
  // Expands %NAME% references from the environment; unknown ones stay as written.
  static String SubstituerVariablesDEnvironnement(StringView APath);
  static String RepertoireTemporaire();

  static String RepertoireModule(bool AExePrincipal = true);
  static TypeNomEtPlateformeDossierBin DossierModule(bool AExePrincipal = true);
  static String RepertoireModuleAvecSousDossier(StringView ASousDossier, bool AExePrincipal = true);
};

class TCheminWindows : public TClasseNonInstanciable {
public:
  static String Make(StringView ADirectory, StringView AFileName);
  static String Combine(std::initializer_list<StringView> AChemins);
  static String CombinerNomExterieur(StringView ADossier, StringView ANom);
  static String RepertoireCommun(StringView APath1, StringView APath2);
  // A drive letter and colon, or a share prefix "\\".
  static bool PorteUnLecteur(StringView AChemin);
};

}  // namespace orv
