// The structure spy's property panel: what the current control is, its
// options and box model as fields that change every selected control, the
// information lines and anomalies, and the overlay that shows it.
#include <cmath>

#include "debug/espion/CadreSelection.h"
#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/FicheEspionStructureF11.h"
#include "debug/espion/InformationsEspion.h"
#include "debug/espion/PredicatsControles.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBGridPanel.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/KBColorDialog.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBFrame.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {

namespace {

// The position of a name is the value of its TAlign: CBAlignChange casts the item index to TAlign
// and RemplirChampsProprietes does the reverse, so the order must follow the enumeration.
constexpr StringView NomsAlign[] = {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient"};

template <class T>
T& PlacerControle(TComponent& AOwner, TWinControl& AParent, int ALeft, int ATop, int AWidth, int AHeight) {
  auto& controle = Creer<T>(AOwner);
  controle.SetParent(&AParent);
  controle.SetBounds(ALeft, ATop, AWidth, AHeight);
  return controle;
}

TKBCheckBox& Case(TComponent& AOwner, TWinControl& AParent, StringView ACaption, int ALeft, int ATop, int AWidth) {
  auto& c = PlacerControle<TKBCheckBox>(AOwner, AParent, ALeft, ATop, AWidth, 20);
  c.SetCaption(ACaption);
  return c;
}

// The limits are set here, before the caller attaches any OnChange. The width of 70 suits the
// four-column box model; the font size field is widened by its caller.
TKBNumericEdit& EditNombre(TComponent& AOwner, TWinControl& AParent, int ALeft, int ATop, int AMin, int AMax) {
  auto& e = PlacerControle<TKBNumericEdit>(AOwner, AParent, ALeft, ATop, 70, 20);
  e.SetMinValue(AMin);
  e.SetMaxValue(AMax);
  return e;
}

TKBLabel& Libelle(TComponent& AOwner, TWinControl& AParent, StringView ACaption, int ALeft, int ATop) {
  auto& l = PlacerControle<TKBLabel>(AOwner, AParent, ALeft, ATop, 100, 18);
  l.SetCaption(ACaption);
  return l;
}

TKBSkinPanel& Bande(TComponent& AOwner, TWinControl& AParent, int AHauteur) {
  auto& p = Creer<TKBSkinPanel>(AOwner);
  p.SetParent(&AParent);
  p.SetAlign(alTop);
  // Controls aligned to the top are stacked by their Top, so a very large one places the new band
  // under those already there. Bands therefore appear in the order they are created.
  p.SetTop(100000);
  p.SetHeight(AHauteur);
  return p;
}

// The unit of the nearest form or frame among the control and its parents.
const TControl& ConteneurUnite(const TControl& AControle) {
  // The search starts with the control itself, so a form or frame is its own container. A control
  // with neither above it is returned unchanged, which means the result can always be used.
  for (const TControl* c = &AControle; c; c = c->Parent())
    if (dynamic_cast<const TCustomForm*>(c) || dynamic_cast<const TKBCustomFrame*>(c)) return *c;
  return AControle;
}

// The set of the elements kept.
TStyleElements Styles(bool ABordure, bool AClient, bool APolice) {
  TStyleElements styles;
  // Each pass rebuilds the set from three slots: a slot keeps its element if already present and
  // otherwise repeats e, which a set absorbs. With border and font kept, the first pass gives
  // {seBorder}, the client pass is skipped, and the last gives seFont, seFont, seBorder, that is
  // {seFont, seBorder}.
  for (const TStyleElement e : {seBorder, seClient, seFont}) {
    const bool garde = e == seBorder ? ABordure : e == seClient ? AClient : APolice;
    if (!garde) continue;
    // The set has no adding operation: each element already in it, and e.
    styles = TStyleElements{styles.Contient(seFont) ? seFont : e, styles.Contient(seClient) ? seClient : e,
                            styles.Contient(seBorder) ? seBorder : e};
  }
  return styles;
}

}  // namespace

// Fills rows 1 to 6 of the three-column grid, usually a label, a field and a button, then attaches
// the handlers and goes on to the right panel. The fields stay empty until RemplirChampsProprietes
// runs.
void TFicheEspionStructureF11::ConstruirePanneauProprietes() {
  TComposants& c = FComposants;
  const auto ligne = [this](TControl& AControle, int AColonne, int ARangee, int AEtendue = 1) {
    // AEtendue is the number of columns covered: fields without a button take 2, the log takes all
    // 3. The alignment set next makes the control fill its cell.
    FGridNames->ControlCollection().AddControl(AControle, AColonne, ARangee).SetColumnSpan(AEtendue);
    AControle.SetAlign(alClient);
  };
  const auto lecture = [this] {
    auto& e = Creer<TKBEdit>(*this);
    e.SetReadOnly(true);
    return &e;
  };
  const auto bouton = [this](StringView ACaption) {
    auto& b = Creer<TKBButton>(*this);
    b.SetCaption(ACaption);
    return &b;
  };
  auto& unite = Creer<TKBLabel>(*this);
  unite.SetCaption(u"Unit ");
  ligne(unite, 0, 1);
  c.EdUnit = lecture();
  ligne(*c.EdUnit, 1, 1);
  // A cell takes one control, so this panel carries both buttons: the arrow keeps 18 pixels on the
  // right and OPEN UNIT fills the rest.
  auto& panelUnit = Creer<TKBSkinPanel>(*this);
  ligne(panelUnit, 2, 1);
  c.BtnOpenUnit = bouton(u"OPEN UNIT");
  c.BtnOpenUnit->SetParent(&panelUnit);
  c.BtnOpenUnit->SetAlign(alClient);
  c.BtnDropDownUses = bouton(u"▼");
  c.BtnDropDownUses->SetParent(&panelUnit);
  c.BtnDropDownUses->SetWidth(18);
  c.BtnDropDownUses->SetAlign(alRight);
  auto& classe = Creer<TKBLabel>(*this);
  classe.SetCaption(u"Class Unit ");
  ligne(classe, 0, 2);
  c.EdClassUnit = lecture();
  ligne(*c.EdClassUnit, 1, 2);
  c.BtnOpenClassUnit = bouton(u"OPEN CLASS UNIT");
  ligne(*c.BtnOpenClassUnit, 2, 2);
  auto& owner = Creer<TKBLabel>(*this);
  owner.SetCaption(u"Owner");
  ligne(owner, 0, 3);
  c.EdOwner = lecture();
  ligne(*c.EdOwner, 1, 3, 2);
  auto& nomClasse = Creer<TKBLabel>(*this);
  nomClasse.SetCaption(u"Class ");
  ligne(nomClasse, 0, 4);
  c.EdClassName = lecture();
  ligne(*c.EdClassName, 1, 4, 2);
  c.CBChangeString = &Creer<TKBComboBox>(*this);
  // The order of these items is read as a number: AfficherTexteControle and BtnApplyStringClick
  // treat 1 as the hint, 2 as the name and anything else as the caption.
  for (const StringView item : {u"Caption", u"Hint", u"Name"}) c.CBChangeString->Items().Add(item);
  ligne(*c.CBChangeString, 0, 5);
  c.CBChangeString->SetItemIndex(0);
  c.EdCaption = &Creer<TKBEdit>(*this);
  ligne(*c.EdCaption, 1, 5);
  c.BtnApplyString = bouton(LoadResString(RS_AppliquerTexte));
  ligne(*c.BtnApplyString, 2, 5);
  c.HVLog = &Creer<TKBHTMLViewer>(*this);
  c.HVLog->Font().SetName(u"Courier New");
  c.HVLog->Font().SetStyle({});
  ligne(*c.HVLog, 0, 6, 3);

  c.BtnOpenUnit->OnClick = [this](TComponent&) { FLocalisateur.OuvrirUnite(FComposants.EdUnit->Text()); };
  c.BtnOpenClassUnit->OnClick = [this](TComponent&) { FLocalisateur.OuvrirUnite(FComposants.EdClassUnit->Text()); };
  c.PopupMenuUses = &Creer<TPopupMenu>(*this);
  // The menu is rebuilt at each click, because it depends on the control that is current at that
  // moment. It stays closed when there is no control or when RemplirMenuUses returns false.
  c.BtnDropDownUses->OnClick = [this](TComponent&) {
    TMenuItem& menu = FComposants.PopupMenuUses->Items();
    menu.Clear();
    TControl* controle = GetControleCourant();
    if (!controle) return;
    // Stays null for a control without debug commands, and is owned here, so the list lives only
    // until this handler ends.
    std::unique_ptr<TDbgCommandList> commandes;
    if (auto* cmd = dynamic_cast<ICommandesDebug*>(controle)) commandes = cmd->CommandesDebug();
    if (!FLocalisateur.RemplirMenuUses(menu, FComposants.EdUnit->Text(), commandes.get(),
                                       [this](TMenuItem& AItem) { ExecuterCommandeDebug(AItem); }))
      return;
    // The popup wants screen coordinates; this is the lower left corner of the button.
    const TPoint bas = FComposants.BtnDropDownUses->ClientToScreen(TPoint{0, FComposants.BtnDropDownUses->Height()});
    FComposants.PopupMenuUses->Popup(bas.X, bas.Y);
  };
  c.CBChangeString->OnChange = [this](TComponent&) { CBChangeStringChange(); };
  c.BtnApplyString->OnClick = [this](TComponent&) { BtnApplyStringClick(); };
  ConstruirePanneauDroit();
}

// Creates the bands from top to bottom, and attaches the handlers only after every control has its
// limits, items and first index. Setting those up therefore cannot run a handler while other
// fields are still unset.
void TFicheEspionStructureF11::ConstruirePanneauDroit() {
  TComposants& c = FComposants;
  TWinControl& droit = *FPanelRight;
  Libelle(*this, Bande(*this, droit, 18), LoadResString(RS_TitreOptions), 2, 0).SetWidth(300);
  TKBSkinPanel& options = Bande(*this, droit, 24);
  c.CBEnabled = &Case(*this, options, u"Enabled", 4, 2, 80);
  c.CBVisible = &Case(*this, options, u"Visible", 86, 2, 70);
  c.CBShowHint = &Case(*this, options, u"ShowHint", 158, 2, 90);
  c.EdFontSize = &EditNombre(*this, options, 250, 2, 5, 72);
  c.EdFontSize->SetWidth(150);
  c.EdFontSize->SetUnitText(u"FontSize");
  TKBSkinPanel& couleurs = Bande(*this, droit, 44);
  Libelle(*this, couleurs, u"Color", 4, 2).SetWidth(40);
  Libelle(*this, couleurs, u"Font", 4, 22).SetWidth(40);
  c.EdColor = &PlacerControle<TKBEdit>(*this, couleurs, 50, 0, 290, 20);
  c.EdFtClr = &PlacerControle<TKBEdit>(*this, couleurs, 50, 22, 290, 20);
  // The fields are read-only, as a colour is changed through the dialog. The hint repeats the
  // text, which RemplirChampsProprietes copies there, so that a long one can be read in full.
  for (TKBEdit* e : {c.EdColor, c.EdFtClr}) {
    e->SetReadOnly(true);
    e->SetShowHint(true);
  }
  c.PColor = &PlacerControle<TPanel>(*this, couleurs, 344, 0, 56, 20);
  c.PFtClr = &PlacerControle<TPanel>(*this, couleurs, 344, 22, 56, 20);
  // A panel that takes its parent's background would not show its own colour, and these two serve
  // as colour samples.
  for (TPanel* p : {c.PColor, c.PFtClr}) p->SetParentBackground(false);
  TKBSkinPanel& styles = Bande(*this, droit, 24);
  Libelle(*this, styles, u"StyleElements", 4, 3);
  c.CBSeBorder = &Case(*this, styles, u"seBorder", 110, 2, 90);
  c.CBSeClient = &Case(*this, styles, u"seClient", 200, 2, 90);
  c.CBSeFont = &Case(*this, styles, u"seFont", 290, 2, 90);
  TKBSkinPanel& options2 = Bande(*this, droit, 24);
  c.CBAutosize = &Case(*this, options2, u"Autosize", 4, 2, 90);
  c.CBDoubleBuffered = &Case(*this, options2, u"DoubleBuffered", 96, 2, 120);
  c.CBHScroll = &Case(*this, options2, u"HScroll", 218, 2, 86);
  c.CBVScroll = &Case(*this, options2, u"VScroll", 306, 2, 86);
  Libelle(*this, Bande(*this, droit, 18), LoadResString(RS_TitreBoxModel), 2, 0).SetWidth(300);
  TKBSkinPanel& marges = Bande(*this, droit, 66);
  c.CBAlign = &PlacerControle<TKBComboBox>(*this, marges, 2, 0, 104, 20);
  for (const StringView nom : NomsAlign) c.CBAlign->Items().Add(nom);
  c.CBAlignWithMargins = &Case(*this, marges, u"AlignWithMargins", 2, 22, 104);
  Libelle(*this, marges, u"Padding", 4, 44);
  // The columns start at 108, 182, 256 and 330, which leaves 4 pixels between fields 70 wide.
  // Bounds are left, top, width, height, so only the first two accept negative values; margins and
  // padding are left, top, right, bottom.
  for (int i = 0; i < 4; ++i) {
    const int gauche = 108 + 74 * i;
    c.EdBounds[static_cast<size_t>(i)] = &EditNombre(*this, marges, gauche, 0, i < 2 ? -10000 : 0, 10000);
    c.EdMargins[static_cast<size_t>(i)] = &EditNombre(*this, marges, gauche, 22, 0, 10000);
    c.EdPadding[static_cast<size_t>(i)] = &EditNombre(*this, marges, gauche, 44, 0, 10000);
  }
  Libelle(*this, Bande(*this, droit, 18), LoadResString(RS_TitreSurimpression), 2, 0).SetWidth(400);
  TKBSkinPanel& surimpression = Bande(*this, droit, 24);
  c.CBCtrlInfos = &PlacerControle<TKBComboBox>(*this, surimpression, 2, 2, 398, 20);
  // The item index doubles as the TDrawingType value, here and in CBCtrlInfosClick. This holds as
  // long as dtControls is 0 and the values up to dtNone follow each other.
  for (int t = dtControls; t <= dtNone; ++t) c.CBCtrlInfos->Items().Add(LibelleDessin(static_cast<TDrawingType>(t)));
  c.CBCtrlInfos->SetItemIndex(FDrawingType);
  c.KBColorDialog = &Creer<TKBColorDialog>(*this);
  c.KBColorDialog->SetColor(clRed);

  c.CBEnabled->OnClick = [this](TComponent&) { CBEnabledClick(); };
  c.CBVisible->OnClick = [this](TComponent&) { CBVisibleClick(); };
  c.CBShowHint->OnClick = [this](TComponent&) { CBShowHintClick(); };
  c.EdFontSize->OnChange = [this](TComponent&) { EdFontSizeChange(); };
  for (TControl* couleur : std::initializer_list<TControl*>{c.EdColor, c.PColor})
    couleur->OnDblClick = [this](TComponent&) { BtnColorClick(); };
  for (TControl* couleur : std::initializer_list<TControl*>{c.EdFtClr, c.PFtClr})
    couleur->OnDblClick = [this](TComponent&) { PFtClrDblClick(); };
  for (TKBCheckBox* style : {c.CBSeBorder, c.CBSeClient, c.CBSeFont})
    style->OnClick = [this](TComponent&) { CBStyleElementsClick(); };
  c.CBAutosize->OnClick = [this](TComponent&) { CBAutosizeClick(); };
  c.CBDoubleBuffered->OnClick = [this](TComponent&) { CBDoubleBufferedClick(); };
  for (TKBCheckBox* defilement : {c.CBHScroll, c.CBVScroll})
    defilement->OnClick = [this](TComponent&) { CBScrollClick(); };
  c.CBAlign->OnChange = [this](TComponent&) { CBAlignChange(); };
  c.CBAlignWithMargins->OnClick = [this](TComponent&) { CBAlignWithMarginsClick(); };
  // The twelve fields share one handler; each passes itself so that the focus can return to it
  // after the refresh.
  for (auto* groupe : {&c.EdBounds, &c.EdMargins, &c.EdPadding})
    for (TKBNumericEdit* e : *groupe) e->OnChange = [this, e](TComponent&) { EdBoundsChanged(*e); };
  c.CBCtrlInfos->OnChange = [this](TComponent&) { CBCtrlInfosClick(); };
}

// --- Refresh ---

void TFicheEspionStructureF11::RefreshProprietes() {
  // Shows the current control on screen, moves the overlay onto it, then fills the fields. The
  // scrolling comes first because it can move the control that the overlay has to surround.
  TControl* controle = GetControleCourant();
  if (!controle) {
    if (FCadre) FCadre->Hide();
    return;
  }
  // Each scrolling parent shows the control, then itself in its own parent.
  for (TControl* c = controle; c->Parent() && c->Parent()->Visible(); c = c->Parent())
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(c->Parent())) defilant->ScrollInView(c);
  if (FCadre) {
    if (FDrawingType == dtNone) {
      FCadre->Hide();
    } else {
      FCadre->Show();
      FCadre->DessinerCadre(*controle, FDrawingType);
      // Showing a form that is already visible brings it to the front, so the spy does not stay
      // under the overlay just shown. The test keeps a hidden spy hidden.
      if (Visible()) Show();
    }
  }
  // While this is true, the handlers that edit the controls return without acting, so filling a
  // field does not write its value back to the selection. It must be cleared on the exception path
  // too, or the panel would ignore every later edit.
  FEnRafraichissement = true;
  try {
    RemplirChampsProprietes(*controle);
  } catch (...) {
    FEnRafraichissement = false;
    throw;
  }
  FEnRafraichissement = false;
}

