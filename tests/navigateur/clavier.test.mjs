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
