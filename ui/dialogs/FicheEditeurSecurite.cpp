/*
 * Edits an object's access list in a modal window and hands the result back to that object.
 * EditSecurity drives the work: Preparer reads the name, rights and descriptor and builds one row
 * of boxes per general right, then the window runs, and SetSecurity is called if OK closes it
 * after a change. FDescripteur is the working copy; ListerComptes rebuilds FComptes and the list
 * box from it, and AfficherDroits the boxes. An edit therefore keeps one order: make the list
 * explicit, change the entries, set FModifie, relist the accounts, redraw the boxes.
 */
#include "ui/dialogs/FicheEditeurSecurite.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/InputQuery.h"
#include "platform/win/Ressources.h"
#include "platform/win/Sid.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_EditeurSecurite.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBListBox.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Ties a well-known identifier to the resource of its display name. Sid is a function rather than
// a value, so the identifier is obtained at the moment of a lookup.
struct CompteConnu {
  TypeSid (*Sid)();
  StringView Nom;
};

// Read in both directions, from identifier to name and from name to identifier. The first match
// wins, so two rows must not share a name, even one differing only by case.
const CompteConnu kComptesConnus[] = {
    {&SidMonde, RS_SidMonde},
    {&SidUtilisateurs, RS_SidUtilisateurs},
    {&SidAdministrateurs, RS_SidAdministrateurs},
    {&SidSysteme, RS_SidSysteme},
    {&SidUtilisateursAuthentifies, RS_SidUtilisateursAuthentifies},
    {&SidReseau, RS_SidReseau},
    {&SidInteractif, RS_SidInteractif},
    {&SidServiceLocal, RS_SidServiceLocal},
    {&SidServiceReseau, RS_SidServiceReseau},
};

constexpr int32_t kLargeurClient = 380;
// The list spans 28 to 138 and its two buttons start at 28 + 110 + 6 = 144, above the rights
// header at 176. Changing one of these values shifts that balance.
constexpr int32_t kHautListe = 28;
constexpr int32_t kHauteurListe = 110;
constexpr int32_t kHautDroits = 176;
constexpr int32_t kPasDroits = 24;
constexpr int32_t kColonneAutoriser = 262;
constexpr int32_t kColonneRefuser = 322;

// Entries without the inherited bit belong to the object itself; they are the ones this window may
// change or remove.
bool Explicite(const TypeAce& AAce) { return (AAce.Drapeaux & INHERITED_ACE) == 0; }

}  // namespace

// Falls back step by step and ends with the identifier's text, so an account that no lookup can
// name still gets a line in the list.
String NomCompteSecurite(const TypeSid& ASid) {
  for (const CompteConnu& compte : kComptesConnus)
    if (compte.Sid() == ASid) return LoadResString(compte.Nom);
  String nom;
  if (NomCompteLocal(ASid, nom)) return nom;
  return SidEnTexte(ASid);
}

// The order settles ambiguous input: a well-known name wins over an identifier, which wins over a
// local user, which wins over a group. A user and a group with the same name thus give the user.
// Blank input fails at once.
bool CompteDeNom(StringView ANom, TypeSid& ASid) {
  const String nom(Trim(ANom));
  if (nom.empty()) return false;
  for (const CompteConnu& compte : kComptesConnus)
    if (EgalSansCasse(LoadResString(compte.Nom), nom)) {
      ASid = compte.Sid();
      return true;
    }
  if (LireSid(nom, ASid)) return true;
  const std::string utf8 = UTF8Encode(nom);
  uint32_t numero = 0;
  // Both local lookups return 0 on success and then leave the number in numero.
  if (UidDeUtilisateur(utf8, numero) == 0) {
    ASid = SidUtilisateurLocal(numero);
    return true;
  }
  if (GidDeGroupe(utf8, numero) == 0) {
    ASid = SidGroupeLocal(numero);
    return true;
  }
  return false;
}

