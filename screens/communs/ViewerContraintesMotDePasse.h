// The password rules shown beside every password entry of the console: "Le mot de passe doit :"
// and one line per rule of the policy, each with a green tick or a red cross once a password has
// been checked; and the checks that refresh those lines or show the failed ones in a box. The
// check itself is the users layer's (TUtilitaireMotDePasse). GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/rtl/String.h"
#include "ui/html/KBHTMLViewer.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

class TWinControl;

// The rule lines, in display order.
enum class TLigneAAfficher : uint8_t { Taille, Chiffre, Lettre, Special, MajMin, Login, NouveauMDP };

// The lines shown, each with whether the password meets it; a line absent is not shown.
using TLignesAAfficher = std::map<TLigneAAfficher, bool>;

// The text of a line (the length rule formatted with ATailleMin).
String TexteLigneContrainte(TLigneAAfficher ALigne, int32_t ATailleMin);

// The HTML of the lines: the title, then one table row per line present, in enumeration order,
// with the tick or cross image when AAvecMarques, else an empty 22-pixel cell where it would be.
String HtmlContraintes(int32_t ATailleMin, const TLignesAAfficher& ALignes, bool AAvecMarques);

class TViewerContraintesMDP : public TKBHTMLViewer {
public:
  using TKBHTMLViewer::TKBHTMLViewer;

  // Lays the lines out at the width of the parent (no height limit) and loads them; the viewer
  // takes the height of its content.
  void AfficherContraintes(int32_t ATailleMin, const TLignesAAfficher& ALignes, bool AAvecMarques);
  // The HTML it was last given.
  const String& Html() const { return FHtml; }

private:
  String FHtml;
};

class TUtilitaireMotDePasseFrame : public TUtilitaireMotDePasse {
public:
  // A viewer owned by and placed in AParent, showing without marks the lines the policy has (the
  // login line when AChaineInterditesPresente, the current-password line when
  // AInterdireMDPIdentique). The caller places it.
  static TViewerContraintesMDP& CreateViewerInitialiseSansCoches(TWinControl& AParent, int32_t ATailleMinMotDePasse,
                                                                 TypeOptionsGenerationMotDePasse AOptions,
                                                                 bool AChaineInterditesPresente,
                                                                 bool AInterdireMDPIdentique);
  // Checks the password and shows the lines with their marks in AViewer; true when every rule holds.
  static bool VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                          StringView AMotDePasse, const std::vector<String>& AChainesInterdites,
                                          bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                          TViewerContraintesMDP& AViewer);
  // For a password typed in a list cell: false at once, silently, for the mask the list shows for an
  // existing password ("◌◌◌◌◌": nothing to change); otherwise the check, whose failure shows the
  // marked lines in the box "Modification impossible" and answers false.
  static bool VerifContraintesMessageKB(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                        StringView AMotDePasse, const std::vector<String>& AChainesInterdites,
                                        bool AInterdireMDPIdentique, bool AMotDePasseIdentique);
  // The lines present under the policy, each with whether the check's flags say it holds.
  static TLignesAAfficher ConstruireLignes(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                           bool AChaineInterditesPresente, bool AInterdireMDPIdentique,
                                           bool AMotDePasseIdentique, TypesPwdChar AErrTypesManquants,
                                           bool AErrTropCourt, bool AErrChaines);

  // What the list shows in a password cell for an existing password.
  static constexpr StringView kMasqueMotDePasse = u"\u25CC\u25CC\u25CC\u25CC\u25CC";

private:
  // The check; the lines present with their marks.
  static bool Verifier(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions, StringView AMotDePasse,
                       const std::vector<String>& AChainesInterdites, bool AInterdireMDPIdentique,
                       bool AMotDePasseIdentique, TLignesAAfficher& ALignes);
};

}  // namespace orv
