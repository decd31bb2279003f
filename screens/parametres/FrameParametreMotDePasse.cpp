/*
 * Shows and edits the password policy kept in a users base: minimum length, required kinds of
 * characters, maximum age and recovery by mail. ApresCreation builds the controls, then
 * Initialiser fills them from the stored policy without triggering their handlers. From then on
 * each handler writes its own setting at once through the policy service, with no separate save
 * step. Changes to the length or the criteria are also reported to an optional observer, which
 * learns whether the policy is strong enough. The window at the end hosts this frame and creates
 * it when first shown.
 */
#include "screens/parametres/FrameParametreMotDePasse.h"

#include <algorithm>
#include <cmath>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "lists/affichages/TableAffOV_Utilisateurs.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_PolitiqueMotDePasse.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/html/EchappementHtml.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBSpinEdit.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"
#include "users/connexion/DroitsUTI.h"
#include "users/connexion/QuiUTI.h"
#include "users/evenements/ServicesUTI.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

namespace {

// Only a starting size; Initialiser ends by fitting the frame to its content.
constexpr int kLargeurFramePolitique = 740;
constexpr int kHauteurFramePolitique = 185;
constexpr int32_t kDureeMinMois = 1;
constexpr int32_t kDureeMaxMois = 36;
// The base stores the maximum age in days while the screen shows months. The same factor serves
// both ways, so 3 months are written as 93 days and 93 days are read back as 3.
constexpr int32_t kJoursParMois = 31;
constexpr TypeCodeChar kPictoConditionRecuperation = 59787;
constexpr TColor kSansCouleurPolitique = 0x1FFFFFFF;

// The four criteria the boxes show; the other bits of the stored options are the server's.
constexpr TypeOptionGenerationMotDePasse kCriteres[] = {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                                                        OGMDP_AvecAuMoinsUnCaractereSpecial,
                                                        OGMDP_AvecMelangeMinusculeMajuscule};

// Counts only the four criteria on screen, so a bit kept by the server never helps to reach the
// required number.
int NombreCriteres(const TypeOptionsGenerationMotDePasse& AOptions) {
  return static_cast<int>(
      std::count_if(std::begin(kCriteres), std::end(kCriteres),
                    [&](TypeOptionGenerationMotDePasse ACritere) { return AOptions.Contient(ACritere); }));
}

// The policy service of the base; raises when the server offers none.
Ref<IServicePolitiqueSecurite> ServiceBaseUTIPolitique(TBaseXiUTI* ABase) {
  // politique stays null if the base is null, if it does not offer the service, or if the object
  // found lacks the interface, so the single test at the end covers all three cases.
  Ref<IInterface> service;
  Ref<IServicePolitiqueSecurite> politique;
  if (ABase != nullptr && ABase->TryGetServiceDeGuid(IServicePolitiqueSecurite::IID, service))
    politique = Interroger<IServicePolitiqueSecurite>(service);
  if (!politique) throw Exception(LoadResString(RS_PolitiqueServiceAbsent));
  return politique;
}

TKBSkinPanel& PanneauPolitique(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille) {
  TKBSkinPanel& panneau = CreerPanneauDialogue(AProprietaire, AParent, AAlign, ATaille);
  return panneau;
}

// AMargeGauche sets the indent: 9 for a main criterion, 22 for one that depends on the box above
// it.
TKBCheckBox& CaseCritere(TComponent& AProprietaire, TWinControl& AParent, int AMargeGauche,
                         std::function<void()> AClic) {
  auto& boite = Creer<TKBCheckBox>(AProprietaire);
  boite.SetParent(&AParent);
  boite.SetAlign(alTop);
  boite.SetAlignWithMargins(true);
  boite.Margins().SetBounds(AMargeGauche, 2, 3, 2);
  boite.SetHeight(19);
  boite.OnClick = [AClic = std::move(AClic)](TComponent&) { AClic(); };
  return boite;
}

TKBLabel& LibellePolitique(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetAlign(AAlign);
  libelle.SetAlignWithMargins(true);
  return libelle;
}

}  // namespace

TFrameParametreMotDePasse::TFrameParametreMotDePasse(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, kLargeurFramePolitique, kHauteurFramePolitique);
}

