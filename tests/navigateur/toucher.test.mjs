// tests/navigateur/toucher.test.mjs — au doigt, sur un téléphone (390 × 844,
// densité 3, toucher émulé) : un toucher agit là où il se pose, dès le
// premier, sur les boutons du panneau ; un doigt glissé sur la chaîne tourne
// la vue ; glissé verticalement sur un rotatif, il le tourne ; deux doigts
// pincent la taille de la vue et font défiler la scène. Le panneau garde sa
// taille de bureau, en portrait comme en paysage.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, ouvre } from './outils.mjs';

const essai = banc();
const t = Math.trunc;

async function ouvreTelephone(largeur = 390, hauteur = 844) {
    const contexte = await essai.navigateur.newContext({
        viewport: { width: largeur, height: hauteur }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']], contexte });
    // Le panneau est disposé pour la taille du canevas au tic qui la voit.
    await vue.attendCycles(2);
    return vue;
}

// Fait défiler la scène : le point (x, y) du canevas vient dans la vue.
async function montre(vue, x, y) {
    await vue.page.evaluate(([a, b]) => {
        const s = document.getElementById('scene');
        s.scrollLeft = Math.max(0, a - s.clientWidth / 2);
        s.scrollTop = Math.max(0, b - s.clientHeight / 2);
    }, [x, y]);
}

test('un toucher agit là où il se pose, dès le premier, sur les boutons du panneau', async () => {
    const vue = await ouvreTelephone();
    const { width: W, height: H } = await vue.cadre();
    assert.ok(W >= LARGEUR && H >= HAUTEUR, `panneau à sa taille de bureau : canevas ${W} × ${H}`);
    const bas = (fraction) => [t(fraction * W), t(0.928 * H)];
    await montre(vue, ...bas(0.3));
    // × 1,1 puis × 0,91 : chacun agit où il est touché, pas où l'était le précédent.
    const plus = await vue.pendant(() => vue.doigts([bas(0.385146805)]), 'erreur', 'duree = ');
    assert.equal(plus.erreur, 'duree = 110\n');
    const moins = await vue.pendant(() => vue.doigts([bas(0.27806563)]), 'erreur', 'duree = ');
    assert.equal(moins.erreur, 'duree = 100\n');

    // La colonne de droite, hors de l'écran au départ : la scène défile.
    const periodique = [t(0.9644 * W), t(0.049 * H)];
    await montre(vue, ...periodique);
    const vu = await vue.pendant(() => vue.doigts([periodique]), 'sortie', 'Conditions aux limites périodiques');
    assert.match(vu.sortie, /^Conditions aux limites périodiques\n/);

    // Glissé vertical sur le rotatif du couplage : un cran tous les 12 pixels.
    const [rx, ry] = [t(0.892918825561 * W), t(0.115 * H)];
    const haut = [];
    for (let dy = 0; dy <= 40; dy += 5)
        haut.push([[rx, ry - dy]]);
    const couplage = await vue.pendant(() => vue.doigts(...haut), 'sortie', 'Couplage = 627.870\n');
    assert.equal(couplage.sortie, 'Couplage = 518.901\nCouplage = 570.791\nCouplage = 627.870\n');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

// Le point de vue, tel que F1 l'écrit.
async function pointDeVue(vue) {
    const vu = await vue.pendant(() => vue.touches('F1'), 'sortie', '(*projection).fenetreY');
    return vu.sortie;
}

test('un doigt tourne la vue, deux doigts la pincent et font défiler la scène', async () => {
    const vue = await ouvreTelephone();
    const { width: W, height: H } = await vue.cadre();
    const centre = [t(0.25 * W), t(0.45 * H)];
    await montre(vue, ...centre);
    const avant = await pointDeVue(vue);
    const glisse = [];
    for (let dx = 0; dx <= 100; dx += 10)
        glisse.push([[centre[0] + dx, centre[1]]]);
    await vue.doigts(...glisse);
    const apres = await pointDeVue(vue);
    assert.notEqual(apres.split('(*projection)')[0], avant.split('(*projection)')[0], 'le point de vue a tourné');

    // Écarter les doigts : la taille de la vue grandit, cran par cran, jusqu'à son maximum.
    const pince = [];
    for (let e = 40; e <= 120; e += 8)
        pince.push([[centre[0] - e, centre[1]], [centre[0] + e, centre[1]]]);
    const vu = await vue.pendant(() => vue.doigts(...pince), 'sortie', 'Maximum de la taille ateinte');
    const largeurs = [...vu.sortie.matchAll(/\(\*projection\)\.largeur = (\d+)/g)].map((m) => Number(m[1]));
    assert.ok(largeurs.length >= 10, `crans de la taille : ${largeurs}`);
    assert.ok(largeurs.every((l, i) => i === 0 || l > largeurs[i - 1]), `la taille grandit : ${largeurs}`);
    // Les rapprocher : elle diminue.
    const serre = await vue.pendant(() => vue.doigts(...[...pince].reverse()), 'sortie', '(*projection).largeur');
    assert.ok(Number(/\(\*projection\)\.largeur = (\d+)/.exec(serre.sortie)[1]) < largeurs[largeurs.length - 1]);

    // Deux doigts qui glissent ensemble font défiler la scène.
    const defile = () => vue.page.evaluate(() => document.getElementById('scene').scrollLeft);
    const gauche = await defile();
    const pan = [];
    for (let dx = 0; dx <= 120; dx += 20)
        pan.push([[centre[0] - 40 - dx, centre[1]], [centre[0] + 40 - dx, centre[1]]]);
    await vue.doigts(...pan);
    assert.ok((await defile()) >= gauche + 100, `défilement de ${gauche} à ${await defile()}`);
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

test('en paysage aussi, le panneau garde sa taille et un toucher agit où il se pose', async () => {
    const vue = await ouvreTelephone(844, 390);
    const { width: W, height: H } = await vue.cadre();
    assert.ok(W >= LARGEUR && H >= HAUTEUR, `canevas ${W} × ${H}`);
    const pause = [t(0.311744387 * W), t(0.928 * H)];
    await montre(vue, ...pause);
    await vue.doigts([pause]);
    await vue.page.waitForFunction(() => document.getElementById('pause').getAttribute('aria-pressed') === 'false');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