void TFicheEspionStructureF11::RemplirChampsProprietes(TControl& AControle) {
  TComposants& c = FComposants;
  // EdUnit names the unit of the form or frame that holds the control, while EdClassUnit below
  // names that of the control's own class. The two agree when the control is itself a form or
  // frame.
  c.EdUnit->SetText(UniteDeClasse(NomClasseComposant(ConteneurUnite(AControle)), FLocalisateur.Executable()));
  c.EdClassUnit->SetText(UniteDeClasse(NomClasseComposant(AControle), FLocalisateur.Executable()));
  c.EdFontSize->SetValueSansEvenement(AControle.Font().Size());
  FEdName->SetText(AControle.Name().empty() ? LoadResString(RS_PasDeNom) : AControle.Name());
  c.EdClassName->SetText(DescriptionClasseControle(AControle, u"TControl"));
  if (const TComponent* owner = AControle.Owner())
    c.EdOwner->SetText(Format(
        u"%s :%s", {owner->Name().empty() ? LoadResString(RS_PasDeNom) : owner->Name(), NomClasseComposant(*owner)}));
  else
    c.EdOwner->SetText(u"nil");

  // An aligned control gets part of its bounds from its parent, so those fields are disabled. With
  // alTop, left and width are closed while top and height stay open; alLeft closes top and height
  // instead; alClient closes all four.
  const TAlign align = AControle.Align();
  const bool horizontal = align == alTop || align == alBottom || align == alClient;
  const bool vertical = align == alLeft || align == alRight || align == alClient;
  c.EdBounds[0]->SetEnabled(!horizontal);
  c.EdBounds[2]->SetEnabled(!horizontal);
  c.EdBounds[1]->SetEnabled(!vertical);
  c.EdBounds[3]->SetEnabled(!vertical);
  c.CBAlignWithMargins->SetEnabled(align != alNone);
  c.CBAlignWithMargins->SetCheckedSansEvenement(AControle.AlignWithMargins());
  for (TKBNumericEdit* e : c.EdMargins) e->SetEnabled(AControle.AlignWithMargins());
  // Null for a control that is not a TWinControl. Such a control has no padding or double
  // buffering, so those fields are disabled and show 0 or unchecked.
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  c.CBDoubleBuffered->SetEnabled(fenetre != nullptr);
  for (TKBNumericEdit* e : c.EdPadding) e->SetEnabled(fenetre != nullptr);

  const auto* defilant = dynamic_cast<const TScrollingWinControl*>(&AControle);
  const auto* liste = dynamic_cast<const TKBCustomSkinListe*>(&AControle);
  // Two unrelated kinds of control have scroll bars: a scrolling window is asked for each bar, a
  // list gives one combined style. For others both boxes are disabled and, as h and v stay false,
  // cleared.
  bool h = false;
  bool v = false;
  if (defilant) {
    h = defilant->HorzScrollBar().IsScrollBarVisible();
    v = defilant->VertScrollBar().IsScrollBarVisible();
  } else if (liste) {
    const TScrollStyle barres = liste->GetScrollBars();
    h = barres == ssHorizontal || barres == ssBoth;
    v = barres == ssVertical || barres == ssBoth;
  }
  for (TKBCheckBox* cb : {c.CBHScroll, c.CBVScroll}) cb->SetEnabled(defilant || liste);
  c.CBHScroll->SetCheckedSansEvenement(h);
  c.CBVScroll->SetCheckedSansEvenement(v);
  c.CBAutosize->SetEnabled(AutoSizeModifiable(AControle));
  // The first test must stay in front: LireAutoSize is called only for a control that accepts the
  // property.
  c.CBAutosize->SetCheckedSansEvenement(AutoSizeModifiable(AControle) && LireAutoSize(AControle));

  const int valeurs[] = {AControle.Left(), AControle.Top(), AControle.Width(), AControle.Height()};
  for (size_t i = 0; i < 4; ++i) c.EdBounds[i]->SetValueSansEvenement(valeurs[i]);
  const TMargins& m = AControle.Margins();
  const int marges[] = {m.Left(), m.Top(), m.Right(), m.Bottom()};
  for (size_t i = 0; i < 4; ++i) c.EdMargins[i]->SetValueSansEvenement(marges[i]);
  for (size_t i = 0; i < 4; ++i) {
    int valeur = 0;
    if (fenetre) {
      const TPadding& p = fenetre->Padding();
      valeur = i == 0 ? p.Left() : i == 1 ? p.Top() : i == 2 ? p.Right() : p.Bottom();
    }
    c.EdPadding[i]->SetValueSansEvenement(valeur);
  }
  c.CBEnabled->SetCheckedSansEvenement(AControle.Enabled());
  c.CBVisible->SetCheckedSansEvenement(AControle.Visible());
  c.CBShowHint->SetCheckedSansEvenement(AControle.ShowHint());
  c.CBDoubleBuffered->SetCheckedSansEvenement(fenetre && fenetre->DoubleBuffered());
  const TStyleElements styles = AControle.StyleElements();
  c.CBSeBorder->SetCheckedSansEvenement(styles.Contient(seBorder));
  c.CBSeClient->SetCheckedSansEvenement(styles.Contient(seClient));
  c.CBSeFont->SetCheckedSansEvenement(styles.Contient(seFont));
  c.CBAlign->SetItemIndex(align);

  AfficherTexteControle(AControle);
  c.EdColor->SetText(NommerCouleur(AControle.Color()));
  c.EdColor->SetHint(c.EdColor->Text());
  c.PColor->SetColor(AControle.Color());
  c.EdFtClr->SetText(NommerCouleur(AControle.Font().Color()));
  c.EdFtClr->SetHint(c.EdFtClr->Text());
  c.PFtClr->SetColor(AControle.Font().Color());
  // The table is kept in FTexteInformations as well as loaded, so the text remains available apart
  // from the viewer.
  FTexteInformations = TableHtmlInformations(InformationsControle(AControle));
  c.HVLog->ChargerHtml(FTexteInformations);
}