// Creates the controls without captions or values, which Initialiser supplies; it must therefore
// run before Initialiser, which uses these pointers unchecked.
void TFrameParametreMotDePasse::ApresCreation() {
  PanelConditionMdP = &PanneauPolitique(*this, *this, alBottom, 20);
  LabelConditionPourRecupMdp = &LibellePolitique(*this, *PanelConditionMdP, alLeft);
  LabelConditionPourRecupMdp->Margins().SetLeft(15);
  BoutonConditionRecupMdp = &Creer<TKBFlatBoutonImage>(*this);
  BoutonConditionRecupMdp->SetParent(PanelConditionMdP);
  BoutonConditionRecupMdp->SetAlign(alLeft);
  BoutonConditionRecupMdp->SetAutosize(false);
  BoutonConditionRecupMdp->SetBounds(0, 2, 20, 16);
  BoutonConditionRecupMdp->OnClick = [this](TComponent&) { BoutonConditionRecupMdpClick(); };

  PanelComplexite = &PanneauPolitique(*this, *this, alLeft, 377);
  PanelNbCaracteres = &PanneauPolitique(*this, *PanelComplexite, alTop, 20);
  LabelTailleMdp = &LibellePolitique(*this, *PanelNbCaracteres, alLeft);
  LabelTailleMdp->SetLblStyle(LMainInformation);
  CBNbCaracteres = &Creer<TKBComboBox>(*this);
  CBNbCaracteres->SetParent(PanelNbCaracteres);
  CBNbCaracteres->SetAlign(alLeft);
  CBNbCaracteres->SetWidth(44);
  CBNbCaracteres->OnChange = [this](TComponent&) { CBNbCaracteresChange(); };
  CBOptionCaractereNumerique = &CaseCritere(*this, *PanelComplexite, 9, [this] { CBOptionCaractereNumeriqueClick(); });
  CBOptionCaractereLettre = &CaseCritere(*this, *PanelComplexite, 9, [this] { CBOptionCaractereLettreClick(); });
  CBOptionMelangerMinusculeMajuscule =
      &CaseCritere(*this, *PanelComplexite, 22, [this] { CBOptionMelangerMinusculeMajusculeClick(); });
  CBOptionCaractereSpecial = &CaseCritere(*this, *PanelComplexite, 9, [this] { CBOptionCaractereSpecialClick(); });

  PanelPolitiqueExpirationMotDePasse = &PanneauPolitique(*this, *PanelComplexite, alTop, 44);
  PanelPolitiqueExpirationMotDePasse->SetAlignWithMargins(true);
  PanelPolitiqueExpirationMotDePasse->Margins().SetBounds(0, 5, 0, 0);
  LabelPolitiqueMotDePasse = &LibellePolitique(*this, *PanelPolitiqueExpirationMotDePasse, alTop);
  LabelPolitiqueMotDePasse->SetLblStyle(LMainInformation);
  PanelDureeVieMaximaleMdp = &PanneauPolitique(*this, *PanelPolitiqueExpirationMotDePasse, alTop, 22);
  PanelDureeVieMaximaleMdp->SetAlignWithMargins(true);
  PanelDureeVieMaximaleMdp->Margins().SetBounds(9, 0, 0, 0);
  LabelDureeMaxMdp = &LibellePolitique(*this, *PanelDureeVieMaximaleMdp, alLeft);
  // No change handler is attached yet; Initialiser does that once the value is loaded.
  SpinDureeMaxMdp = &Creer<TKBSpinEdit>(*this);
  SpinDureeMaxMdp->SetParent(PanelDureeVieMaximaleMdp);
  SpinDureeMaxMdp->SetAlign(alLeft);
  SpinDureeMaxMdp->SetWidth(80);
  SpinDureeMaxMdp->SetValueType(vtInteger);
  LabelMois = &LibellePolitique(*this, *PanelDureeVieMaximaleMdp, alLeft);

  CBRecuperMdp = &CaseCritere(*this, *PanelComplexite, 9, [this] { CBRecuperMdpClick(); });
  // Needed because Initialiser gives this box a caption containing markup.
  CBRecuperMdp->SetHTMLCaption(true);
}

// Null when there is no base manager, so each caller has to cope with a missing base.
TBaseXiUTI* TFrameParametreMotDePasse::Base() const { return FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr; }

