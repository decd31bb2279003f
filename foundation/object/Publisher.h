// Publish/subscribe by event paths: a publisher notifies events named by a
// path of segments ("PARAMBASE", class, operation, parameter); callbacks hang
// on path prefixes and receive a notification deepest prefix first. Any prefix
// can be deactivated (counted, nested): nothing under it reaches anyone. The
// database engine's publishers notify and inhibit events this way.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TPublisher;

// An event path, or the part of it below the node a callback hangs on.
using CheminEvenement = std::span<const StringView>;
// AArg is the notifier's untyped argument, passed on as it is.
using TypeCallbackNotification =
    std::function<void(TPublisher& ASender, CheminEvenement AEvenement, void* AArg)>;

// One node of the trie of paths.
class TNoeudEvenement {
public:
  TNoeudEvenement(TNoeudEvenement* AParent, StringView AContenu);
  TNoeudEvenement(const TNoeudEvenement&) = delete;
  TNoeudEvenement& operator=(const TNoeudEvenement&) = delete;

  // Calls the permanent callbacks, then the once-only ones (which are then
  // dropped), with the segments of AEvenement below this node.
  void AppliquerCallbacks(TPublisher& ASender, CheminEvenement AEvenement, void* AArg);

  static int32_t HashSegment(StringView ASegment);

  const String& Contenu() const { return FContenu; }
  int32_t NbDesactivations() const { return FNbDesactivations; }
  int32_t Niveau() const { return FNiveau; }
  const std::vector<std::unique_ptr<TNoeudEvenement>>& Suffixes() const { return FSuffixes; }

private:
  friend class TPublisher;

  TNoeudEvenement* Suffixe(StringView ASegment) const;
  bool EstVide() const;

  String FContenu;
  int32_t FNbDesactivations = 0;
  TNoeudEvenement* FParent;
  int32_t FNiveau;
  int32_t FHashContenu;
  std::vector<std::unique_ptr<TNoeudEvenement>> FSuffixes;
  struct Callback {
    uint64_t Id;
    std::shared_ptr<TypeCallbackNotification> Appel;
  };
  std::vector<Callback> FCallbacks;
  std::vector<Callback> FCallbacksUneFois;
};

class TPublisher {
public:
  using IdAbonnement = uint64_t;

  TPublisher();
  virtual ~TPublisher();
  TPublisher(const TPublisher&) = delete;
  TPublisher& operator=(const TPublisher&) = delete;

  void Notifier(CheminEvenement AEvenement, void* AArg = nullptr);
  void Notifier(std::initializer_list<StringView> AEvenement, void* AArg = nullptr) {
    Notifier(CheminEvenement(AEvenement.begin(), AEvenement.size()), AArg);
  }
  // AVal false deactivates the path, true reactivates it (one level each).
  void ActivationEvenement(CheminEvenement AEvenement, bool AVal);
  void ActivationEvenement(std::initializer_list<StringView> AEvenement, bool AVal) {
    ActivationEvenement(CheminEvenement(AEvenement.begin(), AEvenement.size()), AVal);
  }

  IdAbonnement Abonner(CheminEvenement AEvenement, TypeCallbackNotification ACallback);
  IdAbonnement AbonnerUneFois(CheminEvenement AEvenement, TypeCallbackNotification ACallback);
  void Desabonner(CheminEvenement AEvenement, IdAbonnement AId);

  const TNoeudEvenement& Racine() const { return *FRacine; }

private:
  TNoeudEvenement* Descendre(CheminEvenement AEvenement, bool AAvecDesactivations) const;
  TNoeudEvenement* Creer(CheminEvenement AEvenement);
  IdAbonnement Ajouter(CheminEvenement AEvenement, TypeCallbackNotification ACallback, bool AUneFois);
  void Cleanup(TNoeudEvenement* ANoeud);
  void Elaguer(TNoeudEvenement* ANoeud);

  std::unique_ptr<TNoeudEvenement> FRacine;
  IdAbonnement FDernierId = 0;
  // Nodes are not freed while callbacks run (a callback may unsubscribe):
  // the trie is pruned when the outermost notification ends.
  int FNotificationsEnCours = 0;
};

}  // namespace orv
