// What the user sessions manager records about the application behind a session: the running
// application for the application session; for a desktop client, its product, kind and version,
// a byte code (the login mode), its machine's name ("localhost" for this computer), whether it is
// identified (connected directly) and its 16-byte identifier (the gateway's).
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/Version.h"

namespace orv {

// Carries what is known of the application behind a session as small objects read through
// interfaces. One pair of types describes the running application and never changes after
// construction; the other describes a desktop client and adds its code, machine and identity. A
// client can be created before it is identified, and SetIdentifiant later completes it. Nothing is
// checked or computed here: getters return the stored values as they were given.
class IInformationsSessionApplicative : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{76A9EDBD-EE28-45B0-A161-A154380EED4D}");
  virtual TypeProduitKerbel GetProduit() = 0;
  virtual TypeGenreApplicationKerbel GetGenre() = 0;
  virtual TypeVersion GetVersion() = 0;

protected:
  // Protected, so that code holding the interface cannot delete the object through it.
  ~IInformationsSessionApplicative() = default;
};

// AAutoLiberation goes straight to the base class, which manages the object's lifetime; the three
// values have no setter.
class TInformationsSessionApplicative : public TObjetInterfacable, public IInformationsSessionApplicative {
  ORV_CLASSE(TInformationsSessionApplicative, TObjetInterfacable, IInformationsSessionApplicative)
public:
  TInformationsSessionApplicative(bool AAutoLiberation, TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre,
                                  const TypeVersion& AVersion)
      : TObjetInterfacable(AAutoLiberation), FProduit(AProduit), FGenre(AGenre), FVersion(AVersion) {}
  TypeProduitKerbel GetProduit() override { return FProduit; }
  TypeGenreApplicationKerbel GetGenre() override { return FGenre; }
  TypeVersion GetVersion() override { return FVersion; }

private:
  TypeProduitKerbel FProduit;
  TypeGenreApplicationKerbel FGenre;
  TypeVersion FVersion;
};

// Repeats the three getters of the application interface without deriving from it, so a reference
// to one does not convert implicitly to the other.
class IInformationsSessionClientExecutable : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A0C68666-248B-4A29-BFD0-222A243F4864}");
  virtual TypeProduitKerbel GetProduit() = 0;
  virtual TypeGenreApplicationKerbel GetGenre() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual uint8_t GetCodeClient() = 0;
  virtual String GetPoste() = 0;
  virtual bool EstIdentifie() = 0;
  virtual Guid GetIdentifiant() = 0;
  virtual void SetIdentifiant(const Guid& AIdentifiant) = 0;

protected:
  ~IInformationsSessionClientExecutable() = default;
};

// Only the identifier and its flag can change after construction.
class TInformationsSessionClientExecutable : public TObjetInterfacable, public IInformationsSessionClientExecutable {
  ORV_CLASSE(TInformationsSessionClientExecutable, TObjetInterfacable, IInformationsSessionClientExecutable)
public:
  // For a client not identified yet: the flag stays false and the identifier keeps its default
  // value.
  TInformationsSessionClientExecutable(bool AAutoLiberation, TypeProduitKerbel AProduit,
                                       TypeGenreApplicationKerbel AGenre, const TypeVersion& AVersion,
                                       uint8_t ACodeClient, StringView APoste)
      : TObjetInterfacable(AAutoLiberation),
        FProduit(AProduit),
        FGenre(AGenre),
        FVersion(AVersion),
        FCodeClient(ACodeClient),
        FPoste(APoste) {}
  // The flag is taken as given, not deduced from the identifier, so a client may carry an
  // identifier and still count as unidentified.
  TInformationsSessionClientExecutable(bool AAutoLiberation, TypeProduitKerbel AProduit,
                                       TypeGenreApplicationKerbel AGenre, const TypeVersion& AVersion,
                                       uint8_t ACodeClient, StringView APoste, bool AIdentifie,
                                       const Guid& AIdentifiant)
      : TInformationsSessionClientExecutable(AAutoLiberation, AProduit, AGenre, AVersion, ACodeClient, APoste) {
    // A delegating constructor cannot initialise members itself, hence these assignments, which
    // replace the defaults once the first constructor has run.
    FIdentifie = AIdentifie;
    FIdentifiant = AIdentifiant;
  }
  TypeProduitKerbel GetProduit() override { return FProduit; }
  TypeGenreApplicationKerbel GetGenre() override { return FGenre; }
  TypeVersion GetVersion() override { return FVersion; }
  uint8_t GetCodeClient() override { return FCodeClient; }
  String GetPoste() override { return FPoste; }
  bool EstIdentifie() override { return FIdentifie; }
  Guid GetIdentifiant() override { return FIdentifiant; }
  // Giving an identifier also marks the client as identified, whatever the value; no method here
  // sets the flag back to false.
  void SetIdentifiant(const Guid& AIdentifiant) override {
    FIdentifiant = AIdentifiant;
    FIdentifie = true;
  }

private:
  TypeProduitKerbel FProduit;
  TypeGenreApplicationKerbel FGenre;
  TypeVersion FVersion;
  uint8_t FCodeClient;
  String FPoste;
  bool FIdentifie = false;
  // Value-initialised so that it can be read before identification; EstIdentifie tells whether it
  // means anything.
  Guid FIdentifiant{};
};

}  // namespace orv
