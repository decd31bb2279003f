/*
 * Turns a password policy and the outcome of a check into a small HTML table of rules, shown in a
 * viewer or in a message box. ConstruireLignes decides which rules appear and whether each is met,
 * HtmlContraintes writes them as rows, and the viewer lays them out at the available width.
 * Verifier ties the inherited check to those lines; one public entry redraws an existing viewer
 * with the result, the other stays silent on success and opens a modal box on failure. No state is
 * kept between checks except the viewer's last HTML.
 */
#include "screens/communs/ViewerContraintesMotDePasse.h"

#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "ui/messages/KBBoiteDeDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

// Only the length rule uses ATailleMin. The switch has no default case, and a value outside the
// enumeration falls through to the empty string.
String TexteLigneContrainte(TLigneAAfficher ALigne, int32_t ATailleMin) {
  switch (ALigne) {
    case TLigneAAfficher::Taille: return Format(LoadResString(RS_TailleMDP_D), {ATailleMin});
    case TLigneAAfficher::Chiffre: return LoadResString(RS_ChiffreMDP);
    case TLigneAAfficher::Lettre: return LoadResString(RS_LettreMDP);
    case TLigneAAfficher::Special: return LoadResString(RS_SpecialMDP);
    case TLigneAAfficher::MajMin: return LoadResString(RS_MajMinMDP);
    case TLigneAAfficher::Login: return LoadResString(RS_LoginMDP);
    case TLigneAAfficher::NouveauMDP: return LoadResString(RS_MotDePasseDifferent);
  }
  return String();
}

String HtmlContraintes(int32_t ATailleMin, const TLignesAAfficher& ALignes, bool AAvecMarques) {
  String html = Format(u"<div>%s</div>", {LoadResString(RS_TitreContraintesMDP)}) + u"<table>";
  // The map is ordered by the enumeration: the rows come in display order.
  for (const auto& [ligne, satisfaite] : ALignes) {
    // The marks change only the first cell. With Taille true and Chiffre false, the table gets a
    // CocheVerte row followed by a CocheCroixRouge row; without marks both rows start with the
    // blank cell and the booleans are ignored.
    if (AAvecMarques)
      html += u"<tr><td style=\"vertical-align: top;\">" +
              Format(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"%s\"/>",
                     {String(satisfaite ? u"CocheVerte" : u"CocheCroixRouge")}) +
              u"</td><td>";
    else
      html += u"<tr><td style=\"width: 22px;\"></td><td>";
    html += TexteLigneContrainte(ligne, ATailleMin) + u"</td></tr>";
  }
  return html + u"</table>";
}

void TViewerContraintesMDP::AfficherContraintes(int32_t ATailleMin, const TLignesAAfficher& ALignes,
                                                bool AAvecMarques) {
  FHtml = HtmlContraintes(ATailleMin, ALignes, AAvecMarques);
  // The width must be set before loading, since the height depends on where the texts wrap.
  // Without a parent the viewer's own width serves, so the caller has to set it first.
  SetLargeurEtHauteurMax(Parent() ? Parent()->Width() : Width(), 65535);
  ChargerHtml(FHtml);
}

// A key in the map means that the policy has the rule, and its value that the password meets it,
// so the error flags are inverted here. With a minimum of 8 and the digit option, "abcdefgh" is
// long enough but lacks tcNum: the result is Taille true, Chiffre false, and no other line from
// the options. A minimum of 0 or less gives no length line.
TLignesAAfficher TUtilitaireMotDePasseFrame::ConstruireLignes(int32_t ATailleMinMotDePasse,
                                                              TypeOptionsGenerationMotDePasse AOptions,
                                                              bool AChaineInterditesPresente,
                                                              bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                              TypesPwdChar AErrTypesManquants, bool AErrTropCourt,
                                                              bool AErrChaines) {
  TLignesAAfficher lignes;
  if (ATailleMinMotDePasse > 0) lignes[TLigneAAfficher::Taille] = !AErrTropCourt;
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnChiffre))
    lignes[TLigneAAfficher::Chiffre] = !AErrTypesManquants.Contient(tcNum);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUneLettre))
    lignes[TLigneAAfficher::Lettre] = !AErrTypesManquants.Contient(tcLet);
  if (AOptions.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial))
    lignes[TLigneAAfficher::Special] = !AErrTypesManquants.Contient(tcSpe);
  // One line stands for two flags: lacking either tcMaj or tcMin is enough for a cross.
  if (AOptions.Contient(OGMDP_AvecMelangeMinusculeMajuscule))
    lignes[TLigneAAfficher::MajMin] = !AErrTypesManquants.Contient(tcMaj) && !AErrTypesManquants.Contient(tcMin);
  if (AChaineInterditesPresente) lignes[TLigneAAfficher::Login] = !AErrChaines;
  if (AInterdireMDPIdentique) lignes[TLigneAAfficher::NouveauMDP] = !AMotDePasseIdentique;
  return lignes;
}

