// tests/navigateur/souris.test.mjs — la souris dans la page : un clic sur un
// bouton du bas change la vitesse (console et lumière), un cran de molette
// sur un rotatif change le couplage (console et aiguille). Le programme lit
// la position de la souris à chaque tic, comme sur le bureau.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, couleur, ouvre } from './outils.mjs';

// Fractions du panneau pour une fenêtre W × H, tronquées (celles du
// harnais des tests de bout en bout, tests/bout_en_bout/harnais.py).
const W = LARGEUR;
const H = HAUTEUR;
const t = Math.trunc;
const BOUTON_BAS_X = [0.047495682, 0.076856649, 0.104490501, 0.129533679, 0.158031088,
                      0.240932642, 0.27806563, 0.311744387, 0.352331606, 0.385146805];
const boutonBas = (j) => [t(BOUTON_BAS_X[j] * W), t(0.928 * H)];
const lumiereBas = (j) => [t(BOUTON_BAS_X[j] * W), t(0.960784313725 * H)];
const ROTATIF_Y = [0.115, 0.2939, 0.476, 0.6517, 0.7827];
const rotatif = (k) => [t(0.892918825561 * W), t(ROTATIF_Y[k] * H)];
const DEMI_HAUTEUR = t(0.0322128851541 * H); // du rotatif
const AIGUILLE = couleur([255, 127, 40], 8);
const verdatre = ([r, g, b]) => g > r + 40 && g > b + 40;

const essai = banc();

async function ouvreEnPause() {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    await vue.canevasDe(W, H);
    return vue;
}

function lumiereVerte(image, j) {
    const [x, y] = lumiereBas(j);
    return image.compte(verdatre, x - 3, y - 3, x + 2, y + 2);
}

test('clic sur les boutons du bas : vitesse × 1,1 puis 100, lumière du bouton 100', async () => {
    const vue = await ouvreEnPause();
    const depart = await vue.capture('souris_depart');
    assert.ok(lumiereVerte(depart, 8) >= 18, `lumière verte du bouton 100 allumée : ${lumiereVerte(depart, 8)}/36`);

    const plus = await vue.pendant(() => vue.clique(...boutonBas(9)), 'erreur', 'duree = 110\n');
    assert.deepEqual(plus, { sortie: '', erreur: 'duree = 110\n' });
    await vue.attendCycles(2);
    const eteinte = await vue.capture('souris_duree110');
    assert.ok(lumiereVerte(eteinte, 8) <= 2, `lumière du bouton 100 éteinte : ${lumiereVerte(eteinte, 8)}/36`);

    const cent = await vue.pendant(() => vue.clique(...boutonBas(8)), 'erreur', 'duree = 100\n');
    assert.deepEqual(cent, { sortie: '', erreur: 'duree = 100\n' });
    await vue.attendCycles(2);
    assert.ok(lumiereVerte(await vue.capture('souris_duree100'), 8) >= 18, 'lumière du bouton 100 rallumée');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

test('molette sur le rotatif du couplage : valeur et aiguille', async () => {
    const vue = await ouvreEnPause();
    const [cx, cy] = rotatif(0);
    const longueur = t(Math.fround(0.9) * DEMI_HAUTEUR);
    // Points d'aiguille au-dessus du centre, et dans le quart haut droit.
    const verticale = (im) => im.compte(AIGUILLE, cx - 1, cy - longueur + 3, cx + 1, cy - 3);
    const droite = (im) => im.compte(AIGUILLE, cx + 3, cy - longueur, cx + longueur, cy - 1);
    const depart = await vue.capture('molette_depart');
    assert.ok(verticale(depart) >= 3 * (longueur - 5) - 2, `aiguille vers le haut : ${verticale(depart)} points`);
    assert.equal(droite(depart), 0, 'rien à droite de la verticale au départ');

    // Couplage 471.728 × 1,1, six fois : l'aiguille tourne vers la droite.
    const attendus = ['Couplage = 518.901\n', 'Couplage = 570.791\n', 'Couplage = 627.870\n',
                      'Couplage = 690.657\n', 'Couplage = 759.723\n', 'Couplage = 835.695\n'];
    for (const attendu of attendus) {
        const cran = await vue.pendant(() => vue.molette(cx, cy, true), 'sortie', attendu);
        assert.deepEqual(cran, { sortie: attendu, erreur: '' });
    }
    await vue.attendCycles(2);
    const tournee = await vue.capture('molette_tournee');
    assert.ok(verticale(tournee) < verticale(depart) / 2,
              `l'aiguille a quitté la verticale : ${verticale(tournee)} points (${verticale(depart)} avant)`);
    assert.ok(droite(tournee) >= longueur / 2, `l'aiguille penche à droite : ${droite(tournee)} points`);

    // Un cran vers le bas : × 0,91.
    const bas = await vue.pendant(() => vue.molette(cx, cy, false), 'sortie', 'Couplage = 760.482\n');
    assert.deepEqual(bas, { sortie: 'Couplage = 760.482\n', erreur: '' });
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
