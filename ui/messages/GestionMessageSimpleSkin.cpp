/*
 * Turns a message request (text, title, kind, button bits) into a skinned box, shows it and
 * converts the button that closed it into a modal result. A request with a control of the caller's
 * hosts that control in a dialog and arranges its return; the others go to a box with check boxes,
 * set up before it is shown. Both text routes, with and without a delay, end in Montrer, which
 * settles who frees the box. The last function puts this handler in the message stack and
 * registers the stack.
 */
#include "ui/messages/GestionMessageSimpleSkin.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/text/Chaine.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "ui/controls/KBUtilitairesAffichage.h"
#include "ui/messages/KBMessages.h"
#include "ui/messages/KBMessagesNCheckBox.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kLargeurMinimaleMessage = 300;
constexpr int kMargeLigneMessage = 30;

// A box that is not a TKBCustomMessage counts as not stackable, so the code that showed it keeps
// the duty of freeing it.
bool EstEmpilee(TKBCustomBoiteDeDialogue& ABoite) {
  auto* message = dynamic_cast<TKBCustomMessage*>(&ABoite);
  return message && message->Empilable();
}

// A value other than the two explicit ones leaves the box with its own setting, and so does a box
// without the interface.
void AppliquerEmpilable(TKBCustomBoiteDeDialogue& ABoite, uint8_t AEmpilable) {
  if (AEmpilable != EM_NonEmpilable && AEmpilable != EM_Empilable) return;
  if (auto* empilable = dynamic_cast<IGestionEmpilable*>(&ABoite)) empilable->SetEmpilable(AEmpilable == EM_Empilable);
}

void AppliquerTextes(TKBCustomBoiteDeDialogue& ABoite, StringView ATexte, StringView ATitre, uint8_t AGenre,
                     bool ATexteHTML) {
  // A reference cast: a box without this interface raises std::bad_cast instead of being shown
  // without its text.
  auto& boite = dynamic_cast<INCheckBoxable&>(ABoite);
  // For the other kinds the title was already given to the box's constructor.
  if (AGenre == GM_Information || AGenre == GM_Confirmation || AGenre == GM_Erreur) boite.SetTitreMessage(ATitre);
  // Set before the text: the frame takes the flag at a rebuild, and a changed text is what
  // triggers one.
  if (ATexteHTML) boite.SetDisplayHTML(true);
  boite.SetTexteMessage(ATexte);
}

// Shows the box and answers the button that closed it. A box that waits in
// the queue frees itself when closed; any other is freed here once closed,
// also when not waited for (it would otherwise stay hidden until its owner
// goes). A failure leaves an owned box to its owner.
TModalResult Montrer(TKBCustomBoiteDeDialogue* ABoite, bool AModal) {
  // Armed from the start only for a box without owner: if showing it raises, no owner would free
  // it.
  struct Garde {
    TKBCustomBoiteDeDialogue* Boite;
    ~Garde() {
      if (Boite) Liberer(Boite);
    }
  } garde{ABoite->Owner() ? nullptr : ABoite};
  ABoite->Afficher(AModal);
  const TModalResult reponse = ModalResultDuBouton(ABoite->BoutonClique());
  // The guard is aimed again now that showing has succeeded. A stackable box shown without waiting
  // may still be open, so it is let go; the others are closed and freed on return, after the
  // answer has been read.
  garde.Boite = (AModal || !EstEmpilee(*ABoite)) ? ABoite : nullptr;
  return reponse;
}

}  // namespace

TKBBDBoutons TraduireBoutonsMessage(TypeBoutonsMessage ABoutons) {
  TKBBDBoutons resultat;
  if (ABoutons & BM_Oui) resultat.Inclure(KBBYes);
  if (ABoutons & BM_Non) resultat.Inclure(KBBNo);
  if (ABoutons & BM_Annuler) resultat.Inclure(KBBCancel);
  // The whole value is compared, not the two bits: 12 gives KBBOK, but one more bit, even an
  // ignored one, gives KBBFermer.
  if (ABoutons & BM_OK) resultat.Inclure(ABoutons == (BM_Annuler | BM_OK) ? KBBOK : KBBFermer);
  if (ABoutons & BM_Reessayer) resultat.Inclure(KBBRetry);
  if (ABoutons & BM_OuiPourTous) resultat.Inclure(KBBYesToAll);
  if (ABoutons & BM_NonPourTous) resultat.Inclure(KBBNoToAll);
  return resultat;
}