TFicheEditeurSecurite::TFicheEditeurSecurite(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  LabelComptes = &CreerLibelleDialogue(*this, *this, LoadResString(RS_GroupesEtUtilisateurs), 10, 10);
  ListeComptes = &Creer<TKBListBox>(*this);
  ListeComptes->SetParent(this);
  ListeComptes->SetBounds(10, kHautListe, kLargeurClient - 20, kHauteurListe);
  ListeComptes->OnClick = [this](TComponent&) { ListeComptesClick(); };
  BoutonAjouter = &CreerBoutonDialogue(*this, *this, LoadResString(RS_AjouterCompte), mrNone, alNone, TRect{},
                                       kLargeurClient - 180, kHautListe + kHauteurListe + 6);
  BoutonAjouter->OnClick = [this](TComponent&) { BoutonAjouterClick(); };
  BoutonSupprimer = &CreerBoutonDialogue(*this, *this, LoadResString(RS_SupprimerCompte), mrNone, alNone, TRect{},
                                         kLargeurClient - 90, kHautListe + kHauteurListe + 6);
  BoutonSupprimer->OnClick = [this](TComponent&) { BoutonSupprimerClick(); };
  LabelDroits = &CreerLibelleDialogue(*this, *this, u"", 10, kHautDroits);
  LabelAutoriser =
      &CreerLibelleDialogue(*this, *this, LoadResString(RS_Autoriser), kColonneAutoriser - 14, kHautDroits);
  LabelRefuser = &CreerLibelleDialogue(*this, *this, LoadResString(RS_Refuser), kColonneRefuser - 10, kHautDroits);
  // OK and Annuler get a provisional place at 0, 0; Preparer moves them once it knows how many
  // rows of rights stand above them.
  BoutonOK = &CreerBoutonDialogue(*this, *this, LoadResString(RS_BoutonOKEditeur), mrNone, alNone, TRect{}, 0, 0);
  BoutonOK->SetModalResult(mrOk);
  BoutonOK->SetDefault(true);
  BoutonAnnuler =
      &CreerBoutonDialogue(*this, *this, LoadResString(RS_BoutonAnnulerEditeur), mrNone, alNone, TRect{}, 0, 0);
  BoutonAnnuler->SetModalResult(mrCancel);
  BoutonAnnuler->SetCancel(true);
}

// Returns 0, or the first error code the object gives. The three reads come before any control is
// created, so a failure leaves no half-built rows. Call it once per window: the row vectors are
// appended to and not emptied.
int TFicheEditeurSecurite::Preparer(ISecurityInformation& AObjet) {
  SI_OBJECT_INFO information;
  if (int code = AObjet.GetObjectInformation(information)) return code;
  std::span<const SI_ACCESS> droits;
  uint32_t defaut = 0;
  if (int code = AObjet.GetAccessRights(nullptr, 0, droits, defaut)) return code;
  if (int code = AObjet.GetSecurity(DACL_SECURITY_INFORMATION, FDescripteur, false)) return code;
  SetCaption(Format(LoadResString(RS_AutorisationsPour_S), {information.pszObjectName}));
  FDroits.clear();
  for (const SI_ACCESS& droit : droits)
    if (droit.dwFlags & SI_ACCESS_GENERAL) FDroits.push_back(droit);
  // The default index counts in the object's full list, not in the filtered FDroits, so it is
  // resolved against droits. An index out of range falls back to the first general right, or to 0
  // when there is none.
  FDroitDefaut = defaut < droits.size() ? droits[defaut].mask : (FDroits.empty() ? 0 : FDroits.front().mask);

  int32_t haut = kHautDroits + 22;
  // Index i links FDroits[i] to its label and to its two boxes, so the vectors must grow together.
  // Rows start at 176 + 22 = 198 and step by 24: three rights leave haut at 270, the buttons at
  // 278 and a client height of 310.
  for (size_t i = 0; i < FDroits.size(); ++i, haut += kPasDroits) {
    LibellesDroits.push_back(&CreerLibelleDialogue(*this, *this, FDroits[i].pszName, 20, haut + 1));
    for (bool autoriser : {true, false}) {
      auto& caseDroit = Creer<TKBCheckBox>(*this);
      caseDroit.SetParent(this);
      caseDroit.SetBounds(autoriser ? kColonneAutoriser : kColonneRefuser, haut, 18, 18);
      // i and autoriser are captured by value because both loop variables are gone when the click
      // comes.
      caseDroit.OnClick = [this, i, autoriser](TComponent&) { CaseClick(i, autoriser); };
      (autoriser ? CasesAutoriser : CasesRefuser).push_back(&caseDroit);
    }
  }
  haut += 8;
  BoutonOK->SetBounds(kLargeurClient - 180, haut, 80, 22);
  BoutonAnnuler->SetBounds(kLargeurClient - 90, haut, 80, 22);
  DefinirTailleClient(*this, kLargeurClient, haut + 32);
  ListerComptes();
  // Nothing was selected before the first listing, so the clamp in ListerComptes gives -1 and the
  // first account has to be selected here.
  if (!FComptes.empty()) ListeComptes->SetItemIndex(0);
  AfficherDroits();
  return 0;
}

