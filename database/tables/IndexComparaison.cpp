#include "database/tables/IndexComparaison.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "database/tables/ParcoursXi.h"
#include "foundation/containers/MergeSort.h"
#include "foundation/properties/OptionsLibrairies.h"

namespace orv {

namespace {

constexpr int32_t cDegreIndex = 32;
constexpr int32_t cEssaisCleUnique = 5;
// The places a search of ascending values counts at once before it steps on.
constexpr std::ptrdiff_t cFenetre = 16;
constexpr StringView cSuffixeDoublon = u"_dupl";

using TFonctionMode = TypeModeIndexation (*)(const void*);

bool ModeEst(const TProcModeIndex_& AMode, TFonctionMode AFonction) {
  const TFonctionMode* fonction = AMode.target<TFonctionMode>();
  return fonction != nullptr && *fonction == AFonction;
}

int32_t ComparerModes(TypeModeIndexation AA, TypeModeIndexation AB) {
  return static_cast<int32_t>(static_cast<uint8_t>(AA)) - static_cast<int32_t>(static_cast<uint8_t>(AB));
}

}  // namespace

TProcModeIndex_ ConstruireFiltreChampBool(const TCustomXi* AXi, StringView AChamp, bool AUnique,
                                          std::unique_ptr<TFiltreChampBool>& AFiltre) {
  AFiltre.reset();
  if (AChamp.empty()) return AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
  const TypeModeIndexation mode = AUnique ? modeUnique : modeNonUnique;
  const bool inverse = AChamp.front() == u'!';
  const StringView nom = inverse ? AChamp.substr(1) : AChamp;
  const TInfoChamp* champ = AXi->GetInfosChamps().GetInfoChamp(nom);
  if (champ == nullptr || champ->GetTypeInfo() != TypeInfo<bool>()) {
    throw EExceptionErreurCreationIndex(String(RS_ChampFiltreIndexInconnu) + String(AChamp));
  }
  auto filtre = std::make_unique<TFiltreChampBool>();
  filtre->FOffset = champ->GetOffset();
  filtre->FVals[0] = inverse ? mode : modeNonIndexe;
  filtre->FVals[1] = inverse ? modeNonIndexe : mode;
  const TFiltreChampBool* objet = filtre.get();
  AFiltre = std::move(filtre);
  return TModeFiltreChampBool{objet};
}

// ---------------------------------------------------------------------------------------------

TIndexComparaison_::TListeTrieeParNumeros::TListeTrieeParNumeros(TIndexComparaison_* AIndex)
    : BTreeSet(cDegreIndex, NodeComparer::DeMethode<&TIndexComparaison_::ComparerNumeros>(*AIndex)), FIndex(AIndex) {}

TIndexComparaison_::TIndexComparaison_(TCustomXi* AXi, std::unique_ptr<TComparateurChamps> AComparateur,
                                       TProcModeIndex_ AModeIndex, std::unique_ptr<TObject> AObjetMode)
    : TIndexComparaison_(AXi, *AComparateur, std::move(AComparateur), std::move(AModeIndex), std::move(AObjetMode)) {}

// The comparer is read through AChamps while its owner moves into the index.
TIndexComparaison_::TIndexComparaison_(TCustomXi* AXi, const TComparateurChamps& AChamps,
                                       std::unique_ptr<TComparateurChamps>&& AComparateur, TProcModeIndex_ AModeIndex,
                                       std::unique_ptr<TObject> AObjetMode)
    : TIndexComparaison_(
          AXi, AChamps.GetChamps(),
          [c = &AChamps](const void* AA, const void* AB, int32_t ANiveau) {
            return c->ComparerArticles(AA, AB, ANiveau);
          },
          std::unique_ptr<TObject>(std::move(AComparateur)), std::move(AModeIndex), std::move(AObjetMode)) {
  // Keys that have an image keep it in the tree: most probes of a search are then decided there,
  // without reaching the articles.
  FCleParChamps =
      std::none_of(FChampsCle.begin(), FChampsCle.end(), [](const TInfoChamp* AChamp) { return AChamp == nullptr; });
  FFiltreHorsCle = FCleParChamps && FFiltreMode != nullptr && !CleTouchee(FFiltreMode->FOffset, 1);
  FPrefixe = AChamps.PrefixePremiereCle();
  if (FPrefixe)
    FTriee.ActiverPrefixes(NodePrefixer::DeMethode<&TIndexComparaison_::PrefixeNumero>(*this), FPrefixe.Mots());
}

TIndexComparaison_::TIndexComparaison_(TCustomXi* AXi, std::vector<TInfoChamp*> AChampsCle,
                                       TComparateurContenu_ AComparaison, std::unique_ptr<TObject> AComparateur,
                                       TProcModeIndex_ AModeIndex, std::unique_ptr<TObject> AObjetMode)
    : TIndexXi(AXi, std::move(AComparateur), std::move(AComparaison)),
      FTriee(this),
      FChampsCle(std::move(AChampsCle)),
      FModeIndex(std::move(AModeIndex)),
      FObjetMode(std::move(AObjetMode)),
      FEnAttente(AXi != nullptr ? AXi->GetNumeroBase() : 0) {
  for (const TInfoChamp* champ : FChampsCle) {
    if (champ != nullptr) FChampsLot.push_back({champ->GetOffset(), champ->GetTypeKind() == tkUString});
  }
  FModeDeclare =
      ModeEst(FModeIndex, &TAuxDeclIndex::DeclIndexUnique) || ModeEst(FModeIndex, &TAuxDeclIndex::DeclIndexNonUnique);
  if (const auto* filtre = FModeIndex.target<TModeFiltreChampBool>()) FFiltreMode = filtre->Filtre;
}

TIndexComparaison_::~TIndexComparaison_() = default;

TIndexComparaison_* TIndexComparaison_::Create(TCustomXi* AXi, std::unique_ptr<TComparateurChamps> AComparateur,
                                               TProcModeIndex_ AModeIndex, std::unique_ptr<TObject> AObjetMode) {
  return Installer<TIndexComparaison_>(AXi, std::move(AComparateur), std::move(AModeIndex), std::move(AObjetMode));
}

TIndexComparaison_* TIndexComparaison_::CreateSurMethode(TCustomXi* AXi, std::vector<TInfoChamp*> AChampsCle,
                                                         TComparateurContenu_ AComparaison,
                                                         std::unique_ptr<TObject> AComparateur,
                                                         TProcModeIndex_ AModeIndex,
                                                         std::unique_ptr<TObject> AObjetMode) {
  return Installer<TIndexComparaison_>(AXi, std::move(AChampsCle), std::move(AComparaison), std::move(AComparateur),
                                       std::move(AModeIndex), std::move(AObjetMode));
}

bool TIndexComparaison_::VerificationActive() { return OptionsLibrairies().xi.verifindexes; }

bool TIndexComparaison_::EstUnique() const { return ModeEst(FModeIndex, &TAuxDeclIndex::DeclIndexUnique); }

const void* TIndexComparaison_::Contenu(uint32_t ANumero) const { return GetXi()->ContenuSansControle(ANumero); }

int32_t TIndexComparaison_::ComparerNumeros(uint32_t AA, uint32_t AB) {
  if (AA == AB) return 0;
  const void* a = Contenu(AA);
  const void* b = Contenu(AB);
  const int32_t c = GetComparaison()(a, b, 0);
  if (c != 0) return c;
  const int32_t m = ComparerModes(FModeIndex(a), FModeIndex(b));
  if (m != 0) return m;
  return AA < AB ? -1 : 1;
}

void TIndexComparaison_::IndexerArticlesExistants() {
  for (uint32_t numero : GetXi()->Numeros()) {
    const TypeModeIndexation mode = FModeIndex(Contenu(numero));
    if (mode == modeUnique) {
      InsererNormalement(numero);
    } else if (mode == modeNonUnique) {
      FEnAttente.Add(numero);
    }
  }
  AppliquerMisesAJour();
}

void TIndexComparaison_::InsererNormalement(uint32_t ANumero) {
  const LeafNodeRef place = FTriee.FindNodeRef(ANumero);
  if (!place.found) FTriee.InsertAtRef(ANumero, place);
}

// ---------------------------------------------------------------------------------------------
// Pending insertions

void TIndexComparaison_::AppliquerMisesAJour() {
  const bool verifier = VerificationActive();
  if (verifier) VerifierOrdre();
  const int32_t nombre = FEnAttente.Count();
  if (nombre == 0) return;
  if (nombre == 1) {
    // Left pending when the comparison raises: the next read tries again.
    const uint32_t numero = FEnAttente.Premier();
    if (EstIndexe(Contenu(numero))) InsererNormalement(numero);
    FEnAttente.Clear();
  } else {
    std::vector<uint32_t> numeros;
    numeros.reserve(static_cast<std::size_t>(nombre));
    for (uint32_t numero : FEnAttente.GetItems()) {
      if (EstIndexe(Contenu(numero))) numeros.push_back(numero);
    }
    // The sort works on a copy: a comparison that raises leaves the pending set as it was.
    TMergeSort<uint32_t>::Sort(numeros, [this](uint32_t AA, uint32_t AB) { return ComparerNumeros(AA, AB); });
    FEnAttente.Clear();
    std::size_t i = 0;
    try {
      // While every insertion lands after the greatest element, the next one, which sorts after
      // it, goes there too.
      bool aLaFin = FTriee.Count() == 0;
      for (; i < numeros.size(); ++i) {
        LeafNodeRef place;
        if (aLaFin) {
          place = FTriee.FindLastRefForInsert();
        } else {
          place = FTriee.FindNodeRef(numeros[i]);
          if (place.found) continue;
          aLaFin = place.IsMaxElem();
        }
        FTriee.InsertAtRef(numeros[i], place);
      }
    } catch (...) {
      // What was not inserted waits again, so that the index still holds every article.
      for (; i < numeros.size(); ++i) FEnAttente.Add(numeros[i]);
      throw;
    }
  }
  if (verifier) VerifierOrdre();
}

void TIndexComparaison_::VerifierOrdre() {
  if (FTriee.Count() < 2) return;
  LeafNodeRef place = FTriee.FindNThElementNodeRef(1);
  uint32_t a = place.Value();
  // A prefix kept in the tree that is no longer its article's would misguide searches.
  const auto verifierPrefixe = [&] {
    if (FTriee.AvecPrefixes() && place.node->prefix(place.index) != PrefixeNumero(place.Value())) {
      throw Exception(String(RS_ErreurTri));
    }
  };
  verifierPrefixe();
  while (place.Next()) {
    verifierPrefixe();
    const uint32_t b = place.Value();
    const void* ca = Contenu(a);
    const void* cb = Contenu(b);
    const TypeModeIndexation ma = FModeIndex(ca);
    const TypeModeIndexation mb = FModeIndex(cb);
    const int32_t c = GetComparaison()(ca, cb, 0);
    if (c > 0) throw Exception(String(RS_ErreurTri));
    if (c == 0) {
      if (ma > mb) throw Exception(String(RS_ErreurTriMode));
      if (ma == mb && ma == modeUnique) throw Exception(String(RS_ErreurTriDoublon));
      if (ma == mb && !(a < b)) throw Exception(String(RS_ErreurTriNumeros));
    }
    a = b;
  }
}

// ---------------------------------------------------------------------------------------------
// Changes of the table

bool TIndexComparaison_::PlacePourUnique(const void* AContenu, LeafNodeRef& APlace) {
  const bool images = FPrefixe && PrefixesUtilisables();
  TypeRecherche recherche;
  if (images) {
    recherche = FPrefixe.Rechercher(AContenu, 0);
    if (!FPrefixe.Exacte) {
      bool decide = false;
      const bool place = PlacePourUniqueDansRun(AContenu, recherche, APlace, decide);
      if (decide) return place;
    }
  }
  bool doublon = false;
  const auto chercheur = [&](uint32_t ACle) -> int32_t {
    const void* contenu = Contenu(ACle);
    const int32_t c = GetComparaison()(contenu, AContenu, 0);
    if (c != 0) return c;
    const int32_t m = ComparerModes(FModeIndex(contenu), modeUnique);
    if (m != 0) return m;
    doublon = true;
    return 0;
  };
  APlace = Chercher(chercheur, images ? &recherche : nullptr);
  return !doublon;
}

// Where the places of the key's image are few, they are read a batch at a time rather than one
// wait per comparison of the descent: the new entry goes before the first one above it.
bool TIndexComparaison_::PlacePourUniqueDansRun(const void* AContenu, const TypeRecherche& ARecherche,
                                                LeafNodeRef& APlace, bool& ADecide) {
  const LeafNodeRef debut = PremierNonInferieur(ARecherche);
  LeafNodeRef courant = debut;
  courant.NextRealRef();
  ADecide = RunCourt(courant, ARecherche);
  if (!ADecide) return true;
  if (!Couvre(courant, ARecherche)) {
    APlace = debut;
    APlace.found = false;
    return true;
  }
  LeafNodeRef places[cLotArticles];
  const void* contenus[cLotArticles];
  LeafNodeRef derniere;
  for (;;) {
    const int32_t n = PrendreLot(courant, &ARecherche, 0, places, contenus);
    for (int32_t i = 0; i < n; ++i) {
      int32_t c = GetComparaison()(contenus[i], AContenu, 0);
      if (c == 0) {
        c = ComparerModes(FModeIndex(contenus[i]), modeUnique);
        if (c == 0) return false;
      }
      if (c > 0) {
        APlace = places[i];
        APlace.found = false;
        return true;
      }
    }
    if (n > 0) derniere = places[n - 1];
    if (n < cLotArticles) {
      // The whole run is below: the new entry follows its last place, in that place's leaf.
      APlace = derniere;
      ++APlace.index;
      APlace.found = false;
      return true;
    }
  }
}

bool TIndexComparaison_::AccepteAjout(uint32_t ANumero, const void* AContenu) {
  FModeCourant = FModeIndex(AContenu);
  if (FModeCourant != modeUnique) return true;
  AppliquerMisesAJour();
  LeafNodeRef place;
  if (!PlacePourUnique(AContenu, place)) return false;
  FPointInsertion.Position = place;
  FPointInsertion.Numero = ANumero;
  FPointInsertion.Version = FTriee.Version();
  return true;
}

void TIndexComparaison_::ApresAjout(uint32_t ANumero) {
  switch (FModeCourant) {
    case modeUnique:
      try {
        if (FPointInsertion.Numero == ANumero && FPointInsertion.Version == FTriee.Version()) {
          FTriee.InsertAtRef(ANumero, FPointInsertion.Position);
        } else {
          InsererNormalement(ANumero);
        }
      } catch (...) {
        // The article exists now: it waits for the next read rather than being lost to the index.
        FEnAttente.Add(ANumero);
        throw;
      }
      FPointInsertion = TypePlace{};
      if (VerificationActive()) VerifierOrdre();
      break;
    case modeNonUnique: FEnAttente.Add(ANumero); break;
    case modeNonIndexe: break;
  }
}

bool TIndexComparaison_::AccepteModification(uint32_t ANumero, const void* AContenuCourant,
                                             const void* ANouveauContenu) {
  FEtatModification = 0;
  FModeCourant = FModeIndex(ANouveauContenu);
  const TypeModeIndexation ancienMode = FModeIndex(AContenuCourant);
  if (FModeCourant == ancienMode &&
      (ancienMode == modeNonIndexe || GetComparaison()(AContenuCourant, ANouveauContenu, 0) == 0)) {
    return true;
  }
  return PreparerChangement(ANumero, ancienMode, ANouveauContenu);
}

bool TIndexComparaison_::CleTouchee(int32_t AOffset, int32_t ATaille) const {
  for (const TInfoChamp* champ : FChampsCle)
    if (champ->GetOffset() < AOffset + ATaille && AOffset < champ->GetOffset() + champ->GetSize()) return true;
  return false;
}

bool TIndexComparaison_::LitOctets(int32_t AOffset, int32_t ATaille) const {
  if (!FCleParChamps || CleTouchee(AOffset, ATaille)) return true;
  if (FModeDeclare) return false;
  return FFiltreMode == nullptr || (FFiltreMode->FOffset >= AOffset && FFiltreMode->FOffset < AOffset + ATaille);
}

// Decided from the bytes when the mode is declared or a Boolean filter's: the key changes when its
// written bytes do (a comparison that finds other bytes equal only costs a needless move).
bool TIndexComparaison_::AccepteModificationChamp(uint32_t ANumero, const void* AContenuCourant, int32_t AOffset,
                                                  int32_t ATaille, const void* AValeur) {
  if (FFiltreHorsCle && ATaille == 1 && AOffset == FFiltreMode->FOffset) {
    const TypeModeIndexation ancienMode = FFiltreMode->Filtrer(AContenuCourant);
    FEtatModification = 0;
    FModeCourant = FFiltreMode->FVals[*static_cast<const uint8_t*>(AValeur) != 0 ? 1 : 0];
    if (FModeCourant == ancienMode) return true;
    // Into or out of the pending articles: no place to find in the tree.
    if (FModeCourant != modeUnique &&
        (ancienMode == modeNonIndexe || (ancienMode == modeNonUnique && FEnAttente.Contains(ANumero)))) {
      FVersionRangs = FTriee.Version();
      FEtatModification = ancienMode == modeNonIndexe ? 2 : 1;
      return true;
    }
    return PreparerChangement(ANumero, ancienMode, AContenuCourant);
  }
  if (!FCleParChamps || (!FModeDeclare && FFiltreMode == nullptr))
    return TIndexXi::AccepteModificationChamp(ANumero, AContenuCourant, AOffset, ATaille, AValeur);
  const bool cleChangee =
      CleTouchee(AOffset, ATaille) && std::memcmp(static_cast<const std::byte*>(AContenuCourant) + AOffset, AValeur,
                                                  static_cast<std::size_t>(ATaille)) != 0;
  const TypeModeIndexation ancienMode =
      FFiltreMode != nullptr ? FFiltreMode->Filtrer(AContenuCourant) : FModeIndex(AContenuCourant);
  TypeModeIndexation nouveauMode = ancienMode;
  if (FFiltreMode != nullptr && FFiltreMode->FOffset >= AOffset && FFiltreMode->FOffset < AOffset + ATaille)
    nouveauMode = FFiltreMode->FVals[static_cast<const uint8_t*>(AValeur)[FFiltreMode->FOffset - AOffset] != 0 ? 1 : 0];
  // A unique key that changes is placed by the new record.
  if (cleChangee && nouveauMode == modeUnique)
    return TIndexXi::AccepteModificationChamp(ANumero, AContenuCourant, AOffset, ATaille, AValeur);
  FEtatModification = 0;
  FModeCourant = nouveauMode;
  if (nouveauMode == ancienMode && (ancienMode == modeNonIndexe || !cleChangee)) return true;
  // The key is the current one: the current record places the article as the new one would.
  return PreparerChangement(ANumero, ancienMode, AContenuCourant);
}

bool TIndexComparaison_::PreparerChangement(uint32_t ANumero, TypeModeIndexation AAncienMode,
                                            const void* ANouveauContenu) {
  // A unique-mode article needs the tree up to date for its duplicate check; bringing it up to date
  // first keeps the old entry's rank valid and the number out of the pending set.
  if (FModeCourant == modeUnique) AppliquerMisesAJour();
  uint8_t etat = 3;
  if (AAncienMode == modeNonIndexe) {
    etat = 2;
  } else if (AAncienMode == modeNonUnique && FEnAttente.Contains(ANumero)) {
    etat = 1;
  }
  if (etat == 3) {
    const LeafNodeRef ancienne = FTriee.FindNodeRef(ANumero);
    FAncienRang = ancienne.found ? FTriee.GetOrder(ancienne) : 0;
  }
  if (FModeCourant == modeUnique) {
    LeafNodeRef place;
    if (!PlacePourUnique(ANouveauContenu, place)) return false;
    FNouveauRang = FTriee.GetOrder(place);
    FApresDernier = place.IsMaxElem();
  }
  FVersionRangs = FTriee.Version();
  FEtatModification = etat;
  return true;
}

void TIndexComparaison_::SupprimerAuRang(uint32_t ANumero, int32_t ARang, int32_t AVersion) {
  if (AVersion == FTriee.Version() && ARang > 0) {
    const LeafNodeRef place = FTriee.FindNThElementNodeRef(ARang);
    if (place.Value() == ANumero) {
      FTriee.DeleteAtRef(place);
      return;
    }
  }
  SupprimerParParcours(ANumero);
}

bool TIndexComparaison_::SupprimerParParcours(uint32_t ANumero) {
  // Without comparing contents: the entry is found by a pass over the tree.
  LeafNodeRef place = FTriee.FindNThElementNodeRef(1);
  if (!place.found) return false;
  do {
    if (place.Value() == ANumero) {
      FTriee.DeleteAtRef(place);
      return true;
    }
  } while (place.Next());
  return false;
}

void TIndexComparaison_::ApresModification(uint32_t ANumero) {
  const uint8_t etat = FEtatModification;
  FEtatModification = 0;
  const bool rangsValides = FVersionRangs == FTriee.Version();
  switch (etat) {
    case 0: return;
    case 1:
      if (FModeCourant == modeNonUnique) return;
      FEnAttente.Remove(ANumero);
      break;
    case 3:
      if (FModeCourant == modeUnique && rangsValides) {
        int32_t rang = FNouveauRang;
        if (FAncienRang < rang) --rang;
        SupprimerAuRang(ANumero, FAncienRang, FVersionRangs);
        FTriee.InsertAtRef(ANumero, FTriee.FindNThRefForInsert(rang, FApresDernier && rang == FTriee.Count() + 1));
        return;
      }
      SupprimerAuRang(ANumero, FAncienRang, FVersionRangs);
      break;
    default: break;
  }
  switch (FModeCourant) {
    case modeUnique:
      if (rangsValides && etat != 3) {
        FTriee.InsertAtRef(ANumero, FTriee.FindNThRefForInsert(FNouveauRang, FApresDernier));
      } else {
        InsererNormalement(ANumero);
      }
      if (VerificationActive()) VerifierOrdre();
      break;
    case modeNonUnique: FEnAttente.Add(ANumero); break;
    case modeNonIndexe: break;
  }
}

void TIndexComparaison_::AvantSuppression(const TNumerosArticles& ANumeros) {
  for (uint32_t numero : ANumeros) {
    if (FEnAttente.Remove(numero)) continue;
    // A deletion needs no order: when the comparison raises, the entry is found without it, so that
    // the index never keeps the number of a deleted article.
    try {
      FTriee.Remove(numero);
    } catch (...) {
      SupprimerParParcours(numero);
    }
  }
}

void TIndexComparaison_::Vider() {
  FEnAttente.Clear();
  FTriee.Clear();
  ViderCacheRang();
}

std::unique_ptr<TObject> TIndexComparaison_::InitTrans() {
  FTriee.InitTrans();
  FEnAttente.InitTrans();
  return nullptr;
}

void TIndexComparaison_::Rollback(TObject*) {
  FEnAttente.Rollback();
  FTriee.Rollback();
}

void TIndexComparaison_::Commit(TObject*) {
  FTriee.Commit();
  FEnAttente.Commit();
}

// ---------------------------------------------------------------------------------------------
// Searches

LeafNodeRef TIndexComparaison_::PremierNonInferieur(const TypeRecherche& ARecherche) const {
  return FTriee.FindNodeRefImage(ARecherche.Image);
}

LeafNodeRef TIndexComparaison_::PremierEgal(const void* AClef, int32_t ANiveau, TypeRecherche& ARecherche,
                                            bool& AImages) {
  AppliquerMisesAJour();
  AImages = FPrefixe && PrefixesUtilisables();
  if (AImages) {
    ARecherche = FPrefixe.Rechercher(AClef, ANiveau);
    // The articles equal to the key have images that begin as its own, not below it: from the first
    // place not below the key's image, the first one of another beginning ends the search.
    LeafNodeRef place = PremierNonInferieur(ARecherche);
    place.NextRealRef();
    if (!Couvre(place, ARecherche)) return LeafNodeRef{};
    if (ARecherche.Prouvee) {
      place.found = true;
      return place;
    }
    bool decide = false;
    const LeafNodeRef trouvee = PremierEgalDansRun(AClef, ANiveau, ARecherche, place, decide);
    if (decide) return trouvee;
  }
  // Equal articles count as greater, so that the descent ends at the first one not below the key.
  const auto chercheur = [&](uint32_t ACle) -> int32_t {
    const int32_t c = GetComparaison()(Contenu(ACle), AClef, ANiveau);
    return c == 0 ? 1 : c;
  };
  LeafNodeRef place = Chercher(chercheur, AImages ? &ARecherche : nullptr);
  place.NextRealRef();
  while (place.IsValid()) {
    const int32_t c = GetComparaison()(Contenu(place.Value()), AClef, ANiveau);
    if (c == 0) {
      place.found = true;
      return place;
    }
    if (c > 0) break;
    if (!place.Next()) break;
  }
  return LeafNodeRef{};
}

int32_t TIndexComparaison_::PrendreLot(LeafNodeRef& APlace, const TypeRecherche* ARecherche, int32_t ANiveau,
                                       LeafNodeRef* APlaces, const void** AContenus) const {
  int32_t n = 0;
  while (n < cLotArticles && APlace.IsValid() && (ARecherche == nullptr || Couvre(APlace, *ARecherche))) {
    APlaces[n] = APlace;
    AContenus[n] = Contenu(APlace.Value());
    ++n;
    if (!APlace.Next()) break;
  }
  // The articles of a batch lie apart in memory: asked for together, they arrive together instead of
  // one wait per comparison.
  const std::size_t champs = ANiveau <= 0 ? FChampsLot.size() : std::min<std::size_t>(ANiveau, FChampsLot.size());
  for (int32_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < champs; ++j)
      __builtin_prefetch(static_cast<const uint8_t*>(AContenus[i]) + FChampsLot[j].Offset);
  }
  for (int32_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < champs; ++j) {
      if (FChampsLot[j].Texte)
        __builtin_prefetch(
            reinterpret_cast<const String*>(static_cast<const uint8_t*>(AContenus[i]) + FChampsLot[j].Offset)->data());
    }
  }
  return n;
}

