# tests/bout_en_bout/test_panneau.py — aiguilles, marques, lumières et chaîne
# à leurs places, dans la fenêtre initiale puis agrandie de moitié.
# Programme en pause : seul le panneau change d'une capture à l'autre.

import glob
import math
import os
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

# Touches qui déplacent une marque de la colonne de droite, par groupe :
# (touches, sortie attendue, [(bouton quitté, bouton pris)…]).
ALLER = (["w", "f", "Right", "o"],
         "Conditions aux limites périodiques\nCouplage dernier = 471.728\nDissipation =  3.316\n"
         "(*moteurs).etatJosephson = 1\netat générateur 1\n",
         [(1, 0), (5, 4), (8, 7), (11, 12)])
RETOUR = (["x", "r", "Left", "o"],
          "Extrémités libres\nCouplage dernier =  0.000\nDissipation =  0.000\n"
          "(*moteurs).etatJosephson = 0\netat générateur 0\n",
          [(0, 1), (4, 5), (7, 8), (12, 11)])


def verifie_aiguilles(b, image, d, quoi):
    """Au départ chaque valeur est au milieu de sa plage : aiguille vers le haut."""
    haut = tronque_aiguille(d.rotatifDemiHauteur)
    for k in range(5):
        cx, cy = d.rotatif(k)
        dessus = image.compte(h.AIGUILLE, cx - 1, cy - haut + 3, cx + 1, cy - 3)
        attendu = 3 * (haut - 5)
        b.vrai(dessus >= attendu - 2,
               f"{quoi} : aiguille {k} vers le haut depuis ({cx}, {cy}) : {dessus}/{attendu}"
               f" points (255,127,40)")
        ailleurs = (image.compte(h.AIGUILLE, cx - haut, cy + 3, cx + haut, cy + haut)
                    + image.compte(h.AIGUILLE, cx - haut, cy - haut, cx - 3, cy + haut)
                    + image.compte(h.AIGUILLE, cx + 3, cy - haut, cx + haut, cy + haut))
        b.egal(0, ailleurs, f"{quoi} : points d'aiguille {k} hors de la verticale montante")


def tronque_aiguille(demi):
    # longueur de l'aiguille : 0,9 (float) × demi-hauteur, tronquée
    return int(h.f32(0.9) * demi)


def verifie_lumieres_bas(b, image, d, quoi):
    for j, predicat, couleur in ((8, h.verdatre, "verte"), (7, h.rougeatre, "rouge")):
        x, y = d.lumiereBas(j)
        n = image.compte_si(predicat, x - 3, y - 3, x + 2, y + 2)
        b.vrai(n >= 18, f"{quoi} : lumière {couleur} du bouton du bas {j} en ({x}, {y}) :"
               f" {n}/36 points, couleur au centre {image.px(x, y)}")


def verifie_chaine(b, image, proj, d, quoi):
    """Pendules à 3 rad : les tiges montent de l'axe vers les masses."""
    g = int(h.f32(math.sin(3.0)) ** 2 * 125)
    bleu, jaune = (g, g + 55, g + 125), (250 - g, 250 - g, 25)
    rates = []
    for k in range(0, 150, 7):
        (ax, ay), (mx, my) = proj.pendule(k, 3.0)
        x, y = (ax + mx) // 2, (ay + my) // 2
        n = image.compte(bleu, x - 2, y - 1, x + 2, y + 1) + image.compte(jaune, x - 2, y - 1, x + 2, y + 1)
        if n < 2:
            rates.append((k, (x, y), image.px(x, y)))
    b.vrai(not rates, f"{quoi} : tiges absentes au milieu des pendules (k, point, couleur) {rates}")
    # Tout ce qui a la couleur d'une tige tient dans le cadre des pendules projetés.
    points = image.trouve(bleu, 0, 0, d.limiteDroite, d.limiteBas) + \
        image.trouve(jaune, 0, 0, d.limiteDroite, d.limiteBas)
    extremes = [proj.pendule(k, 3.0) for k in (0, 149)]
    xs = [p[0] for e in extremes for p in e]
    ys = [p[1] for e in extremes for p in e]
    attendu = (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)
    if points:
        obtenu = (min(p[0] for p in points), min(p[1] for p in points),
                  max(p[0] for p in points), max(p[1] for p in points))
    else:
        obtenu = None
    b.vrai(obtenu is not None and all(abs(a - o) <= 6 for a, o in zip(attendu, obtenu)),
           f"{quoi} : cadre des tiges, attendu environ {attendu}, obtenu {obtenu}")


def deplace_marques(b, s, d, groupe, avant, nom):
    touches, attendu, paires = groupe
    b.egal((attendu, ""), s.tape(*touches), f"{nom} : console")
    apres = s.capture(nom)
    rects = [d.marque(i) for paire in paires for i in paire]
    h.verifie_changements(b, avant, apres, (d.limiteBoutons + 1, 0, d.W - 1, d.H - 1), rects,
                          f"{nom} : marques de la colonne de droite")
    return apres


def verifie_taille(b, s, d, nom):
    proj = h.Projection(d.W, d.H)
    image = s.attend_image(nom, lambda im: im.largeur == d.W and im.compte(
        h.AIGUILLE, d.rotatifX - 1, d.rotatifY[0] - 12, d.rotatifX + 1, d.rotatifY[0] - 3) > 20)
    b.egal((d.W, d.H), (image.largeur, image.hauteur), f"{nom} : taille de la capture")
    verifie_aiguilles(b, image, d, nom)
    verifie_lumieres_bas(b, image, d, nom)
    verifie_chaine(b, image, proj, d, nom)
    return image


def corps(b, binaire, travail):
    with h.Session(binaire, travail, options=["modePause", "-1"], nom="panneau") as s:
        s.garder_captures = True
        d = h.Disposition()
        image = verifie_taille(b, s, d, "panneau_868x626")
        image = deplace_marques(b, s, d, ALLER, image, "panneau_868x626_marques")

        # duree 110 : la lumière du bouton 8 s'éteint, le curseur jaune paraît.
        b.egal(("", "duree = 110\n"), s.tape("F11"), "F11 : console")
        curseur = s.capture("panneau_868x626_duree110")
        h.verifie_changements(b, image, curseur, (0, d.limiteBas + 1, d.limiteDroite, d.H - 1),
                              [d.lumiere(8), d.curseur(110)], "duree 110 : rangée du bas")
        x0, y0, x1, y1 = d.curseur(110)
        n = curseur.compte_si(h.jaunatre, x0 + 3, y0 + 3, x1 - 3, y1 - 3)
        b.vrai(n >= 18, f"duree 110 : curseur jaune en {d.curseur(110)} ({n}/36 points jaunes)")
        b.egal(("", "duree = 100\n"), s.tape("F10"), "F10 : console")
        retour = s.capture("panneau_868x626_duree100")
        b.egal(0, image.differences(retour, 0, d.limiteBas + 1, d.limiteDroite, d.H - 1),
               "duree 100 à nouveau : la rangée du bas redevient la même")

        s.redimensionne(1302, 939)
        s.barriere()
        D = h.Disposition(1302, 939)
        grande = verifie_taille(b, s, D, "panneau_1302x939")
        b.egal((1302, 939), s.geometrie()[2:], "taille après agrandissement (xwininfo)")
        deplace_marques(b, s, D, RETOUR, grande, "panneau_1302x939_marques")

        b.egal(0, s.ferme(), "statut de sortie")
        print("captures :", *sorted(glob.glob(os.path.join(s.captures, "*.png"))), sep="\n  ")


if __name__ == "__main__":
    h.principal("panneau", corps)
