// Options wrappers: the developer and support switches of a described option record (or of one bound
// by hand), made editable without code per option. A wrapper binds each option to its path in a
// property tree of current values and one of defaults, reads saved values from the set's XML file at
// start-up, lists the options for the debugging options editor, writes them back, and carries the
// dynamic options of an administered server. Wrappers are short-lived objects of the GUI thread;
// the live records they point to are the process's.
//
// Option files lie in a folder that every account of the machine can reach, and can switch test
// endpoints, traces and login tolerances on: a file is read only when it is a regular file owned by
// root or by the user running the console that neither its group nor others may write. Any other
// file is left in place, unread, with a trace line.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/OptionsDynamiques.h"
#include "foundation/properties/Proprietes.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"

namespace orv {

// The window that owns the value editor (the windows' own class).
class TForm;

// What the editor shows of an option besides its value.
struct TAutreInfo {
  String Description;
  // The declared type's name for an enumeration or a named set, else empty.
  String StrDuType;
  // The names of the enumeration (of a set's elements), from its lowest value.
  std::vector<String> ListeEnum;
  int32_t MinEnum = 0;
};

// The value editor of the debugging options editor: edits AValeur in place; true when the user
// accepted the change.
class IOptionSaisiesDiverses : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{32DF87D5-B3FE-4235-A270-3162E2EDA608}");
  virtual bool SaisirValeur(TypeValeurProp& AValeur, StringView ATitre, TForm* AFiche,
                            const std::vector<String>& AListeEnum, int32_t AMinEnum) = 0;

protected:
  ~IOptionSaisiesDiverses() = default;
};

// An option file larger than this is not read: the largest set writes a few kilobytes.
inline constexpr size_t kTailleMaxFichierOptions = 4 * 1024 * 1024;

class TOptionsWrapper : public TObject {
  ORV_CLASSE(TOptionsWrapper, TObject)
public:
  // Wrappers are created from their class (the start-up reading of the registered sets).
  using SignatureConstructeur = TOptionsWrapper*();

  TOptionsWrapper() = default;
  ~TOptionsWrapper() override;

  // Binds every option of the set: ALire, the live variables take the values of FValeurs (a path
  // absent there leaves its variable alone; a value of another kind raises EExceptionPropriete);
  // otherwise both trees take the live values and the defaults, and FInfos the descriptions.
  virtual void Lier(bool ALire) = 0;

  // An empty nested tree under that name in both trees, when absent.
  void AjouterGroupe(StringView ANom);
  // Empties both trees and the descriptions.
  void Vider();
  // Both trees from the live values and the defaults.
  void Initialiser();
  // The live variables from FValeurs.
  void Appliquer();

  // The program's internal folder, FNom and ".xml".
  String GetNomFichier() const;
  // Reads the set's values from an option file (GetNomFichier when AFichier is empty) and applies
  // them; true when applied. False when the file is missing, not to be trusted (left in place),
  // refused by the user, or damaged: not well-formed XML or a value of the wrong kind for its
  // option, in which case the file is deleted (options applied before the bad one keep their new
  // values). A value the property reader refuses (an unknown tag) raises and the file stays.
  bool Charger(StringView AFichier = {});
  // Writes FValeurs under a root "Options" to GetNomFichier, creating the folder; a failure is
  // ignored (the file is then as it was).
  void Sauver();
  void SupprimerFichier();
  // FValeurs written below ANoeud; read from ANoeud, then applied.
  void EcrireXML(const Ref<IDOMNode>& ANoeud);
  void LireXML(const Ref<IDOMNode>& ANoeud);

  // The editor's list: the options in the order of FValeurs (names sorted without regard to case,
  // nested values included). An index outside raises EListError.
  int32_t NbOptions() const;
  String GetNomOption(int32_t AIndice) const;
  String GetDescription(int32_t AIndice) const;
  String GetNomType(int32_t AIndice) const;
  String GetValeurTexte(int32_t AIndice) const;
  bool EstValeurParDefaut(int32_t AIndice) const;
  void RetablirValeurParDefaut(int32_t AIndice);
  // A Boolean is inverted at once; another value goes to FSaisie, and is stored in FValeurs when
  // accepted. The live variable changes at the next Appliquer.
  void ModifierOption(int32_t AIndice, TForm* AFiche);

  // The sets read at start-up, in order of registration (a class already registered is not added
  // again).
  static void EnregistrerClasse(const ClassInfo* AClasse);
  static std::vector<const ClassInfo*> ClassesEnregistrees();
  // Each registered class created, its default file read, the wrapper freed; the list is then
  // empty. An error of a reading goes up.
  static void ChargerClassesEnregistrees();

  String FNom;
  TProprietes FValeurs;
  TProprietes FDefauts;
  // Option path (upper-cased) -> what the editor shows of it.
  std::map<String, TAutreInfo> FInfos;
  Ref<IOptionSaisiesDiverses> FSaisie;

protected:
  // The binding operations: the path to the live variable in FValeurs (read or written as ALire
  // says); when writing, also the path to the default in FDefauts and the description in FInfos.
  void LierBoolean(StringView AChemin, bool& AVariable, const bool& ADefaut, StringView ADescription, bool ALire);
  void LierInteger(StringView AChemin, int32_t& AVariable, const int32_t& ADefaut, StringView ADescription, bool ALire);
  void LierCardinal(StringView AChemin, uint32_t& AVariable, const uint32_t& ADefaut, StringView ADescription,
                    bool ALire);
  void LierInt64(StringView AChemin, int64_t& AVariable, const int64_t& ADefaut, StringView ADescription, bool ALire);
  void LierDouble(StringView AChemin, double& AVariable, const double& ADefaut, StringView ADescription, bool ALire);
  void LierDateTime(StringView AChemin, TDateTime& AVariable, const TDateTime& ADefaut, StringView ADescription,
                    bool ALire);
  void LierString(StringView AChemin, String& AVariable, const String& ADefaut, StringView ADescription, bool ALire);
  // An enumeration of the descriptor AType, kept as the Integer of its ordinal; an ordinal outside
  // the enumeration raises EExceptionPropriete when read.
  void LierEnum(StringView AChemin, void* AVariable, const void* ADefaut, PTypeInfo AType, StringView ADescription,
                bool ALire);
  // A set of ATaille bytes; AType (may be nil) names its elements.
  void LierSet(StringView AChemin, void* AVariable, const void* ADefaut, int32_t ATaille, PTypeInfo AType,
               StringView ADescription, bool ALire);
  // Binds a described option by its type: Boolean, Cardinal, Integer and string by their exact
  // types, then by kind an enumeration, a set, a Double (as a date), an Int64; any other is skipped.
  void LierOptionDecrite(const TInfoOption& AOption, void* AVariable, const void* ADefaut, bool ALire);

private:
  TAutreInfo& AjouterInfo(StringView AChemin, StringView ADescription);
  const TAutreInfo* Info(StringView AChemin) const;
  TProprietes::TypeCoupleEnumere Option(int32_t AIndice) const;
};

}  // namespace orv