// Lists each account once, in the order its first entry appears. A null list has no entry to name
// anyone, so it is shown as the Everyone account. The boxes are not redrawn: callers follow with
// AfficherDroits.
void TFicheEditeurSecurite::ListerComptes() {
  FComptes.clear();
  if (FDescripteur.EtatDacl == ED_Nulle) FComptes.push_back(SidMonde());
  for (const TypeAce& ace : FDescripteur.Aces)
    if (std::find(FComptes.begin(), FComptes.end(), ace.Sid) == FComptes.end()) FComptes.push_back(ace.Sid);
  // Read before the box is cleared, then clamped to the new size. If the last of three accounts
  // goes, index 2 becomes min(2, 1) = 1; an empty list gives -1, no selection.
  const int index = ListeComptes->ItemIndex();
  ListeComptes->Items().Clear();
  for (const TypeSid& sid : FComptes) ListeComptes->Items().Add(NomCompteSecurite(sid));
  ListeComptes->SetItemIndex(std::min(index, static_cast<int>(FComptes.size()) - 1));
}

// The pointer aims into FComptes and dies at the next ListerComptes, so callers that change the
// list copy the identifier first. Null means no usable selection.
TypeSid* TFicheEditeurSecurite::CompteSelectionne() {
  const int index = ListeComptes->ItemIndex();
  if (index < 0 || static_cast<size_t>(index) >= FComptes.size()) return nullptr;
  return &FComptes[static_cast<size_t>(index)];
}

void TFicheEditeurSecurite::ListeComptesClick() { AfficherDroits(); }

void TFicheEditeurSecurite::AfficherDroits() {
  // While this flag is up, CaseClick returns at once, so redrawing a box cannot be taken for an
  // edit by the user.
  FAffichage = true;
  const TypeSid* compte = CompteSelectionne();
  LabelDroits->SetCaption(compte ? Format(LoadResString(RS_AutorisationsDe_S), {NomCompteSecurite(*compte)}) : u"");
  bool supprimable = false;
  for (size_t i = 0; i < FDroits.size(); ++i) {
    const uint32_t masque = FDroits[i].mask;
    for (bool autoriser : {true, false}) {
      const uint8_t type = autoriser ? ACCESS_ALLOWED_ACE_TYPE : ACCESS_DENIED_ACE_TYPE;
      bool explicite = false;
      bool herite = false;
      // A null list grants everything to everyone without holding an entry, so the Autoriser boxes
      // of that account are ticked by this special case.
      if (compte && FDescripteur.EtatDacl == ED_Nulle && autoriser && *compte == SidMonde()) explicite = true;
      if (compte)
        for (const TypeAce& ace : FDescripteur.Aces) {
          // One entry must hold all the bits of the right. For a right of mask 0x3, an entry of
          // 0x7 ticks the box but one of 0x1 does not, and two entries of 0x1 and 0x2 are not
          // added together.
          if (ace.Type != type || ace.Sid != *compte || (ace.Masque & masque) != masque) continue;
          (Explicite(ace) ? explicite : herite) = true;
        }
      TKBCheckBox& caseDroit = *(autoriser ? CasesAutoriser : CasesRefuser)[i];
      caseDroit.SetCheckedSansEvenement(explicite || herite);
      // A tick that comes from inheritance alone is greyed, since CaseClick changes explicit
      // entries only. With an explicit entry beside the inherited one the box stays active.
      caseDroit.SetEnabled(compte != nullptr && !(herite && !explicite));
    }
  }
  if (compte) {
    // The null list counts as removable although it has no entry: RendreListeExplicite will create
    // the one that BoutonSupprimerClick then erases.
    if (FDescripteur.EtatDacl == ED_Nulle) supprimable = true;
    for (const TypeAce& ace : FDescripteur.Aces)
      if (ace.Sid == *compte && Explicite(ace)) supprimable = true;
  }
  BoutonSupprimer->SetEnabled(supprimable);
  FAffichage = false;
}