// Shows the caption, hint or name according to the combo box, with a placeholder when it is empty.
// The default case also covers an index of -1, when no item is selected.
void TFicheEspionStructureF11::AfficherTexteControle(const TControl& AControle) {
  String texte;
  StringView defaut;
  switch (FComposants.CBChangeString->ItemIndex()) {
    case 1:
      texte = AControle.Hint();
      defaut = RS_PasDeHint;
      break;
    case 2:
      texte = AControle.Name();
      defaut = RS_PasDeNom;
      break;
    default:
      texte = TexteControle(AControle);
      defaut = RS_PasDeCaption;
      break;
  }
  FComposants.EdCaption->SetText(texte.empty() ? LoadResString(defaut) : texte);
}

// --- Edits on every selected control ---

void TFicheEspionStructureF11::PourChaqueSelectionne(const std::function<void(TControl&)>& AAction, bool ARafraichir) {
  if (FEnRafraichissement) return;
  for (TControl* c : GetControlesSelectionnes()) AAction(*c);
  if (ARafraichir) RefreshProprietes();
}

void TFicheEspionStructureF11::CBAlignChange() {
  const int index = FComposants.CBAlign->ItemIndex();
  // An index of -1 means no item is selected and must not be cast to TAlign.
  if (index < 0) return;
  PourChaqueSelectionne([index](TControl& AControle) { AControle.SetAlign(static_cast<TAlign>(index)); });
}

