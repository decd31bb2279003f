// Small contracts of a base of tables: its parameter objects and the publisher of their events,
// the managers of the initial articles of a table (called by the base once a table has been read,
// so that the articles a base must hold exist), and the kinds of base, backup and archive files
// told by their extension.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "database/tables/TransactionBaseMemoire.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/Type_PublishSubscribeStd.h"
#include "foundation/results/CustomParametre.h"
#include "foundation/serialisation/FormatSerialisation.h"
#include "platform/rtl/String.h"

namespace orv {

// The parameters of a change of a base parameter, by name.
using TDictionnaireParametresBase = std::map<String, Ref<ICustomParametre>>;

// The stored block a parameter object belongs to, as the parameter object sees it: it turns a
// change of a parameter into a change of its stored base.
class IPersistanceParametresBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3687E391-72A0-466A-B749-50A70439AAAD}");
  virtual void ModifierParametres(int32_t ACodeOperation, const std::vector<Ref<ICustomParametre>>& AParametres,
                                  bool AForce) = 0;
  virtual bool PeutModifier() = 0;
  virtual uint8_t GetGenreDistant() = 0;
  virtual String GetNomBase() = 0;
  virtual bool EstPrete() = 0;

protected:
  ~IPersistanceParametresBase() = default;
};

// A parameter object held by a base. Every serialisation format it answers to comes down to its
// two operations: writing and reading its elements.
class TParametresBase : public TObjetInterfacable,
                        public IFSElements,
                        public IFSRollbackTransaction,
                        public IFSPersistanceParametresBase {
  ORV_CLASSE(TParametresBase, TObjetInterfacable, IFSElements, IFSRollbackTransaction, IFSPersistanceParametresBase)
public:
  using TObjetInterfacable::TObjetInterfacable;

  virtual void EcrireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LirePersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void SauverPourRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void RestaurerPourRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void AppliquerModification(int32_t ACodeOperation, const TDictionnaireParametresBase& AParametres) = 0;

  // The stored block of the object and the transactional base of its stored base (nil when the
  // object is not stored); the stored block sets and clears them.
  const Ref<IPersistanceParametresBase>& Persistance() const { return FPersistance; }
  void SetPersistance(const Ref<IPersistanceParametresBase>& APersistance) { FPersistance = APersistance; }
  const Ref<IBaseTrans>& BaseTrans() const { return FBaseTrans; }
  void SetBaseTrans(const Ref<IBaseTrans>& ABaseTrans) { FBaseTrans = ABaseTrans; }

  // --- IFSElements ---
  void SerialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireElements(AFormateur, AFormat);
  }
  void DeserialiserElements(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LireElements(AFormateur, AFormat);
  }
  // --- IFSRollbackTransaction ---
  void SerialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    SauverPourRollback(AFormateur, AFormat);
  }
  void DeserialiserRollback(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    RestaurerPourRollback(AFormateur, AFormat);
  }
  // --- IFSPersistanceParametresBase: the stored form is the elements ---
  void SerialiserPersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    EcrireElements(AFormateur, AFormat);
  }
  void DeserialiserPersistance(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    LirePersistance(AFormateur, AFormat);
  }

private:
  Ref<IPersistanceParametresBase> FPersistance;
  Ref<IBaseTrans> FBaseTrans;
};

// The publisher of the events of base parameters: ["PARAMBASE", class of the parameter object,
// operation, parameter name]. Inhibiting the base's events deactivates "PARAMBASE" (counted).
class TPublisherParametresBase : public TPublisherStd {
public:
  void InhiberEvenementsBase() override;
  void DesinhiberEvenementsBase() override;
  // The operation and the parameter name are left out of the path of a generic notification,
  // the parameter name also when it is empty.
  virtual void NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                     StringView ANomParametre, void* AArg);
};

class IContexteArticlesInitiaux : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{3DADBE41-BB92-42A7-829A-663DCD88860A}");
  // What the context offers is the business of the base that implements it: its managers query
  // it for that base's own interface.
};

// The manager of the initial articles of one table class. After a table has been read, the base
// calls DebuterArticlesInitiaux and GarantirArticlesInitiaux with AComplet (whether the reading
// was complete), then, when it was not, CreerArticlesInitiaux with the number of articles the
// table held before these steps.
class IGestionnaireArticlesInitiaux : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{33E56BCF-ECEB-4121-A218-BF88F4489639}");
  virtual void DebuterArticlesInitiaux(bool AComplet) = 0;
  virtual void GarantirArticlesInitiaux(bool AComplet) = 0;
  virtual void CreerArticlesInitiaux(int32_t ANombreArticlesAvant) = 0;
  virtual void SetContexte(const Ref<IContexteArticlesInitiaux>& AContexte) = 0;
};

// A manager that does nothing but keep its context. Built auto-freed.
class TGestionnaireArticlesInitiaux : public TObjetInterfacable, public IGestionnaireArticlesInitiaux {
  ORV_CLASSE(TGestionnaireArticlesInitiaux, TObjetInterfacable, IGestionnaireArticlesInitiaux)
public:
  explicit TGestionnaireArticlesInitiaux(bool AAutoLiberation = true) : TObjetInterfacable(AAutoLiberation) {}

  void DebuterArticlesInitiaux(bool AComplet) override { (void)AComplet; }
  void GarantirArticlesInitiaux(bool AComplet) override { (void)AComplet; }
  void CreerArticlesInitiaux(int32_t ANombreArticlesAvant) override { (void)ANombreArticlesAvant; }
  void SetContexte(const Ref<IContexteArticlesInitiaux>& AContexte) override { FContexte = AContexte; }

  const Ref<IContexteArticlesInitiaux>& Contexte() const { return FContexte; }

protected:
  Ref<IContexteArticlesInitiaux> FContexte;
};

enum TypeFormatFichierArchive : uint8_t {
  FA_ArchiveNonCompressee = 0,
  FA_ArchiveCompressee = 1,
  FA_ArchiveCompresseeChiffree = 2,
};

// The extensions of archives and of backups, by format.
inline constexpr std::array<StringView, 3> cExtensionsArchives = {u".arch", u".arch.zip", u".archs"};
inline constexpr std::array<StringView, 3> cExtensionsSauvegardes = {u".sauv", u".sauv.zip", u".sauvs"};
inline constexpr std::array<StringView, 6> cExtensionsFichiersChiffres = {u".sauvs", u".archs", u".hvaqs",
                                                                          u".htbzs", u".horvs", u".zips"};
inline constexpr std::array<StringView, 8> cExtensionsFichiersCompresses = {
    u".zip", u".HVAQ", u".HPhotos", u".HCourriers", u".HDocJoints", u".HDocJointEtablissement", u".HORV", u".htbz"};

// Extensions are compared without regard to ASCII case.
bool EstFichierChiffre(StringView AExtension);
bool EstFichierCompresse(StringView AExtension);
// The format of a file told by the end of its name, without regard to case: the archive or backup
// extensions of each format first, then the compressed kinds, then the enciphered ones; a name
// that matches none is an uncompressed archive.
TypeFormatFichierArchive FormatArchiveDeFichier(StringView ANomFichier);
// The filter text of enciphered archives ("*.archs"), or of enciphered archives and backups.
String FiltreArchivesChiffrees(bool AArchivesSeulement);

}  // namespace orv