// Must run before an edit touches Aces. A null list gives everyone access while an empty one gives
// it to nobody, so the null case receives an entry for everyone with the union of the masks:
// rights 0x1 and 0x2 give 0x3. A state that is neither a list nor null becomes an empty list.
void TFicheEditeurSecurite::RendreListeExplicite() {
  if (FDescripteur.EtatDacl == ED_Liste) return;
  const bool nulle = FDescripteur.EtatDacl == ED_Nulle;
  FDescripteur.EtatDacl = ED_Liste;
  FDescripteur.Aces.clear();
  if (!nulle) return;
  uint32_t tous = 0;
  for (const SI_ACCESS& droit : FDroits) tous |= droit.mask;
  FDescripteur.Aces.push_back(TypeAce{ACCESS_ALLOWED_ACE_TYPE, 0, tous, SidMonde()});
}

void TFicheEditeurSecurite::CaseClick(size_t ADroit, bool AAutoriser) {
  if (FAffichage || ADroit >= FDroits.size()) return;
  const TypeSid* selection = CompteSelectionne();
  if (!selection) return;
  // A copy, because ListerComptes empties FComptes below and the pointer would dangle before the
  // account is selected again.
  const TypeSid compte = *selection;
  const bool coche = (AAutoriser ? CasesAutoriser : CasesRefuser)[ADroit]->Checked();
  const uint8_t type = AAutoriser ? ACCESS_ALLOWED_ACE_TYPE : ACCESS_DENIED_ACE_TYPE;
  const uint32_t masque = FDroits[ADroit].mask;
  RendreListeExplicite();
  std::vector<TypeAce>& aces = FDescripteur.Aces;
  if (coche) {
    // Only an entry with no flags at all takes the new bits. An explicit entry with other flags
    // keeps its mask, and a separate entry is added, so the tick does not spread to what those
    // flags govern.
    auto existante = std::find_if(aces.begin(), aces.end(), [&](const TypeAce& AAce) {
      return AAce.Type == type && AAce.Sid == compte && AAce.Drapeaux == 0;
    });
    if (existante != aces.end()) {
      existante->Masque |= masque;
    } else {
      // The explicit denials first, then the explicit grants, then the inherited entries.
      auto position = AAutoriser
                          ? std::find_if(aces.begin(), aces.end(), [](const TypeAce& AAce) { return !Explicite(AAce); })
                          : aces.begin();
      // With a denial, a grant and an inherited entry in the list, a new grant goes in at index 2
      // and a new denial at index 0. When nothing is inherited, a grant goes to the end.
      aces.insert(position, TypeAce{type, 0, masque, compte});
    }
  } else {
    // Clearing bits can affect several rows: removing 0x3 from an entry of 0x7 leaves 0x4, and
    // another right that needs bit 0x1 then shows unticked too.
    for (TypeAce& ace : aces)
      if (ace.Type == type && ace.Sid == compte && Explicite(ace)) ace.Masque &= ~masque;
    // An entry whose last bit went is dropped. Inherited entries stay even with an empty mask.
    std::erase_if(aces, [&](const TypeAce& AAce) { return AAce.Sid == compte && Explicite(AAce) && AAce.Masque == 0; });
  }
  FModifie = true;
  ListerComptes();
  const auto position = std::find(FComptes.begin(), FComptes.end(), compte);
  // The account is found again by identifier because its place may have moved: a first denial for
  // B in the list A, B makes it B, A. If its last entry went, the index is -1 and AfficherDroits
  // disables every box.
  ListeComptes->SetItemIndex(position == FComptes.end() ? -1 : static_cast<int>(position - FComptes.begin()));
  AfficherDroits();
}

