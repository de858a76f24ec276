# tests/bout_en_bout/harnais.py — lance vorn2 dans une vraie fenêtre X (Xvfb),
# lui envoie touches et souris (xdotool), capture la console et l'image.
#
# Bibliothèque standard seulement, plus Xvfb, xdotool, xwininfo, import et
# convert d'ImageMagick, et libX11 par ctypes pour fermer la fenêtre comme le
# ferait un gestionnaire de fenêtres.

import contextlib
import ctypes
import math
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import tty

PERIODE = 0.110           # période de l'horloge du programme, en secondes
ECRAN = (2560, 1600)      # la fenêtre centrée, agrandie de moitié, y tient encore
DELAI_TOUCHES = 40        # ms entre deux touches : en deçà, SDL y voit des répétitions
LARGEUR, HAUTEUR = 868, 626

# ptrace(2) et waitpid(2), pour arrêter un seul fil du programme.
PTRACE_DETACH, PTRACE_SEIZE, PTRACE_INTERRUPT = 17, 0x4206, 0x4207
WALL = 0x40000000  # __WALL : les arrêts de tout fil suivi, quel qu'il soit

# Réglages des sanitizers de la commande de test (préréglage asan), lus au
# chargement du harnais : un test qui donne au programme un environnement
# d'utilisateur réduit les lui passe quand même, suppressions des fuites des
# bibliothèques du système comprises.
SANITIZERS = {nom: os.environ[nom] for nom in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
              if nom in os.environ}

IMAGES = ("vorn.bmp", "mobile.bmp", "lumiereVerte.bmp", "lumiereRouge.bmp",
          "lumiereJaune.bmp", "lumiereOrange.bmp")

# Rapport d'Échap : taille de la fenêtre et souris relevée au dernier tic.
RAPPORT_SOURIS = re.compile(
    r"\(\*controleur\)\.graphique\.fenetreY = -?\d+\n"
    r"\(\*controleur\)\.commandes\.sourisY = (-?\d+)\n"
    r"\(\*controleur\)\.graphique\.fenetreX = -?\d+\n"
    r"\(\*controleur\)\.commandes\.sourisX = (-?\d+)\n"
    r"\nfenetreY / sourisY = [^\n]*\n\nfenetreX / sourisX = [^\n]*\n")

# Couleurs du dessin, (rouge, vert, bleu).
TIGE_BLEU = (0, 55, 125)
TIGE_JAUNE = (250, 250, 25)
FACE = (127, 127, 127)
TRAIT = (15, 15, 15)
AIGUILLE = (255, 127, 40)


class Echec(Exception):
    """Une vérification a échoué : le message dit l'attendu et l'obtenu."""


# --- nombres simple précision, comme les membres float du programme ---------

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def tronque(x):
    """Conversion vers int par troncature vers zéro (valeurs finies ici)."""
    return int(x)


# --- disposition et projection, recalculées comme le programme -------------

FRACTIONS = {
    "limiteDroite": (0.833333333333, "W"),
    "rotatifX": (0.892918825561, "W"),
    "rotatifDemiLargeur": (0.020725388601, "W"),
    "rotatifDemiHauteur": (0.0322128851541, "H"),
    "limiteBoutons": (0.946459412781, "W"),
    "boutonX": (0.9644, "W"),
    "limiteBas": (0.855742296919, "H"),
    "rotatifBasY": (0.958181818182, "H"),
    "boutonBasY": (0.928, "H"),
    "lumiereBasY": (0.960784313725, "H"),
}
ROTATIF_Y = (0.115, 0.2939, 0.476, 0.6517, 0.7827)
BOUTON_Y = (0.049, 0.088, 0.13099, 0.174, 0.248, 0.2939, 0.338, 0.41, 0.452,
            0.4936, 0.53674, 0.6022, 0.645, 0.688, 0.73, 0.78115, 0.82428)
ROTATIF_BAS_X = (0.20067264574, 0.20067264574, 0.257847533632, 0.406950672646)
BOUTON_BAS_X = (0.047495682, 0.076856649, 0.104490501, 0.129533679, 0.158031088,
                0.240932642, 0.27806563, 0.311744387, 0.352331606, 0.385146805,
                0.423143351, 0.511226252, 0.540587219, 0.568221071, 0.59671848,
                0.625215889, 0.654576857, 0.713298791, 0.7417962, 0.769430052,
                0.799654577)


