# tests/paquet/commun_paquet.py — ce que partagent les tests de l'installation
# et du paquet : installer dans un DESTDIR, lancer un programme sous le pilote
# vidéo factice jusqu'à sa boucle d'événements puis l'arrêter (SIGTERM, que la
# SDL change en demande de fermeture), lire les fichiers installés.
#
# Bibliothèque standard seulement ; le bilan vient du harnais des tests de
# bout en bout.

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bout_en_bout"))
import harnais as h  # noqa: E402

IMAGES = h.IMAGES
BOUCLE = "Simulation graphique du système\n"  # la dernière ligne avant la boucle


def emplacements_prepares(repertoire):
    """Noms des fichiers d'états préparés (deux lettres et plus) d'un répertoire."""
    noms = set()
    for f in os.listdir(repertoire):
        for prefixe in ("parametre_", "position_"):
            nom = f[len(prefixe):-len(".vorn")] if f.startswith(prefixe) and f.endswith(".vorn") else ""
            if len(nom) >= 2 and nom.isalpha() and nom.islower():
                noms.add(f)
    return noms


def contenu(chemin):
    with open(chemin, "rb") as f:
        return f.read()


def installe(construction, destdir, prefixe=None):
    """cmake --install de la construction dans destdir ; rend le préfixe installé."""
    commande = ["cmake", "--install", construction]
    if prefixe is not None:
        commande += ["--prefix", prefixe]
    r = subprocess.run(commande, env=dict(os.environ, DESTDIR=destdir), capture_output=True,
                       text=True, timeout=120)
    if r.returncode != 0:
        raise h.Echec(f"cmake --install a échoué ({r.returncode}) :\n{r.stdout}{r.stderr}")
    return destdir + (prefixe if prefixe is not None else "/usr/local")