// Reads the base afresh on each call and caches nothing, so a call made after a write sees what
// was really stored. Without a base it returns a default-constructed policy.
TypePolitiqueSecurite TFrameParametreMotDePasse::LirePolitique() const {
  TypePolitiqueSecurite politique;
  if (TBaseXiUTI* base = Base()) base->GetTable<TXiPolitiqueSecurite>()->LirePolitique(FGenre, politique);
  return politique;
}

void TFrameParametreMotDePasse::Initialiser(TypeGenreIndividuAuthentifiable AGenre,
                                            const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                            const std::vector<int32_t>& ATaillesPossibles, bool AEditable,
                                            const Ref<IInformationApplication>& AInformationApplication,
                                            bool AAvecRecuperation,
                                            const Ref<IObservateurRecuperationMotDePasse>& AObservateur) {
  // The fields come first because Base and LirePolitique, used further down, depend on
  // FGestionBase and FGenre.
  FGenre = AGenre;
  FTaillesPossibles = ATaillesPossibles;
  FGestionBase = AGestionBase;
  FObservateur = AObservateur;
  FInformationApplication = AInformationApplication;
  LabelTailleMdp->SetCaption(LoadResString(RS_TailleMinimum));
  CBOptionCaractereNumerique->SetCaption(LoadResString(RS_OptionCaractereNumerique));
  CBOptionCaractereLettre->SetCaption(LoadResString(RS_OptionCaractereLettre));
  CBOptionCaractereSpecial->SetCaption(LoadResString(RS_OptionCaractereSpecial));
  CBOptionMelangerMinusculeMajuscule->SetCaption(LoadResString(RS_MelangerLettresMinMaj));
  LabelPolitiqueMotDePasse->SetCaption(LoadResString(RS_PolitiqueExpirationMotDePasse));
  LabelDureeMaxMdp->SetCaption(LoadResString(RS_DureeVieMaxMotDePasse));
  LabelMois->SetCaption(LoadResString(RS_UniteDureeVieMotDePasse));
  LabelConditionPourRecupMdp->SetCaption(LoadResString(RS_ConditionsPourRecuperationMDP));

  TBaseXiUTI* base = Base();
  Ref<IDroitGestionSecuriteUTI> droits;
  // The connected user's rights: those of the base's session when it has one (the console's copy of
  // a server's users base), else the application's.
  const bool droitSecurite =
      base != nullptr && TryGetDroitGestionSecuriteUTI(base, droits) && droits && droits->PeutGererSecurite();

  // Cleared so that a second call does not double the entries. The items must keep the order of
  // FTaillesPossibles, since CBNbCaracteresChange uses the item's position as an index into it.
  CBNbCaracteres->Items().Clear();
  for (const int32_t taille : FTaillesPossibles) CBNbCaracteres->Items().Add(Format(u"%d", {taille}));
  const TypePolitiqueSecurite politique = LirePolitique();
  const auto trouvee = std::find(FTaillesPossibles.begin(), FTaillesPossibles.end(), politique.TailleMinMotDePasse);
  // With sizes 8, 10 and 12, a stored 10 selects item 1. A stored size missing from the list, such
  // as 9, selects nothing and stays as it is in the base.
  CBNbCaracteres->SetItemIndex(
      trouvee == FTaillesPossibles.end() ? -1 : static_cast<int>(trouvee - FTaillesPossibles.begin()));
  ChargerCriteres(politique.OptionsGenerationMotDePasse);

  // Loading the values writes nothing back: the handler is attached once they are in.
  SpinDureeMaxMdp->OnChange = nullptr;
  SpinDureeMaxMdp->SetMinValue(kDureeMinMois);
  SpinDureeMaxMdp->SetMaxValue(kDureeMaxMois);
  // Converts days to months with a floor of 1, the smallest value the field accepts: 186 days give
  // 6, while 0 or 15 days show as 1 without changing the stored value.
  SpinDureeMaxMdp->SetValueSansEvenement(
      std::max(static_cast<double>(politique.DureeMaximumMotDePasse) / kJoursParMois, 1.0));
  SpinDureeMaxMdp->OnChange = [this](TComponent&) { SpinDureeMaxMdpChange(); };
  // When nothing is done about expired passwords the maximum age has no effect, so its field stays
  // disabled even for a user with the right to edit.
  const bool dureeApplicable = politique.PolitiqueChangementMotDePassePerime != PCMPP_Aucune;

  Ref<IInterface> service;
  // Only the presence of the service matters here; without it every write would raise, so the
  // whole frame is disabled.
  SetEnabled(AEditable && base != nullptr && base->TryGetServiceDeGuid(IServicePolitiqueSecurite::IID, service));
  // Both the caller's consent and the connected user's security right are needed. A missing base
  // makes droitSecurite false.
  const bool modifiable = AEditable && droitSecurite;
  for (TControl* controle :
       std::initializer_list<TControl*>{CBNbCaracteres, CBOptionCaractereNumerique, CBOptionCaractereLettre,
                                        CBOptionCaractereSpecial, CBOptionMelangerMinusculeMajuscule})
    controle->SetEnabled(modifiable);
  SpinDureeMaxMdp->SetEnabled(dureeApplicable && modifiable);

  CBRecuperMdp->SetVisible(AAvecRecuperation);
  // The text is encoded before the markup is put around it, so that an ampersand or angle bracket
  // in a translation shows as a character.
  CBRecuperMdp->SetCaption(u"<strong>" + EncoderEnHtml(LoadResString(RS_AutoriserRecupMail)) + u"</strong>");
  BoutonConditionRecupMdp->DefinirPicto(kPictoConditionRecuperation, kSansCouleurPolitique);
  // The notice appears only if recovery is offered and an observer reports that no SMTP server is
  // defined; with no observer it stays hidden.
  PanelConditionMdP->SetVisible(AAvecRecuperation && FObservateur && !FObservateur->ServeurSmtpDefini());
  CBRecuperMdp->SetCheckedSansEvenement(politique.AutoriserReInitialisationMotDePasse);

  // Reports the stored policy at once, so that the observer does not have to wait for a first
  // change.
  InformerObservateur();

  // Fixes the order from top to bottom, with the mixed case box directly under the letter box it
  // depends on.
  OrdonnerControlesAlignes({PanelNbCaracteres, CBOptionCaractereNumerique, CBOptionCaractereLettre,
                            CBOptionMelangerMinusculeMajuscule, CBOptionCaractereSpecial,
                            PanelPolitiqueExpirationMotDePasse});
  // Measured last, because captions and visibility affect the result. The bottom strip lies
  // outside PanelComplexite, so its height is added only when it is visible.
  SetHeight(CalculerTailleContenu(PanelComplexite, false).Y +
            (PanelConditionMdP->Visible() ? PanelConditionMdP->Height() : 0));
  SetWidth(CalculerTailleContenu(this, false).X);
}