void TFicheEspionStructureF11::CBAlignWithMarginsClick() {
  const bool coche = FComposants.CBAlignWithMargins->Checked();
  PourChaqueSelectionne([coche](TControl& AControle) { AControle.SetAlignWithMargins(coche); });
}

void TFicheEspionStructureF11::CBAutosizeClick() {
  const bool coche = FComposants.CBAutosize->Checked();
  // The selection can mix classes while the box reflects only the current control, so each one is
  // tested and those without the property are left alone.
  PourChaqueSelectionne([coche](TControl& AControle) {
    if (AutoSizeModifiable(AControle)) EcrireAutoSize(AControle, coche);
  });
}

void TFicheEspionStructureF11::CBDoubleBufferedClick() {
  const bool coche = FComposants.CBDoubleBuffered->Checked();
  PourChaqueSelectionne([coche](TControl& AControle) {
    if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle)) fenetre->SetDoubleBuffered(coche);
  });
}

void TFicheEspionStructureF11::CBScrollClick() {
  const bool h = FComposants.CBHScroll->Checked();
  const bool v = FComposants.CBVScroll->Checked();
  // A selection may hold both kinds of control; others are ignored. Both bars are written each
  // time, whichever box was clicked.
  PourChaqueSelectionne([h, v](TControl& AControle) {
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(&AControle)) {
      defilant->HorzScrollBar().SetVisible(h);
      // A bar appears only if its range exceeds the client area, so the range is made larger by
      // the width of a scroll bar. With a client width of 400 and a metric of 17 it becomes 417; a
      // range of 0 leaves nothing to scroll.
      defilant->HorzScrollBar().SetRange(h ? defilant->ClientWidth() + GetSystemMetricsForDpi(SM_CXVSCROLL, 96) : 0);
      defilant->VertScrollBar().SetVisible(v);
      defilant->VertScrollBar().SetRange(v ? defilant->ClientHeight() + GetSystemMetricsForDpi(SM_CYVSCROLL, 96) : 0);
    } else if (auto* liste = dynamic_cast<TKBCustomSkinListe*>(&AControle)) {
      // The two boxes fold into one style: both give ssBoth, one alone gives its own direction,
      // none gives ssNone.
      liste->SetScrollBars(h && v ? ssBoth : h ? ssHorizontal : v ? ssVertical : ssNone);
    }
  });
}

