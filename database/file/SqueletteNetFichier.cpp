/*
 * Records where each section of a base file lies, and rebuilds a file from those ranges without
 * decoding the sections. LireSquelette runs the formatter's reading loop with a
 * TConstructeurSquelette as handler: header values are copied into the skeleton, each data section
 * becomes an element, and the command sections share a single one. The builder relies on
 * SetPositionSignature being called before each section is read. EcrireDepuisSquelette writes the
 * headers from the stored values and copies the elements' bytes from the formatter's stream, which
 * must hold the file the skeleton was read from.
 */
#include "database/file/SqueletteNetFichier.h"

#include <algorithm>
#include <set>

#include "database/base/ExceptionsNet.h"
#include "database/file/Chaines_FichierNetBase.h"
#include "database/file/NetFormatter.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The parameters and command elements get these fixed names, whereas a data element takes the name
// passed to GererNetDonnee. A data unit could bear the same name, so code that looks for a section
// must test its kind as well.
inline constexpr StringView kNomElementParametresSquelette = u"PARAMETRES";
inline constexpr StringView kNomElementCommandesSquelette = u"COMMANDES";
// The size of the chunks copied when a file is written from a skeleton.
inline constexpr int64_t kTailleMorceauCopieSquelette = 1 << 20;

// Shared by the read and the write side of the copy loop, so the error raised does not tell which
// of the two came up short.
[[noreturn]] void RefuserCopieSquelette() {
  throw EExceptionEcritureFichier(Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, RS_TailleEcriteNonValide))));
}

// An empty set means no filter, so every kind is kept; it does not mean that nothing is kept.
bool GenreRetenuSquelette(const TypeGenresElementSquelette& AGenres, TypeGenreElementSquelette AGenre) {
  return AGenres.EstVide() || AGenres.Contient(AGenre);
}

}  // namespace

// ---- TElementSquelette

TElementSquelette::TElementSquelette(StringView ANom, TypeGenreElementSquelette AGenre, int64_t ADebut, int64_t ATaille,
                                     TStream* AFlux, Ref<IDecoupeurDonneesBrutes> ADecoupeur)
    : FDebut(ADebut), FTaille(ATaille), FNom(ANom), FGenre(AGenre), FDecoupeurDonneesBrutes(std::move(ADecoupeur)) {
  // Without a splitter or a stream the element is only a named range: it has no pieces and its
  // mode stays MD_Statique.
  if (!FDecoupeurDonneesBrutes || AFlux == nullptr) return;
  // The range was checked by the reader against the file's size.
  TBytes octets(static_cast<size_t>(std::max<int64_t>(FTaille, 0)));
  // The builder's handlers skip the payload with a seek relative to the current position, so the
  // stream must be back where it was once the bytes have been read.
  const int64_t position = AFlux->Position();
  AFlux->Seek(FDebut, soBeginning);
  AFlux->ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  AFlux->Seek(position, soBeginning);
  FModeDecoupage = FDecoupeurDonneesBrutes->GetModeDecoupage(FGenre, FNom);
  FInfosDonneesBrute = FDecoupeurDonneesBrutes->Decouper(FGenre, FNom, FDebut, octets);
  // In the other mode the pieces stay in the element and the splitter is not called again.
  if (FModeDecoupage == MD_FonctionInfosClient)
    FDecoupeurDonneesBrutes->RecevoirInfosDonneesBrutes(FGenre, FNom, FInfosDonneesBrute);
}

// ---- TSqueletteNetFichier

TSqueletteNetFichier::~TSqueletteNetFichier() = default;

int32_t TSqueletteNetFichier::GetNombreElements(const TypeGenresElementSquelette& AGenres) const {
  return static_cast<int32_t>(std::count_if(FElementsSquelette.begin(), FElementsSquelette.end(),
                                            [&](const std::unique_ptr<TElementSquelette>& AElement) {
                                              return GenreRetenuSquelette(AGenres, AElement->GetGenre());
                                            }));
}

// The skeleton takes ownership. The order of addition is also the order in which
// EcrireDepuisSquelette copies the sections.
void TSqueletteNetFichier::AjouterElement(std::unique_ptr<TElementSquelette> AElement) {
  FElementsSquelette.push_back(std::move(AElement));
}

// The element belongs to the skeleton. It is held by pointer, so the reference stays valid when
// later additions make the vector grow.
TElementSquelette& TSqueletteNetFichier::GetElement(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= NombreElements()) throw EListError(Format(SListIndexError, {AIndice}));
  return *FElementsSquelette[static_cast<size_t>(AIndice)];
}

// ---- TConstructeurSquelette