// For example, lines measuring 250 and 400 with a bold title of 380 give max(300, 280, 430, 410) =
// 430.
int LargeurContenuMessage(StringView ATexte, StringView ATitre) {
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(9);
  int largeur = kLargeurMinimaleMessage;
  const String texte = AjusterFinsDeLigne(ATexte, TypeFinDeLigne::LF);
  size_t debut = 0;
  // The bound is inclusive so that an empty text or the empty line after a final LF is still
  // measured; debut then becomes size + 1 and ends the loop.
  while (debut <= texte.size()) {
    size_t fin = texte.find(u'\n', debut);
    if (fin == String::npos) fin = texte.size();
    const StringView ligne = StringView(texte).substr(debut, fin - debut);
    largeur = std::max(largeur, TKBRetaillageObjet::LargeurTexteSelonPolice(police, ligne) + kMargeLigneMessage);
    debut = fin + 1;
  }
  // Bold is set only after the lines are measured, since the same font object serves both.
  police.SetStyle({fsBold});
  return std::max(largeur, TKBRetaillageObjet::LargeurTexteSelonPolice(police, ATitre) + kMargeLigneMessage);
}

TGestionMessageSimpleSkin::TGestionMessageSimpleSkin(int32_t ANature) : TObjetInterfacable(true), FNature(ANature) {}

TModalResult TGestionMessageSimpleSkin::Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre,
                                                 uint8_t AGenre, TypeBoutonsMessage ABoutons, TControl* AControle,
                                                 bool AAjusterLargeur, bool AModal, uint8_t AEmpilable,
                                                 bool ATexteHTML) {
  const TModalResult preset = (AGenre == GM_Erreur || AGenre == GM_FicheModale) ? mrOk : mrYes;
  if (!AAvecAffichage) return preset;
  const TKBBDBoutons boutons = TraduireBoutonsMessage(ABoutons);
  TCustomForm* proprietaire = FicheDuDessus(nullptr);

  // On this route ATexte, AAjusterLargeur, AEmpilable and ATexteHTML play no part, and ATitre
  // reaches only the modal form and the general dialog.
  if (AControle) {
    // The caller's control is only lent to the box: it goes back to its
    // parent and alignment first, then the box is freed (guards end in
    // reverse order), also when the box raised. A box left waiting in the
    // queue shows the control later: it gives it back when it closes.
    struct Liberation {
      TKBCustomBoiteDeDialogue* Boite = nullptr;
      ~Liberation() {
        if (Boite) Liberer(Boite);
      }
    } liberation;
    struct Pret {
      TControl* Controle;
      TWinControl* Parent;
      TAlign Alignement;
      // Expires with the control: if it was destroyed while the box was up, Rendre does nothing
      // instead of touching a dead pointer.
      std::weak_ptr<const bool> Vie;
      void Rendre() const {
        if (Vie.expired()) return;
        Controle->SetParent(Parent);
        Controle->SetAlign(Alignement);
      }
    };
    struct Restitution {
      Pret Controle;
      bool Differee = false;
      ~Restitution() {
        if (!Differee) Controle.Rendre();
      }
    } restitution{{AControle, AControle->Parent(), AControle->Align(), AControle->JetonVie()}};
    // The parent and alignment had to be recorded before this point, because the dialog's base
    // constructor sets the control to alNone and makes it its own child.
    switch (AGenre) {
      case GM_Information:
      case GM_Erreur: liberation.Boite = NouvelleBoite<TKBInformation>(proprietaire, AControle); break;
      case GM_Confirmation: liberation.Boite = NouvelleBoite<TKBConfirmation>(proprietaire, boutons, AControle); break;
      case GM_FicheModale: liberation.Boite = NouvelleBoite<TKBMrFiche>(proprietaire, ATitre, AControle); break;
      default:
        liberation.Boite = NouvelleBoite<TKBBoiteDeDialogueGenerale>(proprietaire, boutons, ATitre, AControle);
        break;
    }
    TKBCustomBoiteDeDialogue& boite = *liberation.Boite;
    boite.Afficher(AModal);
    const TModalResult reponse = ModalResultDuBouton(boite.BoutonClique());
    // A box waiting in the queue frees itself once closed, and gives the
    // control back then.
    if (!AModal && EstEmpilee(boite)) {
      liberation.Boite = nullptr;
      restitution.Differee = true;
      // The earlier handler is kept and runs first. The loan is captured by value because the
      // local guard is gone by the time the box closes.
      boite.OnClose = [fermeture = boite.OnClose, pret = restitution.Controle](TComponent& ASender,
                                                                               TCloseAction& AAction) {
        if (fermeture) fermeture(ASender, AAction);
        pret.Rendre();
      };
    }
    return reponse;
  }

  TKBCustomBoiteDeDialogue* boite = nullptr;
  // Without a control, GM_FicheModale has no case of its own and gets the general box.
  switch (AGenre) {
    case GM_Information:
    case GM_Erreur: boite = NouvelleBoite<TKBInformationNCheckBox>(proprietaire); break;
    case GM_Confirmation: boite = NouvelleBoite<TKBConfirmationNCheckBox>(proprietaire, boutons); break;
    default: boite = NouvelleBoite<TKBSkinBoiteDeDialogueNCheckBox>(proprietaire, boutons, ATitre); break;
  }
  AppliquerEmpilable(*boite, AEmpilable);
  // Only the width is fitted, the current content height being passed back unchanged. This also
  // turns off the dialog's automatic width.
  if (AAjusterLargeur) boite->SetTailleControle(LargeurContenuMessage(ATexte, ATitre), boite->TailleContenu().Y);
  AppliquerTextes(*boite, ATexte, ATitre, AGenre, ATexteHTML);
  return Montrer(boite, AModal);
}