// Uses the silent setters so that CritereModifie does not run. It serves both for the first
// loading and for putting the boxes back after a refused change.
void TFrameParametreMotDePasse::ChargerCriteres(TypeOptionsGenerationMotDePasse AOptions) {
  CBOptionCaractereNumerique->SetCheckedSansEvenement(AOptions.Contient(OGMDP_AvecAuMoinsUnChiffre));
  CBOptionCaractereLettre->SetCheckedSansEvenement(AOptions.Contient(OGMDP_AvecAuMoinsUneLettre));
  CBOptionCaractereSpecial->SetCheckedSansEvenement(AOptions.Contient(OGMDP_AvecAuMoinsUnCaractereSpecial));
  CBOptionMelangerMinusculeMajuscule->SetCheckedSansEvenement(AOptions.Contient(OGMDP_AvecMelangeMinusculeMajuscule));
}

// The policy conforms with at least 12 characters and at least three of the four criteria. Length
// 12 with letter, digit and special character passes; length 14 with only letter and digit does
// not. The values are read back from the base, not from the controls.
void TFrameParametreMotDePasse::InformerObservateur() {
  if (!FObservateur) return;
  const TypePolitiqueSecurite politique = LirePolitique();
  FObservateur->PolitiqueConforme(politique.TailleMinMotDePasse >= 12 &&
                                  NombreCriteres(politique.OptionsGenerationMotDePasse) > 2);
}

void TFrameParametreMotDePasse::CBNbCaracteresChange() {
  const int index = CBNbCaracteres->ItemIndex();
  // An index of -1 means that nothing is selected, and nothing is written then.
  if (index < 0 || static_cast<size_t>(index) >= FTaillesPossibles.size()) return;
  // Raises when the service is missing, in which case the observer is not told of a change that
  // did not happen.
  ServiceBaseUTIPolitique(Base())->ModifierTailleMinMotDePasse(FGenre, FTaillesPossibles[static_cast<size_t>(index)]);
  InformerObservateur();
}