void TFicheEspionStructureF11::CBShowHintClick() {
  const bool coche = FComposants.CBShowHint->Checked();
  PourChaqueSelectionne([coche](TControl& AControle) { AControle.SetShowHint(coche); });
}

void TFicheEspionStructureF11::CBEnabledClick() {
  const bool coche = FComposants.CBEnabled->Checked();
  PourChaqueSelectionne([coche](TControl& AControle) { AControle.SetEnabled(coche); });
  // The refresh done by PourChaqueSelectionne covers the property panel and the overlay but not
  // the tree, which is therefore redrawn here.
  FTVControls->Redessiner();
}

void TFicheEspionStructureF11::CBVisibleClick() {
  const bool coche = FComposants.CBVisible->Checked();
  PourChaqueSelectionne([coche](TControl& AControle) { AControle.SetVisible(coche); });
  FTVControls->Redessiner();
}

void TFicheEspionStructureF11::EdFontSizeChange() {
  // The fractional part is dropped, not rounded: 9.7 gives 9.
  const int taille = static_cast<int>(std::trunc(FComposants.EdFontSize->Value()));
  PourChaqueSelectionne([taille](TControl& AControle) { AControle.Font().SetSize(taille); });
}

// Does its own loop instead of using PourChaqueSelectionne, because it refreshes after each
// control. Whichever field changed, all the bounds, margins and padding go to every selected
// control.
void TFicheEspionStructureF11::EdBoundsChanged(TKBNumericEdit& AEdit) {
  if (FEnRafraichissement) return;
  const TComposants& c = FComposants;
  // Read once: the refresh after each control fills the fields again from
  // the current control.
  std::array<std::array<int, 4>, 3> v{};
  // Row 0 holds the bounds, row 1 the margins and row 2 the padding, each in the order of its
  // fields.
  for (size_t i = 0; i < 4; ++i) {
    v[0][i] = static_cast<int>(c.EdBounds[i]->Value());
    v[1][i] = static_cast<int>(c.EdMargins[i]->Value());
    v[2][i] = static_cast<int>(c.EdPadding[i]->Value());
  }
  for (TControl* controle : GetControlesSelectionnes()) {
    controle->Margins().SetBounds(v[1][0], v[1][1], v[1][2], v[1][3]);
    if (auto* fenetre = dynamic_cast<TWinControl*>(controle))
      fenetre->Padding().SetBounds(v[2][0], v[2][1], v[2][2], v[2][3]);
    controle->SetBounds(v[0][0], v[0][1], v[0][2], v[0][3]);
    controle->Invalidate();
    RefreshProprietes();
  }
  // The refresh may show the spy and the overlay again, so the focus is given back to the field
  // being typed in. It may also have disabled that field, and a control that cannot take the focus
  // must not be asked to.
  if (AEdit.CanFocus()) AEdit.SetFocus();
}