class Disposition:
    """Positions du panneau pour une fenêtre W × H (fractions tronquées)."""

    def __init__(self, W=LARGEUR, H=HAUTEUR):
        self.W, self.H = W, H
        for nom, (c, de) in FRACTIONS.items():
            setattr(self, nom, tronque(c * (W if de == "W" else H)))
        self.rotatifY = [tronque(c * H) for c in ROTATIF_Y]
        self.boutonY = [tronque(c * H) for c in BOUTON_Y]
        self.rotatifBasX = [tronque(c * W) for c in ROTATIF_BAS_X]
        self.boutonBasX = [tronque(c * W) for c in BOUTON_BAS_X]

        self.curseurPenteBas = f32((0.277 * W - 0.23 * W) / 98)
        self.curseurOrigineBas = f32(0.23 * W - self.curseurPenteBas)
        self.curseurPenteHaut = f32((0.42 * W - 0.38 * W) / 500)
        self.curseurOrigineHaut = f32(0.38 * W - 101 * self.curseurPenteHaut)

    def rotatif(self, k):
        return self.rotatifX, self.rotatifY[k]

    # Rectangles dessinés, (x0, y0, x1, y1) bornes comprises.
    def marque(self, i):
        x, y = self.bouton(i)
        return x - 5, y - 5, x + 4, y + 4

    def lumiere(self, j):
        x, y = self.lumiereBas(j)
        return x - 6, y - 6, x + 5, y + 5

    def curseur(self, duree):
        if duree <= 99:
            x = tronque(duree * self.curseurPenteBas + self.curseurOrigineBas)
        else:
            x = tronque(duree * self.curseurPenteHaut + self.curseurOrigineHaut)
        return x, self.lumiereBasY - 6, x + 11, self.lumiereBasY + 5

    def bouton(self, i):
        return self.boutonX, self.boutonY[i]

    def boutonBas(self, j):
        return self.boutonBasX[j], self.boutonBasY

    def lumiereBas(self, j):
        return self.boutonBasX[j], self.lumiereBasY

    def molette_bas(self, k):
        return self.rotatifBasX[k], self.rotatifBasY


PSI0 = f32(1.3007963)
PHI0 = f32(1.7807963)
R0 = 1878.0


class Projection:
    """Projection orthographique du point de vue initial (ou donné)."""

    def __init__(self, W=LARGEUR, H=HAUTEUR, psi=PSI0, phi=PHI0, r=R0,
                 largeur=1900, hauteur=476):
        self.largeur, self.hauteur = largeur, hauteur
        ratio = f32(W / H)
        self.vue = (f32(r * math.cos(psi) * math.sin(phi)),
                    f32(r * math.sin(psi) * math.sin(phi)),
                    f32(r * math.cos(phi)))
        k1 = f32(0.000317 * W)
        k2 = f32(0.000317 * H * ratio)
        self.vphi = (f32(-k1 * math.cos(psi) * math.cos(phi)),
                     f32(-k1 * math.sin(psi) * math.cos(phi)),
                     f32(k1 * math.sin(phi)))
        self.vpsi = (f32(-k2 * math.sin(psi)), f32(k2 * math.cos(psi)), 0.0)
        self.x0 = float(tronque(0.399 * W))
        self.y0 = float(tronque(0.263 * H))

    def point(self, x, y, z):
        d = [f32(a - b) for a, b in zip((x, y, z), self.vue)]
        sx = sum(a * b for a, b in zip(d, self.vpsi)) + self.x0
        sy = sum(a * b for a, b in zip(d, self.vphi)) + self.y0
        return tronque(sx), tronque(sy)

    def pendule(self, k, angle, nombre=150):
        """(axe, masse) du pendule k de l'anneau (0 : à côté du bloc)."""
        d = k - tronque(nombre / 2)
        x = f32(d / float(nombre) * float(self.largeur))
        s, c = f32(math.sin(angle)), f32(math.cos(angle))
        return (self.point(x, 0.0, 0.0),
                self.point(x, f32(s * self.hauteur), f32(c * self.hauteur)))

    def coin(self, i):
        h, l = self.hauteur, self.largeur
        coins = [
            (0.5 * l + 0.5 * h, 0.4 * h, 1.2 * h), (0.5 * l + 0.5 * h, -0.4 * h, 1.2 * h),
            (0.5 * l, 0.4 * h, 1.2 * h), (0.5 * l, -0.4 * h, 1.2 * h),
            (-0.5 * l, 0.4 * h, 1.2 * h), (-0.5 * l, -0.4 * h, 1.2 * h),
            (-0.5 * l - 0.6 * h, 0.4 * h, 1.2 * h), (-0.5 * l - 0.6 * h, -0.4 * h, 1.2 * h),
            (-0.5 * l - 0.6 * h, 0.4 * h, -0.2 * h), (-0.5 * l - 0.6 * h, -0.4 * h, -0.2 * h),
            (-0.5 * l, 0.4 * h, -0.2 * h), (-0.5 * l, -0.4 * h, -0.2 * h),
            (-0.5 * l, 0.0, 0.0), (0.5 * l, 0.0, 0.0)]
        return self.point(*(f32(v) for v in coins[i]))


