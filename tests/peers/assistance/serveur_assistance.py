#!/usr/bin/env python3
"""The maker's assistance services as the console's tests meet them, on a free loopback port
printed as "PORT <n>": HTTPS with "--tls <certificate> <key>" (a chain of a test authority), else
plain HTTP (the tests then allow it with the products' debug option).

Routes:
  POST /rapport-erreur.php   the error-report page: 200 with an empty body
  POST /rapport-500.php      the same page failing: 500
  PUT  /assistance/v1/Upload an attachment's chunk: by default 200 {"Statut": 0, "UploadStatus": 0,
                             "NomFichier": <X-Upload-Content-Name>, "IdentifiantFichier": "id-" + name}
  POST /assistance/v1/Mail   the request: by default 200 {"Statut": 0}
  POST /token/               the forum's sign-in page: by default 200
                             <login><url>https://forum.essai/session</url></login>; with
                             "--cle-forum <key>" its recording adds "jeton_valide": whether the
                             X-Token is the lower-case hex SHA-256 of the body followed by the key
These routes answer first from the script file given as second argument, one JSON object a line,
each used once: {"code": 206, "entetes": [["Set-Cookie", "s=1; Path=/"]], "corps": "..."},
{"fermer": true} to close the connection without an answer, or {"silence": true} to keep it open
and never answer.
Every request is appended to the recording file given as first argument: one JSON object a line
with the method, the path, the headers in order and the body (as text; its size for a PUT).
"""
import argparse
import hashlib
import http.server
import json
import socketserver
import ssl
import threading

arguments = argparse.ArgumentParser()
arguments.add_argument("enregistrement")
arguments.add_argument("script", nargs="?")
arguments.add_argument("--tls", nargs=2, metavar=("CERTIFICAT", "CLE"))
arguments.add_argument("--cle-forum")
arguments = arguments.parse_args()
ENREGISTREMENT = arguments.enregistrement
SCRIPT = arguments.script
# Silent answers wait here until the peer stops.
FIN = threading.Event()


def reponse_scriptee():
    if not SCRIPT:
        return None
    try:
        with open(SCRIPT, encoding="utf-8") as fichier:
            lignes = [ligne for ligne in fichier.read().splitlines() if ligne.strip()]
    except FileNotFoundError:
        return None
    if not lignes:
        return None
    with open(SCRIPT, "w", encoding="utf-8") as fichier:
        fichier.write("".join(ligne + "\n" for ligne in lignes[1:]))
    return json.loads(lignes[0])


class Assistance(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # An answer leaves in one segment, at once: an upload makes hundreds of requests on one connection.
    wbufsize = -1
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def repondre(self, code, corps=b"", entetes=()):
        self.send_response(code)
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def lire(self, methode):
        longueur = int(self.headers.get("Content-Length", "0"))
        corps = self.rfile.read(longueur) if longueur > 0 else b""
        requete = {"methode": methode, "chemin": self.path,
                   "entetes": [[n, v] for n, v in self.headers.items()],
                   "corps": len(corps) if methode == "PUT" else corps.decode("utf-8", "replace")}
        if self.path == "/token/" and arguments.cle_forum is not None:
            attendu = hashlib.sha256(corps + arguments.cle_forum.encode()).hexdigest()
            requete["jeton_valide"] = self.headers.get("X-Token", "") == attendu
        with open(ENREGISTREMENT, "a", encoding="utf-8") as fichier:
            fichier.write(json.dumps(requete) + "\n")
        return corps

    def assistance(self, defaut, type_defaut="application/json"):
        script = reponse_scriptee()
        if script is None:
            corps = defaut if isinstance(defaut, bytes) else json.dumps(defaut).encode()
            self.repondre(200, corps, [("Content-Type", type_defaut)])
        elif script.get("fermer"):
            self.close_connection = True
            self.connection.shutdown(2)
        elif script.get("silence"):
            self.close_connection = True
            FIN.wait()
        else:
            self.repondre(script.get("code", 200), script.get("corps", "").encode(), script.get("entetes", []))

    def do_PUT(self):
        self.lire("PUT")
        if self.path == "/assistance/v1/Upload":
            nom = self.headers.get("X-Upload-Content-Name", "")
            self.assistance({"Statut": 0, "UploadStatus": 0, "NomFichier": nom, "IdentifiantFichier": "id-" + nom})
        else:
            self.repondre(404)

    def do_POST(self):
        self.lire("POST")
        if self.path == "/assistance/v1/Mail":
            self.assistance({"Statut": 0})
        elif self.path == "/token/":
            self.assistance(b"<login><url>https://forum.essai/session</url></login>", "application/xml")
        elif self.path == "/rapport-erreur.php":
            self.repondre(200)
        elif self.path == "/rapport-500.php":
            self.repondre(500, b"erreur interne")
        else:
            self.repondre(404)


class Serveur(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


serveur = Serveur(("127.0.0.1", 0), Assistance)
if arguments.tls:
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(*arguments.tls)
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print("PORT", serveur.server_address[1], flush=True)
serveur.serve_forever()