void TFrameParametreMotDePasse::CBOptionCaractereNumeriqueClick() { CritereModifie(); }

// Both boxes are changed before the single call to CritereModifie, so they are judged and written
// together. With all four ticked, clearing this one leaves two, which is refused, and both boxes
// are ticked again.
void TFrameParametreMotDePasse::CBOptionCaractereLettreClick() {
  // Mixed case needs letters.
  if (!CBOptionCaractereLettre->Checked()) CBOptionMelangerMinusculeMajuscule->SetCheckedSansEvenement(false);
  CritereModifie();
}

void TFrameParametreMotDePasse::CBOptionCaractereSpecialClick() { CritereModifie(); }

// Ticking mixed case also ticks letters, silently, so that one write carries both. Clearing it
// leaves the letter box alone.
void TFrameParametreMotDePasse::CBOptionMelangerMinusculeMajusculeClick() {
  if (CBOptionMelangerMinusculeMajuscule->Checked()) CBOptionCaractereLettre->SetCheckedSansEvenement(true);
  CritereModifie();
}

// Builds the new options from the stored ones, then either writes them or puts the boxes back. The
// click handlers of all four boxes end here.
void TFrameParametreMotDePasse::CritereModifie() {
  const TypePolitiqueSecurite politique = LirePolitique();
  // The server's own bits (the check that the password differs from the login) are kept as stored.
  TypeOptionsGenerationMotDePasse options = politique.OptionsGenerationMotDePasse;
  const std::pair<TKBCheckBox*, TypeOptionGenerationMotDePasse> cases[] = {
      {CBOptionCaractereLettre, OGMDP_AvecAuMoinsUneLettre},
      {CBOptionCaractereNumerique, OGMDP_AvecAuMoinsUnChiffre},
      {CBOptionCaractereSpecial, OGMDP_AvecAuMoinsUnCaractereSpecial},
      {CBOptionMelangerMinusculeMajuscule, OGMDP_AvecMelangeMinusculeMajuscule}};
  // Sets or clears only the four listed bits; whatever else the stored options contain passes
  // through untouched.
  for (const auto& [boite, critere] : cases) {
    if (boite->Checked())
      options.Inclure(critere);
    else
      options.Exclure(critere);
  }
  // Without a real difference there is neither a write nor a message, even when the stored policy
  // itself has fewer than three criteria.
  if (options == politique.OptionsGenerationMotDePasse) return;
  // At least three of the four criteria must remain. Going from three to two is refused: the user
  // gets a message and nothing is written.
  if (NombreCriteres(options) > 2) {
    ServiceBaseUTIPolitique(Base())->ModifierOptionsGenerationMotDePasse(FGenre, options);
    InformerObservateur();
    return;
  }
  // Without application information the French wording is used.
  const bool france = !FInformationApplication || FInformationApplication->GetPaysDistribution() == FRANCE;
  AfficherInformation(
      LoadResString(france ? RS_CriteresComplexiteInsuffisants_CNIL : RS_CriteresComplexiteInsuffisants), u"");
  // politique was read before the change and nothing has been written since, so this returns the
  // boxes to the stored state.
  ChargerCriteres(politique.OptionsGenerationMotDePasse);
}

// Writes a value within 1 to 36 months; any other value is replaced by the nearest limit.
void TFrameParametreMotDePasse::SpinDureeMaxMdpChange() {
  const double valeur = SpinDureeMaxMdp->Value();
  if (valeur >= kDureeMinMois && valeur <= kDureeMaxMois) {
    try {
      // Months become whole days and any fraction is cut off: 6 gives 186, and 1.5 would give
      // 46.5, stored as 46.
      ServiceBaseUTIPolitique(Base())->ModifierDureeMaximumMotDePasse(
          FGenre, static_cast<int32_t>(std::trunc(valeur * kJoursParMois)));
    } catch (const Exception&) {
      // A missing service or a refused write ends in this message, so no such exception leaves the
      // handler.
      AfficherInformation(LoadResString(RS_ModificationDuree), u"");
    }
    return;
  }
  // Uses the plain setter, not the silent one, so that the change event brings the corrected value
  // back through this handler to be written: 40 becomes 36, stored as 1116 days.
  SpinDureeMaxMdp->SetValue(valeur < kDureeMinMois ? kDureeMinMois : kDureeMaxMois);
}