# --- images lues dans des captures --------------------------------------------

class Image:
    def __init__(self, chemin, largeur, hauteur, octets):
        self.chemin, self.largeur, self.hauteur, self.octets = chemin, largeur, hauteur, octets

    @staticmethod
    def lit(png):
        ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"],
                             check=True, capture_output=True, timeout=30).stdout
        # En-tête P6 : quatre mots séparés d'espaces, puis un seul blanc.
        mots, pos = [], 0
        while len(mots) < 4:
            while ppm[pos:pos + 1].isspace():
                pos += 1
            if ppm[pos:pos + 1] == b"#":
                pos = ppm.index(b"\n", pos)
                continue
            debut = pos
            while not ppm[pos:pos + 1].isspace():
                pos += 1
            mots.append(ppm[debut:pos])
        if mots[0] != b"P6" or mots[3] != b"255":
            raise Echec(f"capture {png} : format inattendu {mots}")
        l, h = int(mots[1]), int(mots[2])
        return Image(png, l, h, ppm[pos + 1:pos + 1 + 3 * l * h])

    def px(self, x, y):
        if not (0 <= x < self.largeur and 0 <= y < self.hauteur):
            return None
        i = 3 * (y * self.largeur + x)
        return tuple(self.octets[i:i + 3])

    def zone(self, x0, y0, x1, y1):
        """Les points (x, y, couleur) de la zone [x0, x1] × [y0, y1], bornée à l'image."""
        for y in range(max(0, y0), min(self.hauteur - 1, y1) + 1):
            for x in range(max(0, x0), min(self.largeur - 1, x1) + 1):
                yield x, y, self.px(x, y)

    def compte(self, couleur, x0, y0, x1, y1, tolerance=0):
        return sum(1 for _, _, c in self.zone(x0, y0, x1, y1)
                   if all(abs(a - b) <= tolerance for a, b in zip(c, couleur)))

    def trouve(self, couleur, x0, y0, x1, y1, tolerance=0):
        return [(x, y) for x, y, c in self.zone(x0, y0, x1, y1)
                if all(abs(a - b) <= tolerance for a, b in zip(c, couleur))]

    def compte_si(self, predicat, x0, y0, x1, y1):
        return sum(1 for _, _, c in self.zone(x0, y0, x1, y1) if predicat(c))

    def differences(self, autre, x0, y0, x1, y1):
        return sum(1 for x, y, c in self.zone(x0, y0, x1, y1) if autre.px(x, y) != c)

    def points_changes(self, autre, x0, y0, x1, y1):
        return [(x, y) for x, y, c in self.zone(x0, y0, x1, y1) if autre.px(x, y) != c]


def tige(c):
    """Couleur d'un bord de tige, quel que soit l'angle : (g, g+55, g+125)
    ou (250-g, 250-g, 25), 0 <= g <= 125."""
    return ((c[1] - c[0] == 55 and c[2] - c[0] == 125)
            or (c[0] == c[1] and c[2] == 25 and 125 <= c[0] <= 250))


def jaunatre(c):
    return c[0] > c[2] + 60 and c[1] > c[2] + 60


def verdatre(c):
    return c[1] > c[0] + 40 and c[1] > c[2] + 40