bool TFicheEditeurSecurite::AjouterCompte(StringView ANom) {
  TypeSid compte;
  if (!CompteDeNom(ANom, compte)) {
    AfficherErreur(Format(LoadResString(RS_CompteIntrouvable_S), {String(Trim(ANom))}));
    return false;
  }
  // An account already listed is just selected; its entries and FModifie stay as they were.
  if (std::find(FComptes.begin(), FComptes.end(), compte) == FComptes.end()) {
    RendreListeExplicite();
    std::vector<TypeAce>& aces = FDescripteur.Aces;
    // The grant goes before the first inherited entry, the same place CaseClick gives a new grant.
    aces.insert(std::find_if(aces.begin(), aces.end(), [](const TypeAce& AAce) { return !Explicite(AAce); }),
                TypeAce{ACCESS_ALLOWED_ACE_TYPE, 0, FDroitDefaut, compte});
    FModifie = true;
    ListerComptes();
  }
  // Needs no check for a missing account: it was either listed already or has just been given an
  // entry that ListerComptes picked up.
  const auto position = std::find(FComptes.begin(), FComptes.end(), compte);
  ListeComptes->SetItemIndex(static_cast<int>(position - FComptes.begin()));
  AfficherDroits();
  return true;
}

void TFicheEditeurSecurite::BoutonAjouterClick() {
  String nom;
  if (!InputQuery(LoadResString(RS_TitreAjouterCompte), LoadResString(RS_InviteAjouterCompte), nom)) return;
  AjouterCompte(nom);
}

// Removes the account's explicit grants and denials alike. Inherited entries stay, so the account
// may remain listed with greyed boxes. Removing Everyone from a null list first creates its entry,
// then erases it, which leaves an empty list that grants nobody access.
void TFicheEditeurSecurite::BoutonSupprimerClick() {
  const TypeSid* selection = CompteSelectionne();
  if (!selection) return;
  const TypeSid compte = *selection;
  RendreListeExplicite();
  std::erase_if(FDescripteur.Aces, [&](const TypeAce& AAce) { return AAce.Sid == compte && Explicite(AAce); });
  FModifie = true;
  ListerComptes();
  AfficherDroits();
}

// Returns 0 when the user cancels or changes nothing, without calling SetSecurity; otherwise the
// code comes from the object. A failure in Preparer returns before the window is shown.
int TEditeurSecuriteConsole::EditSecurity(void*, const Ref<ISecurityInformation>& AObjet) {
  if (!AObjet) return EINVAL;
  TFicheEditeurSecurite fiche(nullptr);
  if (int code = fiche.Preparer(*AObjet)) return code;
  if (fiche.ShowModal() != mrOk || !fiche.Modifie()) return 0;
  // The owner and the group go back as they were read: the object writes only the parts it is
  // given, and they must not be lost.
  const TypeDescripteurSecurite& descripteur = fiche.Descripteur();
  uint32_t parties = DACL_SECURITY_INFORMATION;
  if (descripteur.Proprietaire) parties |= OWNER_SECURITY_INFORMATION;
  if (descripteur.Groupe) parties |= GROUP_SECURITY_INFORMATION;
  return AObjet->SetSecurity(parties, descripteur);
}

}  // namespace orv