void TFicheEspionStructureF11::CBStyleElementsClick() {
  if (FEnRafraichissement) return;
  // Posting returns at once, so the styles are not changed inside the click handler of the box.
  PostMessage(*this, MsgStyleElements, 0, 0);
}

void TFicheEspionStructureF11::AppliquerStyleElements() {
  const TComposants& c = FComposants;
  const TStyleElements styles = Styles(c.CBSeBorder->Checked(), c.CBSeClient->Checked(), c.CBSeFont->Checked());
  // Kept in a member because the timer below reads the list later, when the selection may no
  // longer be the same.
  FStyleEnAttente = GetControlesSelectionnes();
  for (TControl* controle : FStyleEnAttente) controle->SetStyleElements(styles);
  // The controls redraw in their new style before the tree shows them again;
  // the loop runs meanwhile.
  Application()->Boucle().AjouterMinuterie(250, [vivant = JetonVie(), this] {
    // The timer can fire after the form is gone, so the captured token is tested before anything
    // is reached through this.
    if (!vivant.expired()) ReselectionnerControles(FStyleEnAttente);
  });
}

// Selects the tree nodes of the given controls. A node number of 0 means the control is not in the
// tree and is skipped; the node change handler is then called directly to bring the rest of the
// spy up to date.
void TFicheEspionStructureF11::ReselectionnerControles(const std::vector<TControl*>& AControles) {
  std::vector<uint32_t> noeuds;
  for (TControl* c : AControles)
    if (const uint32_t n = NoeudDeControle(c)) noeuds.push_back(n);
  FTVControls->SelectionnerNoeuds(noeuds);
  TVControlsNodeChange();
}