def rougeatre(c):
    return c[0] > c[1] + 40 and c[0] > c[2] + 40


# --- la session : Xvfb, le programme, ses deux flux ------------------------

def _mourir_avec_le_parent():
    # Si le script est tué (délai de CTest), Xvfb et vorn2 ne lui survivent pas.
    try:
        ctypes.CDLL("libc.so.6").prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except OSError:
        pass


class _Flux:
    """Un flux du programme lu par un pseudo-terminal (tamponné par ligne
    chez le programme, donc visible aussitôt) et recopié dans un fichier."""

    def __init__(self, chemin):
        self.chemin = chemin
        self.maitre, self.esclave = os.openpty()
        tty.setraw(self.esclave)  # pas de \r ajouté aux fins de ligne
        self.donnees = bytearray()
        self.verrou = threading.Lock()
        self.fil = threading.Thread(target=self._lit, daemon=True)

    def demarre(self):
        os.close(self.esclave)
        self.fil.start()

    def _lit(self):
        with open(self.chemin, "wb") as f:
            while True:
                try:
                    bloc = os.read(self.maitre, 65536)
                except OSError:  # EIO : le programme a fermé le terminal
                    break
                if not bloc:
                    break
                f.write(bloc)
                f.flush()
                with self.verrou:
                    self.donnees += bloc

    def texte(self):
        with self.verrou:
            return self.donnees.decode("utf-8", errors="replace")

    def fin(self, delai=5):
        self.fil.join(delai)
        try:
            os.close(self.maitre)
        except OSError:
            pass


