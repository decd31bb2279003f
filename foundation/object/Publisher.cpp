/*
 * Keeps a trie of path segments whose nodes hold callbacks, a deactivation count and child nodes.
 * A notification walks down from the root as far as registered segments match, gives up at a
 * deactivated node, then runs the callbacks from the node reached back up to the root. Subscribing
 * or changing an activation creates the nodes needed, and emptied nodes are removed again.
 * FNotificationsEnCours holds that removal back while callbacks run, so the node pointers being
 * walked stay valid.
 */
#include "foundation/object/Publisher.h"

#include <algorithm>

namespace orv {

// --- TNoeudEvenement ---

TNoeudEvenement::TNoeudEvenement(TNoeudEvenement* AParent, StringView AContenu)
    : FContenu(AContenu),
      FParent(AParent),
      FNiveau(AParent ? AParent->FNiveau + 1 : 0),
      FHashContenu(HashSegment(AContenu)) {}

// Packs the length into the top byte and the last three characters below it: "abc" gives
// 0x03616263. Different segments can share a hash, so Suffixe compares the text as well.
int32_t TNoeudEvenement::HashSegment(StringView ASegment) {
  // 32-bit arithmetic that wraps, as the length may exceed 255.
  const size_t n = ASegment.size();
  uint32_t h = static_cast<uint32_t>(n) << 24;
  if (n >= 1) h += ASegment[n - 1];
  if (n >= 2) h += static_cast<uint32_t>(ASegment[n - 2]) << 8;
  if (n >= 3) h += static_cast<uint32_t>(ASegment[n - 3]) << 16;
  return static_cast<int32_t>(h);
}

TNoeudEvenement* TNoeudEvenement::Suffixe(StringView ASegment) const {
  const int32_t hash = HashSegment(ASegment);
  for (const auto& s : FSuffixes)
    if (s->FHashContenu == hash && s->FContenu == ASegment) return s.get();
  return nullptr;
}

bool TNoeudEvenement::EstVide() const {
  return FNbDesactivations == 0 && FCallbacks.empty() && FCallbacksUneFois.empty() && FSuffixes.empty();
}

void TNoeudEvenement::AppliquerCallbacks(TPublisher& ASender, CheminEvenement AEvenement, void* AArg) {
  // Callbacks get only what lies below their node: at level 2 of a four-segment path, the last two
  // segments.
  const size_t niveau = std::min(static_cast<size_t>(FNiveau), AEvenement.size());
  CheminEvenement queue = AEvenement.subspan(niveau);
  // Copies: a callback may subscribe or unsubscribe while the others run.
  std::vector<Callback> permanents = FCallbacks;
  // A callback unsubscribed during this loop still runs; the shared pointer in the copy keeps it
  // alive until then.
  for (const auto& c : permanents) (*c.Appel)(ASender, queue, AArg);
  std::vector<Callback> uneFois = FCallbacksUneFois;
  for (const auto& c : uneFois) (*c.Appel)(ASender, queue, AArg);
  FCallbacksUneFois.clear();
}

// --- TPublisher ---

TPublisher::TPublisher() : FRacine(std::make_unique<TNoeudEvenement>(nullptr, StringView())) {}

TPublisher::~TPublisher() = default;

TNoeudEvenement* TPublisher::Descendre(CheminEvenement AEvenement, bool AAvecDesactivations) const {
  TNoeudEvenement* noeud = FRacine.get();
  for (;;) {
    // Tested before the level, so a count on the event's own node blocks it too.
    if (AAvecDesactivations && noeud->FNbDesactivations > 0) return nullptr;
    if (static_cast<size_t>(noeud->FNiveau) == AEvenement.size()) return noeud;
    TNoeudEvenement* suivant = noeud->Suffixe(AEvenement[noeud->FNiveau]);
    if (!suivant) return noeud;  // deepest registered prefix
    noeud = suivant;
  }
}

// Adds the segments missing below the deepest registered prefix: with only A known, A/B/C adds B,
// then C. The node returned may be empty, so the caller must fill it or pass it to Cleanup.
TNoeudEvenement* TPublisher::Creer(CheminEvenement AEvenement) {
  TNoeudEvenement* noeud = Descendre(AEvenement, false);
  while (static_cast<size_t>(noeud->FNiveau) < AEvenement.size()) {
    noeud->FSuffixes.push_back(std::make_unique<TNoeudEvenement>(noeud, AEvenement[noeud->FNiveau]));
    noeud = noeud->FSuffixes.back().get();
  }
  return noeud;
}

void TPublisher::Notifier(CheminEvenement AEvenement, void* AArg) {
  TNoeudEvenement* trouve = Descendre(AEvenement, true);
  if (!trouve) return;  // a prefix of the path is deactivated
  // The nodes are listed before the first callback runs: a deactivation made by a callback does
  // not stop the shorter prefixes still to come.
  std::vector<TNoeudEvenement*> noeuds;
  for (TNoeudEvenement* n = trouve; n; n = n->FParent) noeuds.push_back(n);

  struct Garde {
    TPublisher& P;
    explicit Garde(TPublisher& AP) : P(AP) { ++P.FNotificationsEnCours; }
    // Runs when a callback throws as well; a count left raised would block pruning from then on.
    ~Garde() {
      if (--P.FNotificationsEnCours == 0) P.Elaguer(P.FRacine.get());
    }
  } garde(*this);
  for (TNoeudEvenement* n : noeuds) n->AppliquerCallbacks(*this, AEvenement, AArg);
}

void TPublisher::ActivationEvenement(CheminEvenement AEvenement, bool AVal) {
  TNoeudEvenement* noeud = Creer(AEvenement);
  // The count may go below 0 (reactivated more than deactivated): that is not
  // a deactivation, and such a node is kept.
  noeud->FNbDesactivations += AVal ? -1 : 1;
  Cleanup(noeud);
}

TPublisher::IdAbonnement TPublisher::Ajouter(CheminEvenement AEvenement, TypeCallbackNotification ACallback,
                                             bool AUneFois) {
  TNoeudEvenement* noeud = Creer(AEvenement);
  auto& liste = AUneFois ? noeud->FCallbacksUneFois : noeud->FCallbacks;
  // One counter serves the whole publisher and is raised before use, so the first identifier is 1.
  liste.push_back({++FDernierId, std::make_shared<TypeCallbackNotification>(std::move(ACallback))});
  return FDernierId;
}

TPublisher::IdAbonnement TPublisher::Abonner(CheminEvenement AEvenement, TypeCallbackNotification ACallback) {
  return Ajouter(AEvenement, std::move(ACallback), false);
}

TPublisher::IdAbonnement TPublisher::AbonnerUneFois(CheminEvenement AEvenement,
                                                    TypeCallbackNotification ACallback) {
  return Ajouter(AEvenement, std::move(ACallback), true);
}

void TPublisher::Desabonner(CheminEvenement AEvenement, IdAbonnement AId) {
  TNoeudEvenement* noeud = Descendre(AEvenement, false);
  if (static_cast<size_t>(noeud->FNiveau) != AEvenement.size()) return;
  auto retirer = [AId](std::vector<TNoeudEvenement::Callback>& AL) {
    std::erase_if(AL, [AId](const TNoeudEvenement::Callback& AC) { return AC.Id == AId; });
  };
  retirer(noeud->FCallbacks);
  retirer(noeud->FCallbacksUneFois);
  Cleanup(noeud);
}

void TPublisher::Cleanup(TNoeudEvenement* ANoeud) {
  if (FNotificationsEnCours > 0) return;
  while (ANoeud->FParent && ANoeud->EstVide()) {
    // Read before the erase, which frees ANoeud.
    TNoeudEvenement* parent = ANoeud->FParent;
    std::erase_if(parent->FSuffixes, [ANoeud](const auto& AS) { return AS.get() == ANoeud; });
    ANoeud = parent;
  }
}

// Children go first, so a node that loses its last child is already empty when its parent tests
// it.
void TPublisher::Elaguer(TNoeudEvenement* ANoeud) {
  for (auto& s : ANoeud->FSuffixes) Elaguer(s.get());
  std::erase_if(ANoeud->FSuffixes, [](const auto& AS) { return AS->EstVide(); });
}

}  // namespace orv
