// tests/navigateur/commandes.test.mjs — les commandes de la page : Pause (son
// aria-pressed suit les touches et le panneau), Un cycle, les vitesses, les
// positions initiales ; un curseur par paramètre, nommé, borné et réglé par
// le programme, qui écrit la ligne de son changement et que les touches et
// les rotatifs du panneau font suivre.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, ouvre } from './outils.mjs';

const essai = banc();
const t = Math.trunc;

// Fractions du panneau (tests/bout_en_bout/harnais.py) pour le canevas 868 × 626.
const BOUTON_PAUSE = [t(0.311744387 * LARGEUR), t(0.928 * HAUTEUR)];
const ROTATIF_COUPLAGE = [t(0.892918825561 * LARGEUR), t(0.115 * HAUTEUR)];

const NOMS = ['Couplage', 'Masse', 'Gravitation', 'Dissipation', 'Courant Josephson', 'Amplitude', 'Fréquence'];

async function ouvreEnPause(mots = []) {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1'], ...mots],
                                                                 largeur: LARGEUR + 340, hauteur: HAUTEUR + 80 });
    await vue.canevasDe(LARGEUR, HAUTEUR);
    return vue;
}

async function pressee(vue) {
    return vue.page.getAttribute('#pause', 'aria-pressed');
}

async function attendPressee(vue, valeur) {
    await vue.page.waitForFunction((v) => document.getElementById('pause').getAttribute('aria-pressed') === v,
                                   valeur, { timeout: 30000 });
}

test('Pause suit les touches et le panneau ; Un cycle, les vitesses, les positions initiales', async () => {
    const vue = await ouvreEnPause();
    const pause = vue.page.getByRole('button', { name: 'Pause' });
    assert.equal(await pressee(vue), 'true', 'démarré en pause');
    await pause.click();
    await attendPressee(vue, 'false');
    await vue.touches('space'); // la touche du programme
    await attendPressee(vue, 'true');
    await vue.clique(...BOUTON_PAUSE); // le bouton du panneau
    await attendPressee(vue, 'false');
    await pause.click();
    await attendPressee(vue, 'true');

    // Un cycle : Entrée, 100 pas de 0,0011 ; l'horloge du modèle le dit.
    const chrono = async () => {
        const vu = await vue.pendant(() => vue.touches('F6'), 'sortie', 'chrono');
        return Number(/chrono = +(-?\d+\.\d+)/.exec(vu.sortie)[1]);
    };
    const avant = await chrono();
    await vue.page.getByRole('button', { name: 'Un cycle' }).click();
    assert.equal(((await chrono()) - avant).toFixed(3), '0.110');

    // Les vitesses, comme F9, F10, le bouton 100 du panneau, F11 et F12.
    for (const [nom, ligne] of [['× 0,32', 'duree = 31\n'], ['× 0,91', 'duree = 28\n'], ['100', 'duree = 100\n'],
                                ['× 1,1', 'duree = 110\n'], ['× 3,1', 'duree = 340\n']]) {
        const vu = await vue.pendant(() => vue.page.getByRole('button', { name: nom, exact: true }).click(),
                                 'erreur', ligne);
        assert.equal(vu.erreur, ligne, `vitesse ${nom}`);
    }
    await vue.page.waitForFunction(() => document.getElementById('pasParTic').textContent === '340 pas par tic');

    // Positions initiales, motif 3 : tous les pendules à 2 rad, au repos.
    await vue.page.selectOption('#motif', { label: '3 — 2 rad' });
    await vue.page.getByRole('button', { name: 'Positions initiales' }).click();
    const f5 = await vue.pendant(() => vue.touches('F5'), 'sortie', 'Energie totale');
    const gravitation = Number(/Energie de gravitation +(-?\d+\.\d+)/.exec(f5.sortie)[1]);
    const attendue = 150 * 9.81 * (1 - Math.cos(2));
    assert.ok(Math.abs(gravitation - attendue) < 1e-3 * attendue, `énergie de gravitation ${gravitation}, attendue ${attendue}`);
    const cinetique = Number(/Energie cinétique +(-?\d+\.\d+)/.exec(f5.sortie)[1]);
    assert.ok(cinetique < 1e-5, `au repos (la vitesse infime de l'extrémité absorbante) : ${cinetique}`);
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});