// The dialog opens on the current control's colour, but the colour chosen goes to the whole
// selection. Cancelling changes nothing.
void TFicheEspionStructureF11::BtnColorClick() {
  TControl* courant = GetControleCourant();
  if (!courant || FEnRafraichissement) return;
  FComposants.KBColorDialog->SetColor(courant->Color());
  if (!FComposants.KBColorDialog->Execute()) return;
  const TColor couleur = FComposants.KBColorDialog->Color();
  PourChaqueSelectionne([couleur](TControl& AControle) {
    // A transparent label does not paint its background, so its new colour would not be seen.
    if (auto* etiquette = dynamic_cast<TCustomLabel*>(&AControle)) etiquette->SetTransparent(false);
    const TStyleElements styles = AControle.StyleElements();
    // With seClient present the visual style paints the client area and hides Color. Only that
    // element is removed; border and font stay as each control had them.
    AControle.SetStyleElements(Styles(styles.Contient(seBorder), false, styles.Contient(seFont)));
    AControle.SetColor(couleur);
  });
}

// Follows the same steps as BtnColorClick for the text colour: the current control gives the
// starting colour, the selection receives the result.
void TFicheEspionStructureF11::PFtClrDblClick() {
  TControl* courant = GetControleCourant();
  if (!courant || FEnRafraichissement) return;
  FComposants.KBColorDialog->SetColor(courant->Font().Color());
  if (!FComposants.KBColorDialog->Execute()) return;
  const TColor couleur = FComposants.KBColorDialog->Color();
  PourChaqueSelectionne([couleur](TControl& AControle) { AControle.Font().SetColor(couleur); });
}

// Unlike the other edits, this one changes the current control alone, whatever is selected, and
// does not refresh the panel.
void TFicheEspionStructureF11::BtnApplyStringClick() {
  TControl* courant = GetControleCourant();
  if (!courant) return;
  const String texte = FComposants.EdCaption->Text();
  switch (FComposants.CBChangeString->ItemIndex()) {
    case 1: courant->SetHint(texte); break;
    case 2: courant->SetName(texte); break;
    default: DefinirTexteControle(*courant, texte); break;
  }
}

// Changing the kind of text only reloads the field; nothing is written to the control until the
// apply button is clicked.
void TFicheEspionStructureF11::CBChangeStringChange() {
  if (TControl* courant = GetControleCourant()) AfficherTexteControle(*courant);
}

void TFicheEspionStructureF11::CBCtrlInfosClick() {
  if (FEnRafraichissement || FComposants.CBCtrlInfos->ItemIndex() < 0) return;
  FDrawingType = static_cast<TDrawingType>(FComposants.CBCtrlInfos->ItemIndex());
  // The choice is stored in the parameters as well as in the form. The refresh that follows
  // redraws the overlay, or hides it for dtNone.
  FParams.DrawingType = FDrawingType;
  RefreshProprietes();
}

}  // namespace orv