bool TIndexComparaison_::RunCourt(LeafNodeRef APlace, const TypeRecherche& ARecherche) {
  for (int32_t vus = 0; Couvre(APlace, ARecherche); ++vus) {
    if (vus == cRunMax) return false;
    if (!APlace.Next()) break;
  }
  return true;
}

// The places whose image begins as the key's hold the articles that may equal it, in order: the
// first one not below the key is the lower bound.
LeafNodeRef TIndexComparaison_::PremierEgalDansRun(const void* AClef, int32_t ANiveau, const TypeRecherche& ARecherche,
                                                   LeafNodeRef APlace, bool& ADecide) {
  ADecide = RunCourt(APlace, ARecherche);
  if (!ADecide) return LeafNodeRef{};
  LeafNodeRef places[cLotArticles];
  const void* contenus[cLotArticles];
  for (;;) {
    const int32_t n = PrendreLot(APlace, &ARecherche, ANiveau, places, contenus);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t c = GetComparaison()(contenus[i], AClef, ANiveau);
      if (c == 0) {
        places[i].found = true;
        return places[i];
      }
      if (c > 0) return LeafNodeRef{};
    }
    // The run ended below the key.
    if (n < cLotArticles) return LeafNodeRef{};
  }
}

uint32_t TIndexComparaison_::ChercherArticle(const void* AClef, int32_t ANiveau) {
  TypeRecherche recherche;
  bool images;
  return PremierEgal(AClef, ANiveau, recherche, images).Value();
}