// Un curseur : sa valeur lisible (aria-valuetext) et sa position.
async function curseur(vue, nom) {
    const c = vue.page.getByRole('slider', { name: nom, exact: true });
    return { element: c, texte: await c.getAttribute('aria-valuetext'), position: Number(await c.inputValue()) };
}

async function attendTexte(vue, nom, texte) {
    await vue.page.waitForFunction(([n, t]) => {
        const l = [...document.querySelectorAll('.curseur')].find((b) => b.querySelector('label').textContent === n);
        return l && l.querySelector('input').getAttribute('aria-valuetext') === t;
    }, [nom, texte], { timeout: 30000 });
}

// La ligne « valeur » du programme, puis le même nombre à la française.
function valeurs(ligne) {
    const m = / = +(-?\d+\.\d{3})\n$/.exec(ligne);
    assert.ok(m, `ligne de valeur : ${JSON.stringify(ligne)}`);
    return m[1].replace('.', ',');
}

test('un curseur par paramètre, réglé par le programme, qui suit les touches et les rotatifs', async () => {
    const vue = await ouvreEnPause([['nombre', '300']]);
    const curseurs = await vue.page.getByRole('slider').evaluateAll((l) => l.map((c) => c.labels[0].textContent));
    assert.deepEqual(curseurs, NOMS, 'noms accessibles des curseurs');
    const depart = {
        Couplage: '943,456 N·m/rad', Masse: '1,000 kg', Gravitation: '9,810 m/s²', Dissipation: '3,316 N·s',
        'Courant Josephson': '2,446 rad/s²', Amplitude: '0,770 rad', 'Fréquence': '2,446 Hz',
    };
    for (const nom of NOMS)
        assert.equal((await curseur(vue, nom)).texte, depart[nom], `valeur et unité de ${nom}`);

    // Les bornes viennent du programme : au bout de sa course, le curseur
    // donne la borne du changement, ici la masse juste sous 77,7 (exclue) et
    // le couplage juste sous 99,9 par pendule.
    for (const [nom, touche, ligne] of [['Masse', 'End', 'Masse = 77.700\n'], ['Masse', 'Home', 'Masse =  0.700\n'],
                                        ['Couplage', 'End', 'Couplage = 29969.969\n']]) {
        const c = await curseur(vue, nom);
        const vu = await vue.pendant(() => c.element.press(touche), 'sortie', ligne);
        assert.equal(vu.sortie, ligne, `${nom} : ${touche}`);
        await attendTexte(vue, nom, valeurs(ligne) + (nom === 'Masse' ? ' kg' : ' N·m/rad'));
    }

    // Un cran au clavier : la ligne du changement, puis le curseur sur la valeur prise.
    const gravitation = await curseur(vue, 'Gravitation');
    const cran = await vue.pendant(() => gravitation.element.press('ArrowRight'), 'sortie', 'Gravitation = ');
    assert.match(cran.sortie, /^Gravitation = +\d+\.\d{3}\n$/);
    await attendTexte(vue, 'Gravitation', valeurs(cran.sortie) + ' m/s²');
    assert.equal((await curseur(vue, 'Gravitation')).position, gravitation.position + 1);

    // Les touches du programme et le rotatif du panneau font suivre les curseurs.
    const suivis = [[() => vue.touches('q'), 'Couplage = ', 'Couplage', ' N·m/rad'],
                    [() => vue.molette(...ROTATIF_COUPLAGE, false), 'Couplage = ', 'Couplage', ' N·m/rad'],
                    [() => vue.touches('u'), 'Amplitude générateur = ', 'Amplitude', ' rad']];
    for (const [faire, ligne, nom, unite] of suivis) {
        const vu = await vue.pendant(faire, 'sortie', ligne);
        await attendTexte(vue, nom, valeurs(vu.sortie) + unite);
    }
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