class Session:
    """Une exécution de vorn2 dans son propre Xvfb et son propre répertoire."""

    def __init__(self, binaire, travail, options=(), vide=False, nom="vorn2"):
        self.binaire = os.path.abspath(binaire)
        self.source = os.path.abspath(travail)
        self.options = list(options)
        self.vide = vide
        self.racine = tempfile.mkdtemp(prefix=f"vorn2_{nom}_")
        self.repertoire = os.path.join(self.racine, "travail")
        self.captures = os.path.join(self.racine, "captures")
        self.xvfb = None
        self.programme = None
        self.fenetre = None
        self.affichage = None
        self.rapports = 0              # rapports de la souris demandés (Échap, F4)
        self.garder = False            # tout garder (après un échec)
        self.garder_captures = False   # garder captures et transcriptions
        self.statut = None

    # -- démarrage et arrêt

    def __enter__(self):
        try:
            self.demarre()
        except BaseException:
            self.arrete()
            raise
        return self

    def __exit__(self, type_, valeur, trace):
        if type_ is not None:
            self.garder = True
        self.arrete()
        return False

    def demarre(self):
        os.makedirs(self.captures)
        if self.vide:
            os.makedirs(os.path.join(self.repertoire, "donnees", "enregistrement"))
        else:
            shutil.copytree(self.source, self.repertoire)
        self._demarre_xvfb()
        self.lance()

    def lance(self, essais=3):
        """Démarre le programme dans l'affichage et le répertoire de la
        session (encore une fois après tue()), jusqu'à sa fenêtre."""
        for essai in range(essais):
            try:
                return self._lance()
            except Echec:
                # Quand des clients vont et viennent, X refuse parfois une
                # connexion : le programme le dit au démarrage et s'arrête.
                if (essai + 1 == essais or self.programme.poll() is None
                        or "x11 not available" not in self.erreur.texte()):
                    raise
                print("(connexion à X refusée au démarrage : nouvel essai)", flush=True)
                self.tue()

    def _lance(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.affichage
        # Sans X, la SDL se rabattrait sans rien dire sur un pilote sans fenêtre.
        env["SDL_VIDEODRIVER"] = "x11"
        env.pop("WAYLAND_DISPLAY", None)
        # Construction avec sanitizers : le bilan des fuites reste celui du
        # préréglage (detect_leaks=1). Le programme garde chargées les
        # bibliothèques que la SDL ouvre, pour que celles du système soient
        # reconnues par scripts/lsan.supp ; une fuite du programme donne un
        # statut non nul à la fermeture.
        for nom, valeur in SANITIZERS.items():
            env.setdefault(nom, valeur)
        self.sortie = _Flux(os.path.join(self.racine, "sortie.txt"))
        self.erreur = _Flux(os.path.join(self.racine, "erreur.txt"))
        self.programme = subprocess.Popen(
            [self.binaire] + self.options, cwd=self.repertoire, env=env,
            stdin=subprocess.DEVNULL, stdout=self.sortie.esclave, stderr=self.erreur.esclave,
            preexec_fn=_mourir_avec_le_parent)
        self.sortie.demarre()
        self.erreur.demarre()
        self.fenetre = self._attend_fenetre()

    def tue(self):
        """kill -9 du programme, où qu'il en soit ; Xvfb et le répertoire restent."""
        if self.programme is not None and self.programme.poll() is None:
            self.programme.kill()
        if self.programme is not None:
            self.statut = self.programme.wait(30)
            self.sortie.fin()
            self.erreur.fin()
        self.programme = None
        self.fenetre = None
        self.rapports = 0

    def _demarre_xvfb(self):
        lecture, ecriture = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ecriture), "-screen", "0",
             f"{ECRAN[0]}x{ECRAN[1]}x24", "-nolisten", "tcp"],
            pass_fds=(ecriture,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_mourir_avec_le_parent)
        os.close(ecriture)
        lu = b""
        limite = time.monotonic() + 20
        while not lu.endswith(b"\n"):
            reste = limite - time.monotonic()
            if reste <= 0 or self.xvfb.poll() is not None:
                os.close(lecture)
                raise Echec("Xvfb n'a pas donné de numéro d'affichage")
            prets, _, _ = select.select([lecture], [], [], reste)
            if prets:
                bloc = os.read(lecture, 64)
                if not bloc:
                    break
                lu += bloc
        os.close(lecture)
        self.affichage = ":" + lu.decode().strip()

    def _attend_fenetre(self, delai=60):
        limite = time.monotonic() + delai
        while time.monotonic() < limite:
            if self.programme.poll() is not None:
                raise Echec(f"vorn2 s'est arrêté au démarrage (statut {self.programme.returncode})"
                            + self.extrait())
            r = self.xdotool("search", "--onlyvisible", "--name", "^Vorn2$", verifie=False)
            ids = r.stdout.split()
            if ids:
                return ids[0].decode()
            time.sleep(0.1)
        raise Echec("aucune fenêtre « Vorn2 » visible après %d s" % delai + self.extrait())

    def arrete(self):
        """Arrête tout ce que la session a lancé, quoi qu'il soit arrivé."""
        if self.programme is not None and self.programme.poll() is None:
            self.programme.send_signal(signal.SIGTERM)
            try:
                self.programme.wait(5)
            except subprocess.TimeoutExpired:
                self.programme.kill()
                self.programme.wait(5)
        if self.programme is not None:
            self.sortie.fin()
            self.erreur.fin()
        if self.xvfb is not None and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait(5)
        if self.garder or (_bilan is not None and _bilan.echecs):
            print(f"fichiers de la session gardés dans {self.racine}", flush=True)
        elif self.garder_captures:
            shutil.rmtree(self.repertoire, ignore_errors=True)
        else:
            shutil.rmtree(self.racine, ignore_errors=True)

    # -- commandes X

    def xdotool(self, *args, verifie=True):
        if self.programme is not None and self.fenetre is not None and self.programme.poll() is not None:
            raise Echec(f"vorn2 s'est arrêté de lui-même (statut {self.programme.returncode})"
                        + self.extrait())
        env = dict(os.environ, DISPLAY=self.affichage)
        r = subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, timeout=30)
        if verifie and r.returncode != 0:
            raise Echec(f"xdotool {' '.join(args)} : {r.stderr.decode(errors='replace')}")
        return r

    def geometrie(self):
        """(x, y, largeur, hauteur) de la fenêtre d'après xwininfo."""
        env = dict(os.environ, DISPLAY=self.affichage)
        texte = subprocess.run(["xwininfo", "-id", self.fenetre], env=env, check=True,
                               capture_output=True, timeout=30).stdout.decode()
        valeur = {}
        for cle in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            m = re.search(re.escape(cle) + r":\s*(-?\d+)", texte)
            valeur[cle] = int(m.group(1)) if m else None
        return (valeur["Absolute upper-left X"], valeur["Absolute upper-left Y"],
                valeur["Width"], valeur["Height"])

    def titre(self):
        env = dict(os.environ, DISPLAY=self.affichage)
        return subprocess.run(["xdotool", "getwindowname", self.fenetre], env=env,
                              capture_output=True, timeout=30).stdout.decode().strip()

    def focus(self):
        self.xdotool("windowfocus", "--sync", self.fenetre)

    def touches(self, *noms):
        """Tape les touches dans l'ordre (noms de xdotool : a, Return, shift+ctrl+b…)."""
        self.focus()
        self.xdotool("key", "--delay", str(DELAI_TOUCHES), *noms)
        self.rapports += sum(1 for n in noms if n in ("Escape", "F4"))

    # Le programme traite ses événements dans l'ordre, mais peut prendre du
    # retard sur l'horloge (machine chargée, sanitizers) : on ne compte pas sur
    # des délais fixes. La barrière tape Échap, dont le rapport (sur la sortie
    # d'erreur) prouve que tout ce qui précède a été traité, deux tics compris,
    # et donne la position de la souris relevée au dernier tic.

    def barriere(self, souris=None, delai=60):
        """Attend que tout ce qui a été envoyé soit traité et redessiné ;
        avec souris=(x, y), attend aussi que le programme ait relevé cette
        position. Rend les positions (sortie, erreur) d'avant son rapport."""
        limite = time.monotonic() + delai
        while True:
            time.sleep(2 * PERIODE + 0.05)  # au moins deux tics dans la file
            self.touches("Escape")
            # Son rapport est le dernier attendu : les précédents, même en
            # retard, sont écrits avant lui.
            while True:
                rapports = list(RAPPORT_SOURIS.finditer(self.erreur.texte()))
                if len(rapports) >= self.rapports:
                    break
                if time.monotonic() > limite or self.programme.poll() is not None:
                    raise Echec("pas de réponse à Échap (barrière)" + self.extrait())
                time.sleep(0.02)
            m = rapports[self.rapports - 1]
            time.sleep(0.05)  # la sortie standard écrite avant est lue aussi
            avant = (self.position("sortie"), m.start())
            relevee = (int(m.group(2)), int(m.group(1)))
            if souris is None or relevee == tuple(souris):
                return avant
            if time.monotonic() > limite:
                raise Echec(f"la souris relevée reste en {relevee}, pas en {souris}")

    def segments(self, avant, apres):
        """Ce que chaque flux a reçu entre deux paires de positions."""
        return (self.sortie.texte()[avant[0]:apres[0]], self.erreur.texte()[avant[1]:apres[1]])

    def action(self, faire):
        """faire(), puis barrière ; rend (sortie, erreur) écrits entre les deux."""
        avant = (self.position("sortie"), self.position("erreur"))
        faire()
        return self.segments(avant, self.barriere())

    def tape(self, *noms):
        return self.action(lambda: self.touches(*noms))

    def pointe(self, x, y):
        """Amène la souris en (x, y) de la fenêtre, jusqu'à ce que le programme l'ait relevée."""
        self.xdotool("mousemove", "--window", self.fenetre, str(x), str(y))
        self.barriere(souris=(x, y))

    def clique(self, x, y, bouton=1):
        self.pointe(x, y)
        return self.action(lambda: self.xdotool("click", str(bouton)))

    def molette(self, x, y, haut=True):
        self.pointe(x, y)
        return self.action(lambda: self.xdotool("click", "4" if haut else "5"))

    def glisse(self, x0, y0, x1, y1, pas=5):
        """Bouton enfoncé de (x0, y0) à (x1, y1) en quelques mouvements."""
        self.pointe(x0, y0)

        def faire():
            self.xdotool("mousedown", "1")
            for i in range(1, pas + 1):
                x = x0 + (x1 - x0) * i // pas
                y = y0 + (y1 - y0) * i // pas
                self.xdotool("mousemove", "--window", self.fenetre, str(x), str(y))
                time.sleep(0.05)
        sortie = self.action(faire)
        self.xdotool("mouseup", "1")
        self.barriere()
        return sortie

    def redimensionne(self, largeur, hauteur):
        self.xdotool("windowsize", self.fenetre, str(largeur), str(hauteur))

    def capture(self, nom):
        """Capture la fenêtre dans captures/<nom>.png et la lit."""
        chemin = os.path.join(self.captures, nom + ".png")
        env = dict(os.environ, DISPLAY=self.affichage)
        subprocess.run(["import", "-window", self.fenetre, chemin], env=env, check=True,
                       capture_output=True, timeout=30)
        return Image.lit(chemin)

    def attend_image(self, nom, condition, delai=30):
        """Capture jusqu'à ce que condition(image) soit vraie ; rend la dernière."""
        limite = time.monotonic() + delai
        while True:
            image = self.capture(nom)
            if condition(image) or time.monotonic() > limite:
                return image
            time.sleep(PERIODE)

    def ferme(self, delai=90):
        """Ferme la fenêtre par WM_DELETE_WINDOW ; rend le statut du programme."""
        self.demande_fermeture()
        return self.attend_fin(delai)

    def demande_fermeture(self):
        """Envoie WM_DELETE_WINDOW à la fenêtre, comme le bouton de fermeture
        d'un gestionnaire de fenêtres, sans attendre la fin du programme."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                   ctypes.c_long, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class Message(ctypes.Structure):  # XClientMessageEvent
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

        class Evenement(ctypes.Union):  # XEvent : 24 longs
            _fields_ = [("message", Message), ("pad", ctypes.c_long * 24)]

        dpy = x11.XOpenDisplay(self.affichage.encode())
        if not dpy:
            raise Echec("XOpenDisplay a échoué")
        ev = Evenement()
        ev.message.type = 33  # ClientMessage
        ev.message.window = int(self.fenetre)
        ev.message.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.message.format = 32
        ev.message.l[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        ev.message.l[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, int(self.fenetre), 0, 0, ctypes.byref(ev))
        x11.XFlush(dpy)
        x11.XCloseDisplay(dpy)

    @contextlib.contextmanager
    def fil_principal_arrete(self):
        """Arrête le seul fil principal du programme (ptrace), le temps du
        bloc : le fil du minuteur continue, comme pendant un cycle qui
        durerait tout ce temps. Touches et fermeture envoyées pendant le bloc
        attendent dans la file du programme."""
        libc = ctypes.CDLL(None, use_errno=True)
        libc.ptrace.restype = ctypes.c_long
        libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
        fil = self.programme.pid  # le fil principal porte le numéro du processus
        if libc.ptrace(PTRACE_SEIZE, fil, None, None) != 0:
            raise Echec("ptrace refusé sur le fil principal : " + os.strerror(ctypes.get_errno()))
        try:
            if libc.ptrace(PTRACE_INTERRUPT, fil, None, None) != 0:
                raise Echec("PTRACE_INTERRUPT refusé : " + os.strerror(ctypes.get_errno()))
            # L'arrêt est lu ici : poll() de subprocess le prendrait pour une fin.
            os.waitpid(fil, WALL)
            yield
        finally:
            libc.ptrace(PTRACE_DETACH, fil, None, None)

    def attend_fin(self, delai=90):
        # Un seul tic peut attendre : la fermeture suit le cycle en cours et, au
        # plus, un autre.
        debut = time.monotonic()
        try:
            self.statut = self.programme.wait(delai)
            if time.monotonic() - debut > 5:
                print(f"(fermeture lente : {time.monotonic() - debut:.1f} s)", flush=True)
        except subprocess.TimeoutExpired:
            raise Echec("vorn2 ne s'est pas arrêté %d s après la fermeture" % delai)
        self.sortie.fin()
        self.erreur.fin()
        # Un rapport des sanitizers (fuites comprises) explique le statut.
        texte = self.erreur.texte()
        rapport = re.search(r"ERROR: \w*Sanitizer|runtime error:", texte)
        if rapport:
            debut = texte.rfind("\n", 0, rapport.start()) + 1
            print("rapport des sanitizers :\n" + texte[debut:debut + 4000], flush=True)
        return self.statut

    # -- console

    def attend_texte(self, flux, texte, depuis=0, delai=60):
        """Attend que le flux ('sortie' ou 'erreur') contienne texte après
        la position depuis ; rend tout le flux lu."""
        f = getattr(self, flux)
        limite = time.monotonic() + delai
        while True:
            contenu = f.texte()
            if texte in contenu[depuis:]:
                return contenu
            if time.monotonic() > limite or self.programme.poll() is not None:
                raise Echec(f"« {texte!r} » n'est pas venu sur {flux} en {delai} s"
                            + self.extrait())
            time.sleep(0.05)

    def position(self, flux):
        return len(getattr(self, flux).texte())

    def extrait(self, n=1500):
        texte = ""
        for nom in ("sortie", "erreur"):
            f = getattr(self, nom, None)
            if f is not None:
                texte += f"\n--- fin de {nom} ---\n" + f.texte()[-n:]
        return texte


# --- vérifications ------------------------------------------------------------

_bilan = None  # le bilan du script : une session ratée garde ses fichiers


class Bilan:
    """Accumule les vérifications d'un script et sort avec 0 ou 1."""

    def __init__(self, nom):
        self.nom = nom
        self.echecs = []
        self.nombre = 0
        self.debut = time.monotonic()

    def vrai(self, condition, message):
        self.nombre += 1
        if not condition:
            self.echecs.append(message)
            print("ÉCHEC :", message, flush=True)
        return condition

    def egal(self, attendu, obtenu, message):
        return self.vrai(attendu == obtenu,
                         f"{message}\n    attendu : {attendu!r}\n    obtenu  : {obtenu!r}")

    def proche(self, attendu, obtenu, tolerance, message):
        return self.vrai(obtenu is not None and abs(attendu - obtenu) <= tolerance,
                         f"{message} : attendu {attendu} à {tolerance} près, obtenu {obtenu}")

    def suite(self, attendus, texte, message):
        """Les textes attendus apparaissent dans cet ordre dans texte."""
        pos = 0
        for a in attendus:
            i = texte.find(a, pos)
            if i < 0:
                return self.vrai(False, f"{message} : {a!r} manque (ou n'est pas à sa place)"
                                 f" après la position {pos}\n    texte : {texte[pos:pos + 600]!r}")
            pos = i + len(a)
        return self.vrai(True, message)