TViewerContraintesMDP& TUtilitaireMotDePasseFrame::CreateViewerInitialiseSansCoches(
    TWinControl& AParent, int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
    bool AChaineInterditesPresente, bool AInterdireMDPIdentique) {
  auto& viewer = Creer<TViewerContraintesMDP>(AParent);
  // The parent comes before the display, which reads its width.
  viewer.SetParent(&AParent);
  // No password exists yet, so no error is reported and every line comes out true; the marks are
  // left out below so that this is not shown as a success.
  const TLignesAAfficher lignes = ConstruireLignes(ATailleMinMotDePasse, AOptions, AChaineInterditesPresente,
                                                   AInterdireMDPIdentique, false, TypesPwdChar{}, false, false);
  viewer.AfficherContraintes(ATailleMinMotDePasse, lignes, false);
  return viewer;
}

bool TUtilitaireMotDePasseFrame::Verifier(int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptions,
                                          StringView AMotDePasse, const std::vector<String>& AChainesInterdites,
                                          bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                          TLignesAAfficher& ALignes) {
  TypesPwdChar manquants;
  bool tropCourt = false, repetitions = false, chaines = false;
  // The answer returned is the check's own, not one worked out from the lines; the flags it fills
  // serve to build them.
  const bool valide =
      VerifContrainte(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites, AInterdireMDPIdentique,
                      AMotDePasseIdentique, manquants, tropCourt, repetitions, chaines);
  // Built on success as well, because a viewer being refreshed must show its ticks too.
  ALignes = ConstruireLignes(ATailleMinMotDePasse, AOptions, !AChainesInterdites.empty(), AInterdireMDPIdentique,
                             AMotDePasseIdentique, manquants, tropCourt, chaines);
  return valide;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesUpdateFrame(int32_t ATailleMinMotDePasse,
                                                             TypeOptionsGenerationMotDePasse AOptions,
                                                             StringView AMotDePasse,
                                                             const std::vector<String>& AChainesInterdites,
                                                             bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                             TViewerContraintesMDP& AViewer) {
  TLignesAAfficher lignes;
  const bool valide = Verifier(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites, AInterdireMDPIdentique,
                               AMotDePasseIdentique, lignes);
  AViewer.AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  return valide;
}

bool TUtilitaireMotDePasseFrame::VerifContraintesMessageKB(int32_t ATailleMinMotDePasse,
                                                           TypeOptionsGenerationMotDePasse AOptions,
                                                           StringView AMotDePasse,
                                                           const std::vector<String>& AChainesInterdites,
                                                           bool AInterdireMDPIdentique, bool AMotDePasseIdentique) {
  // The caller gets the same false for the mask as for a refused password; only the box tells them
  // apart.
  if (AMotDePasse == kMasqueMotDePasse) return false;
  TLignesAAfficher lignes;
  if (Verifier(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites, AInterdireMDPIdentique,
               AMotDePasseIdentique, lignes))
    return true;
  // The viewer has its own owner: the box gives it back when it goes.
  TComponent proprietaireViewer(nullptr);
  auto& viewer = Creer<TViewerContraintesMDP>(proprietaireViewer);
  TComponent* dessus = FicheDuDessusOuApplication();
  // The box belongs to the topmost window when there is one, otherwise to the local component that
  // also owns the viewer.
  auto& boite = Creer<TKBBoiteDeDialogueGenerale>(dessus ? *dessus : proprietaireViewer, TKBBDBoutons{KBBFermer},
                                                  LoadResString(RS_TitreTopContraintesMDP), &viewer);
  // A first layout at the box's initial width gives the viewer a height, which the box needs to
  // adjust its size.
  viewer.SetWidth(boite.ClientWidth());
  viewer.AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  boite.AjusterTaille(true);
  // Once more at the box's final width, so that the texts wrap there.
  viewer.SetWidth(boite.ClientWidth());
  viewer.AfficherContraintes(ATailleMinMotDePasse, lignes, true);
  boite.ShowModal();
  // Freed here because a box owned by a window would otherwise last as long as that window. It
  // also goes before the local owner, which is destroyed on return.
  Liberer(&boite);
  return false;
}

}  // namespace orv
