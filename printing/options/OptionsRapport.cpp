/*
 * Gives the print settings of a report and of a printable their starting values, and moves part of
 * them to and from a TProprietes tree under dotted keys. EcrireProps builds the nested trees that
 * LireProps reads back, so a key must be spelt alike in both. Fonts sit in subtrees handled by
 * their own LireProps and EcrireProps. Settings that neither method names, such as the gutters,
 * the title or the text margins, are not kept in the tree.
 */
#include "printing/options/OptionsRapport.h"

#include "foundation/properties/Proprietes.h"

namespace orv {

namespace {

// Cuts at "\r\n", a lone "\r" or a lone "\n". Empty lines in the middle are kept, but a break at
// the very end adds no line: "a\r\n\r\nb\r\n" gives "a", "" and "b". An empty text gives an empty
// list.
std::vector<String> LignesDe(StringView ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  while (debut < ATexte.size()) {
    size_t fin = ATexte.find_first_of(u"\r\n", debut);
    if (fin == StringView::npos) fin = ATexte.size();
    lignes.emplace_back(ATexte.substr(debut, fin - debut));
    debut = fin;
    // Testing "\r" before "\n" makes "\r\n" a single break; in the other order the "\n" would
    // remain and yield an extra empty line.
    if (debut < ATexte.size() && ATexte[debut] == u'\r') ++debut;
    if (debut < ATexte.size() && ATexte[debut] == u'\n') ++debut;
  }
  return lignes;
}

// The last line gets its break too, so that LignesDe restores a list ending in an empty line: "a"
// and "" become "a\r\n\r\n", then two lines again. This holds as long as no line contains a break
// itself.
String TexteDe(const std::vector<String>& ALignes) {
  String texte;
  for (const String& ligne : ALignes) {
    texte += ligne;
    texte += u"\r\n";
  }
  return texte;
}

}  // namespace

TOptionsRapport::TOptionsRapport() {
  for (int rang = 0; rang < 4; ++rang) MargesPage.SetValeur(rang, 1);
  TaillesEnteteEtPied.SetHaut(0.5);
  TaillesEnteteEtPied.SetBas(0.5);
  MargePiedPage.SetVertical(0.3);
  GouttieresMassicotage.SetHorizontal(1);
  GouttieresMassicotage.SetVertical(1);
}

// A switched-on text counts only when it isn't blank: with AvecNomEtab alone and an EnteteGauche
// of spaces, there is no header. VersionTemporaireOrigineClientServeur is enough by itself,
// whatever the switches say.
bool TOptionsRapport::EnTetePagePresente() const {
  if (AvecDate || AvecPage) return true;
  if (AvecBase && !Trim(NomBase).empty()) return true;
  if (AvecNomEtab) return !Trim(EnteteGauche).empty() || VersionTemporaireOrigineClientServeur;
  return VersionTemporaireOrigineClientServeur;
}

void TOptionsRapport::LireProps(TProprietes& AProprietes) {
  AProprietes.LierEnum(u"Orientation", Orientation, sLire);
  // A stored number beyond the enumeration becomes landscape, which also keeps Orientation usable
  // as an index into the two zooms.
  if (Orientation > poLandscape) Orientation = poLandscape;
  AProprietes.Lier(u"Page.AvecPied", AvecPied, sLire);
  // The local text starts empty, so without this test a tree lacking the key would wipe the
  // current footer lines.
  if (AProprietes.ProprieteExiste(u"Page.Pied")) {
    String pied;
    AProprietes.Lier(u"Page.Pied", pied, sLire);
    Pied = LignesDe(pied);
  }
  AProprietes.Lier(u"Page.Entete.NomBase", AvecBase, sLire);
  AProprietes.Lier(u"Page.Entete.Photo", AvecPhoto, sLire);
  AProprietes.Lier(u"Page.Entete.NomEtablissement", AvecNomEtab, sLire);
  AProprietes.Lier(u"Page.Entete.NumPage", AvecPage, sLire);
  AProprietes.Lier(u"Page.Entete.Date", AvecDate, sLire);
  // The order must follow the ranks of TMargesPage.Valeur and SetValeur, since the loop pairs key
  // and margin by rank.
  const StringView marges[] = {u"Page.Marges.Gauche", u"Page.Marges.Haut", u"Page.Marges.Droite", u"Page.Marges.Bas"};
  for (int rang = 0; rang < 4; ++rang) {
    double valeur = MargesPage.Valeur(rang);
    AProprietes.Lier(marges[rang], valeur, sLire);
    MargesPage.SetValeur(rang, valeur);
  }
  LireSousProprietes(AProprietes, u"PolicePied", PolicePied);
  for (TPrinterOrientation orientation : {poPortrait, poLandscape}) {
    // The zoom is stored as an int32_t, hence the wider local, which starts from the current zoom.
    int32_t zoom = FZoomApercu[orientation];
    AProprietes.Lier(orientation == poPortrait ? u"ZoomApercu.Portrait" : u"ZoomApercu.Paysage", zoom, sLire);
    FZoomApercu[orientation] = static_cast<uint8_t>(zoom);
  }
}

// Each nested tree is added before the dotted keys that go inside it; keep that order when adding
// a key.
void TOptionsRapport::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"Orientation", TypeValeurProp(int32_t{Orientation}));
  AProprietes.Ajouter(u"Page", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"Page.AvecPied", TypeValeurProp(AvecPied));
  AProprietes.Ajouter(u"Page.Pied", TypeValeurProp(StringView(TexteDe(Pied))));
  AProprietes.Ajouter(u"Page.Entete", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"Page.Entete.NomBase", TypeValeurProp(AvecBase));
  AProprietes.Ajouter(u"Page.Entete.Photo", TypeValeurProp(AvecPhoto));
  AProprietes.Ajouter(u"Page.Entete.NomEtablissement", TypeValeurProp(AvecNomEtab));
  AProprietes.Ajouter(u"Page.Entete.NumPage", TypeValeurProp(AvecPage));
  AProprietes.Ajouter(u"Page.Entete.Date", TypeValeurProp(AvecDate));
  AProprietes.Ajouter(u"Page.Marges", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"Page.Marges.Haut", TypeValeurProp(MargesPage.Haut()));
  AProprietes.Ajouter(u"Page.Marges.Bas", TypeValeurProp(MargesPage.Bas()));
  AProprietes.Ajouter(u"Page.Marges.Gauche", TypeValeurProp(MargesPage.Gauche()));
  AProprietes.Ajouter(u"Page.Marges.Droite", TypeValeurProp(MargesPage.Droite()));
  EcrireSousProprietes(AProprietes, u"PolicePied", PolicePied);
  AProprietes.Ajouter(u"ZoomApercu", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"ZoomApercu.Portrait", TypeValeurProp(int32_t{FZoomApercu[poPortrait]}));
  AProprietes.Ajouter(u"ZoomApercu.Paysage", TypeValeurProp(int32_t{FZoomApercu[poLandscape]}));
}

