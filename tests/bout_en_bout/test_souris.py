# tests/bout_en_bout/test_souris.py — clics sur les boutons de droite et du
# bas (console et lumières), pause, positions initiales, glisser dans la zone
# de la chaîne, molette sur les boutons rotatifs.

import re
import sys

sys.dont_write_bytecode = True  # rien dans l'arbre des sources
import harnais as h  # noqa: E402

f32 = h.f32
COUPLAGE = f32(150 * 3.144852937738107)
VUE = re.compile(r" Point de vue\nx, y, z : [^\n]*\nr, p, f : (-?[\d.]+),(-?[\d.]+),(-?[\d.]+)\n")
PAS_VUE = 0.0031  # radian par pixel glissé


def point_de_vue(b, s):
    texte, _ = s.tape("F1")
    m = VUE.search(texte)
    b.vrai(m is not None, f"F1 donne le point de vue : {texte[:200]!r}")
    return tuple(float(x) for x in m.groups()) if m else (0.0, 0.0, 0.0)


def corps(b, binaire, travail):
    with h.Session(binaire, travail, nom="souris") as s:
        d = h.Disposition()
        zone_droite = (d.limiteBoutons + 1, 0, d.W - 1, d.H - 1)
        zone_bas = (0, d.limiteBas + 1, d.limiteDroite, d.H - 1)
        rien = ("", "")
        s.attend_texte("erreur", "Simulation graphique du système\n")

        # La position relevée au tic est celle que le programme affiche (Échap).
        s.pointe(400, 300)
        b.egal(("", "(*controleur).graphique.fenetreY = 626\n(*controleur).commandes.sourisY = 300\n"
                "(*controleur).graphique.fenetreX = 868\n(*controleur).commandes.sourisX = 400\n"
                "\nfenetreY / sourisY = %f\n\nfenetreX / sourisX = %f\n" % (300 / 626, 400 / 868)),
               s.tape("Escape"), "Échap : taille de la fenêtre et position de la souris")

        # Bouton de droite 0 : conditions périodiques ; la marque passe de 1 à 0.
        avant = s.capture("souris_depart")
        b.egal(("Conditions aux limites périodiques\nCouplage dernier = %6.3f\n" % COUPLAGE, ""),
               s.clique(*d.bouton(0)), "clic sur le bouton de droite 0")
        apres = s.capture("souris_periodique")
        h.verifie_changements(b, avant, apres, zone_droite, [d.marque(0), d.marque(1)],
                              "bouton de droite 0")
        # Un clic dans la colonne des boutons rotatifs, du bouton droit, ne fait rien.
        b.egal(rien, s.clique(d.rotatifX, d.rotatifY[0], bouton=3),
               "clic sur un bouton rotatif : rien sur la console")

        # Boutons du bas 9 puis 8 : duree 110 puis 100 ; lumière 8 et curseur.
        b.egal(("", "duree = 110\n"), s.clique(*d.boutonBas(9)), "clic sur le bouton du bas 9")
        vite = s.capture("souris_duree110")
        h.verifie_changements(b, apres, vite, zone_bas, [d.lumiere(8), d.curseur(110)],
                              "bouton du bas 9")
        b.egal(("", "duree = 100\n"), s.clique(*d.boutonBas(8)), "clic sur le bouton du bas 8")
        cent = s.capture("souris_duree100")
        b.egal(0, apres.differences(cent, *zone_bas), "duree 100 : la rangée du bas comme avant")

        # Bouton du bas 7 : pause, lumière rouge ; la chaîne ne bouge plus.
        b.egal(rien, s.clique(*d.boutonBas(7)), "clic sur le bouton du bas 7 : rien sur la console")
        pause = s.capture("souris_pause")
        x, y = d.lumiereBas(7)
        n = pause.compte_si(h.rougeatre, x - 3, y - 3, x + 2, y + 2)
        b.vrai(n >= 18, f"pause : lumière rouge du bouton 7 en ({x}, {y}) : {n}/36, centre {pause.px(x, y)}")
        h.verifie_changements(b, cent, pause, zone_bas, [d.lumiere(7)], "bouton du bas 7")
        s.barriere()
        b.egal(0, pause.differences(s.capture("souris_pause_2"), 0, 0, d.limiteDroite, d.limiteBas),
               "en pause la zone de la chaîne ne change plus")

        # Bouton du bas 11 : position 1, pendules au repos, pendus sous l'axe.
        b.egal(("Extrémités libres\nCouplage dernier =  0.000\n", ""), s.clique(*d.boutonBas(11)),
               "clic sur le bouton du bas 11")
        pendus = s.capture("souris_position1")
        proj = h.Projection()
        rates = []
        for k in range(0, 150, 7):
            (ax, ay), (mx, my) = proj.pendule(k, 0.0)
            xm, ym = (ax + mx) // 2, (ay + my) // 2
            if pendus.compte(h.TIGE_BLEU, xm - 2, ym - 1, xm + 2, ym + 1) + \
                    pendus.compte(h.TIGE_JAUNE, xm - 2, ym - 1, xm + 2, ym + 1) < 2:
                rates.append((k, (xm, ym), pendus.px(xm, ym)))
            if pendus.compte_si(h.tige, ax - 3, ay - 100, ax + 3, ay - 10) > 0:
                rates.append((k, "tige au-dessus de l'axe"))
        b.vrai(not rates, f"position 1 : tiges pendues sous l'axe, manquent {rates}")

        # Glisser dans la zone de la chaîne tourne la vue : psi -= 0,0031 dx, phi += 0,0031 dy.
        r0, psi0, phi0 = point_de_vue(b, s)
        b.egal(rien, s.glisse(300, 250, 360, 290), "glisser : rien sur la console")
        r1, psi1, phi1 = point_de_vue(b, s)
        b.proche(r0, r1, 1e-3, "glisser : r ne change pas")
        b.proche(psi0 - PAS_VUE * 60, psi1, 0.002, "glisser de 60 px à droite : psi")
        b.proche(phi0 + PAS_VUE * 40, phi1, 0.002, "glisser de 40 px vers le bas : phi")
        tournee = s.capture("souris_vue_tournee")
        b.vrai(pendus.differences(tournee, 0, 0, d.limiteDroite, d.limiteBas) > 200,
               "glisser : l'image de la chaîne a changé")

        # Molette : couplage × 1,1, dissipation × 0,91, taille de la vue, vitesse.
        for point, haut, attendu, quoi in (
                (d.rotatif(0), True, ("Couplage = %6.3f\n" % f32(f32(1.1) * COUPLAGE), ""), "couplage"),
                (d.rotatif(1), False, ("Dissipation = %6.3f\n" % f32(f32(0.91) * f32(3.316459)), ""),
                 "dissipation"),
                (d.molette_bas(0), True, ("(*projection).hauteur = 490\n(*projection).largeur = 1956\n",
                                          ""), "taille de la vue"),
                (d.molette_bas(2), True, ("", "duree = 110\n"), "vitesse"),
                (d.bouton(3), True, rien, "de la colonne des lumières (sans effet)")):
            b.egal(attendu, s.molette(*point, haut=haut), f"molette sur le bouton {quoi}")

        # Rotation automatique (bouton du bas 0) : la vue tourne même en pause.
        b.egal(rien, s.clique(*d.boutonBas(0)), "clic sur le bouton du bas 0 : rien sur la console")
        tourne = s.capture("souris_rotation")
        x, y = d.lumiereBas(0)
        n = tourne.compte_si(h.verdatre, x - 3, y - 3, x + 2, y + 2)
        b.vrai(n >= 18, f"rotation 3 : lumière verte du bouton 0 en ({x}, {y}) : {n}/36")
        _, psi2, _ = point_de_vue(b, s)
        b.vrai(psi2 > psi1 + 0.02, f"rotation 3 : psi grandit en pause ({psi1} puis {psi2})")
        b.vrai(tourne.differences(s.capture("souris_rotation_2"), 0, 0, d.limiteDroite, d.limiteBas) > 100,
               "rotation 3 : l'image de la chaîne change en pause")
        b.egal(rien, s.clique(*d.boutonBas(2)), "clic sur le bouton du bas 2")
        arret = s.capture("souris_rotation_arretee")
        b.egal(0, arret.differences(s.capture("souris_rotation_arretee_2"), 0, 0, d.limiteDroite,
                                    d.limiteBas), "rotation 0 : la vue ne tourne plus")

        # Bouton du bas 17 : l'état préparé aaa.
        _, erreur = s.clique(*d.boutonBas(17))
        b.egal("Réinitialisation du système\nInitialisation des paramètres aaa\nSuppression du système\n"
               "Suppression du graphe\n Création du système\n Création du graphe\nGraphe créé\n"
               "Initialisation des positions aaa\n", erreur, "clic sur le bouton du bas 17")

        b.egal(0, s.ferme(), "statut de sortie")


if __name__ == "__main__":
    h.principal("souris", corps)