TNumerosArticles TIndexComparaison_::ChercherArticles(const void* AClef, int32_t ANiveau) {
  TNumerosArticles numeros;
  TypeRecherche recherche;
  bool images;
  LeafNodeRef place = PremierEgal(AClef, ANiveau, recherche, images);
  if (!place.found) return numeros;
  // The first one is equal; the others follow it while equal. Where the tree keeps images, a place
  // whose image begins otherwise ends the run without reading its article.
  numeros.push_back(place.Value());
  if (!place.Next()) return numeros;
  if (images && recherche.Prouvee) {
    // Those beginnings prove the keys equal.
    while (Couvre(place, recherche)) {
      numeros.push_back(place.Value());
      if (!place.Next()) break;
    }
    return numeros;
  }
  LeafNodeRef places[cLotArticles];
  const void* contenus[cLotArticles];
  for (;;) {
    const int32_t n = PrendreLot(place, images ? &recherche : nullptr, ANiveau, places, contenus);
    for (int32_t i = 0; i < n; ++i) {
      if (GetComparaison()(contenus[i], AClef, ANiveau) != 0) return numeros;
      numeros.push_back(places[i].Value());
    }
    if (n < cLotArticles) return numeros;
  }
}

TNumerosArticles TIndexComparaison_::ChercherArticlesDeValeurs(std::vector<uint32_t> AValeurs) {
  if (FChampsCle.size() != 1 || FChampsCle[0] == nullptr || FChampsCle[0]->GetTypeInfo() != TypeInfo<uint32_t>())
    throw EArgumentException(String(RS_TypeValeurCleIndex));
  TNumerosArticles numeros;
  if (AValeurs.empty()) return numeros;
  // Values saved from a set come strictly ascending already.
  if (std::adjacent_find(AValeurs.begin(), AValeurs.end(), std::greater_equal<>()) != AValeurs.end()) {
    std::sort(AValeurs.begin(), AValeurs.end());
    AValeurs.erase(std::unique(AValeurs.begin(), AValeurs.end()), AValeurs.end());
  }
  AppliquerMisesAJour();
  // The images the tree keeps beside the numbers: where one word of the value alone proves two
  // keys equal, a place holds a searched value exactly when its image is that value's.
  if (FPrefixe.Exacte && FPrefixe.Fonction != nullptr && FPrefixe.Champs.empty() && PrefixesUtilisables() &&
      FTriee.AvecPrefixes()) {
    std::vector<uint64_t> cibles;
    cibles.reserve(AValeurs.size());
    for (const uint32_t valeur : AValeurs) cibles.push_back(FPrefixe.Fonction(&valeur));
    if (std::adjacent_find(cibles.begin(), cibles.end(), std::greater_equal<>()) == cibles.end())
      return ChercherArticlesDImages(cibles);
  }
  // Otherwise a scratch record holds each value in turn, the other fields at their default.
  struct TClef {
    TCustomXi* Xi;
    void* Contenu;
    ~TClef() { Xi->RendreArticleTemporaire(Contenu, true); }
  } clef{GetXi(), GetXi()->PrendreArticleTemporaire(true)};
  const int32_t offset = FChampsCle[0]->GetOffset();
  for (const uint32_t valeur : AValeurs) {
    std::memcpy(static_cast<uint8_t*>(clef.Contenu) + offset, &valeur, sizeof valeur);
    const TNumerosArticles trouves = ChercherArticles(clef.Contenu, 0);
    numeros.insert(numeros.end(), trouves.begin(), trouves.end());
  }
  return numeros;
}