TRenduTitre::TRenduTitre() {
  MargeTitre.SetVertical(0.1);
  MargeSousTitre.SetVertical(0.1);
}

TOptionsImprimable::TOptionsImprimable() {
  GouttieresBlocs.SetHorizontal(1);
  GouttieresBlocs.SetVertical(1);
  MargesTexte.SetGauche(0.04);
  MargesTexte.SetDroite(0.04);
  MargesTexte.SetHaut(0.05);
  MargesTexte.SetBas(0.05);
  MargeCommentaire.SetVertical(0.05);
}

void TOptionsImprimable::LireProps(TProprietes& AProprietes) {
  AProprietes.LierEnum(u"GestionRenvois", GestionRenvois, sLire);
  // Unlike the orientation, an unknown value falls back to the first choice, no notes, and not to
  // the last one.
  if (GestionRenvois > impRenvoisCumulesALaFin) GestionRenvois = impRenvoisAucun;
  LireSousProprietes(AProprietes, u"Police", Police);
  AProprietes.Lier(u"EstRenvoisParBloc", EstRenvoisParBloc, sLire);
  LireSousProprietes(AProprietes, u"RenduTitre.Police", RenduTitre.Police);
  LireSousProprietes(AProprietes, u"PoliceCommentaire", PoliceCommentaire);
  AProprietes.Lier(u"Entete.IdentModeleEnteteEtablissement", IdentModeleEnteteEtab, sLire);
  TypeValeurProp pied;
  // With the key missing or of another kind, IdentModelePied keeps its current value.
  if (AProprietes.ChercherValeur(u"Pied.IdentModelePied", pied) && pied.TypeProp() == tvCardinal) {
    IdentModelePied = pied.EnCardinal();
  }
}

void TOptionsImprimable::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"GestionRenvois", TypeValeurProp(int32_t{GestionRenvois}));
  EcrireSousProprietes(AProprietes, u"Police", Police);
  AProprietes.Ajouter(u"EstRenvoisParBloc", TypeValeurProp(EstRenvoisParBloc));
  // Of the title's rendering only the font is stored; this tree exists to hold it.
  AProprietes.Ajouter(u"RenduTitre", TypeValeurProp(std::make_unique<TProprietes>()));
  EcrireSousProprietes(AProprietes, u"RenduTitre.Police", RenduTitre.Police);
  EcrireSousProprietes(AProprietes, u"PoliceCommentaire", PoliceCommentaire);
  AProprietes.Ajouter(u"Entete", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"Entete.IdentModeleEnteteEtablissement", TypeValeurProp(IdentModeleEnteteEtab));
  AProprietes.Ajouter(u"Pied", TypeValeurProp(std::make_unique<TProprietes>()));
  AProprietes.Ajouter(u"Pied.IdentModelePied", TypeValeurProp(IdentModelePied));
}

}  // namespace orv
