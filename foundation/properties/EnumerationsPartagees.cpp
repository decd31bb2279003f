#include "foundation/properties/EnumerationsPartagees.h"

#include <array>

#include "foundation/properties/Chaines_EnumerationsPartagees.h"

namespace orv {

namespace {

struct TypeDescriptionProduit {
  StringView Code;
  StringView Libelle;
};

// The row number is the value of TypeProduitKerbel, so both must keep the same order: PKB_OV is 4
// and finds "ORVALIS" and "Orvalis". A product inserted in the enumeration needs its row at the
// same place, or the later products take their neighbour's texts.
constexpr std::array<TypeDescriptionProduit, 18> kProduits{{
    {u"", u""},
    {u"VARDEX", u"VARDEX"},
    {u"TABRIX", u"TABRIX"},
    {u"NORVANE", u"NORVANE"},
    {u"ORVALIS", u"Orvalis"},
    {u"TELMORA", u"TELMORA"},
    {u"PRUSKET", u"PRUSKET"},
    {u"VELSKAR", u"VELSKAR"},
    {u"BRINDO", u"BRINDO"},
    {u"DALQUINE", u"DALQUINE"},
    {u"FERMIXO", u"FERMIXO"},
    {u"SOLVIRE", u"Norvane Primaire"},
    {u"KOLMIDE", u"KOLMIDE"},
    {u"TRAVESKO", u"TRAVESKO"},
    {u"MIRELDA", u"MIRELDA"},
    {u"GLENDRIX", u"GLENDRIX"},
    {u"FARNOLE", u"FARNOLE"},
    {u"BELVISSE", u"BELVISSE"},
}};

}  // namespace

String GetCodeProduit(TypeProduitKerbel AProduit) {
  // The enumeration is stored unsigned, so this one comparison is enough: a value of 18 or more
  // gives an empty text instead of reading past the table.
  return AProduit < kProduits.size() ? String(kProduits[AProduit].Code) : String();
}

String GetLibelleProduit(TypeProduitKerbel AProduit) {
  return AProduit < kProduits.size() ? String(kProduits[AProduit].Libelle) : String();
}

String LibelleEtatConnexion(TypeStatutConnexion AStatut) {
  switch (AStatut) {
    case AutoriseModif:
    case AutoriseModifRestreinte: return String(RS_ConnecteEnModification);
    case AutoriseConsult: return String(RS_ConnecteEnConsultation);
    case NonAutorise:
    case DemandeInvite:
    case DemandeAdmin: return String(RS_ConnexionEncours);
    // DemandeModif, DemandeModifRestreinte, DemandeConsult and DemandeAutomatique end here.
    default: return String();
  }
}

String LibelleSourceImport(TypeSourceImport ASource, bool ACourt) {
  switch (ASource) {
    case tsiTexteAvecSeparateur:
    // Pasted text shares the caption of text with separators.
    case tsiClipboard: return String(ACourt ? RS_ImportCourtAscii : RS_ImportAscii);
    case tsiLDAP: return String(ACourt ? RS_ImportCourtLDAP : RS_ImportLDAP);
    case tsiSQL: return String(ACourt ? RS_ImportCourtSQL : RS_ImportSQL);
    case tsiStandard: return String(ACourt ? RS_ImportCourtStandard : RS_ImportStandard);
    case tsiLettreType: return String(ACourt ? RS_ImportCourtLettreType : RS_ImportLettreType);
    case tsiAPIRest: return String(ACourt ? RS_ImportCourtAPIRest : RS_ImportAPIRest);
    default: return String();
  }
}

String LibelleFormatImportExport(int32_t AFormat) {
  switch (AFormat) {
    case 0: return String(RS_FormatTexte);
    case 1: return String(RS_FormatSQL);
    case 2: return String(RS_FormatLDAP);
    default: return String();
  }
}

String LibelleModeDeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case ML_ModeAdministratif: return String(RS_ModeAdministratif);
    case ML_ModeEnseignant: return String(RS_ModeEnseignant);
    case ML_VieScolaire: return String(RS_VieScolaire);
    default: return String(RS_ModeInconnu);
  }
}

bool EstTransfertSelection(TypeRequete ARequete) {
  // A new request that moves only the selection must be added here, or it counts as moving
  // everything.
  return ARequete == SelecVersOrig || ARequete == SelecVersDest;
}

}  // namespace orv
