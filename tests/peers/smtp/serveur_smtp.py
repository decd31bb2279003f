#!/usr/bin/env python3
"""SMTP peer of the e-mail tests, listening on 127.0.0.1 with an ephemeral port.

Prints "PORT <n>" once it listens, then serves until it is stopped (SIGTERM).

  serveur_smtp.py MODE [CERTIFICAT CLE]

Modes served by aiosmtpd:
  normal        a plain server ("220 ... ESMTP ...")
  starttls      the same, offering STARTTLS (needs CERTIFICAT and CLE)
  tls           TLS from the first byte (implicit TLS, needs CERTIFICAT and CLE)
  envoi         takes mails: PIPELINING, AUTH PLAIN LOGIN XOAUTH2 OAUTHBEARER in clear, no STARTTLS
                (what a client sees when STARTTLS was removed from the answer to EHLO)
  envoi-utf8    the same, also offering SMTPUTF8
  envoi-starttls
                the same, offering STARTTLS and AUTH only once TLS is up (needs CERTIFICAT and CLE)
  A mode "envoi...:M1,M2" leaves the mechanisms M1 and M2 out of its AUTH answer.
  In the "envoi" modes every line received is printed as "C <line>" (no line end, bytes above
  127 as \\xNN), every mail taken as "D <content in hex>", every OAuth answer as
  "O <mechanism> <decoded answer in hex>". Login "marie", password "secr\\u00e9t" (UTF-8 for PLAIN,
  windows-1252 for LOGIN), token "jeton-1". RCPT TO refused (550) for addresses starting with
  "refus", answered 251 for those starting with "transfert".
Scripted modes (exact bytes, for what a real server does only by accident):
  proxy         a first greeting "220 proxy ...", then the real one
  muet          accepts the connection and never says anything
  suite-muette  the first line of a greeting in several lines, then nothing
  lent          greets after 1.5 s
  decoupe       the greeting cut in three pieces, 100 ms apart
  double        the greeting and the answer to EHLO in one packet
  quit-ouvert   answers QUIT, writes one more line and keeps the connection open
Hostile modes (a server that never ends what it says; each stops once the client hangs up):
  sans-fin      after "220 ", bytes without any line end, as fast as the client reads
  suites-sans-fin
                greets, then answers EHLO with "250-" lines for ever
  ligne-enorme  greets, then answers EHLO with one line of 70 000 bytes
  goutte        a greeting that never ends, one byte every 50 ms
  suites-lentes a greeting in "220-" lines that never ends, one line every 50 ms
  ferme         accepts the connection and ends its side of it at once
  ferme-accueil greets, then ends its side of the connection
"""
import asyncio
import base64
import binascii
import signal
import ssl
import sys

GREETING = b"220 mx.test ESMTP pret\r\n"
LOGIN = "marie"
MOT_DE_PASSE = "secr\u00e9t"
JETON = "jeton-1"


def noter(texte):
    print(texte, flush=True)


def serveur_envoi(mode, contexte):
    """An aiosmtpd server that takes mails, and prints what it receives."""
    mode, _, exclus = mode.partition(":")
    from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

    class Recepteur:
        async def handle_EHLO(self, serveur, session, enveloppe, nom, reponses):
            session.host_name = nom
            return reponses[:-1] + ["250-PIPELINING", reponses[-1]]

        async def handle_RCPT(self, serveur, session, enveloppe, adresse, options):
            if adresse.startswith("refus"):
                return "550 5.1.1 destinataire inconnu"
            if adresse.startswith("transfert"):
                return "251 2.1.5 transmis ailleurs"
            enveloppe.rcpt_tos.append(adresse)
            return "250 OK"

        async def handle_DATA(self, serveur, session, enveloppe):
            noter("D " + enveloppe.original_content.hex())
            return "250 OK recu"

        async def auth_XOAUTH2(self, serveur, arguments):
            return await self.oauth(serveur, "XOAUTH2", arguments)

        async def auth_OAUTHBEARER(self, serveur, arguments):
            return await self.oauth(serveur, "OAUTHBEARER", arguments)

        async def oauth(self, serveur, mecanisme, arguments):
            try:
                reponse = base64.b64decode(arguments[1], validate=True)
            except (IndexError, binascii.Error):
                return AuthResult(success=False, handled=False)
            noter("O %s %s" % (mecanisme, reponse.hex()))
            return AuthResult(success=("auth=Bearer " + JETON).encode() in reponse)

    def authentifier(serveur, session, enveloppe, mecanisme, donnees):
        if not isinstance(donnees, LoginPassword):
            return AuthResult(success=False, handled=False)
        code = "utf-8" if mecanisme == "PLAIN" else "cp1252"
        return AuthResult(success=donnees.login == LOGIN.encode(code)
                          and donnees.password == MOT_DE_PASSE.encode(code))

    class SmtpJournalise(SMTP):
        def _client_connected_cb(self, lecteur, ecrivain):
            super()._client_connected_cb(lecteur, ecrivain)
            jusqua = lecteur.readuntil
            ligne = lecteur.readline

            def noter_ligne(octets):
                texte = octets.rstrip(b"\r\n").decode("latin-1")
                noter("C " + "".join(c if ord(c) < 128 else "\\x%02x" % ord(c) for c in texte))
                return octets

            async def lire_jusqua(separateur=b"\n"):
                return noter_ligne(await jusqua(separateur))

            async def lire_ligne():
                return noter_ligne(await ligne())

            lecteur.readuntil = lire_jusqua
            lecteur.readline = lire_ligne

    def fabrique():
        options = {"hostname": "mx.test", "ident": "ESMTP aiosmtpd", "authenticator": authentifier,
                   "auth_require_tls": mode == "envoi-starttls", "enable_SMTPUTF8": mode == "envoi-utf8",
                   "decode_data": False, "auth_exclude_mechanism": [m for m in exclus.split(",") if m]}
        if mode == "envoi-starttls":
            options["tls_context"] = contexte
        return SmtpJournalise(Recepteur(), **options)

    return fabrique


