// The message handler of the roles without windows (the services and the command-line roles):
// each message is written as text, "<Titre> : <Texte>" (the text alone under an empty title), in
// one write on a stream, the error output by default, and answered as if the user had left it
// alone. A question is answered Non: nobody was there to consent.
#pragma once

#include <memory>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Stream.h"

namespace orv {

class TGestionMessageSimpleTexte : public TObjetInterfacable, public IGestionMessageSimple {
  ORV_CLASSE(TGestionMessageSimpleTexte, TObjetInterfacable, IGestionMessageSimple)
public:
  static constexpr int32_t Nature = 2;

  // Auto-free. ASortie (borrowed, outliving the handler) receives the messages; nil: the error
  // output.
  explicit TGestionMessageSimpleTexte(TStream* ASortie = nullptr);
  ~TGestionMessageSimpleTexte() override;

  // Unseen (AAvecAffichage false): what the skinned handler answers unseen (mrYes, mrOk for errors
  // and hosted forms), nothing written. Else written; a confirmation answers mrNo, an information
  // or an error mrOk, any other kind mrCancel.
  TModalResult Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre, uint8_t AGenre,
                        TypeBoutonsMessage ABoutons, TControl* AControle, bool AAjusterLargeur, bool AModal,
                        uint8_t AEmpilable, bool ATexteHTML) override;
  // Written; answers mrNone, as a countdown box left alone.
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                 bool ATexteHTML) override;
  int32_t GetNature() override { return Nature; }

private:
  void Ecrire(StringView ATexte, StringView ATitre, bool ATexteHTML);

  std::unique_ptr<TStream> FSortiePropre;  // the error output, when no stream was given
  TStream* FSortie;
};

// The plain text of a message's HTML: <br> and <br /> (any case, any spacing) become line feeds,
// every other tag is dropped, &amp; &lt; &gt; and &quot; are decoded once (other entities stay as
// written). A "<" that no ">" closes is kept as text. Reads any text.
String TexteDepuisHtmlMessage(StringView AHtml);

}  // namespace orv
