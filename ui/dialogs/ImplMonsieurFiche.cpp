/*
 * Shows a named page as a modal box and reads a page's title from its JSON text. The two paths are
 * separate: the first goes through the translation editor, the second reads the HTML resource
 * directly.
 */
#include "ui/dialogs/ImplMonsieurFiche.h"

#include <nlohmann/json.hpp>

#include "foundation/text/FluxTexte.h"
#include "foundation/text/JSONUtilitaire.h"
#include "platform/rtl/Encodages.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/KBTraductionEditeur.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

int32_t TMonsieurFiche::AfficherFiche(StringView ANom) {
  if (ANom.empty()) return 0;
  TKBTraductionEditeur* editeur = nullptr;
  // The guard holds a reference to the pointer, so it sees the editor created later. It frees it
  // after the return value has been computed from the box.
  struct Liberation {
    TKBTraductionEditeur*& Editeur;
    ~Liberation() {
      if (Editeur) Liberer(Editeur);
    }
  } liberation{editeur};
  try {
    editeur = NouvelleBoite<TKBTraductionEditeur>(FicheDuDessusOuApplication());
    editeur->Charger(ANom);
    TKBCustomBoiteDeDialogue* boite = editeur->Boite();
    if (!boite) return 0;
    boite->Afficher(true);
    return ModalResultDuBouton(boite->BoutonClique());
  } catch (const std::exception&) {
    return 0;
  }
}

String TMonsieurFiche::TitreFiche(StringView ANom) {
  String texte;
  // Only a missing resource is turned into an empty title here; other exceptions reach the caller.
  try {
    TRessourceTexte flux(FindResourceHInstance(HInstance()), ANom, RT_HTML);
    flux.LireContenu(texte, TEncoding::UTF8());
  } catch (const EResNotFound&) {
    return String();
  }
  const std::unique_ptr<TJSONValue> json = TJSONUtilitaire::Parse(texte);
  String titre;
  if (json) TJSONUtilitaire::GetString(json.get(), u"titre", titre, -1);
  return titre;
}

}  // namespace orv