TNumerosArticles TIndexComparaison_::ChercherArticlesDImages(const std::vector<uint64_t>& ACibles) {
  TNumerosArticles numeros;
  // Searched values are mostly found, once or a few times.
  numeros.reserve(ACibles.size());
  // The values and the leaves both ascend: each value is looked for in the leaf where the one
  // before it ended, then in the next leaf, or by a descent when whole leaves lie
  // between.
  // The leaves lie apart in memory: the next one is asked for whole while this one is read, and
  // the header of the one after it.
  const auto annoncerSuivantes = [](const Node* AFeuille) {
    const Node* suivante = AFeuille->pRight;
    if (suivante == nullptr) return;
    const auto* images = reinterpret_cast<const char*>(suivante->prefixes);
    const auto* cles = reinterpret_cast<const char*>(suivante->keys());
    for (int32_t o = 0; o < suivante->keysCount * static_cast<int32_t>(sizeof(uint64_t)); o += 64)
      __builtin_prefetch(images + o);
    for (int32_t o = 0; o < suivante->keysCount * static_cast<int32_t>(sizeof(uint32_t)); o += 64)
      __builtin_prefetch(cles + o);
    if (suivante->pRight != nullptr) __builtin_prefetch(suivante->pRight);
  };
  LeafNodeRef place = FTriee.FindNodeRefImage(ImageCle(ACibles[0]));
  place.NextRealRef();
  const Node* feuille = place.node;
  int32_t j = place.index;
  annoncerSuivantes(feuille);
  for (const uint64_t cible : ACibles) {
    for (;;) {
      // Close values lie a few places apart: the next places counted first, farther ones by steps
      // that double, then by halves within the last step.
      const uint64_t* prefixes = feuille->prefixes;
      const uint64_t* fin = prefixes + feuille->keysCount;
      const uint64_t* p = prefixes + j;
      // The places are in order: those below the value among the next ones tell its place
      // without a branch per place.
      const auto dessous = [cible](const uint64_t* ADebut, std::ptrdiff_t ANombre) {
        std::ptrdiff_t n = 0;
        for (std::ptrdiff_t k = 0; k < ANombre; ++k) n += ADebut[k] < cible ? 1 : 0;
        return n;
      };
      if (p < fin && *p < cible) {
        if (fin - p <= cFenetre) {
          p += dessous(p, fin - p);
        } else if (const std::ptrdiff_t n = dessous(p, cFenetre); n < cFenetre) {
          p += n;
        } else {
          p += cFenetre - 1;
          std::ptrdiff_t pas = 1;
          while (pas < fin - p && p[pas] < cible) {
            p += pas;
            pas *= 2;
          }
          p = std::lower_bound(p + 1, p + std::min(pas, fin - p), cible);
        }
      }
      j = static_cast<int32_t>(p - prefixes);
      if (j < feuille->keysCount) break;
      const Node* suivante = feuille->pRight;
      if (suivante == nullptr) return numeros;
      if (suivante->keysCount > 0 && suivante->prefixes[suivante->keysCount - 1] < cible) {
        place = FTriee.FindNodeRefImage(ImageCle(cible));
        place.NextRealRef();
        feuille = place.node;
        j = place.index;
      } else {
        feuille = suivante;
        j = 0;
      }
      annoncerSuivantes(feuille);
    }
    // The places of the value, across leaves when its run goes on.
    while (feuille->prefixes[j] == cible) {
      numeros.push_back(feuille->keys()[j]);
      if (++j == feuille->keysCount) {
        if (feuille->pRight == nullptr) return numeros;
        feuille = feuille->pRight;
        j = 0;
        annoncerSuivantes(feuille);
        if (feuille->keysCount == 0) break;
      }
    }
  }
  return numeros;
}

