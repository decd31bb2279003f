// The stored tables of the users base: one unit per table, whose articles are written as the
// table's stored record (EnregistrementsStockesUTI.h) and read back through the conversions below.
// References become Idents on writing and article numbers on reading, through the other tables of
// the same Xi base; enciphered values travel as their bytes and are never deciphered here.
#pragma once

#include <cstdint>
#include <vector>

#include "database/base/BaseXi.h"
#include "database/base/NetXi.h"
#include "database/netbase/NetXiTrans.h"
#include "users/stockage/EnregistrementsStockesUTI.h"

namespace orv {

// The reading handler that a server installs on its users base to bring the profiles of an older
// file up to date; the console installs none.
class IGestionnaireLectureVersionUTI : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0E7F7C43-5B0B-4C2C-9E55-8A3E5E7B1C21}");
  // An administrators profile.
  virtual void TraiterGroupeAdministrateurs(IInfosNetBase* AInfosBase, TypeGroupeUtilisateurs& AGroupe,
                                            const TBytes& AAnciensDroits) = 0;
  // A profile of a file older than the base, written from 9.0.0.0 on.
  virtual void TraiterGroupe(IInfosNetBase* AInfosBase, TypeGroupeUtilisateurs& AGroupe) = 0;
  // A profile of a file written before 9.0.0.0, with its rights per kind of business client.
  virtual void TraiterGroupeAvant_9_0_0(IInfosNetBase* AInfosBase, TypeGroupeUtilisateurs& AGroupe,
                                        const TypeDroitsGenreClientMetierAvant_9_0_0& AAnciensDroits) = 0;
  // The version of a file once the whole base was read from it.
  virtual void TraiterVersionFichier(const TypeVersion& /*AVersionFichier*/) {}

protected:
  ~IGestionnaireLectureVersionUTI() = default;
};

// Every unit of the users base: a unit of a stored base with transactions, whose changes become
// modification commands when its base is a remote copy that emits them.
class TNetXiBaseUtilisateurs : public TNetXiTrans {
  ORV_CLASSE(TNetXiBaseUtilisateurs, TNetXiTrans)
public:
  using TNetXiTrans::TNetXiTrans;

  const Ref<IGestionnaireLectureVersionUTI>& GestionnaireLectureVersion() const { return FGestionnaireLectureVersion; }
  void SetGestionnaireLectureVersion(Ref<IGestionnaireLectureVersionUTI> AGestionnaire) {
    FGestionnaireLectureVersion = std::move(AGestionnaire);
  }

  // The run states that the stored records do not hold, carried in a stream that is not the base
  // file: the marker 0x01020304 and the number of articles. Reading checks both before anything is
  // applied ("décalage", "décalage entre nombre d'articles").
  virtual void EcrireEtatsVolatils(IFormatter& AFormateur);
  virtual void LireEtatsVolatils(IFormatter& AFormateur);

protected:
  // The table of the class T in the same Xi base (nil when absent).
  template <class T>
  TXiClientServeur_* TableUTI() const {
    return BaseXi() != nullptr ? BaseXi()->GetTable(T::StaticClassType()) : nullptr;
  }
  // Reads the marker and the count, and checks them against this unit's table.
  void LireEnteteEtatsVolatils(IFormatter& AFormateur);

  // The table the base associates with the value AOrdinal of the kind enumeration AGenre.
  TXiClientServeur_* TableDuGenre(PTypeInfo AGenre, int32_t AOrdinal) const;

  // Reference conversions of this unit: a missing article records an error and gives 0.
  uint32_t NumeroDIdentUTI(Ref<IErreur>& AErreur, TXiClientServeur_* ATable, uint32_t AIdent, bool ARequise = true);
  uint32_t IdentDeNumeroUTI(Ref<IErreur>& AErreur, TXiClientServeur_* ATable, uint32_t ANumero, bool ARequise = true);

  // The cipher of the stored values: the table's cipher provider when it is a base cipher, else
  // the unit's.
  IChiffreurBase& ChiffreurBaseUTI();
  TypeChaineChiffree LireChaine(const TypeNetChaineChiffree& AValeur) { return EnChaineChiffree(AValeur); }
  TypeChaineChiffreeSensible LireChaineSensible(const TypeNetChaineChiffreeSensible& AValeur) {
    return EnChaineChiffreeSensible(AValeur, SD_Sensible);
  }
  static TypeNetChaineChiffree EcrireChaine(const TypeChaineChiffree& AValeur) {
    return TypeNetChaineChiffree::DepuisChaineChiffree(AValeur);
  }
  static TypeNetChaineChiffreeSensible EcrireChaineSensible(const TypeChaineChiffreeSensible& AValeur) {
    return TypeNetChaineChiffreeSensible::DepuisChaineChiffreeSensible(AValeur);
  }

private:
  Ref<IGestionnaireLectureVersionUTI> FGestionnaireLectureVersion;
};

