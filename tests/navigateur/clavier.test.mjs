// tests/navigateur/clavier.test.mjs — une suite de touches, programme démarré
// en pause (seule Entrée fait avancer la chaîne) : la page donne la même
// transcription, mot pour mot, que le programme du bureau dans une vraie
// fenêtre X pour les mêmes mots et les mêmes touches. Le canevas a la taille
// de départ de la fenêtre du bureau, pour que les rapports de la vue
// (F1) parlent des mêmes pixels.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { HAUTEUR, LARGEUR, banc, bureauFenetre, ouvre } from './outils.mjs';

// Paramètres, kink, trois cycles, énergies, statistiques, horloge, vue,
// commande désactivée (b, sans fin de ligne), limite de la vitesse,
// enregistrement et rechargement d'un emplacement, état préparé, courant.
const MOTS = [['modePause', '-1'], ['nombre', '120'], ['duree', '3']];
const TOUCHES = ['a', 'z', 't', 'y', 'Return', 'Return', 'Return', 'F5', 'F2', 'F6', 'F1', 'b',
                 'F9', 'F9', 'F9', 'F12', 'KP_Add', 'shift+ctrl+b', 'q', 'shift+b',
                 'ctrl+c', 'Right', 'Up', 'Return', 'F5', 'F8', 'o', 'u', 'p', 'Return', 'F6'];

const essai = banc();

test('touches en pause : même transcription que dans la fenêtre du bureau', async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: MOTS });
    await vue.canevasDe(LARGEUR, HAUTEUR);
    await vue.touches(...TOUCHES);
    const web = await vue.arrete();
    assert.equal(await vue.statut(), 0);
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();

    const bureau = bureauFenetre(MOTS.flat(), TOUCHES);
    assert.equal(bureau.statut, 0, 'statut de sortie du bureau');
    // La suite a bien agi : énergies après trois cycles, enregistrement relu.
    assert.match(bureau.sortie, /Energie totale {6}/);
    assert.match(bureau.erreur, /Ecriture des positions b\n[^]*Initialisation des positions b\n/);
    assert.match(bureau.erreur, /duree minimale atteinte, duree = 1\n/);
    assert.equal(web.sortie, bureau.sortie, 'sortie standard');
    assert.equal(web.erreur, bureau.erreur, 'sortie d\'erreur');
});

// Vrai si la page a empêché ce que le navigateur ferait d'une touche (celle
// qui suit ses modificateurs, qui vont à la SDL pour l'état des suivantes).
async function empechee(vue, touche) {
    await vue.page.evaluate(() => {
        window.vorn2Empechees = [];
        window.vorn2Ecoute ??= window.addEventListener('keydown', (e) => {
            if (!['Control', 'Shift', 'Alt', 'Meta'].includes(e.key))
                window.vorn2Empechees.push(e.defaultPrevented);
        });
    });
    await vue.page.keyboard.press(touche);
    return vue.page.evaluate(() => window.vorn2Empechees.some((e) => e));
}

test('le clavier ne va au programme que depuis le canevas, Tab en sort, le navigateur garde ses raccourcis',
     async () => {
    const vue = await ouvre(essai.navigateur, essai.serveur, { mots: [['modePause', '-1']] });
    const actif = () => vue.page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
    const indicateur = () => vue.page.textContent('#clavier');
    await vue.page.locator('#canvas').focus();
    assert.match(await indicateur(), /^Clavier : au programme/);

    // Sur le canevas, les touches du programme agissent et rien d'autre ne
    // lui parvient : le zoom du navigateur, Alt+←, les chiffres passent.
    const avant = await vue.flux();
    for (const touche of ['Control+Equal', 'Control+Minus', 'Control+Digit0', 'Alt+ArrowLeft', 'Digit1', 'KeyK'])
        assert.equal(await empechee(vue, touche), false, `${touche} laissé au navigateur`);
    assert.equal(await empechee(vue, 'KeyA'), true, 'a pris par le programme');
    const apres = await vue.attend('sortie', 'Couplage = 518.901\n');
    assert.equal(apres.sortie.slice(avant.sortie.length), 'Couplage = 518.901\n', 'seul a est arrivé');
    assert.equal(apres.erreur, avant.erreur);

    // Tab et Maj+Tab sortent du canevas.
    await vue.page.keyboard.press('Tab');
    assert.notEqual(await actif(), 'canvas', 'Tab sort du canevas');
    assert.match(await indicateur(), /^Clavier : à la page/);
    await vue.page.locator('#canvas').focus();
    await vue.page.keyboard.press('Shift+Tab');
    assert.notEqual(await actif(), 'canvas', 'Maj+Tab sort du canevas');

    // Ailleurs, aucune touche n'atteint le programme, aucun raccourci n'est empêché.
    await vue.page.locator('#cycle').focus();
    const ailleurs = await vue.flux();
    for (const touche of ['KeyA', 'F5', 'Control+KeyR', 'Control+KeyS', 'Control+Shift+KeyC', 'Space'])
        assert.equal(await empechee(vue, touche), false, `${touche} hors du canevas`);
    await vue.attendCycles(2);
    const fin = await vue.flux();
    // Espace sur le bouton « Un cycle » l'active : un cycle, sans rien écrire.
    assert.equal(fin.sortie, ailleurs.sortie, 'rien dans la sortie du programme');
    assert.equal(fin.erreur, ailleurs.erreur, 'rien dans sa sortie d\'erreur');
    assert.deepEqual(vue.erreurs, []);
    await vue.ferme();
});
