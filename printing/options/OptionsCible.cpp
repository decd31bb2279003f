/*
 * Moves the settings of report targets between objects and property trees. LireProps and
 * EcrireProps climb the class chain before handling their own keys, so a whole chain normally
 * shares one flat tree. The Assign overrides climb the same way, then test the source's class, so
 * that two different kinds of target exchange just what they have in common. The PDF password
 * takes a separate path through a cipher shared by all options, which has to be set before options
 * are read or written for the password to be kept.
 */
#include "printing/options/OptionsCible.h"

#include <cmath>

#include "foundation/properties/Proprietes.h"
#include "foundation/text/Hexa.h"
#include "platform/vcl/Printers.h"
#include "printing/dessin/Utilitaire_GestionImprimante.h"
#include "system/crypto/ChaineChiffree.h"

namespace orv {

namespace {

// What marks an enciphered password in the tree: a clear value of earlier versions has none.
constexpr StringView kPrefixeChiffre = u"chiffre:";

// A static inside the function is built at the first call, so it is ready even for a caller that
// runs during program start-up. It holds null until DefinirChiffreurOptionsImpression sets it.
Ref<IChiffreur>& ChiffreurOptions() {
  static Ref<IChiffreur> chiffreur;
  return chiffreur;
}

// Gives the prefix followed by the enciphered bytes in hexadecimal, which lets binary data live in
// a text property. Without a password or a cipher it gives empty text, rather than falling back on
// the clear password.
String ChiffrerMotDePasse(StringView AMotDePasse) {
  const Ref<IChiffreur>& chiffreur = ChiffreurOptions();
  if (AMotDePasse.empty() || !chiffreur) return String();
  TypeChaineChiffree chiffre;
  chiffre.Chiffrer(AMotDePasse, *chiffreur);
  String texte(kPrefixeChiffre);
  texte += OctetsEnHexa(chiffre.FValeurChiffree.data(), chiffre.FValeurChiffree.size(), true);
  return texte;
}

// The stored password: deciphered, or as it was written by earlier versions; "" when the
// cipher cannot read it (another user's key, damaged text).
String DechiffrerMotDePasse(StringView AStocke) {
  // The prefix alone decides how the text is read. A text shorter than the prefix cannot match it:
  // "abc" comes back as it stands, and so does an empty text.
  if (AStocke.substr(0, kPrefixeChiffre.size()) != kPrefixeChiffre) return String(AStocke);
  const Ref<IChiffreur>& chiffreur = ChiffreurOptions();
  TBytes octets;
  if (!chiffreur || !HexaEnTableauOctets(AStocke.substr(kPrefixeChiffre.size()), octets)) return String();
  // A failure to decipher ends as an empty password, so that the remaining options can still be
  // loaded.
  try {
    return TypeChaineChiffree::CreateValChiffree(std::move(octets)).Dechiffrer(*chiffreur);
  } catch (const Exception&) {
    return String();
  }
}

void LireEntier16(TProprietes& AProprietes, StringView APath, int16_t& AValeur) {
  // Reads through a 32-bit variable that starts from the current value, so an absent key leaves
  // the setting as it was.
  int32_t valeur = AValeur;
  AProprietes.Lier(APath, valeur, sLire);
  AValeur = static_cast<int16_t>(valeur);
}

}  // namespace

void DefinirChiffreurOptionsImpression(const Ref<IChiffreur>& AChiffreur) { ChiffreurOptions() = AChiffreur; }

// ---------------------------------------------------------------------------

TOptionsCible::TOptionsCible() = default;
TOptionsCible::~TOptionsCible() = default;

// Depends on the order of calls: UnDocumentParRessource must be false before a limit is set, or
// the limit is ignored. Turning it on later does not erase limits already set.
void TOptionsCible::SetLimiteNumeroPremierePage(int32_t AValeur) {
  if (!FUnDocumentParRessource) FLimiteNumeroPremierePage = AValeur;
}

void TOptionsCible::SetLimiteNumeroDernierePage(int32_t AValeur) {
  if (!FUnDocumentParRessource) FLimiteNumeroDernierePage = AValeur;
}

void TOptionsCible::LireProps(TProprietes& AProprietes) {
  AProprietes.Lier(u"UnDocumentParRessource", FUnDocumentParRessource, sLire);
}

// The single key common to all targets. Margins, alert settings and page limits are not written,
// so they last no longer than the object.
void TOptionsCible::EcrireProps(TProprietes& AProprietes) const {
  AProprietes.Ajouter(u"UnDocumentParRessource", TypeValeurProp(FUnDocumentParRessource));
}

void TOptionsCible::Assign(const TOptionsCible& ASource) {
  FMargesNonImprimable.Assign(ASource.FMargesNonImprimable);
  FUnDocumentParRessource = ASource.FUnDocumentParRessource;
  FDeclencherAlerteCible = ASource.FDeclencherAlerteCible;
  FLimiteAlerteCible = ASource.FLimiteAlerteCible;
}

// ---------------------------------------------------------------------------

void TOptionsCibleImprimante::CalculerMargesNonImprimable() {
  TMarges& marges = MargesNonImprimable();
  marges.SetUnite(impCentimetre);
  // Zeroed first, so that the early return and a failing printer both leave four zeros. The
  // offsets below are computed before any margin is set, so an exception cannot leave half of them
  // filled.
  for (int rang = 0; rang < 4; ++rang) marges.SetValeur(rang, 0);
  if (!TUtilitaireGestionImprimante::ImprimanteParDefautExiste()) return;
  try {
    const TParametresImprimante parametres = Printer().ParametresParDefaut();
    const TRect imprimable = Printer().RectImprimable(parametres);
    const TConvertisseurUnitesImp convertisseur(ghcImprimante);
    // Rounding up keeps the margin from falling inside the non-printable edge. The converter
    // counts in tenths of a millimetre: 42.3 becomes 43, then 0.43 cm.
    const double gauche = std::ceil(convertisseur.PixelsEnMillimetresX(imprimable.Left)) / 100;
    const double haut = std::ceil(convertisseur.PixelsEnMillimetresY(imprimable.Top)) / 100;
    marges.SetGauche(gauche);
    marges.SetDroite(gauche);
    marges.SetHaut(haut);
    marges.SetBas(haut);
  } catch (const std::exception&) {
    // A printer gone since: no margins known.
  }
}

void TOptionsCibleImprimante::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  AProprietes.Lier(u"CopiesTriees", FCopiesTriees, sLire);
  LireEntier16(AProprietes, u"FormatPapier", FFormatPapier);
  AProprietes.Lier(u"NoirEtBlanc", FNoirEtBlanc, sLire);
  AProprietes.Lier(u"LisibiliteNoirEtBlanc", FLisibiliteNoirEtBlanc, sLire);
}