async def scripte(mode, lecteur, ecrivain):
    async def ecrire(donnees, pause=0.0):
        if pause:
            await asyncio.sleep(pause)
        ecrivain.write(donnees)
        await ecrivain.drain()

    if mode in ("muet", "suite-muette"):
        if mode == "suite-muette":
            await ecrire(b"220-mx.test\r\n")
        while await lecteur.read(4096):
            pass
        return
    if mode in ("ferme", "ferme-accueil"):
        # Ends its side only and reads on: what the client still sends gets no reset back.
        if mode == "ferme-accueil":
            await ecrire(GREETING)
        ecrivain.write_eof()
        while await lecteur.read(4096):
            pass
        return
    if mode == "sans-fin":
        await ecrire(b"220 ")
        while True:
            await ecrire(b"x" * 65536)
    if mode in ("goutte", "suites-lentes"):
        while True:
            await ecrire(b"2" if mode == "goutte" else b"220-mx.test\r\n", 0.05)
    if mode == "proxy":
        await ecrire(b"220 Proxy SMTP en attente\r\n")
        await ecrire(GREETING, 0.1)
    elif mode == "lent":
        await ecrire(GREETING, 1.5)
    elif mode == "decoupe":
        await ecrire(GREETING[:2])
        await ecrire(GREETING[2:10], 0.1)
        await ecrire(GREETING[10:], 0.1)
    elif mode == "double":
        await ecrire(GREETING + b"250 mx.test\r\n")
    else:
        await ecrire(GREETING)
    while True:
        ligne = await lecteur.readline()
        if not ligne:
            return
        commande = ligne.strip().upper()
        if commande.startswith(b"EHLO") and mode == "suites-sans-fin":
            while True:
                await ecrire(b"250-mx.test\r\n" * 4096)
        elif commande.startswith(b"EHLO") and mode == "ligne-enorme":
            await ecrire(b"250 " + b"y" * 70000 + b"\r\n")
        elif commande.startswith(b"EHLO") or commande.startswith(b"HELO"):
            await ecrire(b"250-mx.test\r\n250 PIPELINING\r\n")
        elif commande == b"QUIT":
            await ecrire(b"221 au revoir\r\n")
            if mode == "quit-ouvert":
                await ecrire(b"250 tardif\r\n", 0.1)
                while await lecteur.read(4096):
                    pass
            return
        else:
            await ecrire(b"502 commande inconnue\r\n")


async def principal(mode, certificat, cle):
    contexte = None
    if certificat:
        contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexte.load_cert_chain(certificat, cle)
    if mode.startswith("envoi"):
        serveur = await asyncio.get_running_loop().create_server(serveur_envoi(mode, contexte), "127.0.0.1", 0)
    elif mode in ("normal", "starttls", "tls"):
        from aiosmtpd.smtp import SMTP

        class Recepteur:
            async def handle_DATA(self, serveur, session, enveloppe):
                return "250 OK"

        def fabrique():
            options = {"hostname": "mx.test", "ident": "ESMTP aiosmtpd"}
            if mode == "starttls":
                options["tls_context"] = contexte
            return SMTP(Recepteur(), **options)

        serveur = await asyncio.get_running_loop().create_server(
            fabrique, "127.0.0.1", 0, ssl=contexte if mode == "tls" else None)
    else:
        async def client(lecteur, ecrivain):
            try:
                await scripte(mode, lecteur, ecrivain)
            except (ConnectionError, asyncio.IncompleteReadError):
                pass
            finally:
                ecrivain.close()

        serveur = await asyncio.start_server(client, "127.0.0.1", 0)
    print("PORT %d" % serveur.sockets[0].getsockname()[1], flush=True)
    arret = asyncio.Event()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, arret.set)
    await arret.wait()
    serveur.close()


if __name__ == "__main__":
    asyncio.run(principal(sys.argv[1], *(sys.argv[2:4] if len(sys.argv) >= 4 else (None, None))))
