# tests/bout_en_bout/test_clavier.py — touches en pause : transcription exacte,
# état enregistré dans un emplacement, rechargé, état préparé chargé, point de
# vue affiché, vitesse et dessin du support changés.

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

f32 = h.f32
COUPLAGE = f32(150 * 3.144852937738107)
COUPLAGE_A = f32(f32(1.1) * COUPLAGE)
MASSE_Z = f32(f32(1.7) * 1.0)
GRAVITATION_T = f32(f32(1.3) * f32(9.81))
DELTA = f32(6.28318530718 * 1 * f32(0.0011) * f32(2.4459968))
PAS = 3 * 100  # trois fois Entrée, duree 100
SEQUENCE = ["a", "z", "t", "y", "Return", "Return", "Return", "F5", "b", "shift+ctrl+b"]

NOMBRE = r"( *-?\d+\.\d{9})"
ENERGIES = re.compile(
    r"\n  Energie cinétique    " + NOMBRE + r"\n"
    r"  Energie de couplage  " + NOMBRE + r"\n"
    r"  Energie de gravitation  " + NOMBRE + r"\n"
    r"\nEnergie totale      " + NOMBRE + r"\n\n")

# Les 21 valeurs relues, dans l'ordre du fichier : (format du message, type).
LECTURE = [
    ("(*moteurs).dt = %f\n", float), ("(*moteurs).chrono = %f\n", float),
    ("(*moteurs).generateur = %d\n", int), ("(*moteurs).amplitude = %f\n", float),
    ("(*moteurs).frequence = %f\n", float), ("(*moteurs).phi = %f\n", float),
    ("(*moteurs).etatJosephson = %d\n", int), ("(*moteurs).courantJosephson = %f\n", float),
    ("(*moteurs).fluxon = %d\n", int), ("(*moteurs).deltaDephasage = %f\n", float),
    ("(*moteurs).dephasage = %f\n", float), ("(*systeme).nombre = %d\n", int),
    ("(*systeme).equation = %d\n", int), ("(*systeme).dephasage = %f\n", float),
    ("(*systeme).libreFixe = %d\n", int), ("(*systeme).masse = %f\n", float),
    ("(*systeme).longueur = %f\n", float), ("(*systeme).couplage = %f\n", float),
    ("(*systeme).gravitation = %f\n", float), ("(*systeme).modeDissipation = %d\n", int),
    ("(*systeme).dissipation = %f\n", float),
]


def chargement_erreur(nom):
    return ("Réinitialisation du système\n"
            f"Initialisation des paramètres {nom}\n"
            "Suppression du système\n"
            "Suppression du graphe\n"
            " Création du système\n"
            " Création du graphe\n"
            "Graphe créé\n"
            f"Initialisation des positions {nom}\n")


def lignes(chemin):
    if not os.path.exists(chemin):
        return []
    with open(chemin) as f:
        return f.read().splitlines()


def sortie_chargement(parametres):
    """Ce que le chargement d'un fichier de paramètres écrit sur la sortie standard."""
    texte = ""
    for (format_, type_), ligne in zip(LECTURE, parametres):
        valeur = f32(float(ligne)) if type_ is float else int(ligne)
        texte += format_ % valeur
    texte += "Système supprimé\nGraphe supprimé\n"
    # mode de dissipation 0 et extrémités libres dans cet état
    texte += "Dissipation =  0.000\nCouplage dernier =  0.000\n"
    return texte


def point_de_vue():
    p = h.Projection()
    r, psi, phi = h.R0, h.PSI0, h.PHI0
    texte = " Point de vue\n" + "x, y, z : %f,%f,%f\n" % p.vue + "r, p, f : %f,%f,%f\n" % (r, psi, phi)
    texte += " Vecteur psi\n" + "x, y, z : %f,%f,%f\n" % p.vpsi + "r, p, f : 0.000000,0.000000,0.000000\n"
    texte += " Vecteur phi\n" + "x, y, z : %f,%f,%f\n" % p.vphi + "r, p, f : 0.000000,0.000000,0.000000\n"
    texte += ("(*projection).rotation = 0\n(*projection).ratioXY = %f\n(*projection).hauteur = 476\n"
              "(*projection).largeur = 1900\n(*projection).fenetreX = 868\n"
              "(*projection).fenetreY = 626\n") % f32(868 / 626)
    return texte


