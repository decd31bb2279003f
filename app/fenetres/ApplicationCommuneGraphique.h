// What every graphical screen of the console needs, set up around the common application base's
// own start and end: first the pictogram font, the structure spy's settings and the skinned message
// boxes; then the skin manager, the image cache, the hint manager, the shared windows the lower
// folders make through a global instanciator, the spell checker, the assertion handler, hints that
// stay until the mouse leaves, and the write right on the application's data folder; and the F11
// key that opens the structure spy from any window. Owned by the console's windows part, which
// runs each step where the console object's initialisation and finalisation put it. GUI thread
// only.
#pragma once

#include <functional>
#include <memory>

#include "debug/espion/ParametresF11.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Controls.h"

namespace orv {

class IGestionSkin;
class IPileGestionMessageSimple;
class THintManager;
class TApplicationKerbel;

inline constexpr char16_t RS_DroitsEcritureDossierDonnees_S[] =
    u"Vous devez avoir les droits en écriture sur le dossier \"%s\" pour continuer.\r\nVoulez-vous corriger les "
    u"droits sur ce dossier en tant qu'administrateur Windows ?";
inline constexpr char16_t RS_TitreAttributionDroits[] = u"Attribution des droits";
inline constexpr char16_t RS_DroitsInsuffisantsDossierDonnees[] = u"Droits insuffisants";

// The data folder's right: the product's users group is given full control of ADossier (never
// every account); when the process still cannot write there, the user is asked whether to fix it
// as an administrator (ACorriger, the configuration screen, on Yes), then the right is tested
// again and "Droits insuffisants" raised when it is still missing. ADroitEcriture: the real test
// of the file system by default.
void AssurerDroitEcritureDossierDonnees(StringView ADossier, const std::function<void(StringView)>& ACorriger,
                                        const std::function<bool(StringView)>& ADroitEcriture = {});

class TApplicationCommuneGraphique {
public:
  TApplicationCommuneGraphique();
  ~TApplicationCommuneGraphique();
  TApplicationCommuneGraphique(const TApplicationCommuneGraphique&) = delete;
  TApplicationCommuneGraphique& operator=(const TApplicationCommuneGraphique&) = delete;

  // Before the common base starts: the pictogram font, the spy's settings reset, and the skinned
  // message stack unless a message service is registered already.
  void AvantInitialisation();
  // After it: the skin manager (on the global events) and the image cache registered, the hint
  // manager, the shared windows' instanciators, the spell checker, the assertion handler, the
  // hints kept, the data folder's right (raises as AssurerDroitEcritureDossierDonnees), and the
  // F11 hook.
  void Initialiser(TApplicationKerbel& AApplication);
  // Before the common base ends: the skin manager and the image cache removed, the hint manager,
  // the spell checker and the F11 hook gone.
  void Finaliser();
  // After it: the message stack (when installed here) removed, then the assertion handler.
  void ApresFinalisation();

  // A released key: F11, with the spy's option, opens the spy over the kept settings (once: a
  // second F11 while it is open is let through). True when handled.
  bool TraiterToucheRelachee(Word AKey);

  const Ref<IGestionSkin>& GestionSkin() const { return FGestionSkin; }
  const TypeParametresF11& ParametresF11() const { return FParams; }

private:
  TypeParametresF11 FParams;
  bool FPoliceInstallee = false;
  Ref<IPileGestionMessageSimple> FPileMessages;
  Ref<IGestionSkin> FGestionSkin;
  bool FSkinEnregistre = false;
  bool FCacheEnregistre = false;
  std::unique_ptr<THintManager> FHintMgr;
  bool FOutilsInstalles = false;
};

}  // namespace orv