def environnement(home, **autres):
    """L'environnement d'un utilisateur sans affichage : HOME choisi, pas de
    XDG_DATA_HOME (sauf s'il est donné), pilotes factices de la SDL."""
    env = dict(os.environ)
    for nom in ("XDG_DATA_HOME", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "TMPDIR"):
        env.pop(nom, None)
    env.update(HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.update(autres)
    return env


def lance(commande, env, cwd=None, delai=60, pendant=None):
    """Lance, attend la boucle d'événements, arrête ; rend (statut, sortie, erreur).
    pendant(erreur), s'il est donné, regarde ce qui est là avant l'arrêt."""
    with tempfile.TemporaryDirectory(prefix="vorn2_flux_") as flux:
        chemins = (os.path.join(flux, "sortie"), os.path.join(flux, "erreur"))
        with open(chemins[0], "wb") as sortie, open(chemins[1], "wb") as erreur:
            p = subprocess.Popen(commande, env=env, cwd=cwd or flux, stdin=subprocess.DEVNULL,
                                 stdout=sortie, stderr=erreur)
        try:
            limite = time.monotonic() + delai
            while p.poll() is None and time.monotonic() < limite:
                if BOUCLE in contenu(chemins[1]).decode(errors="replace"):
                    time.sleep(0.4)  # quelques tics avant la fermeture
                    if pendant is not None:
                        pendant(contenu(chemins[1]).decode(errors="replace"))
                    break
                time.sleep(0.05)
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
            statut = p.wait(30)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
        return statut, contenu(chemins[0]).decode(), contenu(chemins[1]).decode()


def reference(programme, travail):
    """La transcription d'usage : le programme de la construction lancé dans
    une copie de son répertoire de travail."""
    with tempfile.TemporaryDirectory(prefix="vorn2_reference_") as racine:
        copie = os.path.join(racine, "travail")
        shutil.copytree(travail, copie)
        return lance([programme], environnement(racine), cwd=copie)


def png(chemin):
    """(largeur, hauteur, pixels RVBA ligne par ligne) d'un PNG RVBA 8 bits."""
    donnees = contenu(chemin)
    if donnees[:8] != b"\x89PNG\r\n\x1a\n":
        raise h.Echec(f"{chemin} n'est pas un PNG")
    i, entete, idat = 8, None, b""
    while i < len(donnees):
        (n,) = struct.unpack(">I", donnees[i:i + 4])
        genre, bloc = donnees[i + 4:i + 8], donnees[i + 8:i + 8 + n]
        (crc,) = struct.unpack(">I", donnees[i + 8 + n:i + 12 + n])
        if zlib.crc32(genre + bloc) != crc:
            raise h.Echec(f"{chemin} : somme de contrôle fausse au bloc {genre!r}")
        if genre == b"IHDR":
            entete = struct.unpack(">IIBBBBB", bloc)
        elif genre == b"IDAT":
            idat += bloc
        i += 12 + n
    largeur, hauteur, bits, couleur = entete[:4]
    if (bits, couleur) != (8, 6):
        raise h.Echec(f"{chemin} : {bits} bits, couleur {couleur}, au lieu de RVBA 8 bits")
    brut = zlib.decompress(idat)
    ligne = 4 * largeur + 1
    pixels = []
    for y in range(hauteur):
        if brut[y * ligne] != 0:
            raise h.Echec(f"{chemin} : filtre {brut[y * ligne]} inattendu ligne {y}")
        pixels.append(brut[y * ligne + 1:(y + 1) * ligne])
    return largeur, hauteur, pixels


def en_utilisateur(commande):
    """La commande lancée par un utilisateur ordinaire : root passe à nobody
    (sinon un répertoire fermé en écriture ne lui est pas fermé)."""
    if os.geteuid() != 0:
        return commande
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"] + commande


def ouvre_a_tous(chemin):
    """Rend un répertoire temporaire et ses parents traversables par nobody."""
    os.chmod(chemin, 0o755)


def efface(chemin):
    """Efface un répertoire, même fermé en écriture par le lanceur."""
    if not os.path.lexists(chemin):
        return
    for racine, dossiers, _ in os.walk(chemin):
        for d in dossiers:
            try:
                os.chmod(os.path.join(racine, d), 0o755)
            except OSError:
                pass
    shutil.rmtree(chemin, ignore_errors=True)


def principal(nom, corps, arguments):
    """Point d'entrée : python3 script <arguments…> ; sort avec 0 ou 1."""
    if len(sys.argv) != 1 + len(arguments):
        print(f"usage : {sys.argv[0]} " + " ".join(f"<{a}>" for a in arguments))
        sys.exit(2)
    # Chemins absolus : les programmes sont lancés depuis d'autres répertoires.
    h.execute(nom, corps, *(os.path.abspath(a) for a in sys.argv[1:]))


def mesure_installee(b, mesure, donnees, home):
    """L'outil de mesure installé : son aide, puis une courbe dans le
    répertoire de données que le lanceur a garni."""
    r = subprocess.run([mesure, "aide"], capture_output=True, text=True, timeout=30,
                       env=environnement(home))
    b.egal(0, r.returncode, "vorn2mesure aide : statut 0")
    b.vrai("courbe" in r.stdout and "spectre" in r.stdout, "vorn2mesure aide : courbe et spectre")
    with tempfile.TemporaryDirectory(prefix="vorn2_mesure_") as ailleurs:
        sortie = os.path.join(ailleurs, "courbe.csv")
        r = subprocess.run([mesure, "courbe", "etat", "dd", "gamma", "0.1:0.2:0.1", "attente", "0.2",
                            "temps", "0.2", "repertoire", donnees, "sortie", sortie],
                           capture_output=True, text=True, timeout=60, env=environnement(home))
        b.egal(0, r.returncode, f"vorn2mesure courbe dans le répertoire de données : {r.stderr}")
        lignes = open(sortie, encoding="utf-8").read().splitlines() if os.path.isfile(sortie) else []
        b.egal(["gamma,courant,tension,vitesse,sens", 3],
               [lignes[0] if lignes else "", len(lignes)], "vorn2mesure courbe : en-tête et deux points")


def module_python(construction):
    """Le nom du module Python de la construction (vorn2.cpython-…so), ou None
    s'il n'est pas construit (pybind11 absent)."""
    repertoire = os.path.join(construction, "python")
    noms = sorted(f for f in os.listdir(repertoire) if f.startswith("vorn2.") and f.endswith(".so")) \
        if os.path.isdir(repertoire) else []
    return noms[0] if noms else None


def python_installe(b, paquets, donnees, home):
    """Le module installé dans paquets (un dist-packages) : importé de là par le
    python3 des tests avec PYTHONPATH, une chaîne de l'état dd du répertoire
    de données et une courbe, sans rien afficher."""
    code = ("import vorn2\n"
            f"c = vorn2.Chaine(etat='dd', repertoire={donnees!r})\n"
            "c.cycles(2)\n"
            f"t = vorn2.courbe(etat='dd', repertoire={donnees!r}, gamma='0.1:0.2:0.1',"
            " attente=0.1, temps=0.1)\n"
            "print(vorn2.__file__, c.nombre, round(c.charge), len(t), t.dtype.names[0])\n")
    env = environnement(home, PYTHONPATH=paquets, PYTHONDONTWRITEBYTECODE="1")
    if os.environ.get("VORN2_PRECHARGE_PYTHON"):
        # Un module construit avec AddressSanitizer, dans un python3 qui ne l'est pas.
        env.update(LD_PRELOAD=os.environ["VORN2_PRECHARGE_PYTHON"], ASAN_OPTIONS="detect_leaks=0")
    r = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60,
                       env=env, cwd=home)
    b.egal((0, ""), (r.returncode, r.stderr), "le module Python installé s'importe et calcule")
    champs = r.stdout.split()
    b.vrai(len(champs) == 5 and champs[0].startswith(paquets + os.sep),
           f"vorn2 importé de {paquets} : {r.stdout!r}")
    b.egal(["150", "1", "2", "gamma"], champs[1:], "la chaîne dd et la courbe du module installé")
