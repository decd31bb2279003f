/*
 * Shows traces in a window and can hand two of them to an external comparison program. The
 * registered factory makes displayers; each displayer builds one TFicheTrace per text, passes it
 * the earlier text and the program's path when there is an earlier text, then shows it modally or
 * not. The window keeps the earlier text until the button writes both texts to files and starts
 * the program.
 */
#include "ui/dialogs/FicheTrace.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Processus.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_AutorisationOAuth.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/spelling/KBSpellRichEdit.h"

namespace orv {

namespace {

// A file of the temporary folder that only its owner may read, holding ATexte in UTF-8.
String FichierTraceComparee(StringView ATexte) {
  String chemin;
  // Failure comes back as a system error code, 0 meaning success. Turning it into an exception
  // lets the click handler deal with both files in a single catch.
  const int erreur =
      CreerFichierPriveUnique(TPath::RepertoireTemporaire(), u"Verificateur", u".log", UTF8Encode(ATexte), chemin);
  if (erreur != 0) throw EOSError(SysErrorMessage(erreur), erreur);
  return chemin;
}

}  // namespace

TFicheTrace::TFicheTrace(TComponent* AOwner, StringView ACaption, StringView ACaptionEditeur) : TKBSkinForm(AOwner, 1) {
  SetCaption(ACaption);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  Padding().SetBounds(5, 5, 5, 5);
  DefinirTailleClient(*this, 587, 450);

  PanelBouton = &CreerPanneauMiseEnPage(*this, *this, alBottom);
  PanelBouton->SetHeight(39);
  LabelTracesDifferentes = &Creer<TKBLabel>(*this);
  LabelTracesDifferentes->SetParent(PanelBouton);
  LabelTracesDifferentes->SetAlign(alLeft);
  LabelTracesDifferentes->SetLayout(tlCenter);
  LabelTracesDifferentes->SetCaption(LoadResString(RS_TracesDifferentes));
  LabelTracesDifferentes->SetVisible(false);
  const auto bouton = [this](StringView ACaption) -> TKBButton& {
    auto& b = Creer<TKBButton>(*this);
    b.SetParent(PanelBouton);
    b.SetAutoSize(false);
    b.SetBounds(0, 0, 80, 25);
    b.SetAlignWithMargins(true);
    // Margins of 7 above and below leave 39 - 7 - 7 = 25 of the panel's height, the height set for
    // the button.
    b.Margins().SetBounds(4, 7, 0, 7);
    b.SetAlign(alRight);
    b.SetCaption(ACaption);
    return b;
  };
  BtnFermer = &bouton(LoadResString(RS_Fermer));
  BtnFermer->SetDefault(true);
  BtnFermer->SetCancel(true);
  // Close suits both ways of showing the window: it ends ShowModal, and after Show it raises
  // OnClose, where the window is freed.
  BtnFermer->OnClick = [this](TComponent&) { Close(); };
  BtnComparaisonTraces = &bouton(LoadResString(RS_ComparerTraces));
  // The button and the label stay hidden until MemoriserComparaison receives a path.
  BtnComparaisonTraces->SetVisible(false);
  BtnComparaisonTraces->OnClick = [this](TComponent&) { BtnComparaisonTracesClick(); };

  MemoTrace = &Creer<TKBSpellRichEdit>(*this);
  MemoTrace->SetParent(this);
  MemoTrace->SetAlign(alClient);
  MemoTrace->SetCaption(ACaptionEditeur);
  MemoTrace->SetShowCaption(true);
  MemoTrace->SetShowCharCount(false);
  MemoTrace->SetSpellCheckingKerbel(false);
}

void TFicheTrace::AjouterTexte(StringView ATexte) { MemoTrace->Lines().Add(ATexte); }

// The path alone decides what is visible: no comparison of the texts is made here, and an empty
// path hides both the label and the button.
void TFicheTrace::MemoriserComparaison(StringView APrecedent, StringView AChemin) {
  FPrecedent = String(APrecedent);
  FCheminComparateur = String(AChemin);
  LabelTracesDifferentes->SetVisible(!FCheminComparateur.empty());
  BtnComparaisonTraces->SetVisible(LabelTracesDifferentes->Visible());
}

void TFicheTrace::BtnComparaisonTracesClick() {
  // The setting names the program run: only an executable file is started.
  if (!EstFichierExecutable(FCheminComparateur)) return;
  try {
    // The files are written at each click, so the second one holds what the editor contains at
    // that moment. If either write fails, the catch shows the message and the program is not
    // started.
    const String ancien = FichierTraceComparee(FPrecedent);
    const String nouveau = FichierTraceComparee(MemoTrace->Text());
    // The list starts with the program's own path; its arguments follow, built from the earlier
    // file first and the current one second.
    std::vector<String> arguments{FCheminComparateur};
    for (String& argument : ArgumentsComparaisonTraces(ancien, nouveau)) arguments.push_back(std::move(argument));
    LancerProgramme(arguments);
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

TAfficheurTraceFicheTrace::TAfficheurTraceFicheTrace(StringView ATitre)
    : TAfficheurTrace(true), FTitre(ATitre), FCheminComparateur(CheminComparateurTraces()) {}

// A mode of 0 or less returns before any window is built. Otherwise FTitre becomes the window's
// caption, while ATitre heads the editor inside it.
void TAfficheurTraceFicheTrace::Afficher(StringView ATitre, StringView ATexte, StringView APrecedent, int AMode) {
  if (AMode <= 0) return;
  TApplication* application = Application();
  // The owner matters for a window shown without waiting: if it is still open when the main form,
  // or failing that the application component, is destroyed, it goes with it.
  TComponent* proprietaire = application && application->MainForm() ? static_cast<TComponent*>(application->MainForm())
                                                                    : &ComposantApplication();
  auto* fiche = &Creer<TFicheTrace>(*proprietaire, FTitre, ATitre);
  fiche->AjouterTexte(ATexte);
  if (!APrecedent.empty()) fiche->MemoriserComparaison(APrecedent, FCheminComparateur);
  if (AMode == 1) {
    // By default a closed form is only hidden; caFree has it destroyed. After Show, this function
    // must no longer count on the pointer, since the user decides when the window closes.
    fiche->OnClose = [](TComponent&, TCloseAction& AAction) { AAction = caFree; };
    fiche->Show();
    return;
  }
  // A modal window still exists when ShowModal returns, so it is freed here, on success and on
  // exception alike. It has no caFree handler, which would free it a second time.
  try {
    fiche->ShowModal();
  } catch (...) {
    Liberer(fiche);
    throw;
  }
  Liberer(fiche);
}

// The name asked for becomes FTitre, so it is the caption of every window this displayer opens.
Ref<IAfficheurTrace> TFabriqueAfficheurTraceFiche::CreerAfficheurTrace(StringView ANom) {
  return Ref<IAfficheurTrace>(Creer<TAfficheurTraceFicheTrace>(ANom).get());
}

void EnregistrerFabriqueAfficheurTrace() {
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // A factory already in the dictionary is kept, so calling this twice registers only one.
  if (dictionnaire.Get<IFabriqueAfficheurTrace>(true)) return;
  Ref<TFabriqueAfficheurTraceFiche> fabrique = Creer<TFabriqueAfficheurTraceFiche>(true);
  dictionnaire.AjouterExtension(IFabriqueAfficheurTrace::IID, Ref<IFabriqueAfficheurTrace>(fabrique.get()));
}

}  // namespace orv
