// The family choices of the users screens of a data server, kept with the users list's display
// settings: the family the list groups its users by, the family its family column shows, and
// whether the grouping is on. They are kept by family ident, so that they survive a reload of the
// users base; the screens see them as family numbers of the loaded base. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"

namespace orv {

class TXiFamilleBU;

class IGestionParamsAffListeUtilisateurs : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C4A7E2D9-5B13-4F60-8E2A-93D1B6F07A45}");
  // The number in the loaded base of the grouping family; 0 when it is not there.
  virtual uint32_t GetNumeroFamilleCumul() = 0;
  // Keeps the ident of the family ANumero (0 when there is none) and answers it.
  virtual int32_t SetNumeroFamilleCumul(uint32_t ANumero) = 0;
  // The same for the family the family column shows.
  virtual uint32_t GetNumeroFamilleCourante() = 0;
  virtual int32_t SetNumeroFamilleCourante(uint32_t ANumero) = 0;
  virtual bool GetFamilleAvecCumul() = 0;
  virtual void SetFamilleAvecCumul(bool AValeur) = 0;

protected:
  ~IGestionParamsAffListeUtilisateurs() = default;
};

// Owned by the display settings (not auto-free).
class TParametresListeUtilisateurs : public TObjetInterfacable, public IGestionParamsAffListeUtilisateurs {
  ORV_CLASSE(TParametresListeUtilisateurs, TObjetInterfacable, IGestionParamsAffListeUtilisateurs)
public:
  explicit TParametresListeUtilisateurs(const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs);

  // Without a loaded users base the numbers are 0 and a number given keeps the idents as they are.
  uint32_t GetNumeroFamilleCumul() override;
  int32_t SetNumeroFamilleCumul(uint32_t ANumero) override;
  uint32_t GetNumeroFamilleCourante() override;
  int32_t SetNumeroFamilleCourante(uint32_t ANumero) override;
  bool GetFamilleAvecCumul() override { return FFamilleAvecCumul; }
  void SetFamilleAvecCumul(bool AValeur) override { FFamilleAvecCumul = AValeur; }

  // The idents as they are stored.
  int32_t IdentFamilleUtiCumul() const { return FIdentFamilleUtiCumul; }
  void SetIdentFamilleUtiCumul(int32_t AIdent) { FIdentFamilleUtiCumul = AIdent; }
  int32_t IdentFamilleUtiCourante() const { return FIdentFamilleUtiCourante; }
  void SetIdentFamilleUtiCourante(int32_t AIdent) { FIdentFamilleUtiCourante = AIdent; }

  // The families table of the loaded users base; nil when no base is loaded.
  static TXiFamilleBU* FamillesChargees(IGestionBaseUtilisateurs* AGestionBaseUtilisateurs);

private:
  uint32_t NumeroDeFamille(int32_t AIdent);
  void IdentDeFamille(uint32_t ANumero, int32_t& AIdent);

  // Fields, in order.
  Ref<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  int32_t FIdentFamilleUtiCumul = 0;
  int32_t FIdentFamilleUtiCourante = 0;
  bool FFamilleAvecCumul = false;
};

}  // namespace orv
