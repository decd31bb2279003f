#!/usr/bin/env python3
"""An independent check of a login as the relay (protocole17.py relais) logged it, written from the
login's layout alone (standard library and `cryptography` for AES-CBC).

    connexion.py --journal FICHIER --comptes FICHIER

The account file is the fake controller's (see tests/peers/ServiceLoginFaux.h). From the relay's
JSON lines it takes the requests of the login services and prints, one line each:
  appels NAME...          the login calls, in the order the console sent them;
  empreinte HEX           the login fingerprint IdentifierUtilisateur revealed (upper case);
  defi ok|different       per AuthentifierUtilisateur of a known account: the console's answer
                          compared with AES(K, opaque data), K recomputed here;
  cles ok                 no block before the authentication answer is under the account's key 1 (the
                          relay's --materiel-connexion, logged "cle": "connexion"), every one after it
                          is, until the logout's answer; none after that;
and one line "difference: ..." per thing that does not match, then exits 1 if there was one.

Layouts: a request payload is the service GUID (16), the method index (i32, 3 for the first
method after the three of IInterface), the parameter length P (u32), the annex length (u32), then
the parameters; byte arrays travel as an Int32 count then the bytes. An obfuscated buffer is a
4-byte graine, then the clear bytes padded to a multiple of 16 (padding bytes of value n) XOR-ed
with the graine's pseudo-random stream (system/tests/fixtures/flux_offuscation.py). Login fingerprint: SHA-256 of "$" + normalised login + "$"
(UTF-8); normalised: dotless i and dotted capital I to i and I, NFD, marks U+0300-U+036F removed,
NFC, lower case per code point. K: SHA-384 of "$" + login (normalised when the account's login
comparison options are not empty) + "-" + password fingerprint + "$", bytes 0-31 the AES-256 key,
32-47 the IV, PKCS#7 padding.
"""
import hashlib
import json
import os
import struct
import sys
import unicodedata

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "system", "tests", "fixtures"))
import flux_offuscation  # noqa: E402

SERVICE_LOGIN = "76EAF93E-44F5-4D38-8948-6763078ADFEF"
SERVICE_LOGIN_KERBEL = "1B189EDD-5E3E-44F3-9E18-38B7A2B19703"
SERVICE_RECUP_BASE = "3D997064-3357-4F88-BA4C-20BB8CD87B79"
METHODES_LOGIN = ["InitialiserLogin", "SeLoguer", "SeDeloguer"]
METHODES_KERBEL = METHODES_LOGIN + ["IdentifierUtilisateur", "AuthentifierUtilisateur", "RetrouverJetonLogin",
                                    "MemoriserInfosLoginService", "GetJetonLogin", "FermerSessionUtilisateurDId"]
METHODES = {SERVICE_LOGIN: METHODES_LOGIN, SERVICE_LOGIN_KERBEL: METHODES_KERBEL,
            SERVICE_RECUP_BASE: ["RecupererBaseUtilisateurs"]}
PREMIERE_METHODE = 3


# ---- The obfuscation's masking (its stream from the system tests' transcription)

def desoffusquer(octets):
    if len(octets) <= 4 or (len(octets) - 4) % 16:
        raise ValueError("longueur de la valeur offusquée")
    masque = flux_offuscation.stream(octets[:4], len(octets) - 4)
    clair = bytes(a ^ b for a, b in zip(octets[4:], masque))
    n = clair[-1]
    if not 1 <= n <= 16 or clair[-n:] != bytes([n]) * n:
        raise ValueError("remplissage de la valeur offusquée")
    return clair[:-n]


# ---- Fingerprints and the challenge

def normaliser(texte):
    texte = texte.replace("\u0131", "i").replace("\u0130", "I")
    texte = "".join(c for c in unicodedata.normalize("NFD", texte) if not "\u0300" <= c <= "\u036f")
    texte = unicodedata.normalize("NFC", texte)
    return "".join(c.lower() if len(c.lower()) == 1 else c for c in texte)


def empreinte_login(login):
    return hashlib.sha256(("$" + normaliser(login) + "$").encode("utf-8")).digest()