TConstructeurSquelette::TConstructeurSquelette(TSqueletteNetFichier* ASquelette,
                                               Ref<IDecoupeurDonneesBrutes> ADecoupeur)
    : TObjetInterfacable(false), FSquelette(ASquelette), FDecoupeurDonneesBrutes(std::move(ADecoupeur)) {}

void TConstructeurSquelette::GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier, bool AGestionEnteteNetBase,
                                                const TypeEnteteNetBase& AEnteteNetBase,
                                                const Ref<IGestionSecretChiffrementSymetrique>& AGestion,
                                                TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenre,
                                                TypePaysDistribution APays, const TypeVersion& AVersion) {
  FSquelette->FEnteteNetFichier = AEnteteFichier;
  FSquelette->FGestionEnteteNetBase = AGestionEnteteNetBase;
  FSquelette->FEnteteNetBase = AEnteteNetBase;
  FSquelette->FProduitEcrivain = AProduit;
  FSquelette->FTypeLogicielEcrivain = AGenre;
  FSquelette->FPaysDistribution = APays;
  FSquelette->FVersionBase = AVersion;
  // The manager itself is kept, not a block of bytes, because EcrireDepuisSquelette asks it for a
  // block when the file is written.
  FSquelette->FGestionSecretChiffrement = AGestion;
}

// The range covers the section's header and its payload. With ADebut 100, a header of 12 and a
// payload of 500, the element starts at 100 and its size is 512.
void TConstructeurSquelette::GererParametresBase(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete,
                                                 uint32_t ATaille) {
  TStream* flux = AFormateur.GetFlux();
  FSquelette->AjouterElement(CreerPossede<TElementSquelette>(kNomElementParametresSquelette, GES_ParametresBase, ADebut,
                                                             ALongueurEntete + ATaille, flux, FDecoupeurDonneesBrutes));
  // The element's constructor left the stream at the payload, so this relative seek lands just
  // after the section, where reading goes on.
  flux->Seek(ATaille, soCurrent);
}

// The range starts at FPositionSignature and not at the header, so the bytes that precede the
// header go with the unit. With the signature at 1000, the header at 1004, a header length of 20
// and a payload of 300, fin is 1324 and the size is 324.
void TConstructeurSquelette::GererNetDonnee(IFormatter& AFormateur, StringView ANom, int64_t APositionEntete,
                                            int64_t ALongueurEntete, uint32_t ATaille) {
  TStream* flux = AFormateur.GetFlux();
  const int64_t fin = APositionEntete + ALongueurEntete + ATaille;
  FSquelette->AjouterElement(CreerPossede<TElementSquelette>(ANom, GES_NetDonnee, FPositionSignature,
                                                             fin - FPositionSignature, flux, FDecoupeurDonneesBrutes));
  flux->Seek(ATaille, soCurrent);
}

// The first command section creates the element and the following ones only stretch it. If the
// first starts at 2000 and ends at 2150, the size is 150; when the next one ends at 2400, it
// becomes 400. The element is given no splitter, as its final size is not known when it is
// created, so it holds no pieces.
void TConstructeurSquelette::GererCommande(IFormatter& AFormateur, int64_t ADebut, int64_t ALongueurEntete,
                                           uint32_t ATaille) {
  TStream* flux = AFormateur.GetFlux();
  const int64_t fin = ADebut + ALongueurEntete + ATaille;
  if (FElementCommandes == nullptr) {
    auto element = CreerPossede<TElementSquelette>(kNomElementCommandesSquelette, GES_Commandes, FPositionSignature,
                                                   fin - FPositionSignature, flux, nullptr);
    // A plain pointer is enough here: the skeleton owns the element, and moving the unique_ptr
    // does not move the object.
    FElementCommandes = element.get();
    FSquelette->AjouterElement(std::move(element));
  } else {
    FElementCommandes->SetTaille(fin - FElementCommandes->GetDebut());
  }
  flux->Seek(ATaille, soCurrent);
}

// ---- TNetDatabaseFormatter: skeletons

std::unique_ptr<TSqueletteNetFichier> TNetDatabaseFormatter::LireSquelette(
    const Ref<IDecoupeurDonneesBrutes>& ADecoupeur) {
  TStream* flux = GetFlux();
  const int64_t position = flux->Position();
  auto squelette = CreerPossede<TSqueletteNetFichier>();
  auto constructeur = CreerPossede<TConstructeurSquelette>(squelette.get(), ADecoupeur);
  if (ADecoupeur) squelette->FTailleEmpreinte = ADecoupeur->GetTailleEmpreinte();
  flux->Seek(0, soBeginning);
  LireEntete(0, constructeur.get(), false);
  // The first section begins where the header reading stopped. The position is set again after
  // each section, since the handlers compute their ranges from it.
  constructeur->SetPositionSignature(flux->Position());
  TCustomNetDonnee* donnee = nullptr;
  while (DonneeSuivante()) {
    LireNetDonnee(donnee, constructeur.get());
    constructeur->SetPositionSignature(flux->Position());
  }
  Ref<IInterface> liste;
  while (CommandesSuivantes()) {
    LireCommandes(liste, constructeur.get());
    constructeur->SetPositionSignature(flux->Position());
  }
  flux->Seek(position, soBeginning);
  return squelette;
}

