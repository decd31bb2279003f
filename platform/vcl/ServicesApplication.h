// What the application offers every window beside its loop: a filter that
// sees mouse buttons before the controls, the stack of exception handlers
// that keeps exceptions off the toolkit's event loop, the cursors by number,
// and the list of the process's top-level windows.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Ressources.h"

namespace orv {

class TApplication;
class TPngImage;
struct TServicesApplicationVcl;

// A mouse button heard by the application's filters.
struct TEvenementFiltreSouris {
  TMouseButton Bouton = mbLeft;
  bool Relache = false;
  bool DoubleClic = false;
  TPoint PointEcran;
  // Our control under the point; nullptr over a window that is none of
  // ours (a menu, a drop-down list, the toolkit's own windows).
  TControl* Controle = nullptr;
  // The window under the point is a menu, or the drop-down list of a combo
  // box.
  bool Menu = false;
  bool ListeDeroulante = false;
};

// Registered on the application (AjouterFiltreSouris); answers true to
// swallow the input.
class TFiltreSouris {
public:
  virtual ~TFiltreSouris() = default;
  virtual bool Filtrer(const TEvenementFiltreSouris& AEvenement) = 0;
};

using TExceptionEvent = std::function<void(TComponent& ASender, std::exception_ptr AException)>;
using TShowHintEvent = std::function<void(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo)>;

// While it lives, AGestionnaire takes the exceptions that reach the event
// loop in place of the handlers below it. Scopes end in the reverse order of
// their starts.
class TPorteeGestionnaireException {
public:
  explicit TPorteeGestionnaireException(std::function<void(std::exception_ptr)> AGestionnaire);
  ~TPorteeGestionnaireException();
  TPorteeGestionnaireException(const TPorteeGestionnaireException&) = delete;
  TPorteeGestionnaireException& operator=(const TPorteeGestionnaireException&) = delete;
};

// Runs AAction; an exception it lets out goes to the application's current
// handler (silent aborts, EAbort, are dropped) instead of up the stack.
void ExecuterGarde(const std::function<void()>& AAction);

// A cursor by number: a built-in shape, or a picture with its hot spot.
struct TCurseurEcran {
  TCursor Forme = crDefault;
  std::shared_ptr<const TPngImage> Image;
  TPoint PointChaud;
};

// A cursor file as a "CURSOR" resource holds it: a directory of one image
// (type 2) giving the hot spot, the image itself in PNG. Outside input:
// raises EInvalidGraphic for a malformed file; the PNG goes through the
// PNG reader's limits.
TCurseurEcran LireFichierCurseur(std::span<const uint8_t> AOctets);
// The "CURSOR" resource ANom of the module; nullopt when the module holds
// none or it cannot be read.
std::optional<TCurseurEcran> ChargerCurseurRessource(HMODULE AModule, StringView ANom);

// The file names of a dropped "text/uri-list": local files only, at most
// kMaxFichiersDeposes of them, names of kMaxLongueurNomDepose characters or
// more dropped. Outside input.
inline constexpr size_t kMaxFichiersDeposes = 4096;
inline constexpr size_t kMaxLongueurNomDepose = 2048;
inline constexpr size_t kMaxOctetsListeUri = 4 * 1024 * 1024;
std::vector<String> FichiersDeListeUri(std::span<const uint8_t> AListe);

// A visible top-level window of the process: its kind (a form's class name,
// "#32768" for a menu, "ComboLBox" for a drop-down list, "THintWindow",
// else the toolkit's class name) and our control when it is one.
struct TFenetrePremierNiveau {
  String Genre;
  TControl* Controle = nullptr;
};
std::vector<TFenetrePremierNiveau> FenetresPremierNiveau();
// The visible top-level window at a screen point, the topmost; none when the
// point is over no window of the process.
std::optional<TFenetrePremierNiveau> FenetrePremierNiveauEn(TPoint APointEcran);

}  // namespace orv