def chiffrer_defi(compte, clair):
    login = compte["login"] if compte.get("comparaison_login", 20) == 0 else normaliser(compte["login"])
    materiel = ("$" + login + "-" + compte["empreinte_mot_de_passe"] + "$").encode("utf-8")
    hache = hashlib.sha384(materiel).digest()
    remplissage = padding.PKCS7(128).padder()
    donnees = remplissage.update(clair) + remplissage.finalize()
    c = Cipher(algorithms.AES(hache[:32]), modes.CBC(hache[32:48])).encryptor()
    return c.update(donnees) + c.finalize()


def tableaux(parametres, nombre):
    """The first nombre byte arrays of the parameters."""
    resultat, position = [], 0
    for _ in range(nombre):
        (n,) = struct.unpack_from("<i", parametres, position)
        position += 4
        if n < 0 or position + n > len(parametres):
            raise ValueError("tableau d'octets")
        resultat.append(parametres[position:position + n])
        position += n
    return resultat


def methode(ligne):
    noms = METHODES.get(ligne.get("service", ""))
    if noms is None:
        return None
    i = ligne.get("methode", -1) - PREMIERE_METHODE
    return noms[i] if 0 <= i < len(noms) else f"methode{ligne['methode']}"


def verifier(lignes, comptes):
    sorties, differences = [], []
    appels = []
    compte = None
    # The login's key 1 (the relay's "connexion" key): "avant" the authentication answer and "apres"
    # the logout's answer no block is under it, "cle1" between them every block is; the logout's own
    # exchange is not checked.
    etat, echange_attendu = "avant", None
    for position, ligne in enumerate(lignes):
        if "echec" in ligne:
            differences.append(f"bloc illisible ({ligne.get('sens')}): {ligne['echec']}")
            continue
        if "w" not in ligne:
            continue
        w = int(ligne["w"], 16)
        sens = ligne["sens"]
        nom = methode(ligne) if sens == "console->pair" and w & 0xF == 0x4 else None
        if nom is not None:
            appels.append(nom)
            parametres = bytes.fromhex(ligne.get("parametres", ""))
            try:
                if nom == "InitialiserLogin":
                    compte = None
                elif nom == "IdentifierUtilisateur":
                    revele = desoffusquer(tableaux(parametres, 2)[1])
                    sorties.append("empreinte " + revele.hex().upper())
                    compte = next((c for c in comptes if empreinte_login(c["login"]) == revele), None)
                elif nom == "AuthentifierUtilisateur":
                    opaques, reponse = tableaux(parametres, 2)
                    etat, echange_attendu = "authentification", ligne.get("echange")
                    if compte is not None:
                        egal = chiffrer_defi(compte, opaques) == reponse
                        sorties.append("defi " + ("ok" if egal else "different"))
                        if not egal:
                            differences.append("réponse au défi différente")
                elif nom == "SeDeloguer":
                    etat, echange_attendu = "deconnexion", ligne.get("echange")
            except (ValueError, struct.error) as e:
                differences.append(f"{nom}: {e}")
        sous_cle_connexion = ligne.get("cle") == "connexion"
        if etat != "deconnexion" and sous_cle_connexion != (etat == "cle1"):
            differences.append(f"bloc {position} ({sens}, {ligne['w']}) " +
                               ("sous la clé du compte" if sous_cle_connexion else "hors de la clé du compte"))
        if sens == "pair->console" and w & 0xF == 0x8 and ligne.get("echange") == echange_attendu:
            if etat == "authentification":
                etat = "cle1"
            elif etat == "deconnexion":
                etat = "apres"
    sorties.insert(0, "appels " + " ".join(appels))
    if not differences:
        sorties.append("cles ok")
    return sorties, differences


def main():
    options = dict(zip(sys.argv[1::2], sys.argv[2::2]))
    if "--journal" not in options or "--comptes" not in options:
        print(__doc__, file=sys.stderr)
        return 2
    with open(options["--comptes"], encoding="utf-8") as f:
        comptes = json.load(f)["comptes"]
    with open(options["--journal"], encoding="utf-8") as f:
        lignes = [json.loads(t) for t in f if t.strip()]
    sorties, differences = verifier(lignes, comptes)
    for texte in sorties:
        print(texte)
    for texte in differences:
        print("difference: " + texte)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