std::vector<TArticleXi_*> TIndexComparaison_::ChercherObjetsArticles(const void* AClef, int32_t ANiveau) {
  std::vector<TArticleXi_*> articles;
  for (uint32_t numero : ChercherArticles(AClef, ANiveau))
    articles.push_back(GetXi()->GetArticle(numero, cModeArticleNil));
  return articles;
}

int32_t TIndexComparaison_::CompterArticles(const void* AClef, int32_t ANiveau) {
  return static_cast<int32_t>(ChercherArticles(AClef, ANiveau).size());
}

TNumerosArticles TIndexComparaison_::TrierNumeros(const TNumerosArticles& ANumeros, bool ASupprimerDoublons) {
  TNumerosArticles numeros;
  numeros.reserve(ANumeros.size());
  for (uint32_t numero : ANumeros) {
    if (GetXi()->ArticleExiste(numero) && EstIndexe(Contenu(numero))) numeros.push_back(numero);
  }
  TMergeSort<uint32_t>::Sort(numeros, [this](uint32_t AA, uint32_t AB) { return ComparerNumeros(AA, AB); });
  if (ASupprimerDoublons) numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
  return numeros;
}

bool TIndexComparaison_::RendreCleUnique(void* AContenu) {
  const TInfoChamp* champ = nullptr;
  for (const TInfoChamp* c : FChampsCle) {
    if (c != nullptr && c->GetTypeKind() == tkUString) {
      champ = c;
      break;
    }
  }
  if (champ == nullptr) return false;
  String& texte = *reinterpret_cast<String*>(static_cast<uint8_t*>(AContenu) + champ->GetOffset());
  for (int32_t essai = 0; essai < cEssaisCleUnique; ++essai) {
    const std::size_t point = texte.rfind(u'.');
    texte.insert(point == String::npos ? texte.size() : point, cSuffixeDoublon);
    if (ChercherArticle(AContenu, 0) == 0) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Ranks and walks

void TIndexComparaison_::Premier(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) {
  AppliquerMisesAJour();
  ARang = 1;
  APosition = FTriee.FindNThElementNodeRef(1);
  AVersion = FTriee.Version();
  ANumero = APosition.Value();
}

void TIndexComparaison_::Suivant(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) {
  AppliquerMisesAJour();
  const int32_t precedent = ARang;
  ++ARang;
  if (ARang > FTriee.Count() || ANumero == 0) {
    ANumero = 0;
    return;
  }
  const int32_t version = FTriee.Version();
  if (AVersion == version && APosition.IsValid()) {
    APosition.Next();
    ANumero = APosition.Value();
    return;
  }
  AVersion = version;
  LeafNodeRef place = FTriee.FindNThElementNodeRef(precedent);
  if (place.Value() != ANumero) {
    // The current article moved or left: the walk goes on after its new place, never before.
    const int32_t rang = GetXi()->ArticleExiste(ANumero) ? RangDuNumero(ANumero) : 0;
    if (rang <= precedent) {
      ANumero = 0;
      return;
    }
    ARang = rang + 1;
    place = FTriee.FindNThElementNodeRef(rang);
  }
  place.Next();
  APosition = place;
  ANumero = place.Value();
}

uint32_t TIndexComparaison_::NumeroDuRang(int32_t ARang) {
  AppliquerMisesAJour();
  // Walks by rank ask for one rank after the other: the next rank is the next key of the
  // place last found, not a new descent from the root.
  const int32_t version = FTriee.Version();
  if (FCacheRang.Numero != 0 && FCacheRang.Version == version) {
    if (FCacheRang.Rang == ARang) return FCacheRang.Numero;
    if (FCacheRang.Rang + 1 == ARang) {
      LeafNodeRef suivante = FCacheRang.Position;
      if (suivante.Next()) {
        FCacheRang.Position = suivante;
        FCacheRang.Numero = suivante.Value();
        FCacheRang.Rang = ARang;
        return FCacheRang.Numero;
      }
    }
  }
  if (ARang < 1 || ARang > FTriee.Count()) return 0;
  const LeafNodeRef place = FTriee.FindNThElementNodeRef(ARang);
  if (!place.IsValid()) return 0;
  FCacheRang.Position = place;
  FCacheRang.Numero = place.Value();
  FCacheRang.Rang = ARang;
  FCacheRang.Version = version;
  return FCacheRang.Numero;
}

int32_t TIndexComparaison_::RangDuNumero(uint32_t ANumero) {
  AppliquerMisesAJour();
  const int32_t version = FTriee.Version();
  if (FCacheRang.Numero != 0 && FCacheRang.Version == version) {
    if (FCacheRang.Numero == ANumero) return FCacheRang.Rang;
    LeafNodeRef suivante = FCacheRang.Position;
    if (suivante.Next() && suivante.Value() == ANumero) {
      FCacheRang.Position = suivante;
      FCacheRang.Numero = ANumero;
      return ++FCacheRang.Rang;
    }
  }
  if (GetXi()->ArticleExiste(ANumero)) {
    const LeafNodeRef place = FTriee.FindNodeRef(ANumero);
    if (place.found) {
      FCacheRang.Position = place;
      FCacheRang.Numero = ANumero;
      FCacheRang.Version = version;
      FCacheRang.Rang = FTriee.GetOrder(place);
      return FCacheRang.Rang;
    }
  }
  ViderCacheRang();
  return 0;
}

TNumerosArticles TIndexComparaison_::Numeros() {
  AppliquerMisesAJour();
  return FTriee.GetItems();
}

int32_t TIndexComparaison_::Nombre() {
  AppliquerMisesAJour();
  return FTriee.Count();
}

String TIndexComparaisonInterne_::ToString() const { return u"IndexReferencement : " + TIndexComparaison_::ToString(); }

}  // namespace orv