void TOptionsCibleImprimante::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"CopiesTriees", TypeValeurProp(FCopiesTriees));
  AProprietes.Ajouter(u"FormatPapier", TypeValeurProp(int32_t{FFormatPapier}));
  AProprietes.Ajouter(u"NoirEtBlanc", TypeValeurProp(FNoirEtBlanc));
  AProprietes.Ajouter(u"LisibiliteNoirEtBlanc", TypeValeurProp(FLisibiliteNoirEtBlanc));
}

// A source of another target class gives the common settings and leaves the printer's own
// untouched. The number of copies and the quality are copied here, though they are not among the
// stored keys.
void TOptionsCibleImprimante::Assign(const TOptionsCible& ASource) {
  TOptionsCible::Assign(ASource);
  if (const auto* source = dynamic_cast<const TOptionsCibleImprimante*>(&ASource)) {
    FFormatPapierDisponible.insert(FFormatPapierDisponible.end(), source->FFormatPapierDisponible.begin(),
                                   source->FFormatPapierDisponible.end());
    FNbCopies = source->FNbCopies;
    FFormatPapier = source->FFormatPapier;
    FCopiesTriees = source->FCopiesTriees;
    FQualite = source->FQualite;
    FNoirEtBlanc = source->FNoirEtBlanc;
  }
}

// ---------------------------------------------------------------------------

TOptionsCibleImage::TOptionsCibleImage() { FRenduImage.SetFormatDocument(impPersonnalise); }

void TOptionsCibleImage::LireProps(TProprietes& AProprietes) {
  TOptionsCible::LireProps(AProprietes);
  // The image keys alone are redirected to the nested tree; the parent's key was already read from
  // the top level. The pointer is bare, so ancienne is declared outside the test to last as long
  // as the reading.
  TProprietes* source = &AProprietes;
  TypeValeurProp ancienne;
  if (AProprietes.ChercherValeur(u"ImageHTML", ancienne) && ancienne.TypeProp() == tvProprietes) {
    source = ancienne.EnProprietes().get();
  }
  // Each value starts from the current setting, so a key missing from the tree changes nothing.
  TypeFormatDocument format = FRenduImage.FormatDocument();
  source->LierEnum(u"FormatDocument", format, sLire);
  // A stored number beyond the known formats is dropped and the current format stays; the unit
  // below is guarded likewise.
  if (format <= impPersonnalise) FRenduImage.SetFormatDocument(format);
  int32_t x = FRenduImage.TailleDocumentPersonnalise().cx;
  int32_t y = FRenduImage.TailleDocumentPersonnalise().cy;
  source->Lier(u"TailleDocumentPersonnaliseX", x, sLire);
  source->Lier(u"TailleDocumentPersonnaliseY", y, sLire);
  FRenduImage.SetTailleDocumentPersonnaliseX(x);
  FRenduImage.SetTailleDocumentPersonnaliseY(y);
  TypeUniteImageImp unite = FRenduImage.UniteDocumentPersonnalise();
  source->LierEnum(u"UniteDocumentPersonnalise", unite, sLire);
  if (unite <= imgPixel) FRenduImage.SetUniteDocumentPersonnalise(unite);
}