def verifie_parametres(b, p):
    if not b.egal(22, len(p), "parametre_b.vorn : nombre de lignes"):
        return
    exacts = {1: "0.001100", 3: "0", 4: "0.770000", 5: "2.445997", 6: "0.000000", 7: "0",
              8: "2.445997", 9: "1", 10: "%f" % DELTA, 12: "150", 13: "1", 14: "0.000000",
              15: "1", 16: "%f" % MASSE_Z, 17: "1.000000", 18: "%f" % COUPLAGE_A,
              19: "%f" % GRAVITATION_T, 20: "0", 21: "3.316459"}
    for n, attendu in exacts.items():
        b.egal(attendu, p[n - 1], f"parametre_b.vorn, ligne {n}")
    # Horloge et torsion injectée : 300 pas, sommés en simple précision.
    b.proche(PAS * 0.0011, float(p[1]), 1e-3, "parametre_b.vorn, ligne 2 (chrono)")
    b.proche(PAS * DELTA, float(p[10]), 1e-2, "parametre_b.vorn, ligne 11 (torsion injectée)")
    b.proche(PAS * DELTA, float(p[21]), 1e-2, "parametre_b.vorn, ligne 22 (torsion du premier lien)")


def corps(b, binaire, travail):
    with h.Session(binaire, travail, options=["modePause", "-1"], nom="clavier") as s:
        s.attend_texte("erreur", "Simulation graphique du système\n")
        enregistrement = os.path.join(s.repertoire, "donnees", "enregistrement")
        s.barriere()
        b.vrai(s.sortie.texte().startswith("Option modePause valide, modePause = -1\n"),
               f"option modePause acceptée : {s.sortie.texte()[:80]!r}")

        # 1. Paramètres, injection d'un fluxon, trois cycles, énergies, sauvegarde.
        sortie, erreur = s.tape(*SEQUENCE)
        b.egal("Commande désactivée depuis Vorn 1.4.1Sauvegarde du système\n"
               "Ecriture des paramètres b\nEcriture des positions b\n", erreur,
               "erreur : b puis Maj+Ctrl+b")
        debut = ("Couplage = %6.3f\nMasse = %6.3f\nGravitation = %6.3f\n"
                 "moteurInitialiseFluxon(moteurs, fluxon)\n") % (COUPLAGE_A, MASSE_Z, GRAVITATION_T)
        b.egal(debut, sortie[:len(debut)], "sortie : a, z, t, y")
        m = ENERGIES.fullmatch(sortie[len(debut):])
        if b.vrai(m is not None, f"sortie : rapport F5 au format attendu : {sortie[len(debut):]!r}"):
            a, c, g, total = (float(x) for x in m.groups())
            b.vrai(all(len(x) >= 12 for x in m.groups()), f"largeur %12.9f : {m.groups()}")
            b.proche(a + c + g, total, 3e-9 + 1e-12 * abs(total), "énergie totale = somme des trois")
            b.vrai(a > 0, f"énergie cinétique positive après trois cycles : {a}")
            b.vrai(c > 0, f"énergie de couplage positive, lien tordu : {c}")

        parametres = lignes(os.path.join(enregistrement, "parametre_b.vorn"))
        verifie_parametres(b, parametres)
        positions = lignes(os.path.join(enregistrement, "position_b.vorn"))
        b.egal(150, len(positions), "position_b.vorn : nombre de lignes")
        angles = [tuple(map(float, l.split())) for l in positions
                  if re.fullmatch(r"-?\d+\.\d{6} -?\d+\.\d{6}", l)]
        b.egal(len(positions), len(angles), "position_b.vorn : chaque ligne est « %f %f »")
        b.vrai(any(a != n for a, n in angles), "position_b.vorn : la chaîne est en mouvement")
        # Les angles sont ramenés par tours entiers de toute la chaîne : modulo 2π.
        b.vrai(all(2.0 < n % (2 * math.pi) < 3.2 for _, n in angles[10:]),
               "position_b.vorn : les pendules loin du lien tordu sont encore levés")

        # Les mêmes touches rejouées sans fenêtre dans le contrôleur : les
        # fichiers de l'emplacement b sont ceux que le modèle calcule.
        rejoue = os.environ.get("VORN2_REJOUE")
        if b.vrai(rejoue is not None and os.path.exists(rejoue),
                  f"programme de rejeu VORN2_REJOUE disponible : {rejoue!r}"):
            with tempfile.TemporaryDirectory(prefix="vorn2_rejeu_") as rep:
                shutil.copytree(travail, rep, dirs_exist_ok=True)
                fin = subprocess.run([rejoue] + SEQUENCE, cwd=rep, capture_output=True,
                                     timeout=60)
                b.egal(0, fin.returncode, "statut du rejeu")
                attendus = os.path.join(rep, "donnees", "enregistrement")
                for fichier in ("parametre_b.vorn", "position_b.vorn"):
                    b.egal(lignes(os.path.join(attendus, fichier)),
                           lignes(os.path.join(enregistrement, fichier)),
                           f"{fichier} identique à celui du modèle pour la même suite")

        # 2. Maj+b recharge l'emplacement b ; Maj+Ctrl+c le réenregistre tel quel.
        sortie, erreur = s.tape("shift+b")
        b.egal(chargement_erreur("b"), erreur, "erreur : Maj+b")
        b.egal(sortie_chargement(parametres), sortie, "sortie : Maj+b")
        b.egal(("", "Sauvegarde du système\nEcriture des paramètres c\nEcriture des positions c\n"),
               s.tape("shift+ctrl+c"), "Maj+Ctrl+c")
        b.egal(parametres, lignes(os.path.join(enregistrement, "parametre_c.vorn")),
               "les paramètres rechargés puis réenregistrés sont ceux de b")
        # Le fichier des positions tient ancien et actuel : juste après un
        # chargement (nouveau a alors un pas d'avance), le réenregistrement
        # redonne exactement le fichier chargé.
        b.egal(positions, lignes(os.path.join(enregistrement, "position_c.vorn")),
               "les positions rechargées puis réenregistrées sont celles de b")

        # 3. Ctrl+a charge l'état préparé aa ; touches sans effet ; point de vue.
        sortie, erreur = s.tape("ctrl+a")
        b.egal(chargement_erreur("aa"), erreur, "erreur : Ctrl+a charge aa")
        b.vrai("ERREUR" not in sortie and "Erreur" not in sortie,
               f"sortie : aa se charge sans erreur : {sortie!r}")
        b.suite([f.split("=")[0] + "= " for f, _ in LECTURE] + ["Système supprimé\nGraphe supprimé\n",
                                                                 "Couplage dernier = "],
                sortie, "sortie : les 21 valeurs de aa dans l'ordre")
        b.egal((point_de_vue(), ""), s.tape("shift+F5", "ctrl+Up", "shift+ctrl+1", "k", "F3", "F1"),
               "F1, après des touches sans effet")

        # 4. Vitesse : limites et pas non réciproques ; dessin du support.
        b.egal(("Support plein\nSupport invisible\nSupport transparent\n",
                "duree = 309\nduree maximale atteinte, duree = 601\nduree = 192\nduree = 211\n"
                "duree = 192\n"),
               s.tape("F12", "F12", "F9", "KP_Add", "F10", "F8", "F8", "F8"),
               "F12 F12 F9 + F10, puis F8 trois fois")

        b.egal(0, s.ferme(), "statut de sortie")


if __name__ == "__main__":
    h.principal("clavier", corps)
