// The skeleton of a NetBase file: what the file holds, without loading any unit. Its two headers
// are kept as fields; the parameters section, each data section and the run of command sections
// become elements, each with its byte range in the file. An optional raw-data splitter, supplied by
// the caller, cuts each element's bytes into pieces with fingerprints.
//
//   std::unique_ptr<TSqueletteNetFichier> s = formateur.LireSquelette(nullptr);
//   s->GetNombreElements({GES_NetDonnee});                        // the data units
//   formateur.EcrireDepuisSquelette(*s, cible, {u"VILLES"}, {});   // the file without "VILLES"
//
// Reading takes its bounds from the formatter, which checks every section size against the bytes
// that remain.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/file/BaseFichier.h"
#include "foundation/object/KbSet.h"

namespace orv {

ORV_ENUMERATION(TypeGenreElementSquelette, uint8_t, GES_EnteteNetFichier, GES_EnteteNetBase, GES_ParametresBase,
                GES_NetDonnee, GES_Commandes);
using TypeGenresElementSquelette = KbSet<TypeGenreElementSquelette, GES_EnteteNetFichier, GES_Commandes>;

ORV_ENUMERATION(TypeModeDecoupage, uint8_t, MD_Statique, MD_FonctionInfosClient);

// One piece of an element's raw data.
struct TypeInfosDonneesBrute {
  int32_t Ordre = 0;
  int64_t Debut = 0;
  int64_t Taille = 0;
  uint32_t IdentDebut = 0;
  uint32_t IdentFin = 0;
  TBytes Empreinte;
};
using TableauInfosDonneesBrute = std::vector<TypeInfosDonneesBrute>;

struct TypeEmpreinte {
  TBytes Hash;
  uint32_t IdentDebut = 0;
  uint32_t IdentFin = 0;
};

// Cuts the bytes of a skeleton's elements into pieces; supplied by the caller.
class IDecoupeurDonneesBrutes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D1423AF5-8F23-4BE3-A396-CF9C674EF442}");
  virtual TypeModeDecoupage GetModeDecoupage(TypeGenreElementSquelette AGenre, StringView ANom) = 0;
  // The size of the fingerprints the splitter makes.
  virtual int32_t GetTailleEmpreinte() = 0;
  // The pieces of an element starting at ADebut in the file, whose bytes are AOctets.
  virtual TableauInfosDonneesBrute Decouper(TypeGenreElementSquelette AGenre, StringView ANom, int64_t ADebut,
                                            const TBytes& AOctets) = 0;
  // The pieces of an element of mode MD_FonctionInfosClient, handed back.
  virtual void RecevoirInfosDonneesBrutes(TypeGenreElementSquelette AGenre, StringView ANom,
                                          const TableauInfosDonneesBrute& AInfos) = 0;

protected:
  ~IDecoupeurDonneesBrutes() = default;
};

class TElementSquelette : public TObject {
  ORV_CLASSE(TElementSquelette, TObject)
public:
  // With a splitter, the element's bytes are read from AFlux (its position is restored) and cut.
  TElementSquelette(StringView ANom, TypeGenreElementSquelette AGenre, int64_t ADebut, int64_t ATaille, TStream* AFlux,
                    Ref<IDecoupeurDonneesBrutes> ADecoupeur);

  int64_t GetDebut() const { return FDebut; }
  int64_t GetTaille() const { return FTaille; }
  void SetTaille(int64_t AValeur) { FTaille = AValeur; }
  const String& GetNom() const { return FNom; }
  TypeGenreElementSquelette GetGenre() const { return FGenre; }
  const TableauInfosDonneesBrute& GetInfosDonneesBrute() const { return FInfosDonneesBrute; }
  TypeModeDecoupage GetModeDecoupage() const { return FModeDecoupage; }
  const Ref<IDecoupeurDonneesBrutes>& GetDecoupeurDonneesBrutes() const { return FDecoupeurDonneesBrutes; }

private:
  int64_t FDebut;
  int64_t FTaille;
  String FNom;
  TypeGenreElementSquelette FGenre;
  TableauInfosDonneesBrute FInfosDonneesBrute;
  TypeModeDecoupage FModeDecoupage = MD_Statique;
  Ref<IDecoupeurDonneesBrutes> FDecoupeurDonneesBrutes;
};

class TSqueletteNetFichier : public TObject {
  ORV_CLASSE(TSqueletteNetFichier, TObject)
public:
  TSqueletteNetFichier() = default;
  ~TSqueletteNetFichier() override;

  // The elements whose kind is in AGenres; every element for the empty set.
  int32_t GetNombreElements(const TypeGenresElementSquelette& AGenres) const;
  void AjouterElement(std::unique_ptr<TElementSquelette> AElement);
  // AIndice from 0 to the number of elements minus one (EListError beyond).
  TElementSquelette& GetElement(int32_t AIndice) const;
  int32_t NombreElements() const { return static_cast<int32_t>(FElementsSquelette.size()); }

  TypeEnteteNetFichier FEnteteNetFichier;
  bool FGestionEnteteNetBase = false;
  TypeProduitKerbel FProduitEcrivain = PKB_NONASSIGNE;
  TypeGenreApplicationKerbel FTypeLogicielEcrivain = GAI_Indefini;
  TypePaysDistribution FPaysDistribution = FRANCE;
  TypeVersion FVersionBase;
  TypeEnteteNetBase FEnteteNetBase;
  Ref<IGestionSecretChiffrementSymetrique> FGestionSecretChiffrement;
  int32_t FTailleEmpreinte = 0;

private:
  std::vector<std::unique_ptr<TElementSquelette>> FElementsSquelette;
};

// Fills a skeleton from the handlers the formatter calls while it reads a file. Owned (not
// auto-free).
class TConstructeurSquelette : public TObjetInterfacable, public IConstructeurSquelette {
  ORV_CLASSE(TConstructeurSquelette, TObjetInterfacable, IConstructeurSquelette)
public:
  // ASquelette is not owned; ADecoupeur may be nil.
  TConstructeurSquelette(TSqueletteNetFichier* ASquelette, Ref<IDecoupeurDonneesBrutes> ADecoupeur);

  // The position where the section about to be read begins.
  void SetPositionSignature(int64_t AValeur) { FPositionSignature = AValeur; }

  void GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier, bool AGestionEnteteNetBase,
                          const TypeEnteteNetBase& AEnteteNetBase,
                          const Ref<IGestionSecretChiffrementSymetrique>& AGestion, TypeProduitKerbel AProduit,
                          TypeGenreApplicationKerbel AGenre, TypePaysDistribution APays,
                          const TypeVersion& AVersion) override;
  void GererParametresBase(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete, uint32_t ATaille) override;
  void GererNetDonnee(IFormatter& AFormateur, StringView ANom, int64_t APositionEntete, int64_t ALongueurEntete,
                      uint32_t ATaille) override;
  void GererCommande(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete, uint32_t ATaille) override;

private:
  TSqueletteNetFichier* FSquelette;
  Ref<IDecoupeurDonneesBrutes> FDecoupeurDonneesBrutes;
  int64_t FPositionSignature = 0;
  TElementSquelette* FElementCommandes = nullptr;
};

}  // namespace orv