// Written at once like the other settings. The observer is not informed, because recovery plays no
// part in the conformity test.
void TFrameParametreMotDePasse::CBRecuperMdpClick() {
  ServiceBaseUTIPolitique(Base())->AutoriserReInitialisationMotDePasse(FGenre, CBRecuperMdp->Checked());
}

void TFrameParametreMotDePasse::BoutonConditionRecupMdpClick() {
  // The frame only passes the click on; what follows is up to the observer, and without one
  // nothing happens.
  if (FObservateur) FObservateur->ClicConditionRecuperation();
}

// ---- The window

TFicheParametresSecuriteMotDePasse::TFicheParametresSecuriteMotDePasse(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 670, 190);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  // The frame is created on showing and not here, because it needs the values that Initialiser
  // stores in between.
  OnShow = [this](TComponent&) { FormShow(); };
  PanelBtn = &CreerPanneauDialogue(*this, *this, alBottom, 29);
  // Placed 6 pixels from the right edge: with a client width of 670 the left is 670 - 69 - 6 =
  // 595. The 69 must match the width set on the next line, and the right anchor keeps the gap when
  // FormShow resizes the window.
  BtnFermer = &CreerBoutonDialogue(*this, *PanelBtn, LoadResString(RS_Fermer), mrClose, alNone, TRect{},
                                   ClientWidth() - 69 - 6, 4);
  BtnFermer->SetWidth(69);
  BtnFermer->SetAnchors({akTop, akRight});
  // Lets the Escape key close the window.
  BtnFermer->SetCancel(true);
}

void TFicheParametresSecuriteMotDePasse::Initialiser(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                                     const Ref<IInformationApplication>& AInformationApplication,
                                                     TypeGenreIndividuAuthentifiable AGenre) {
  // Only stores the values. It must be called before the window is shown, since FormShow reads
  // them once, when it creates the frame.
  FGestionBase = AGestionBase;
  FInformationApplication = AInformationApplication;
  FGenre = AGenre;
}

void TFicheParametresSecuriteMotDePasse::FormShow() {
  // The show event can come more than once; the frame is built and filled only the first time.
  if (FFrame) return;
  SetCaption(LoadResString(RS_TitreReglesSecuriteMotsDePasse));
  BtnFermer->SetCaption(LoadResString(RS_Fermer));
  FFrame = &Creer<TFrameParametreMotDePasse>(*this);
  FFrame->SetAlign(alTop);
  TBaseXiUTI* base = FGestionBase ? FGestionBase->GetBaseXiUTI() : nullptr;
  // The user is asked for only when the base has a session. A missing base, a missing session or a
  // user of another type gives null, and the policy is then shown without being editable.
  auto* qui = base != nullptr && base->GetSession() ? dynamic_cast<TQuiUTI*>(base->GetQui()) : nullptr;
  const bool editable = qui != nullptr && qui->EstAdminBasePotentiel();
  // Recovery is turned off and no observer is given, so the recovery box and its notice are hidden
  // and InformerObservateur does nothing.
  FFrame->Initialiser(FGenre, FGestionBase, TUtilitaireMotDePasse::TaillesPossiblesMinMotDePasse(), editable,
                      FInformationApplication, false, nullptr);
  FFrame->SetParent(this);
  // Done after Initialiser because the frame's final size depends on its captions and visible
  // parts; the button panel's height is added below it.
  DefinirTailleClient(*this, CalculerTailleContenu(FFrame, false).X,
                      CalculerTailleContenu(FFrame, false).Y + PanelBtn->Height());
}

void TEditeurPolitiqueMotDePasseConsole::Editer(const Ref<IGestionBaseUtilisateurs>& AGestionBase,
                                                const Ref<IInformationApplication>& AInformationApplication) {
  // A local object without an owner: ShowModal returns only once the window is closed, and the
  // window is destroyed on leaving the function.
  TFicheParametresSecuriteMotDePasse fiche(nullptr);
  fiche.Initialiser(AGestionBase, AInformationApplication, GIAU_Administratif);
  fiche.ShowModal();
}

}  // namespace orv
