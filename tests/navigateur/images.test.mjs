// tests/navigateur/images.test.mjs — sondes sur les captures : la chaîne,
// les aiguilles des rotatifs et les courbes sont dans la page là où la
// fenêtre du bureau les a, pour les mêmes mots et les mêmes touches. Le rendu
// WebGL et celui du bureau ne tracent pas les mêmes pixels : on compare les
// cases de 8 × 8 pixels où paraît chaque couleur. Laisse aussi une capture de
// toute la page (build/navigateur/page.jpg), celle du README.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, bureauFenetre, couleur, ouvre, pixels,
         recouvrement, resultat } from './outils.mjs';
import { capturePage } from './capture.mjs';

const MOTS = [['modePause', '-1']];
const TOUCHES = ['y', 'y', 'Return', 'Return', 'Return', 'Return', 'Return', 'F8', 'F8', 'F8'];
const LIMITE_DROITE = Math.trunc(0.833333333333 * LARGEUR); // zones du panneau
const LIMITE_BAS = Math.trunc(0.855742296919 * HAUTEUR);

// Bord d'une tige, quel que soit l'angle : (g, g+55, g+125) ou (250-g, 250-g, 25).
const tige = ([r, g, b]) => (g - r === 55 && b - r === 125) || (r === g && b === 25 && r >= 125 && r <= 250);
const dans = (predicat, x0, y0, x1, y1) => (c, x, y) => x >= x0 && x <= x1 && y >= y0 && y <= y1 && predicat(c);
const SONDES = [
    { nom: 'tiges de la chaîne', predicat: dans(tige, 0, 0, LIMITE_DROITE, LIMITE_BAS), minimum: 60 },
    { nom: 'aiguilles des rotatifs', predicat: dans(couleur([255, 127, 40], 8), LIMITE_DROITE + 1, 0, LARGEUR, HAUTEUR),
      minimum: 8 },
    { nom: 'courbe rouge', predicat: dans(couleur([255, 0, 0], 10), 0, 0, LIMITE_DROITE, LIMITE_BAS), minimum: 8 },
    { nom: 'courbe bleue', predicat: dans(couleur([0, 0, 255], 10), 0, 0, LIMITE_DROITE, LIMITE_BAS), minimum: 8 },
    { nom: 'courbe verte', predicat: dans(couleur([0, 255, 0], 10), 0, 0, LIMITE_DROITE, LIMITE_BAS), minimum: 8 },
];
const RECOUVREMENT_MIN = 0.7;

const essai = banc();

test('la chaîne, les aiguilles et les courbes sont là où le bureau les dessine', async (t) => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: MOTS });
    await vue.canevasDe(LARGEUR, HAUTEUR);
    await vue.touches(...TOUCHES);
    await vue.attend('sortie', 'Support plein'); // F8 trois fois : retour au support plein
    await vue.attendCycles(2);
    const web = await vue.capture('sondes_page');
    const capture = resultat('sondes_bureau.png');
    bureauFenetre(MOTS.flat(), TOUCHES, capture);
    const bureau = await pixels(vue.page, readFileSync(capture));
    assert.deepEqual([web.largeur, web.hauteur], [LARGEUR, HAUTEUR], 'taille de la capture de la page');
    assert.deepEqual([bureau.largeur, bureau.hauteur], [LARGEUR, HAUTEUR], 'taille de la capture du bureau');
    for (const { nom, predicat, minimum } of SONDES) {
        const a = web.cases(predicat);
        const b = bureau.cases(predicat);
        assert.ok(b.size >= minimum, `${nom} : ${b.size} cases au bureau (au moins ${minimum})`);
        const r = recouvrement(a, b);
        t.diagnostic(`${nom} : recouvrement ${r.toFixed(2)} (page ${a.size} cases, bureau ${b.size})`);
        assert.ok(r >= RECOUVREMENT_MIN,
                  `${nom} : recouvrement ${r.toFixed(2)} des cases (page ${a.size}, bureau ${b.size})`);
    }
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

test('capture de la page entière pour le README', async () => {
    const chemin = resultat('page.jpg');
    const taille = await capturePage(essai.navigateur, essai.serveur, chemin);
    assert.ok(taille > 20000 && taille < 250000, `capture de ${taille} octets`);
});
