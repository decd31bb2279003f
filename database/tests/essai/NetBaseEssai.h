// A stored base of the test schema: the towns' table unit ("VILLES", stored records {Ident, Nom}),
// the persons' table without a unit, a test instanciator that records what the base asks of it, and
// the writing application (version 2025.0.1 unless changed). Shared by the tests, the fuzz targets,
// the fake data server and the benchmarks.
//
//   test::TEnvironnementNetBaseEssai source;
//   source.AjouterVille(1, u"Lyon");
//   TBytes image = source.ImageEnBloc();          // UInt32 size, then the base file
//   test::TEnvironnementNetBaseEssai lue;
//   lue.LireEnBloc(image, 3);
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "database/netbase/NetBase.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "database/tests/essai/CommandesEssai.h"
#include "database/tests/essai/FichierNetBaseEssai.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"

namespace orv::test {

// Names its versions "major.minor", as the loading texts show them.
class TInformationApplicationNetBaseEssai : public TInformationApplicationEssai {
  ORV_CLASSE(TInformationApplicationNetBaseEssai, TInformationApplicationEssai)
public:
  explicit TInformationApplicationNetBaseEssai(bool AAutoLiberation) : TInformationApplicationEssai(AAutoLiberation) {}
  String LibelleVersionDe(const TypeVersion& AVersion, int32_t, uint32_t) override;
};

// Records what the base asks ("ConnecterBase", "Verrouillage 1", "Preparation 0", ...).
class TPersonnalisationNetBaseEssai : public TObjetInterfacable,
                                      public IPersonnalisationNetBase,
                                      public IFabriqueObjetsNetBase,
                                      public IFabriqueControleursPreEcriture {
  ORV_CLASSE(TPersonnalisationNetBaseEssai, TObjetInterfacable, IPersonnalisationNetBase, IFabriqueObjetsNetBase,
             IFabriqueControleursPreEcriture)
public:
  explicit TPersonnalisationNetBaseEssai(bool AAutoLiberation);

  // IPersonnalisationNetBase
  Ref<IContexteSerialisation> CreerContexteSerialisation(TNetBase&) override { return FContexte; }
  Ref<IInterface> CreerFichierParametresUtilisateur(TNetBase&) override { return nullptr; }
  std::vector<TypeModeOuvertureFichier> GetModesOuvertureParDefaut() override { return {GOF_LectureEcriture}; }
  Ref<ISessionDeTravail> CreerSessionDeTravail(TNetBase&) override;
  Ref<IPatchNetBase> CreerGestionCorrectifs(TNetBase&) override { return FPatch; }
  void ActiverInterlocuteurBase(TNetBase&, bool) override {}
  void ConnecterBase(TNetBase&) override { FJournal.emplace_back(u"ConnecterBase"); }
  void DeconnecterBase(TNetBase&) override { FJournal.emplace_back(u"DeconnecterBase"); }
  void AvantDeconnexion(TNetBase&) override { FJournal.emplace_back(u"AvantDeconnexion"); }
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return FListe; }
  Ref<ITraitementPostLecture> CreerObjetComplementaire(TNetBase&) override { return nullptr; }
  bool AccepteBase(TNetBase&) override { return true; }
  void AvantPreparationOuverture(TNetBase&, int32_t AEtape) override;
  Ref<IInterface> GetObjetParametresUtilisateur(TNetBase&) override { return nullptr; }
  void SurVerrouillageCommandes(TNetBase&, bool AVerrouille) override {
    FJournal.emplace_back(AVerrouille ? u"Verrouillage 1" : u"Verrouillage 0");
  }

  // IFabriqueObjetsNetBase
  Ref<IFichierNetBase> CreerFichier(TNetBase& ANetBase) override;
  Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture(TNetBase&) override { return nullptr; }
  Ref<IControleBase> CreerControleBase(TNetBase& ANetBase, TInvocateurEvenementNetBase&) override {
    return Ref<IControleBase>(static_cast<IControleBase*>(&ANetBase));
  }
  std::vector<Ref<IControleurPostLecture>> ControleursPostLecture() override { return FControleurs; }

  // IFabriqueControleursPreEcriture
  std::vector<Ref<IControleurPreEcriture>> ControleursPreEcriture() override { return FControleursPreEcriture; }

  Ref<TFabriqueSecretEssai> FFabrique;
  Ref<IListeNetFormatterClass> FListe;
  Ref<IContexteSerialisation> FContexte;
  Ref<IPatchNetBase> FPatch;
  std::vector<Ref<IControleurPostLecture>> FControleurs;
  std::vector<Ref<IControleurPreEcriture>> FControleursPreEcriture;
  std::vector<String> FJournal;
};

