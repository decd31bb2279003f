// What the user can do for help on the screen on show: each possibility is an
// action (a question opening a page, an answer, a service, a footer button or
// link), and the entity on show gives a provider of its actions. Actions are
// plain objects: whoever receives one frees it. GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

class TControl;
class TKBPngImage;

ORV_ENUMERATION(TypeGenreVisibiliteActionAssistance, uint8_t, GVAA_Invisible, GVAA_VisibleDisabled, GVAA_Visible);
ORV_ENUMERATION(TypeLookBouton, uint8_t, lbStdRoundRect, lbStdRoundRectAvecLabelDessous, lbStdRoundRectAccesPermanent,
                lbGray2LinesItalicRoundRect, lbNoFrameBottomUp, lbNoFrameBottomDown);

// An address the assistance will not hand to the desktop opener.
ORV_EXCEPTION(EAdresseAssistanceRefusee, Exception);
inline constexpr StringView RS_AdresseAssistanceRefusee =
    u"Impossible de lancer %s : seules les adresses « https:// » sont ouvertes.";

// Whether the assistance may open the address: an absolute "https://" address
// with a host and no blank or control character ("http://" too with the
// libraries' debug option). Other schemes ("file:", custom ones) could run a
// program through the desktop opener.
bool AdresseAssistanceOuvrable(StringView AUrl);
// Opens the address with the desktop opener (one argument, no shell). Raises
// EAdresseAssistanceRefusee, naming the address, for an address
// AdresseAssistanceOuvrable refuses, and "Impossible de lancer %0:s (%1:d - %2:s)."
// when the opener fails.
void OuvrirAdresseAssistance(StringView AUrl);

class TActionAssistance {
public:
  TActionAssistance(StringView ACaption, TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton)
      : FCaption(ACaption), FImgAssistance(AImgAssistance), FLookBouton(ALookBouton) {}
  // Two captions: the look is lbStdRoundRectAvecLabelDessous.
  TActionAssistance(StringView ACaption, StringView ACaptionBis, TypeCodeChar AImgAssistance)
      : FCaption(ACaption),
        FCaptionBis(ACaptionBis),
        FImgAssistance(AImgAssistance),
        FLookBouton(lbStdRoundRectAvecLabelDessous) {}
  virtual ~TActionAssistance() = default;
  TActionAssistance(const TActionAssistance&) = delete;
  TActionAssistance& operator=(const TActionAssistance&) = delete;

  virtual TypeGenreVisibiliteActionAssistance Visibilite() = 0;
  virtual void Execute() = 0;

  String FCaption;
  String FCaptionBis;
  TypeCodeChar FImgAssistance = 0;
  TypeLookBouton FLookBouton = lbStdRoundRect;
  TControl* FControl = nullptr;  // the control that shows it, not owned
  TKBPngImage* FPng = nullptr;   // an optional picture, not owned
};

// A question: opens its page.
class TActionQuestion : public TActionAssistance {
public:
  TActionQuestion(StringView ACaption, TypeCodeChar AImgAssistance, TypeLookBouton ALookBouton, StringView AUrl)
      : TActionAssistance(ACaption, AImgAssistance, ALookBouton), FUrl(AUrl) {}
  TActionQuestion(StringView ACaption, StringView ACaptionBis, TypeCodeChar AImgAssistance, StringView AUrl)
      : TActionAssistance(ACaption, ACaptionBis, AImgAssistance), FUrl(AUrl) {}
  // Always visible, even without an address.
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override { OuvrirAdresseAssistance(FUrl); }

  String FUrl;
};

// The answers and services groups of the assistance window; their kinds say what they do.
class TActionReponse : public TActionAssistance {
public:
  using TActionAssistance::TActionAssistance;
};
class TActionService : public TActionAssistance {
public:
  using TActionAssistance::TActionAssistance;
};

class TActionFooter : public TActionAssistance {
public:
  enum TypeCtrlFooter : uint8_t { cfFlat, cfLien };  // a flat pictogram button, a hyperlink label
  using TActionAssistance::TActionAssistance;
  TypeCtrlFooter FCtrlFooter = cfFlat;
};

using TActionsQuestions = std::vector<std::unique_ptr<TActionQuestion>>;
using TActionsReponses = std::vector<std::unique_ptr<TActionReponse>>;
using TActionsServices = std::vector<std::unique_ptr<TActionService>>;
using TActionsFooter = std::vector<std::unique_ptr<TActionFooter>>;

// The assistance actions of an entity, given by its banner to the main window, which offers its
// assistance button while it holds one. Each call makes new actions, which the caller owns.
class IFournisseurActionsAssistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{373B28FD-6C1C-40D1-9FED-C7E4196BC354}");

  // The name, in the image cache, of the picture of the assistance window's header.
  virtual String GetNomLogo() = 0;
  virtual TActionsQuestions GetQuestions() = 0;
  virtual TActionsReponses GetReponses() = 0;
  virtual TActionsServices GetServices() = 0;
  virtual TActionsFooter GetActionsFooter() = 0;

protected:
  ~IFournisseurActionsAssistance() = default;
};

}  // namespace orv
