// The support form: the user fills in who writes, about what, with which attachments, and sends.
// It edits a support mail, checks it when the user confirms (in the order the user reads the form,
// the focus moved to the field at fault) and never checks nor sends on cancel. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "assistance/courrier/InfoBasePourEnvoiAssistance.h"
#include "assistance/modele/FichiersJointsAssistance.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TCourrierAssistanceUtile;
class IGestionnaireListeTokenSAV;
class TKBButton;
class TKBCheckBox;
class TKBHTMLViewer;
class TKBComboBox;
class TKBFlatBoutonImage;
class TKBEdit;
class TKBLabel;
class TKBSkinPanel;
class TKBSpinEdit;
class TKBTelephonesEdit;
class TMemo;
class TPopupMenu;

inline constexpr StringView RS_FECA_Titre = u"Poser une question au service d'assistance";
inline constexpr StringView RS_FECA_NumeroCompte = u"N° de compte %0:s";
inline constexpr StringView RS_FECA_VotreNom = u"Votre nom";
inline constexpr StringView RS_FECA_VotreEmail = u"Votre e-mail";
inline constexpr StringView RS_FECA_VotreEtablissement = u"Votre établissement";
inline constexpr StringView RS_FECA_Destinataire = u"A %0:s";
inline constexpr StringView RS_FECA_NumeroTicket = u"Numéro de ticket si dossier en cours";
inline constexpr StringView RS_FECA_Objet = u"Objet";
inline constexpr StringView RS_FECA_JoindreFichier = u"Joindre le fichier";
inline constexpr StringView RS_FECA_Parcourir = u"Parcourir...";
inline constexpr StringView RS_FECA_DetailDemande = u"Détail de ma demande";
inline constexpr StringView RS_FECA_Joindre = u"Joindre :";
inline constexpr StringView RS_FECA_GlisserFichiers = u"Glisser vos fichiers";
inline constexpr StringView RS_FECA_FonctionConcernee = u"Fonction concernée :";
inline constexpr StringView RS_FECA_DescriptionProbleme = u"Description du problème :";
inline constexpr StringView RS_FECA_ProposInappropries =
    u"Veuillez noter que les demandes contenant des propos inappropriés ne seront pas traitées.";
inline constexpr StringView RS_FECA_ChampsObligatoires = u"Les champs marqués d'un astérisque (*) sont obligatoires.";
inline constexpr StringView RS_FECA_Annuler = u"Annuler";
inline constexpr StringView RS_FECA_Envoyer = u"Envoyer";
inline constexpr StringView RS_FECA_EnvoiImpossible = u"Envoi impossible !";
inline constexpr StringView RS_FECA_NomBaseVide = u"Vous devez renseigner le nom de la base de données.";
inline constexpr StringView RS_FECA_BaseInexistante =
    u"La base de données n'existe pas ou le chemin d'accès n'est pas correct.";
inline constexpr StringView RS_FECA_FormatEmail = u"Le format de votre adresse e-mail est incorrect.";
inline constexpr StringView RS_FECA_ChampObligatoire = u"Un des champs obligatoires n'est pas rempli.";
inline constexpr StringView RS_FECA_Autorisation =
    u"Autoriser le service d'assistance de %s à accéder à ma base pendant";
inline constexpr StringView RS_FECA_Jours = u"jours";
inline constexpr StringView RS_FECA_CopieBase = u"J'envoie une copie de ma base en pièce jointe";
inline constexpr StringView RS_FECA_BaseIllisible = u"Au delà du délai choisi, la base deviendra illisible";
inline constexpr StringView RS_FECA_Rgpd = u"#RGPD";
inline constexpr StringView RS_FECA_EnTantQueMoiMeme = u"En tant que moi même";
inline constexpr StringView RS_FECA_AccesTemporaire = u"Je donne un accès temporaire à la base en service";
inline constexpr StringView RS_FECA_AccesIllisible = u"Au delà du délai choisi, l'accès ne fonctionnera plus";
inline constexpr StringView RS_FECA_AutreUtilisateur = u"En tant qu'un autre utilisateur";
inline constexpr StringView RS_FECA_RevoquerAcces = u"Révoquer des accès temporaires";
inline constexpr StringView RS_FECA_Attestation = u"J'atteste avoir eu l'autorisation des personnes citées";
// The form's help page.
inline constexpr StringView kAideFicheEnvoiBase = u"MFicheEnvoiBaseAssistance";
inline constexpr StringView RS_FECA_SelectionnerFichiers = u"Sélectionner les fichiers";
inline constexpr StringView RS_FECA_VerifierNomBase = u"Vérifier le nom et le chemin d'accès de la base.";
inline constexpr StringView RS_FECA_BaseInexistanteTitre = u"Base de données inexistante !";

// The free files' line: each ticked file's name followed by ";", a space before every name but the
// first.
String TexteFichiersLibres(const std::vector<String>& ANoms);
// The files (by index among ANoms) a deletion of the selection [ADebut, ADebut + ALongueur) of that
// line takes: the first name spans its length + 1, the others their length + 2; a file is taken when
// the selection starts before the end of its span and ends at or after its start.
std::vector<size_t> FichiersSousSelection(const std::vector<String>& ANoms, int ADebut, int ALongueur);

// Chooses the other persons a temporary access to the served base is given to: it fills the menu
// of user kinds and the panel listing the persons, and drives the "as myself" box. The
// base-access attachment may offer it; this console makes none.
class ISelecteurUtilisateur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6171B336-F39C-4C90-B710-065340C13DD4}");
  virtual void InitialiserSelection(TPopupMenu& APopup, TKBSkinPanel& APanneauListe, TKBCheckBox& ACaseMoiMeme) = 0;