// The towns' unit of a stored base; while FRefuserCommandes, every command it is asked to execute
// fails with "commande refusée".
class TNetXiVillesNetBaseEssai : public TNetXi {
  ORV_CLASSE(TNetXiVillesNetBaseEssai, TNetXi)
public:
  using TNetXi::TNetXi;
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override {
    if (FRefuserCommandes) return Ref<IErreur>(::orv::Creer<TErreur>(true, u"commande refusée"));
    return TNetXi::TraiterCommande(ACommande);
  }
  bool FRefuserCommandes = false;
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override;
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool AModification) override;
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool AModification, int32_t ANumero) override;
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

// The persons' unit of a stored base, when the base has one: stored records {Ident, Nom, Prenom,
// Actif, Ville, Parent} (the references as article numbers; the Note is not stored).
struct TypePersonneStockeeEssai {
  uint32_t Ident;
  String Nom;
  String Prenom;
  bool Actif;
  uint32_t Ville;
  uint32_t Parent;
};

class TNetXiPersonnesNetBaseEssai : public TNetXi {
  ORV_CLASSE(TNetXiPersonnesNetBaseEssai, TNetXi)
public:
  using TNetXi::TNetXi;
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override;
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool AModification) override;
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool AModification, int32_t ANumero) override;
  void EnregistrerCreation(uint32_t) override {}
  void EnregistrerModification(uint32_t) override {}
  void EnregistrerSuppression(const TNumerosArticles&) override {}
};

// The stored base of the test schema: its units are made when it gets a version. Being its own base
// control, it offers the control's after-write hook, which notes its calls in FCrochetsEcriture
// (true: written into a stream).
class TNetBaseEssai : public TNetBase, public ICrochetEcritureControleBase {
  ORV_CLASSE(TNetBaseEssai, TNetBase, ICrochetEcritureControleBase)
public:
  using TNetBase::TNetBase;
  void ApresEcritureBase(TNetBase&, bool AVersCible) override { FCrochetsEcriture.push_back(AVersCible); }
  void PreparerNetDonnees() override;
  std::unique_ptr<TNetBase> CreerJumelle() override;
  bool GererParametresUtilisateurs(bool) override { return FGererParametres; }
  void EcrireParametresUtilisateurs(Ref<IErreur>& AResultat, IFormatter& AFormateur) override;
  void LireParametresUtilisateurs(IFormatter& AFormateur, IProgression*) override {
    if (FLireParametres) FLireParametres(AFormateur);
  }
  int32_t ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde, TypeClasseNetFormatter AClasse,
                                  const TypeVersion& AVersion, TypeProduitKerbel AProduit, String& AErreur) override;

  // The persons' table has a unit ("PERSONNES") too; set before the units are made.
  bool FUnitePersonnes = false;
  // ControlerVersionFichier accepts readable files that are not newer (the base class refuses them).
  bool FAccepterFichiers = true;
  // The users' parameters: handled when FGererParametres; what writes and reads them (may be empty).
  bool FGererParametres = false;
  std::function<void(IFormatter&)> FEcrireParametres;
  std::function<void(IFormatter&)> FLireParametres;
  int32_t FPreparations = 0;
  std::vector<bool> FCrochetsEcriture;
};

// A base of tables, the application, the instanciator and the stored base, with the events heard.
class TEnvironnementNetBaseEssai {
public:
  // ASourceSecrets: the source of the formatter list instead of the test's secret factory (a
  // source that is no such factory gets the system's secret managers).
  explicit TEnvironnementNetBaseEssai(int32_t AOptions = 0, Ref<IInterface> ASourceSecrets = nullptr);
  ~TEnvironnementNetBaseEssai();

  // Gives the base the program's version (its units are made), its secret manager and a name.
  void Preparer();
  uint32_t AjouterVille(uint32_t AIdent, StringView ANom);
  std::vector<String> Villes() const;
  // The base file written as a block: the UInt32 size, then the file.
  TBytes ImageEnBloc();
  // Reads AOctets with LireBaseDepuisStream and AFlags.
  void LireFlux(const TBytes& AOctets, uint32_t AFlags);
  void SurEvenement(TNetBase& ANetBase, TypeEvenementNetBase AEvenement);

  std::unique_ptr<TBaseXiEssai> FBaseXi;
  Ref<TInformationApplicationNetBaseEssai> FInformation;
  Ref<TPersonnalisationNetBaseEssai> FInstanciateur;
  std::unique_ptr<TNetBaseEssai> FNetBase;
  std::vector<TypeEvenementNetBase> FEvenements;
};

}  // namespace orv::test
