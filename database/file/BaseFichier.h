// What a NetBase file's formatter sees around it: the base it reads or writes (IBaseFichier), the
// file object it works for (IVueFichierNetBase), the maker of the secret managers found in headers
// (IFabriqueGestionSecretNetBase) and the builder of a file's skeleton (IConstructeurSquelette).
// The stored base, the file object and the skeleton implement them; tests give small fakes.
#pragma once

#include <cstdint>
#include <vector>

#include "database/base/CustomNetDonnee.h"
#include "database/base/InterfacesNetBase.h"
#include "database/file/EntetesNetBase.h"
#include "foundation/serialisation/Formateur.h"
#include "system/crypto/SecretChiffrementSymetrique.h"

namespace orv {

class IBaseFichier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{74C38C6B-0962-49BC-89A4-262908F34EE2}");
  // The base identifier kept in the header.
  virtual String GetNom() = 0;
  virtual void SetNom(StringView ANom) = 0;
  virtual uint32_t GetFlagsEntete() = 0;
  virtual void SetFlagsEntete(uint32_t AFlags) = 0;
  // The writing application (product, kind, country), the program version and the state bits.
  virtual Ref<IInfosNetBase> GetInfosNetBase() = 0;
  // The base is a client copy: written with the application kind GAI_Client and no identifier.
  virtual bool EstCopieClient() = 0;
  virtual Ref<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  virtual void SetGestionSecret(const Ref<IGestionSecretChiffrementSymetrique>& AGestion) = 0;
  virtual void SetProduitEcrivain(TypeProduitKerbel AProduit) = 0;
  virtual void SetPaysEcrivain(TypePaysDistribution APays) = 0;
  virtual void SetVersionFichier(const TypeVersion& AVersion) = 0;
  // Called after the identity was read when state bit 7 is set.
  virtual void PreparerOuverture() = 0;
  // Before a support copy is written as a client base: raises when it may not.
  virtual void ConfirmerRetrogradationBaseClient() = 0;
  // The units written, in writing order.
  virtual std::vector<TCustomNetDonnee*> NetDonneesEcriture() = 0;
  // The unit of that name, nil when none or when it is to be skipped.
  virtual TCustomNetDonnee* TrouverNetDonnee(StringView ANom) = 0;
  // The number of units registered in the base.
  virtual uint32_t NombreNetDonnees() = 0;

protected:
  ~IBaseFichier() = default;
};

// The file object a formatter reads or writes.
class IVueFichierNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F7311CCB-0DE6-44FB-86E5-49181B67426E}");
  virtual Ref<IBaseFichier> GetBaseFichier() = 0;
  // The stream of the open file (not owned by the formatter).
  virtual TStream* GetFluxOuvert() = 0;
  virtual void SetEncodageOuvert(const TEncoding* AEncodage) = 0;
  virtual String GetCheminComplet() = 0;
  virtual String GetNomFichier() = 0;
  // The content of the parameters section: written whole, read from exactly ATaille bytes.
  virtual void EcrireParametres(IFormatter& AFormateur) = 0;
  virtual void LireParametres(IFormatter& AFormateur, uint32_t ATaille) = 0;

protected:
  ~IVueFichierNetBase() = default;
};

// The secret manager of a header read, by sub-version: the built-in default (0 to 4), two byte
// arrays (5), the secret block (6: with the read-mode byte and the base's current manager).
// A formatter whose source implements it uses it; otherwise the system's managers are built,
// with the source as their asymmetric manager.
class IFabriqueGestionSecretNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{79E21158-D774-41C4-BCC3-17ED21B3A405}");
  virtual Ref<IGestionSecretChiffrementSymetrique> GestionSecretParDefaut() = 0;
  virtual Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisCles(const TBytes& ACle, const TBytes& AIV) = 0;
  virtual Ref<IGestionSecretChiffrementSymetrique> GestionSecretDepuisBloc(
      const TBytes& ABloc, uint8_t AModeLecture, const Ref<IGestionSecretChiffrementSymetrique>& AGestionActuelle) = 0;
  // A new secret, for a new base.
  virtual Ref<IGestionSecretChiffrementSymetrique> GestionSecretNouveau() = 0;

protected:
  ~IFabriqueGestionSecretNetBase() = default;
};

// Takes the pieces of a file instead of the base while a skeleton is read. The handlers of
// sections leave the stream at the end of the section.
class IConstructeurSquelette : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0412785F-0499-4692-91FC-CC280875844D}");
  virtual void GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier, bool AGestionEnteteNetBase,
                                  const TypeEnteteNetBase& AEnteteNetBase,
                                  const Ref<IGestionSecretChiffrementSymetrique>& AGestion, TypeProduitKerbel AProduit,
                                  TypeGenreApplicationKerbel AGenre, TypePaysDistribution APays,
                                  const TypeVersion& AVersion) = 0;
  virtual void GererParametresBase(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete,
                                   uint32_t ATaille) = 0;
  virtual void GererNetDonnee(IFormatter& AFormateur, StringView ANom, int64_t APositionEntete, int64_t ALongueurEntete,
                              uint32_t ATaille) = 0;
  virtual void GererCommande(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete, uint32_t ATaille) = 0;

protected:
  ~IConstructeurSquelette() = default;
};

}  // namespace orv