// Follows the text route of Afficher, with boxes that can count down and without the fitted width.
TModalResult TGestionMessageSimpleSkin::AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai,
                                                          uint8_t AGenre, TypeBoutonsMessage ABoutons, bool AModal,
                                                          uint8_t AEmpilable, bool ATexteHTML) {
  const TKBBDBoutons boutons = TraduireBoutonsMessage(ABoutons);
  TCustomForm* proprietaire = FicheDuDessus(nullptr);
  TKBCustomBoiteDeDialogue* boite = nullptr;
  switch (AGenre) {
    case GM_Information:
    case GM_Erreur: boite = NouvelleBoite<TKBInformationNCheckBoxAvecDelai>(proprietaire); break;
    case GM_Confirmation: boite = NouvelleBoite<TKBConfirmationNCheckBoxAvecDelai>(proprietaire, boutons); break;
    default: boite = NouvelleBoite<TKBSkinBoiteDeDialogueNCheckBoxAvecDelai>(proprietaire, boutons, ATitre); break;
  }
  AppliquerEmpilable(*boite, AEmpilable);
  // Zero leaves the box's delay untouched. The delay is set before Montrer, which may return only
  // once the box is closed.
  if (ADelai != 0) dynamic_cast<IDelai&>(*boite).SetDelai(ADelai);
  AppliquerTextes(*boite, ATexte, ATitre, AGenre, ATexteHTML);
  return Montrer(boite, AModal);
}

Ref<IPileGestionMessageSimple> InstallerGestionMessageSimpleSkin() {
  // Made first because the stack takes its bottom handler at construction.
  const Ref<IGestionMessageSimple> skin(Creer<TGestionMessageSimpleSkin>(1));
  Ref<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>(skin));
  EnregistrerPileGestionMessageSimple(pile);
  return pile;
}

}  // namespace orv