def dans(point, rect):
    return rect[0] <= point[0] <= rect[2] and rect[1] <= point[1] <= rect[3]


def verifie_changements(b, avant, apres, zone, rects, message):
    """Entre deux captures, la zone ne change que dans les rectangles
    attendus, et chacun d'eux change."""
    changes = avant.points_changes(apres, *zone)
    dehors = [p for p in changes if not any(dans(p, r) for r in rects)]
    b.vrai(not dehors, f"{message} : {len(dehors)} points changés hors des rectangles"
           f" attendus {rects}, par exemple {dehors[:6]}")
    for r in rects:
        n = sum(1 for p in changes if dans(p, r))
        b.vrai(n > 0, f"{message} : rien n'a changé dans le rectangle {r}")


def principal(nom, corps):
    """Point d'entrée des scripts : python3 script <vorn2> <travail>."""
    if len(sys.argv) != 3:
        print(f"usage : {sys.argv[0]} <programme vorn2> <répertoire de travail>")
        sys.exit(2)
    binaire, travail = sys.argv[1], sys.argv[2]
    for outil in ("Xvfb", "xdotool", "xwininfo", "import", "convert"):
        if shutil.which(outil) is None:
            print(f"ÉCHEC : l'outil {outil} manque (paquets xvfb, xdotool, x11-utils, imagemagick)")
            sys.exit(1)
    if not os.access(binaire, os.X_OK):
        print(f"ÉCHEC : {binaire} n'est pas un programme exécutable")
        sys.exit(1)
    execute(nom, corps, binaire, travail)


def execute(nom, corps, *arguments):
    """corps(bilan, *arguments), puis le bilan imprimé ; sort avec 0 ou 1."""
    # Le délai de CTest envoie SIGTERM : le nettoyage doit courir quand même.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    global _bilan
    bilan = _bilan = Bilan(nom)
    try:
        corps(bilan, *arguments)
    except Echec as e:
        bilan.vrai(False, str(e))
    except Exception:
        bilan.vrai(False, "exception :\n" + traceback.format_exc())
    duree = time.monotonic() - bilan.debut
    if bilan.echecs:
        print(f"{nom} : {len(bilan.echecs)} échec(s) sur {bilan.nombre} vérifications ({duree:.1f} s)")
        sys.exit(1)
    print(f"{nom} : {bilan.nombre} vérifications réussies ({duree:.1f} s)")
    sys.exit(0)
