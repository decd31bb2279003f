// The users base as a stored base with transactions: the 22 stored tables of the users base,
// created in a fixed order for the base's version, its notifications unit, the version of the users
// base this program writes (files are judged against it), and the writer products whose files it
// reads. The base also carries, outside the base file, the run states of its server tables.
//
// Used from the thread that owns the Xi base.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "database/base/ParametresBase.h"
#include "database/netbase/NetBaseTrans.h"
#include "database/transactions/NetDonneeNotification.h"
#include "users/stockage/NetXiUTI.h"

namespace orv {

class TBaseXiUTI;

// The stored tables in the order the base creates them (that of their data units in the file), with
// the average stored size handed to each unit.
struct TypeTableStockeeUTI {
  StringView ClasseXi;
  StringView ClasseStockee;
  int32_t TailleMoyenne;
};
inline constexpr int32_t cNombreTablesStockeesUTI = 22;
const std::array<TypeTableStockeeUTI, cNombreTablesStockeesUTI>& TablesStockeesUTI();

// The initial-article managers a base may install, in the order they are registered on the Xi base.
enum TypeGestionnaireInitialUTI : uint8_t {
  GIU_ServeursDonnees,
  GIU_ServeursSecondaires,
  GIU_Utilisateurs,
  GIU_Groupes,
  GIU_Affectations,
  GIU_PolitiquesSecurite,
};
inline constexpr int32_t cNombreGestionnairesInitiauxUTI = 6;

class TNetBaseUTI : public TNetBaseTrans {
  ORV_CLASSE(TNetBaseUTI, TNetBaseTrans)
public:
  static constexpr uint8_t cOuvertureLectureEcriture = 1;
  static constexpr uint8_t cOuvertureLectureSeulePartagee = 2;

  // As a stored base; then its own interlocutor (no endpoint) becomes the base's interlocutor.
  TNetBaseUTI(bool AAutoLiberation, uint8_t AGenreDistant, TBaseXi* ABaseXi, int32_t AOptions,
              Ref<IPersonnalisationNetBase> AInstanciateur, Ref<IInformationApplication> AInformation);
  void AfterConstruction() override;
  // Forgets its data units and closes its own interlocutor before the stored base goes.
  ~TNetBaseUTI() override;

  // The version 13 as current version, and the accepted writer products.
  void DefinirVersionEtProduit(TypeProduitKerbel AProduit, uint32_t AProduitsAcceptes);
  // AProduit is the accepted product, or below 32 with its bit set in the mask.
  bool EstProduitAccepte(uint8_t AProduit) const;

  const TypeVersion& VersionCourante() const { return FVersionCourante; }
  TypeProduitKerbel ProduitAccepte() const { return FProduitAccepte; }
  uint32_t ProduitsAcceptes() const { return FProduitsAcceptes; }
  uint8_t OptionsOuvertureFichier() const { return FOptionsOuvertureFichier; }
  void SetOptionsOuvertureFichier(uint8_t AOptions) { FOptionsOuvertureFichier = AOptions; }
  TBaseXiUTI* BaseXiUTI() const { return FBaseXiUTI; }

  const Ref<IGestionnaireLectureVersionUTI>& GestionnaireLectureVersion() const { return FGestionnaireLectureVersion; }
  void SetGestionnaireLectureVersion(Ref<IGestionnaireLectureVersionUTI> AGestionnaire) {
    FGestionnaireLectureVersion = std::move(AGestionnaire);
  }
  // Registered on the Xi base by the next preparation of the data units.
  void SetGestionnaireInitial(TypeGestionnaireInitialUTI AGenre, Ref<IGestionnaireArticlesInitiaux> AGestionnaire);
  const Ref<IGestionnaireArticlesInitiaux>& GestionnaireInitial(TypeGestionnaireInitialUTI AGenre) const {
    return FGestionnairesInitiaux.at(AGenre);
  }

  // The stored table of row ARang (1..22), nil when the base's version has none.
  TNetXiBaseUtilisateurs* NetTableUTI(int32_t ARang) const;
  TNetDonneeNotification* NetDonneeNotification() const { return FNotifications.get(); }

  // The run states of the data servers, then of the secondary servers, on one formatter.
  void EcrireEtatsServeurs(IFormatter& AFormateur);
  void LireEtatsServeurs(IFormatter& AFormateur);

  // ---- Overrides of the stored base
  // ABaseXi must be a TBaseXiUTI (or nil): EInvalidCast otherwise, and nothing is attached.
  void AttacherBaseXi(TBaseXi* ABaseXi) override;
  // Hands the file's version to the version-dependent handler when one is installed.
  void TraiterFinLecture(Ref<IErreur>& AResultat, IProgression* AProgression) override;
  // Below version 6: "La version de la base utilisateurs est trop ancienne.". Otherwise the stored
  // tables of the version, the notifications unit, the handler and the initial-article managers.
  void PreparerNetDonnees() override;
  void ReprendreIdentite(TNetBase& AAutre) override;
  // No objection (0) becomes 1; a refusal (-1) is passed on.
  int32_t ControlerVersionFichier(IListeNetFormatterClass& AListe, int32_t ACodeSonde, TypeClasseNetFormatter AClasse,
                                  const TypeVersion& AVersion, TypeProduitKerbel AProduit, String& AErreur) override;
  void GetVersionProgramme(TypeVersion& AVersion) override { AVersion = FVersionCourante; }
  // A users base of the same kind, products and version over the same base of tables, so that a
  // copy holds the users base's stored tables.
  std::unique_ptr<TNetBase> CreerJumelle() override;

private:
  TBaseXiUTI* FBaseXiUTI = nullptr;  // not owned
  TypeVersion FVersionCourante;
  Ref<IGestionnaireLectureVersionUTI> FGestionnaireLectureVersion;
  TypeProduitKerbel FProduitAccepte = PKB_NONASSIGNE;
  uint32_t FProduitsAcceptes = 0;
  std::array<Ref<IGestionnaireArticlesInitiaux>, cNombreGestionnairesInitiauxUTI> FGestionnairesInitiaux;
  // Row n at index n - 1; owned by the stored base.
  std::array<TNetXiBaseUtilisateurs*, cNombreTablesStockeesUTI> FNetTables{};
  uint8_t FOptionsOuvertureFichier = cOuvertureLectureEcriture;
  std::unique_ptr<TNetDonneeNotification> FNotifications;
  // The interlocutor made at construction, closed with the base.
  Ref<IInterlocuteur> FInterlocuteurPropre;
};

}  // namespace orv