// The unit of a table of in-memory records TTable stored as TNetRecord.
template <class TTable, class TNetRecord>
class TNetXiBaseUtilisateursType : public TNetXiBaseUtilisateurs {
  ORV_CLASSE_NOMMEE(TNetXiBaseUtilisateursType, u"TNetXiBaseUtilisateursType", TNetXiBaseUtilisateurs)
public:
  using TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs;

  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle& /*AInfosArticle*/) override {
    return CreerSerialisateurType<TNetRecord>();
  }
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool /*AModification*/) override {
    Ref<IErreur> erreur;
    DepuisEnregistrementStocke(erreur, *static_cast<const TNetRecord*>(ADonnees), *static_cast<TTable*>(AArticle));
    return erreur;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool /*AModification*/,
                                 int32_t /*ANumero*/) override {
    Ref<IErreur> erreur;
    auto& stocke = *static_cast<TNetRecord*>(ADonnees);
    stocke = TNetRecord{};
    VersEnregistrementStocke(erreur, *static_cast<const TTable*>(AArticle), stocke);
    return erreur;
  }

  virtual void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TNetRecord& AStocke, TTable& AArticle) = 0;
  virtual void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TTable& AArticle, TNetRecord& AStocke) = 0;
};

#define ORV_NET_XI_UTI(Classe, TTable, TNetRecord)                                                                \
  using Classe##_Parent = TNetXiBaseUtilisateursType<TTable, TNetRecord>;                                         \
  class Classe : public Classe##_Parent {                                                                         \
    ORV_CLASSE(Classe, Classe##_Parent)                                                                           \
  public:                                                                                                         \
    using Classe##_Parent::Classe##_Parent;                                                                       \
    void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TNetRecord& AStocke, TTable& AArticle) override; \
    void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TTable& AArticle, TNetRecord& AStocke) override;   \
  }

// The server tables also carry, after the marker and the count, per article in ascending number
// order: the Ident (4 bytes), the run state (4-byte ordinal) and the host using the server (16
// bytes). Reading applies each entry to the article of that Ident and drops an unknown Ident; every
// entry is read before the first is applied, so that a short or damaged stream changes nothing.
#define ORV_NET_XI_UTI_ETATS(Classe, TTable, TNetRecord)                                                          \
  using Classe##_Parent = TNetXiBaseUtilisateursType<TTable, TNetRecord>;                                         \
  class Classe : public Classe##_Parent {                                                                         \
    ORV_CLASSE(Classe, Classe##_Parent)                                                                           \
  public:                                                                                                         \
    using Classe##_Parent::Classe##_Parent;                                                                       \
    void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TNetRecord& AStocke, TTable& AArticle) override; \
    void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TTable& AArticle, TNetRecord& AStocke) override;   \
    void EcrireEtatsVolatils(IFormatter& AFormateur) override;                                                    \
    void LireEtatsVolatils(IFormatter& AFormateur) override;                                                      \
  }

