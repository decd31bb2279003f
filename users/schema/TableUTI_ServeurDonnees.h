// The data servers of the users base: each is a planning served by a data server of the
// installation, with its publication parameters and its connection tokens. A single-server base
// has a reserved data server ("MonoServeur") that cannot be deleted.
#pragma once

#include <cstdint>

#include "platform/rtl/Guid.h"
#include "users/login/ParametresPublication.h"
#include "users/schema/GenreJeton.h"
#include "users/schema/XiCSType.h"

namespace orv {

ORV_ENUMERATION(TypeEtatServeur, uint8_t, ES_Arrete, ES_Lance, ES_EnService);

// The limit of each kind of token on a new data server.
inline constexpr int32_t cNbLimiteJetonsDefaut = 65535;

struct TypeServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  // Unique when not empty.
  String NomPublie;
  String FichierBase;
  TypeNbJetons NbJetonsReserves{};
  TypeNbJetons NbLimiteJetons{};
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = ES_Arrete;
  // The host that uses the data server.
  Guid UtilisePar{};
  bool Synchronise = false;
};
ORV_ENREGISTREMENT(TypeServeurDonnees, Ident, GUID, NomSysteme, NomPublie, FichierBase, NbJetonsReserves,
                   NbLimiteJetons, ParametresPublication, Etat, UtilisePar, Synchronise);

class TXiServeurDonnees_Base : public TXiClientServeur<TypeServeurDonnees> {
  ORV_CLASSE(TXiServeurDonnees_Base, TXiClientServeur<TypeServeurDonnees>)
public:
  TXiServeurDonnees_Base();

  // Whether a data server is in the published-name index, and with which uniqueness.
  virtual TypeModeIndexation ModeIndexNomPublie(const TypeServeurDonnees& AServeur);

  // Unique: the GUID; unique: the system name; by ModeIndexNomPublie: the published name.
  TIndexComparaison<TypeServeurDonnees>* FIndexGUID;
  TIndexComparaison<TypeServeurDonnees>* FIndexNomSysteme;
  TIndexComparaison<TypeServeurDonnees>* FIndexNomPublie;
};

// What a transaction level keeps of the data servers table besides the client-server state.
class TEtatTransactionXiServeurDonnees : public TEtatTransactionXiClientServeur {
public:
  uint32_t FServeurDonneesReserve = 0;
};

class TXiServeurDonnees : public TXiServeurDonnees_Base {
  ORV_CLASSE(TXiServeurDonnees, TXiServeurDonnees_Base)
public:
  // AServeurDonneesReserve: the base has a reserved data server (a single-server base).
  explicit TXiServeurDonnees(bool AServeurDonneesReserve = false);

  // --- Overrides ---
  // Unique for a non-empty published name; out of the index otherwise.
  TypeModeIndexation ModeIndexNomPublie(const TypeServeurDonnees& AServeur) override;
  // No reserved token, every limit 65535, Synchronise True.
  void InitialiserArticle(TypeServeurDonnees& AArticle) override;
  // Takes back the reserved data server when this table has one.
  void RecopierEtat(const TEtatTransactionXi& AEtat) override;
  std::unique_ptr<TEtatTransactionXi> SauverEtat() const override;
  // Also forgets the reserved data server.
  void Vider() override;
  // The inherited answer, and false for the reserved data server.
  bool SuppressionAutorisee(uint32_t ANumero) override;

  // False (and the default record) when absent.
  bool LireServeurDonnees(uint32_t ANumero, TypeServeurDonnees& AServeur) const;
  // 0 when none.
  uint32_t NumeroServeurDonneesDeGUID(StringView AGUID);
  uint32_t NumeroServeurDonneesReserve() const { return FServeurDonneesReserve; }
  void SetServeurDonneesReserve(uint32_t ANumero) { FServeurDonneesReserve = ANumero; }
  bool ServeurDonneesReserveApplicable() const { return FServeurDonneesReserveApplicable; }

private:
  bool FServeurDonneesReserveApplicable;
  uint32_t FServeurDonneesReserve = 0;
};

}  // namespace orv
