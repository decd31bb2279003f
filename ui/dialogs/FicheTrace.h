// The trace window: shows a text a server sent about itself (the base-reading traces of a data
// server's base file), and, when a previous text exists for the same key and a diff tool is set,
// offers to compare the two in that tool. TAfficheurTraceFicheTrace shows texts in such windows;
// the windows part registers TFabriqueAfficheurTraceFiche at start-up, so that the base-file
// client of a data server finds it. GUI thread only.
#pragma once

#include "administration/extensions/FenetresFichierBase.h"
#include "foundation/logging/AfficheurTrace.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TKBButton;
class TKBLabel;
class TKBSkinPanel;
class TKBSpellRichEdit;

class TFicheTrace : public TKBSkinForm {
public:
  TFicheTrace(TComponent* AOwner, StringView ACaption, StringView ACaptionEditeur);

  TKBSkinPanel* PanelBouton = nullptr;
  TKBLabel* LabelTracesDifferentes = nullptr;
  TKBButton* BtnComparaisonTraces = nullptr;
  TKBButton* BtnFermer = nullptr;
  TKBSpellRichEdit* MemoTrace = nullptr;

  // Adds the text as a line of the editor.
  void AjouterTexte(StringView ATexte);
  // The previous text and the diff tool: the label shows when the tool is set, "Comparer" with it.
  void MemoriserComparaison(StringView APrecedent, StringView AChemin);
  // Writes the previous text and the editor's text into two files of the temporary folder,
  // readable by their owner only, and opens them in the diff tool. Nothing when the tool is not an
  // executable file; a file that cannot be written is an error shown to the user.
  void BtnComparaisonTracesClick();

private:
  String FPrecedent;
  String FCheminComparateur;
};

class TAfficheurTraceFicheTrace : public TAfficheurTrace {
  ORV_CLASSE(TAfficheurTraceFicheTrace, TAfficheurTrace)
public:
  // ATitre: the caption of every window; the diff tool is read once, here.
  explicit TAfficheurTraceFicheTrace(StringView ATitre);

protected:
  // Mode 0 nothing, 1 shown without waiting, 2 and above shown modally. The window frees itself
  // when closed.
  void Afficher(StringView ATitre, StringView ATexte, StringView APrecedent, int AMode) override;

private:
  String FTitre;
  String FCheminComparateur;
};

class TFabriqueAfficheurTraceFiche : public TObjetInterfacable, public IFabriqueAfficheurTrace {
  ORV_CLASSE(TFabriqueAfficheurTraceFiche, TObjetInterfacable, IFabriqueAfficheurTrace)
public:
  using TObjetInterfacable::TObjetInterfacable;
  Ref<IAfficheurTrace> CreerAfficheurTrace(StringView ANom) override;
};

// Registers the factory in the extension dictionary (at start-up, on the GUI thread).
void EnregistrerFabriqueAfficheurTrace();

}  // namespace orv