void TOptionsCibleImage::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCible::EcrireProps(AProprietes);
  // Enumerations are stored as numbers, so reordering their values would change the meaning of
  // options already saved.
  AProprietes.Ajouter(u"FormatDocument", TypeValeurProp(int32_t{FRenduImage.FormatDocument()}));
  AProprietes.Ajouter(u"TailleDocumentPersonnaliseX", TypeValeurProp(FRenduImage.TailleDocumentPersonnalise().cx));
  AProprietes.Ajouter(u"TailleDocumentPersonnaliseY", TypeValeurProp(FRenduImage.TailleDocumentPersonnalise().cy));
  AProprietes.Ajouter(u"UniteDocumentPersonnalise", TypeValeurProp(int32_t{FRenduImage.UniteDocumentPersonnalise()}));
}

// ---------------------------------------------------------------------------

void TOptionsCibleAvecProtectionPDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleImage::LireProps(AProprietes);
  AProprietes.Lier(u"PDFModifiable", FPDFModifiable, sLire);
  AProprietes.Lier(u"PDFImprimable", FPDFImprimable, sLire);
  String stocke;
  AProprietes.Lier(u"PDFMdP", stocke, sLire);
  // The presence test matters because stocke starts empty: without it, a tree lacking the key
  // would erase the current password. A key that is present replaces the password, even by an
  // empty one.
  if (AProprietes.ProprieteExiste(u"PDFMdP")) FPDFMdp = DechiffrerMotDePasse(stocke);
  AProprietes.Lier(u"PDFProtegeParMdp", FPDFProtegeParMdp, sLire);
  AProprietes.Lier(u"InclurePolices", FInclurePolices, sLire);
}

void TOptionsCibleAvecProtectionPDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleImage::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"PDFModifiable", TypeValeurProp(FPDFModifiable));
  AProprietes.Ajouter(u"PDFImprimable", TypeValeurProp(FPDFImprimable));
  AProprietes.Ajouter(u"PDFProtegeParMdp", TypeValeurProp(FPDFProtegeParMdp));
  // The password is enciphered anew from the clear value held in memory, which is how one read in
  // clear becomes enciphered at the next writing.
  AProprietes.Ajouter(u"PDFMdP", TypeValeurProp(StringView(ChiffrerMotDePasse(FPDFMdp))));
  AProprietes.Ajouter(u"InclurePolices", TypeValeurProp(FInclurePolices));
}

void TOptionsCibleAvecProtectionPDF::Assign(const TOptionsCible& ASource) {
  TOptionsCibleImage::Assign(ASource);
  if (const auto* source = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&ASource)) {
    FPDFModifiable = source->FPDFModifiable;
    FPDFImprimable = source->FPDFImprimable;
    FPDFProtegeParMdp = source->FPDFProtegeParMdp;
    FAutorisePDFImprimable = source->FAutorisePDFImprimable;
    FPDFMdp = source->FPDFMdp;
    FInclurePolices = source->FInclurePolices;
  }
}

// ---------------------------------------------------------------------------

TOptionsCiblePDF::TOptionsCiblePDF() {
  // The parent's constructor has already chosen impPersonnalise; this runs after it and makes A4
  // the default. The unit serves when a custom size is chosen later.
  RenduImage().SetFormatDocument(impA4);
  RenduImage().SetUniteDocumentPersonnalise(imgMillimetre);
}

void TOptionsCiblePDF::LireProps(TProprietes& AProprietes) {
  TOptionsCibleAvecProtectionPDF::LireProps(AProprietes);
  AProprietes.Lier(u"OuvertureDossier", FOuvertureDossier, sLire);
}

void TOptionsCiblePDF::EcrireProps(TProprietes& AProprietes) const {
  TOptionsCibleAvecProtectionPDF::EcrireProps(AProprietes);
  AProprietes.Ajouter(u"OuvertureDossier", TypeValeurProp(FOuvertureDossier));
}

void TOptionsCiblePDF::Assign(const TOptionsCible& ASource) {
  TOptionsCibleAvecProtectionPDF::Assign(ASource);
  // The directory and its confirmation pass from object to object here, but EcrireProps does not
  // store them.
  if (const auto* source = dynamic_cast<const TOptionsCiblePDF*>(&ASource)) {
    RenduImage().SetFormatDocument(source->RenduImage().FormatDocument());
    FRepertoire = source->FRepertoire;
    SetUnDocumentParRessource(source->UnDocumentParRessource());
    FOuvertureDossier = source->FOuvertureDossier;
    FConfirmationRepertoire = source->FConfirmationRepertoire;
  }
}

// ---------------------------------------------------------------------------

TOptionsCibleMaileva::TOptionsCibleMaileva() { RenduImage().SetFormatDocument(impA4); }

}  // namespace orv