// An excluded name removes a data unit only, and AGenres filters the two headers as well as the
// elements. The target is written from its current position, and the source's position is put back
// at the end.
void TNetDatabaseFormatter::EcrireDepuisSquelette(const TSqueletteNetFichier& ASquelette, IFormatter& ACible,
                                                  const std::vector<String>& ANomsExclus,
                                                  const TypeGenresElementSquelette& AGenres) {
  TStream* source = GetFlux();
  TStream* cible = ACible.GetFlux();
  const int64_t position = source->Position();
  const std::set<String> exclus(ANomsExclus.begin(), ANomsExclus.end());
  // The kind is tested first, so excluding "COMMANDES" drops a unit of that name but leaves the
  // command sections in place.
  auto estExclu = [&](const TElementSquelette& AElement) {
    return AElement.GetGenre() == GES_NetDonnee && exclus.contains(AElement.GetNom());
  };

  if (GenreRetenuSquelette(AGenres, GES_EnteteNetFichier)) {
    ACible.WriteWord(ASquelette.FEnteteNetFichier.Signature);
    ACible.WriteByte(ASquelette.FEnteteNetFichier.VersionFichier);
    ACible.WriteByte(ASquelette.FEnteteNetFichier.SousVersionFichier);
    ACible.WriteLongWord(ASquelette.FProduitEcrivain);
    ACible.WriteLongWord(ASquelette.FTypeLogicielEcrivain);
    ACible.WriteLongWord(ASquelette.FPaysDistribution);
    // The skeleton is const, so the version is serialised from a copy.
    TypeVersion version = ASquelette.FVersionBase;
    version.Serialiser(ACible);
  }

  if (GenreRetenuSquelette(AGenres, GES_EnteteNetBase) && ASquelette.FGestionEnteteNetBase) {
    // Only the excluded names that are units of the skeleton lower the count: a name matching no
    // unit would announce fewer units than the file holds, and the file would not read.
    TypeEnteteNetBase entete = ASquelette.FEnteteNetBase;
    uint32_t nombre = 0;
    for (int32_t i = 0; i < ASquelette.NombreElements(); ++i) {
      const TElementSquelette& element = ASquelette.GetElement(i);
      if (element.GetGenre() == GES_NetDonnee && !estExclu(element)) ++nombre;
    }
    // For units A, B and C with the exclusions B and X, the count is 2: X matches nothing and
    // takes nothing off.
    entete.NombreNetDonnees = nombre;
    const auto octets = entete.EnOctets();
    ACible.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
    ACible.WriteBuffer(kCanarySecret.data(), static_cast<int64_t>(kCanarySecret.size()));
    TBytes bloc;
    // The block comes from the skeleton's manager and is not copied from the source file. Without
    // a manager WriteBytes is still called, with an empty block.
    if (ASquelette.FGestionSecretChiffrement)
      bloc = ASquelette.FGestionSecretChiffrement->EcrireBloc(0.0, SCC_CertificatActuel, 0);
    ACible.WriteBytes(bloc);
  }

  TBytes morceau;
  for (int32_t i = 0; i < ASquelette.NombreElements(); ++i) {
    const TElementSquelette& element = ASquelette.GetElement(i);
    if (!AGenres.EstVide() && !AGenres.Contient(element.GetGenre())) continue;
    if (estExclu(element)) continue;
    source->Seek(element.GetDebut(), soBeginning);
    // The buffer never exceeds one chunk, whatever the size of the section. An element of
    // 2,621,440 bytes is copied as two chunks of 1,048,576 and one of 524,288.
    morceau.resize(static_cast<size_t>(std::min(element.GetTaille(), kTailleMorceauCopieSquelette)));
    for (int64_t reste = element.GetTaille(); reste > 0;) {
      const int64_t taille = std::min(reste, kTailleMorceauCopieSquelette);
      // A short read means the source no longer matches the recorded range. Stopping here keeps a
      // truncated section from being followed by others as if it were complete.
      if (source->Read(morceau.data(), taille) != taille) RefuserCopieSquelette();
      if (cible->Write(morceau.data(), taille) != taille) RefuserCopieSquelette();
      reste -= taille;
    }
  }
  source->Seek(position, soBeginning);
}

}  // namespace orv