ORV_NET_XI_UTI(TNetCompteExpediteur, TypeCompteExpediteur, TypeNetCompteExpediteur);
ORV_NET_XI_UTI(TNetFamilleBU, TypeFamilleBU, TypeNetFamilleBU);
ORV_NET_XI_UTI(TNetModeleServeurDonnees, TypeModeleServeurDonnees, TypeNetModeleServeurDonnees);
ORV_NET_XI_UTI(TNetNotificationApplicativeUTI, TypeNotificationApplicativeCP, TypeNetNotificationApplicative);
ORV_NET_XI_UTI(TNetPaysBU, TypePaysBU, TypeNetPaysBU);
ORV_NET_XI_UTI(TNetPolitiqueSecurite, TypePolitiqueSecurite, TypeNetPolitiqueSecurite);
ORV_NET_XI_UTI(TNetRegionBU, TypeRegionBU, TypeNetRegionBU);
ORV_NET_XI_UTI_ETATS(TNetServeurDonnees, TypeServeurDonnees, TypeNetServeurDonnees);
ORV_NET_XI_UTI_ETATS(TNetServeurSecondaire, TypeServeurSecondaire, TypeNetServeurSecondaire);
ORV_NET_XI_UTI(TNetSousFamilleBU, TypeSousFamilleBU, TypeNetSousFamilleBU);
ORV_NET_XI_UTI(TNetUtilisateurServeurDonnees, TypeUtilisateurServeurDonnees, TypeNetUtilisateurServeurDonnees);
ORV_NET_XI_UTI(TNetVilleBU, TypeVilleBU, TypeNetVilleBU);
// Its reading assigns every field of the user (the default user's obfuscated secrets would be
// drawn for nothing at each record).
using TNetUtilisateur_Parent = TNetXiBaseUtilisateursType<TypeUtilisateur, TypeNetUtilisateur>;
class TNetUtilisateur : public TNetUtilisateur_Parent {
  ORV_CLASSE(TNetUtilisateur, TNetUtilisateur_Parent)
public:
  using TNetUtilisateur_Parent::TNetUtilisateur_Parent;
  void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetUtilisateur& AStocke,
                                  TypeUtilisateur& AArticle) override;
  void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeUtilisateur& AArticle,
                                TypeNetUtilisateur& AStocke) override;
  bool LectureAffecteToutLArticle() const override { return true; }
};
ORV_NET_XI_UTI(TNetAffectationUtilisateur, TypeAffectationUtilisateur, TypeNetAffectationUtilisateur);
ORV_NET_XI_UTI(TNetCibleNotificationApplicative, TypeCibleNotificationApplicative, TypeNetCibleNotificationApplicative);
ORV_NET_XI_UTI(TNetContexteNotificationApplicative, TypeContexteNotificationApplicative,
               TypeNetContexteNotificationApplicative);
ORV_NET_XI_UTI(TNetIdSourceIdentifiant, TypeIdSourceIdentifiant, TypeNetIdSourceIdentifiant);
ORV_NET_XI_UTI(TNetInformationsExpediteur, TypeInformationsExpediteur, TypeNetInformationsExpediteur);
ORV_NET_XI_UTI(TNetModeleAffectationUtilisateur, TypeModeleAffectationUtilisateur, TypeNetModeleAffectationUtilisateur);
ORV_NET_XI_UTI(TNetRelationFamilleBU, TypeRelationFamilleBU, TypeNetRelationFamilleBU);
ORV_NET_XI_UTI(TNetSourceConnexionConnue, TypeSourceConnexionConnue, TypeNetSourceConnexionConnue);

#undef ORV_NET_XI_UTI
#undef ORV_NET_XI_UTI_ETATS

// The profiles: after reading, the version-dependent handler (when one is installed) and the
// post-reading action that turns administration-made profiles into user-made ones (when the unit
// carries one).
using TNetGroupeUtilisateurs_Parent = TNetXiBaseUtilisateursType<TypeGroupeUtilisateurs, TypeNetGroupeUtilisateurs>;
class TNetGroupeUtilisateurs : public TNetGroupeUtilisateurs_Parent {
  ORV_CLASSE(TNetGroupeUtilisateurs, TNetGroupeUtilisateurs_Parent)
public:
  using TNetGroupeUtilisateurs_Parent::TNetGroupeUtilisateurs_Parent;
  void DepuisEnregistrementStocke(Ref<IErreur>& AErreur, const TypeNetGroupeUtilisateurs& AStocke,
                                  TypeGroupeUtilisateurs& AArticle) override;
  void VersEnregistrementStocke(Ref<IErreur>& AErreur, const TypeGroupeUtilisateurs& AArticle,
                                TypeNetGroupeUtilisateurs& AStocke) override;
};

// Set on the profiles unit by a server: every profile read whose origin is the administration
// becomes a profile created by a user, and is changed in the profiles table.
class TActionModificationOrigineCreationGroupeAdministration : public TActionPostLectureArticle {
  ORV_CLASSE(TActionModificationOrigineCreationGroupeAdministration, TActionPostLectureArticle)
public:
  TActionModificationOrigineCreationGroupeAdministration(TBaseXi* ABaseXi, TXiClientServeur_* AGroupes)
      : TActionPostLectureArticle(ABaseXi), FGroupes(AGroupes) {}
  Ref<IErreur> Executer(uint32_t ANumero) override;

private:
  TXiClientServeur_* FGroupes;  // not owned
};

}  // namespace orv
