// The translation of every interface text. The dictionary holds each translatable string of the
// resource module in every language of the module, and answers it in the user's preferred
// languages; the resource strings of the code (RS_ constants loaded with LoadResString) come out
// of it once it exists.
//
// The resource module holds, per language, a "CHAINES" resource: UTF-8 text of elements
//   <chaine numero="1234" cle="Unite_RS_Nom">texte</chaine>   or   <chaine cle="…"/>
// (numero optional, key and text with XML entities; blanks around the text are dropped, unless
// written as entities). The program's modules list their resource
// strings in their "DRC" resource (see Ressources.h), which ties each to its key and gives the
// French text of strings the module does not hold.
//
// The dictionary is created on the main thread only, on the first resource string loaded there,
// and lives until the late finalisation; a creation that fails is not tried again, and the start-up
// check (VerifierDictionnaireTraductions) then stops the program.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/translation/LanguesPreferees.h"
#include "platform/rtl/String.h"
#include "platform/win/Ressources.h"

namespace orv {

inline constexpr uint16_t kIdLangueFrancais = 12;

// Changes the texts of one language in place (the customer's own words for some terms).
class IPersonnalisationTraductions : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A35DF146-8576-4B6C-9356-0EA39E5B0831}");

  virtual void PersonnaliserTraduction(uint16_t AIdLangue, String& ATexte) = 0;

protected:
  ~IPersonnalisationTraductions() = default;
};

// Every operation may be called from any thread.
class IDictionnaireTraductions : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}");

  // The languages of the module, French (12) always among them.
  virtual TypeLanguesPreferees GetLangues() = 0;
  // The user's preferred languages that the module has, in order (French alone when none).
  virtual TypeLanguesPreferees GetLanguesEvaluees() = 0;
  // The text of a key in the user's languages; an unknown key is entered empty.
  virtual String GetTraduction(StringView ACle) = 0;
  // The text of a module's resource string; empty when none is tied to it.
  virtual String GetTraductionRessource(HMODULE AModule, uint32_t AIdRessource) = 0;
  // Every text of language aIdLangue, then of its neutral language, goes through the hook (from
  // the texts as the module gave them).
  virtual void PersonnaliserTraductions(const Ref<IPersonnalisationTraductions>& APersonnalisation,
                                        uint16_t AIdLangue) = 0;
  // Keys and resource strings were both found.
  virtual bool EstCharge() = 0;

protected:
  ~IDictionnaireTraductions() = default;
};

// One translatable string in every language of the dictionary (arrays by language index).
class TChaineMultilingue {
public:
  explicit TChaineMultilingue(size_t ANombreLangues);

  bool GetTraductionDeLangue(int32_t AIndiceLangue, String& AValeur) const;
  void SetTraductionDeLangue(int32_t AIndiceLangue, StringView AValeur);
  // With one language its text as it is; otherwise the first preferred language of aLangues that
  // has a text, else the default language's; with aAjouterPrefixe the string's number first.
  String GetTraduction(const TypeLanguesPreferees& ALangues, int32_t AIndiceLangueParDefaut,
                       bool AAjouterPrefixe) const;
  static TypeLanguesPreferees LanguesEvaluees(const TypeLanguesPreferees& ALangues, int32_t AIndiceLangueParDefaut);
  // True on the first call only: the string is tied to one resource string at most.
  bool Referencer();
  void PersonnaliserTraductions(IPersonnalisationTraductions& APersonnalisation, int32_t AIndiceLangue,
                                uint16_t AIdLangue);
  void SetPrefixe(StringView APrefixe) { FPrefixe = String(APrefixe); }

private:
  std::vector<String> FTraductions;
  std::vector<bool> FDefinies;
  std::vector<String> FTraductionsInit;
  std::vector<bool> FPersonnalisees;
  String FPrefixe;
  bool FDejaReferencee = false;
};

struct TypeModuleEtIdRessource {
  HMODULE Module;
  uint32_t IdRessource;
  auto operator<=>(const TypeModuleEtIdRessource&) const = default;
};

class TDictionnaireTraductions : public TObjetInterfacable, public IDictionnaireTraductions {
  ORV_CLASSE(TDictionnaireTraductions, TObjetInterfacable, IDictionnaireTraductions)
public:
  // Reads the translations of the resource instance of the program's module and the resource
  // strings of every module. Raises "Installation incorrecte : impossible de charger le module de
  // ressources." when the program has no resource module, the system error of
  // "EnumResourceLanguages" when the module holds no translations, and "La clé de traduction %s
  // est en doublon." for a resource string listed twice.
  explicit TDictionnaireTraductions(bool AAutoLiberation);
  // Frees the process-wide language choice too.
  ~TDictionnaireTraductions() override;

  TypeLanguesPreferees GetLangues() override;
  TypeLanguesPreferees GetLanguesEvaluees() override;
  String GetTraduction(StringView ACle) override;
  String GetTraductionRessource(HMODULE AModule, uint32_t AIdRessource) override;
  void PersonnaliserTraductions(const Ref<IPersonnalisationTraductions>& APersonnalisation,
                                uint16_t AIdLangue) override;
  bool EstCharge() override;

  bool LangueDevAjoutee() const { return FLangueDevAjoutee; }

private:
  TChaineMultilingue& Entree(StringView ACle);
  int32_t IndiceLangue(uint16_t AIdLangue) const;
  void LireChaines(StringView ATexte, int32_t AIndiceLangue);
  void LireListingRessources(HMODULE AModule, StringView ATexte);

  std::recursive_mutex FSectionCritique;
  TypeLanguesPreferees FLangues;
  bool FLangueDevAjoutee = false;
  int32_t FIndiceLangueParDefaut = 0;
  std::unordered_map<String, std::unique_ptr<TChaineMultilingue>> FDictParCle;
  std::map<TypeModuleEtIdRessource, TChaineMultilingue*> FDictParModuleEtIdRessource;
  bool FAjouterPrefixe = false;
};

class TSingletonDictionnaireTraductions : public TClasseFinalisable {
public:
  // The process-wide dictionary, or nil: created on the first call of the main thread (once; a
  // failure gives nil for good); other threads get nil until then.
  static Ref<IDictionnaireTraductions> GetDictionnaire();
  // Releases the dictionary (late finalisation); a later call creates it again.
  static void Finaliser();
};

// Declares the foundation's resource strings and the side data of the caller's languages, and
// sends the loading of resource strings and of the modules' resource instances through the
// translation. Called by the foundation's declarations at start-up.
void DeclarerTraduction();
// Start-up check: raises Exception "Installation incorrecte : impossible de charger le module de
// ressources." unless the dictionary exists and is loaded.
void VerifierDictionnaireTraductions();
// The raw-data resource named after a form in the resource instance of its class's module; false
// when there is none.
bool LireRessourceFiche(HMODULE AModuleClasse, StringView ANomFiche, TBytes& AContenu);

}  // namespace orv