protected:
  ~ISelecteurUtilisateur() = default;
};

class TFicheEnvoiCourrierAssistance : public TKBSkinForm {
public:
  explicit TFicheEnvoiCourrierAssistance(TComponent* AOwner);

  // AGestionnaireListeToken: the host's manager of the temporary accesses, or nil.
  void Initialiser(TCourrierAssistanceUtile& ACourrier, TypeOptionBaseJointe AOptionBaseJointe,
                   const Ref<IGestionnaireListeTokenSAV>& AGestionnaireListeToken = nullptr);
  // The form shows the mail's values.
  void Afficher();
  // The checks of OK, in order; false keeps the form open, the focus on the field at fault.
  bool VerifierFermeture();
  bool CloseQuery() override;
  int32_t NombreJours() const { return FNombreJours; }

  TKBSkinPanel* PanelExpediteur = nullptr;
  TKBLabel* LabelCompte = nullptr;
  TKBEdit* EditNom = nullptr;
  TKBEdit* EditEmail = nullptr;
  TKBEdit* EditEtablissement = nullptr;
  TKBTelephonesEdit* PanelTelephone = nullptr;
  TKBSkinPanel* PanelDestinataire = nullptr;
  TKBLabel* LabelDestinataire = nullptr;
  TKBEdit* EditNumTicket = nullptr;
  TKBEdit* EditObjet = nullptr;
  TKBSkinPanel* PanelBase = nullptr;
  TKBCheckBox* CBAvecBase = nullptr;
  TKBEdit* EditNomFichier = nullptr;
  TKBButton* BtnParcourir = nullptr;
  TKBLabel* LabelAutorisation = nullptr;
  TKBSpinEdit* EditJours = nullptr;
  TKBHTMLViewer* HtmlCopieBase = nullptr;
  TKBLabel* LabelRgpd = nullptr;
  TKBFlatBoutonImage* BtnAide = nullptr;
  // The support-access area: the base panel and the access panel.
  TKBSkinPanel* PanelAccesSupport = nullptr;
  TKBSkinPanel* PanelAcces = nullptr;
  TKBCheckBox* CBMoiMeme = nullptr;
  TKBHTMLViewer* HtmlAccesTemporaire = nullptr;
  TKBCheckBox* CBAutreUtilisateur = nullptr;
  TKBButton* BtnGenresUtilisateurs = nullptr;
  TPopupMenu* PopupGenresUtilisateurs = nullptr;
  TKBSkinPanel* PanelListePersonnes = nullptr;
  TKBLabel* MarqueAttestation = nullptr;
  TKBLabel* LienRevoquer = nullptr;
  TKBCheckBox* CBAttestation = nullptr;
  TKBSkinPanel* PanelPiecesJointes = nullptr;
  std::vector<TKBCheckBox*> CBPiecesJointes;
  TKBLabel* LabelJoindre = nullptr;
  TKBFlatBoutonImage* BtnTrombone = nullptr;
  TKBEdit* EditFichiersLibres = nullptr;
  TKBSkinPanel* PanelFonction = nullptr;
  TKBComboBox* ComboFonction = nullptr;
  TMemo* MemoDescription = nullptr;
  TKBSkinPanel* PanelBas = nullptr;
  TKBButton* BtnParamAvances = nullptr;
  TKBButton* BtnAnnuler = nullptr;
  TKBButton* BtnEnvoyer = nullptr;

protected:
  // Files dropped on the window join the free files.
  bool FichiersEntrent(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                       TEffetDepot& AEffet) override;
  bool FichiersDeposes(const std::vector<String>& AFichiers, TShiftState AShift, TPoint APoint,
                       TEffetDepot& AEffet) override;

private:
  void ConstruireExpediteur();
  void ConstruireAcces();
  void ConstruireDemande();
  void ConstruireBas();
  void ActualiserFichiersLibres();
  void QuitterNomFichier();
  void Parcourir();
  void ChoisirFichiersLibres();
  void SupprimerFichiersSelectionnes();
  void AjouterFichiers(const std::vector<String>& AChemins);
  bool TailleAcceptable(StringView ATitre);
  void Refuser(StringView AMessage, TWinControl* AFocus);
  // Shows or hides a panel of the support-access or attachment area: the form grows or shrinks by
  // its height and its container fits its visible children.
  void AfficherPanneau(TKBSkinPanel& APanneau, bool AVisible);
  void AutreUtilisateurClic();
  void RevoquerAcces();
  std::vector<String> NomsFichiersCoches(std::vector<String>* AChemins = nullptr);

  TCourrierAssistanceUtile* FCourrier = nullptr;
  TypeOptionBaseJointe FOptionBaseJointe = objSansBaseJointe;
  Ref<IPieceJointeFichiersLibres> FPieceJointeFichiersLibres;
  Ref<IPieceJointeInfosAccesBaseClient> FPieceJointeAccesBase;
  Ref<ISelecteurUtilisateur> FSelecteurUtilisateur;
  Ref<IGestionnaireListeTokenSAV> FGestionnaireListeToken;
  std::vector<int> FCodesFonctions;
  // The attachment (its index in the mail's) each attachment box stands for.
  std::vector<size_t> FIndicesCases;
  int32_t FNombreJours = 7;
};

}  // namespace orv
