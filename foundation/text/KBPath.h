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

  void Init(bool aExePrincipal);
  // The same from a given module folder (with its trailing "/").
  void InitDepuisDossier(StringView aDossier);
};

class TPath : public TClasseNonInstanciable {
public:
  // The file name alone when the folder is empty or the name is absolute;
  // otherwise folder + "/" (when missing) + name. aExpand makes it absolute.
  static String Make(StringView aDirectory, StringView aFileName, bool aExpand = false);
  // Joins the non-empty parts; an absolute part drops the parts before it.
  // Raises EArgumentException for a part holding '"', '<', '>' or '|'.
  static String Combine(std::initializer_list<StringView> aChemins);
  // Joins a file name that comes from outside (a peer, an archive, a mail) to
  // aDossier. The name must designate a file of that folder: "", ".", "..",
  // separators, absolute names and drive letters raise EArgumentException.
  static String CombinerNomExterieur(StringView aDossier, StringView aNom);
  static bool Exists(StringView aPath);
  // Common leading folder of two paths, compared without regard to case.
  static String RepertoireCommun(StringView aPath1, StringView aPath2);
  // Expands %NAME% references from the environment; unknown ones stay as written.
  static String SubstituerVariablesDEnvironnement(StringView aPath);
  static String RepertoireTemporaire();

  static String RepertoireModule(bool aExePrincipal = true);
  static TypeNomEtPlateformeDossierBin DossierModule(bool aExePrincipal = true);
  static String RepertoireModuleAvecSousDossier(StringView aSousDossier, bool aExePrincipal = true);
};

class TCheminWindows : public TClasseNonInstanciable {
public:
  static String Make(StringView aDirectory, StringView aFileName);
  static String Combine(std::initializer_list<StringView> aChemins);
  static String CombinerNomExterieur(StringView aDossier, StringView aNom);
  static String RepertoireCommun(StringView aPath1, StringView aPath2);
  // A drive letter and colon, or a share prefix "\\".
  static bool PorteUnLecteur(StringView aChemin);
};

}  // namespace orv
