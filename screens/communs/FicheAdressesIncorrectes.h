// The window "Liste des adresses e-mails incorrectes": the invalid addresses a server met while
// sending e-mails, each with the error it received, one row each in the order the server gave them.
// The server's e-mail settings open it. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "lists/grid/InfoColonne.h"
#include "screens/communs/AdressesIncorrectes.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {

class TFicheAdressesIncorrectes;
class TInterfaceurListeLignes;
class TKBSkinListe;

enum TypeColonneAdressesIncorrectes : uint8_t { TCAI_Adresse, TCAI_Message };

// The entries shown; entry i (from 0) of the list's data rows.
class TInfoAffichageAdressesIncorrectes {
public:
  explicit TInfoAffichageAdressesIncorrectes(std::vector<TypeAdresseIncorrecte> AAdresses)
      : FAdresses(std::move(AAdresses)) {}
  const TypeAdresseIncorrecte* GetArticle(int32_t AIndice) const;
  int32_t Nombre() const { return static_cast<int32_t>(FAdresses.size()); }

private:
  std::vector<TypeAdresseIncorrecte> FAdresses;
};

class TInfoColonneAdressesIncorrectes : public TInfoColonne {
public:
  TInfoColonneAdressesIncorrectes(TFicheAdressesIncorrectes& AFiche, TypeColonneAdressesIncorrectes AColonne);
  String NomClasse() const override { return u"TInfoColonneAdressesIncorrectes"; }
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) override;
  void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) override;

private:
  TFicheAdressesIncorrectes& FFiche;
  TypeColonneAdressesIncorrectes FColonne;
};

class TFicheAdressesIncorrectes : public TKBSkinForm {
public:
  explicit TFicheAdressesIncorrectes(TComponent* AOwner);
  ~TFicheAdressesIncorrectes() override;

  TKBSkinListe* lstAdressesIncorrectes = nullptr;

  // Reads the server's bytes (raises on damaged ones, the window left as it was) and shows them.
  void Charger(const TBytes& AOctets);

  const TInfoAffichageAdressesIncorrectes* Affichage() const { return FAffichage.get(); }
  void DessinerCellule(TypeColonneAdressesIncorrectes AColonne, int32_t ARow, const TRect& ARect,
                       TListZiZDrawState AEtat);
  void DessinerCelluleTitre(TypeColonneAdressesIncorrectes AColonne, const TRect& ARect);

protected:
  void Resize() override;

private:
  void AjusterColonnes();

  std::unique_ptr<TInfoAffichageAdressesIncorrectes> FAffichage;
  Ref<TInterfaceurListeLignes> FModele;
};

}  // namespace orv
