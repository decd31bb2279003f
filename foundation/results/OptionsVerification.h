// The options handed to the verification of base articles: flags chosen by
// the caller and, optionally, named verification reports that the
// verification fills. Reports are serialisable objects (they travel with the
// answer of a server); the database engine derives its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/ObjetSerialisable.h"

namespace orv {

// A verification report. Built auto-free; held by references.
class TRapportVerification : public TObjetSerialisable {
  ORV_CLASSE(TRapportVerification, TObjetSerialisable)
public:
  explicit TRapportVerification(bool AAutoLiberation, StringView ANom = {})
      : TObjetSerialisable(AAutoLiberation), FNom(ANom) {}

  const String& Nom() const noexcept { return FNom; }

  // The report's clean-up step; nothing here.
  virtual void Nettoyer() {}

protected:
  String FNom;
};

using TableauRapportsVerification = std::vector<Ref<TRapportVerification>>;

// The flag set when reports were given; the others belong to the caller.
inline constexpr uint8_t kOptionVerificationAvecRapports = 8;

class IOptionsVerification : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C8F26E61-DC52-425F-AA31-07CA656ED478}");
  virtual uint8_t GetOptions() = 0;
  virtual bool GetMarque() = 0;
  virtual void SetMarque(bool AValeur) = 0;
  virtual TableauRapportsVerification GetRapports() = 0;
  // Nil when no reports were given; otherwise the report of that name, and
  // EListError ("Élément introuvable") for an unknown name.
  virtual TRapportVerification* RapportParNom(StringView ANom) = 0;
};

// Built auto-free, by CreerOptionsVerification.
class TImplOptionsVerification : public TObjetInterfacable, public IOptionsVerification {
  ORV_CLASSE(TImplOptionsVerification, TObjetInterfacable, IOptionsVerification)
public:
  // Two reports of the same name raise EListError ("Doublons non autorisés").
  TImplOptionsVerification(uint8_t AOptions, std::span<const Ref<TRapportVerification>> ARapports);

  uint8_t GetOptions() override { return FOptions; }
  bool GetMarque() override { return FMarque; }
  void SetMarque(bool AValeur) override { FMarque = AValeur; }
  TableauRapportsVerification GetRapports() override { return FRapports; }
  TRapportVerification* RapportParNom(StringView ANom) override;

private:
  uint8_t FOptions;
  bool FMarque = false;
  // Absent when there are no reports.
  std::unique_ptr<std::unordered_map<String, TRapportVerification*>> FRapportsParNom;
  TableauRapportsVerification FRapports;
};

// The options with the flags AOptions (plus kOptionVerificationAvecRapports
// when reports are given).
Ref<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions,
                                                   std::span<const Ref<TRapportVerification>> ARapports = {});

}  // namespace orv
